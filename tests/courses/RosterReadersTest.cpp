// What every roster reader shares: both line ends give one roster, the
// missing-roster box and its texts, the table's limit, rows that cannot be
// read, and the choice of reader by the CMS setting.
#include "courses/RosterReaderFixture.h"

#include "store/Files.h"
#include "store/Ini.h"
#include "support/Fakes.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <type_traits>

using namespace quibbo;
using namespace quibbo::test;

namespace {

const Format kD2L{"D2L", ReadD2LRoster, "gradesexport.csv"};
const Format kCE41{"WEB CT CE 4.1", ReadWebCtCE41Roster, "class.txt"};
const Format kCE61{"WEB CT CE 6.1", ReadWebCtCE61Roster, "class.txt"};
const Format kVista{"WEB CT V", ReadWebCtRoster, "class.txt"};
const Format kSakai{"SAKAI", ReadSakaiRoster, "sakaigradebook.csv"};
const Format kAngel{"ANGEL", ReadAngelRoster, "gradebook.csv"};
const Format kBlackboard{"BB", ReadBlackboardRoster, "gb_export.csv"};
const Format kMoodle{"MOODLE", ReadMoodleRoster, "MoodleRoster.txt"};
// Roster.txt, as LoadRoster asks for it.
const Format kPlain{"GENERAL", nullptr, "Roster.Txt"};

const std::vector<Student> kStudents = {
    {"jdoe", "Jane", "Doe"}, {"alopez", "Ana", "L\xF3pez"}, {"sberg", "Sam", "Berg"}};

// Lines ended otherwise than CR LF or LF throughout: CR alone, and mixes of
// CR LF, CR and LF as files edited on two systems hold them.
struct LineEnds {
    const char* name;
    const char *header, *row, *last;  // the ends of the first line, the lines between, the last line
};
const LineEnds kMixedLineEnds[] = {
    {"CR alone", "\r", "\r", "\r"},
    {"a CR LF header over LF rows", "\r\n", "\n", "\n"},
    {"an LF header over CR LF rows", "\n", "\r\n", "\r\n"},
    {"a CR header over LF rows", "\r", "\n", "\n"},
    {"an LF header over CR rows", "\n", "\r", "\r"},
    {"LF rows, the last ending in CR LF", "\n", "\n", "\r\n"},
    {"LF rows, the last without an end", "\r\n", "\n", ""},
};

// Also with the UTF-8 byte-order mark that spreadsheets write in front of
// a "CSV UTF-8" file: the mark is no part of the header's first name.
TEST_F(RosterReaderTest, LfCrLfCrAndMixedLineEndsGiveTheSameRosterWithOrWithoutAByteOrderMark)
{
    const std::vector<Student> vista = {
        {"alopez", "Ana", "L\xF3pez"}, {"jdoe", "Jane", "Doe"}, {"sberg", "Sam", "Berg, Jr."}};
    const std::vector<Student> moodle = {{"jdoe@example.edu", "Jane", "Doe"},
                                         {"alopez@example.edu", "Ana", "L\xF3pez"},
                                         {"sberg@example.edu", "Sam", "Berg"}};
    struct Case {
        Format format;
        const char* lf;
        const char* crlf;
        std::vector<Student> rows;
    } cases[] = {
        {kD2L, "gradesexport-lf.csv", "gradesexport-crlf.csv", kStudents},
        {kCE41, "webctce-class-lf.txt", "webctce-class-crlf.txt", kStudents},
        {kCE61, "webctce-class-lf.txt", "webctce-class-crlf.txt", kStudents},
        {kVista, "webctvista-class-lf.txt", "webctvista-class-crlf.txt", vista},
        {kSakai, "sakaigradebook-lf.csv", "sakaigradebook-crlf.csv", kStudents},
        {kAngel, "gradebook-lf.csv", "gradebook-crlf.csv", kStudents},
        {kBlackboard, "gb_export-lf.csv", "gb_export-crlf.csv", kStudents},
        {kBlackboard, "gb_export-old-lf.csv", "gb_export-old-crlf.csv", kStudents},
        {kMoodle, "MoodleRoster-lf.txt", "MoodleRoster-crlf.txt", moodle},
    };
    for (const auto& c : cases) {
        const bool countsLast = c.format.read == ReadWebCtRoster;
        const std::string crlf = ReadBytes(RosterFixture(c.crlf));
        std::vector<std::pair<std::string, std::string>> files = {{c.lf, ReadBytes(RosterFixture(c.lf))},
                                                                  {c.crlf, crlf}};
        // The CR LF fixture's lines ended otherwise.
        const auto lines = SplitPieces(crlf.substr(0, crlf.size() - 2), '\r');  // each but the first starts with LF
        for (const auto& e : kMixedLineEnds) {
            std::string bytes;
            for (size_t i = 0; i < lines.size(); ++i)
                bytes += (i == 0 ? lines[i] : lines[i].substr(1)) +
                         (i == 0 ? e.header : i + 1 == lines.size() ? e.last : e.row);
            files.emplace_back(std::string(c.crlf) + " with " + e.name, bytes);
        }
        for (const auto& [fixture, bytes] : files) {
            for (const bool mark : {false, true}) {
                SCOPED_TRACE(fixture + (mark ? " with the mark" : ""));
                Write(c.format.exportName, mark ? "\xEF\xBB\xBF" + bytes : bytes);
                Read(c.format.read);
                EXPECT_TRUE(boxes.shown.empty());
                // N students leave RosterCount N + 1; WebCT Vista leaves N.
                ASSERT_EQ(store.roster.RosterCount, countsLast ? 3 : 4);
                EXPECT_EQ(Rows(1, 3), c.rows);
                EXPECT_EQ(Filled(), c.rows) << "nothing beside the students, record 0 included";
            }
        }
    }
}

TEST_F(RosterReaderTest, MissingExportShowsItsMessageOnceAndLeavesNoRoster)
{
    const std::string saved =
        "You may conduct sessions without this file in place; your student's voting information will be saved,";
    auto added = [](const std::string& file) {
        return "but may not display or export in the proper format until after the \"" + file +
               "\" file has been added to your course folder.";
    };
    struct Case {
        Format format;
        std::string downloadTitle, download, toolTitle, tool;
    } cases[] = {
        {kD2L, "Desire2Learn Roster not found",
         "To integrate Quibbo with your Desire2Learn system, you must download your Desire2Learn Gradebook and place a "
         "copy in your course folder with the filename \"gradesexport.csv\".\r\n\r\n" +
             saved + added("gradesexport.csv"),
         "Desire2Learn Roster not found", ""},
        {kCE41, "WebCT Campus Edition Roster not found",
         "To integrate Quibbo with your WebCT Campus Edition , you must download your WebCT Campus Edition Gradebook "
         "\r\nand place a copy in your course folder with the filename \"class.txt\".\r\n\r\n" +
             saved + "\r\n" + added("class.txt"),
         "WebCT Campus Edition Roster not found",
         "To integrate Quibbo with your WebCT Campus Edition, please open the 'Rostavon' \r\nexecutable and follow "
         "instructions to synchronize your WebCT Campus Edition gradebook into your course folder.\r\n\r\n" +
             saved +
             "\r\nbut you won't be able to easily upload it to your WebCT Campus Edition gradebook until after "
             "\r\nyou've first imported your student roster using the 'Rostavon'."},
        {kCE61, "WebCT Campus Edition {Ver 6, 6.1, 6.1.2} Roster not found",
         "To integrate Quibbo with your WebCT Campus Edition {Ver 6, 6.1, 6.1.2}, you must download your WebCT "
         "Campus Edition {Ver 6, 6.1, 6.1.2}\r\nGradebook and place a copy in your course folder with the filename "
         "\"class.txt\".\r\n\r\n" +
             saved + "\r\n" + added("class.txt"),
         "WebCT Campus Edition Roster not found",
         "To integrate Quibbo with your WebCT Campus Edition, please open the 'Rostavon' executable and follow "
         "instructions to synchronize your WebCT Campus Edition gradebook into your course folder.\r\n\r\n" +
             saved +
             "\r\nbut you won't be able to easily upload it to your WebCT Campus Edition gradebook until after "
             "\r\nyou've first imported your student roster using the 'Rostavon'."},
        {kVista, "WebCT Vista Roster not found",
         "To integrate Quibbo with your WebCT Vista {Ver 3, 4}, you must download your WebCT Vista {Ver 3, 4} "
         "Gradebook \r\nand place a copy in your course folder with the filename \"class.txt\".\r\n\r\n" +
             saved + "\r\n" + added("class.txt"),
         "WebCT Vista Roster not found",
         "To integrate Quibbo with your WebCT Vista, please open the 'Rostavon'\r\nexecutable and follow "
         "instructions to synchronize your WebCT Vista gradebook into your course folder .\r\n\r\n" +
             saved +
             "\r\nbut you won't be able to easily upload it to your WebCT Vista gradebook until after \r\n you've "
             "first imported your student roster using the  'Rostavon'"},
        {kSakai, "Sakai Roster not found",
         "To integrate Quibbo with your Sakai system, you must download your Sakai Gradebook and place a copy in "
         "your course folder with the filename \"sakaigradebook.csv\".\r\n\r\n" +
             saved + added("sakaigradebook.csv"),
         "Sakai Roster not found",
         "To integrate Quibbo with your Sakai system, please open the 'Rostavon' executable and follow instructions "
         "to synchronize your Sakai gradebook into your course folder.\r\n\r\n" +
             saved +
             "but you won't be able to easily upload it to your Sakai gradebook until after\r\n you've first imported "
             "your student roster using the 'Rostavon'."},
        {kAngel, "Angel Roster not found",
         "To integrate Quibbo with your Angel, you must download your Angel Gradebook \r\nand place a copy in your "
         "course folder with the filename \"gradebook.csv\".\r\n\r\n" +
             saved + "\r\n" + added("gradebook.csv"),
         "Angel Roster not found",
         "To integrate Quibbo with your Angel, please open the 'Rostavon' executable\r\nand follow instructions to "
         "synchronize your Angel gradebook into your course folder .\r\n\r\n" +
             saved +
             "\r\nyou won't be able to easily upload it to your Angel gradebook until after \r\n you've first "
             "imported your student roster using the 'Rostavon'"},
        {kBlackboard, "Blackboard Roster not found",
         "To integrate Quibbo with your Blackboard system, you must download your Blackboard Gradebook and place a "
         "copy in your course folder with the filename \"gb_export.csv\".\r\n\r\n" +
             saved + added("gb_export.csv"),
         "Blackboard Roster not found",
         "To integrate Quibbo with your Blackboard system, please open the 'Rostavon' executable and follow "
         "instructions to synchronize your Blackboard gradebook into your course folder.\r\n\r\n" +
             saved +
             "you won't be able to easily upload it to your Blackboard gradebook until after you've first imported "
             "your student roster using the 'Rostavon'."},
        {kMoodle, "Moodle Roster not found",
         "To integrate Quibbo with your Moodle system, you must download your Moodle Gradebook \r\nand place a copy "
         "in your course folder with the filename \"MoodleRoster.txt\".\r\n\r\n" +
             saved + "\r\n" + added("MoodleRoster.txt"),
         "Moodle Roster not found",
         "To integrate Quibbo with your Moodle system, please open the 'Rostavon' \r\nexecutable and follow "
         "instructions to synchronize your Moodle gradebook into your course folder.\r\n\r\n" +
             saved +
             "\r\nyou won't be able to easily upload it to your Moodle gradebook until after you've first imported "
             "your student roster using the  'Rostavon'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.cms);
        std::filesystem::remove(dir / "Rostavon.exe");
        Read(c.format.read);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, c.downloadTitle);
        EXPECT_EQ(boxes.shown[0].text, c.download);
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(store.roster.RosterCount, 0);
        EXPECT_TRUE(store.roster.RosterMessageShown);

        // Once shown, the box stays away.
        boxes.shown.clear();
        store.roster.RosterCount = 7;
        c.format.read(store);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(store.roster.RosterCount, 0);

        // The roster tool in the course folder: its own text (Desire2Learn
        // has only the download text).
        WriteBytes(dir / "Rostavon.exe", "MZ");
        Read(c.format.read);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, c.toolTitle);
        EXPECT_EQ(boxes.shown[0].text, c.tool.empty() ? c.download : c.tool);
    }
}

// Every reader keeps 4000 students, Roster.txt and WebCT Vista (whose header
// row waits in record 0 while it reads) as the others; the rows beyond are
// left out, named in the event log from the first of them on, and the 4000
// kept. WebCT Vista says so in its box as well.
TEST_F(RosterReaderTest, FourThousandRowsFitAndTheRowsBeyondAreLeftOutAndNamed)
{
    using RowText = std::function<std::string(int)>;
    struct Case {
        Format format;
        std::string header;
        RowText row;
        int rosterCount = 4001;     // N + 1 but for WebCT Vista and Roster.txt
        std::string fullBox = {};   // the box of a file beyond the table
    } cases[] = {
        {kD2L, "Username,Last Name,First Name", [](int i) { return "u" + std::to_string(i) + ",L,F"; }},
        {kCE41, "User ID,First Name,Last Name", [](int i) { return "u" + std::to_string(i) + ",F,L"; }},
        {kCE61, "User ID,First Name,Last Name", [](int i) { return "u" + std::to_string(i) + ",F,L"; }},
        {kSakai, "Student ID,Student Name", [](int i) { return "u" + std::to_string(i) + ",\"L, F\""; }},
        {kAngel, "Last,First,ID", [](int i) { return "L,F,u" + std::to_string(i); }},
        {kBlackboard, "Last Name,First Name,Username", [](int i) { return "L,F,u" + std::to_string(i); }},
        {kMoodle, "First name\tSurname\tEmail", [](int i) { return "F\tL\tu" + std::to_string(i); }},
        {kVista, "User ID,First Name,Last Name", [](int i) { return "u" + std::to_string(i) + ",F,L"; }, 4000,
         "Error reading WebCT file class.txt\r\n Read first 4000 before error. "},
        {kPlain, "! the class", [](int i) { return "L,F,u" + std::to_string(i); }, 4000},
    };
    int session = 0;
    for (const auto& c : cases) {
        for (const std::string end : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(c.format.cms) + (end == "\n" ? " LF" : " CR LF"));
            std::filesystem::remove_all(dir.path());
            std::filesystem::create_directories(dir.path());
            store.settings.CMS = c.format.cms;
            std::string text = c.header + end;
            for (int i = 1; i <= 4000; ++i)
                text += c.row(i) + end;
            for (const bool beyond : {false, true}) {
                Write(c.format.exportName, beyond ? text + c.row(4001) + end + c.row(4002) + end : text);
                store.log.EventLogFile = dir / ("L" + std::to_string(++session) + ".log");
                boxes.shown.clear();
                LoadRoster(store, &readers);
                EXPECT_EQ(store.roster.RosterCount, c.rosterCount);
                std::set<std::string> ids;
                for (const Student& s : Filled())
                    ids.insert(s.id);
                EXPECT_EQ(ids.size(), 4000u);
                EXPECT_EQ(ids.count("u4000"), 1u);
                EXPECT_EQ(ids.count("u4001"), 0u);
                std::vector<std::string> texts;
                for (const auto& b : boxes.shown)
                    texts.push_back(b.text);
                EXPECT_EQ(texts, beyond && !c.fullBox.empty() ? std::vector<std::string>{c.fullBox}
                                                              : std::vector<std::string>{});
                const std::string leftOut = "Error: roster file " + (dir / c.format.exportName).string() +
                                            " line 4002 and every row after it left out: the roster holds no more "
                                            "than 4000 students: " +
                                            PrintableText(c.row(4001));
                EXPECT_EQ(LogLines(), beyond ? std::vector<std::string>{leftOut} : std::vector<std::string>{});
            }
        }
    }
}

// A row that a reader cannot use (a stray line, a row without a column that
// the reader takes, a row whose student ID is empty) is left out
// with a line in the event log naming its line and why, under every line
// end; every other row is read, never a field from beyond a row. Only a
// file without a row to read shows the "Roster not found" box: one whose
// header names no column that the reader takes, or whose only row cannot be
// used.
TEST_F(RosterReaderTest, ARowThatCannotBeUsedIsLeftOutAndNamedAndTheRestRead)
{
    const std::vector<Student> two = {{"u0", "Ann", "Poe"}, {"u2", "Rick", "Roe"}};
    const std::string takes = "left out: it has 1 cell and the reader takes cell ";
    const struct {
        const char* name;
        Format format;
        const char* cms;
        std::string text;  // lines ending in LF, the break in a cell as well
        std::vector<Student> roster;
        std::vector<std::string> log;  // after "Roster file <path> " or "Error: roster file <path> "
        std::string title = {};        // "" no box
    } cases[] = {
        {"D2L, a note beyond the header's columns", kD2L, "D2L",
         "OrgDefinedId,Username,Last Name,First Name,Email\n#1,jdoe,Doe,Jane,jdoe@x\n"
         "#1,rroe,Roe,Rick,rroe@x,\"Allergy note\nsee office\"\n#1,apoe,Poe,Ann,apoe@x\n#1,kzed,Zed,Kim,kzed@x\n",
         {{"jdoe", "Jane", "Doe"}, {"apoe", "Ann", "Poe"}, {"rroe", "Rick", "Roe"}, {"kzed", "Kim", "Zed"}}, {}},
        {"D2L", kD2L, "D2L", "Username,Last Name,First Name\nu0,Poe,Ann\nmore\nu2,Roe,Rick\n", two,
         {"line 3 " + takes + "2: \"more\""}},
        {"D2L, the last row short", kD2L, "D2L", "Username,Last Name,First Name\nu0,Poe,Ann\nu2,Roe,Rick\nu1,L\n", two,
         {"line 4 left out: it has 2 cells and the reader takes cell 3: \"u1,L\""}},
        {"Sakai", kSakai, "SAKAI", "Student ID,Student Name,Quiz 1\nu0,\"Poe, Ann\",7\nmore\nu2,\"Roe, Rick\",6\n", two,
         {"line 3 " + takes + "2: \"more\""}},
        {"Sakai, a name without a comma", kSakai, "SAKAI",
         "Student ID,Student Name\nu0,\"Poe, Ann\"\nu1,Doe\nu2,\"Roe, Rick\"\n", two,
         {"line 3 left out: it has 2 cells and the reader takes cell 3: \"u1,Doe\""}},
        {"Moodle", kMoodle, "MOODLE", "First name\tSurname\tEmail address\nAnn\tPoe\tu0\nmore\nRick\tRoe\tu2\n", two,
         {"line 3 " + takes + "3: \"more\""}},
        {"Blackboard", kBlackboard, "BB", "Last Name,First Name,Username\nPoe,Ann,u0\nmore\nRoe,Rick,u2\n", two,
         {"line 3 " + takes + "2: \"more\""}},
        {"Blackboard 7.3, no user name", kBlackboard, "BB73",
         "Last Name,First Name (User Name)\nPoe,Ann (u0)\nDoe,Jane\nRoe,Rick (u2)\n", two,
         {"line 3 left out: its second cell holds no user name in parentheses: \"Doe,Jane\""}},
        {"WebCT CE 4.1", kCE41, "WEB CT CE 4.1", "User ID,First Name,Last Name\nu0,Ann,Poe\nmore\nu2,Rick,Roe\n", two,
         {"line 3 " + takes + "2: \"more\""}},
        {"WebCT CE 6.1", kCE61, "WEB CT CE 6.1", "User ID,First Name,Last Name\nu0,Ann,Poe\nmore\nu2,Rick,Roe\n", two,
         {"line 3 " + takes + "2: \"more\""}},
        {"Angel", kAngel, "ANGEL", "Last,First,ID\nPoe,Ann,u0\nmore\nRoe,Rick,u2\n", two,
         {"line 3 " + takes + "3: \"more\""}},
        // WebCT Vista reads a column beyond the row as empty: no student ID.
        {"WebCT Vista", kVista, "WEB CT V", "Last Name,First Name,User ID\nPoe,Ann,u0\nmore\nRoe,Rick,u2\n", two,
         {"line 3 left out: its student ID is empty: \"more\""}},
        // A row whose student ID is empty (or, where an ID needs two
        // characters, holds one).
        {"D2L, no ID", kD2L, "D2L", "Username,Last Name,First Name\nu0,Poe,Ann\n,Doe,Jane\nu2,Roe,Rick\n", two,
         {"line 3 left out: its student ID is empty: \",Doe,Jane\""}},
        {"Sakai, no ID", kSakai, "SAKAI",
         "Student ID,Student Name\nu0,\"Poe, Ann\"\n ,\"Doe, Jane\"\nu2,\"Roe, Rick\"\n", two,
         {"line 3 left out: its student ID is empty: \" ,\"\"Doe, Jane\"\"\""}},
        {"Moodle, no ID", kMoodle, "MOODLE",
         "First name\tSurname\tEmail address\nAnn\tPoe\tu0\nJane\tDoe\t\nRick\tRoe\tu2\n", two,
         {"line 3 left out: its student ID is empty: \"Jane<09>Doe<09>\""}},
        {"Blackboard, no ID", kBlackboard, "BB",
         "Last Name,First Name,Username\nPoe,Ann,u0\nDoe,Jane,\"\"\nRoe,Rick,u2\n", two,
         {"line 3 left out: its student ID is empty: \"Doe,Jane,\"\"\"\"\""}},
        {"Blackboard 7.3, no ID", kBlackboard, "BB73",
         "Last Name,First Name (User Name)\nPoe,Ann (u0)\nDoe,Jane ( )\nRoe,Rick (u2)\n", two,
         {"line 3 left out: its student ID is empty: \"Doe,Jane ( )\""}},
        {"WebCT CE 4.1, no ID", kCE41, "WEB CT CE 4.1",
         "User ID,First Name,Last Name\nu0,Ann,Poe\n,Jane,Doe\nu2,Rick,Roe\n", two,
         {"line 3 left out: its student ID is empty: \",Jane,Doe\""}},
        {"WebCT CE 6.1, no ID", kCE61, "WEB CT CE 6.1",
         "User ID,First Name,Last Name\nu0,Ann,Poe\n,Jane,Doe\nu2,Rick,Roe\n", two,
         {"line 3 left out: its student ID is empty: \",Jane,Doe\""}},
        {"Angel, no ID", kAngel, "ANGEL", "Last,First,ID\nPoe,Ann,u0\nDoe,Jane,\nRoe,Rick,u2\n", two,
         {"line 3 left out: its student ID is empty: \"Doe,Jane,\""}},
        {"WebCT Vista, no ID", kVista, "WEB CT V",
         "Last Name,First Name,User ID\nPoe,Ann,u0\nDoe,Jane,\nLee,Kim,x\nRoe,Rick,u2\n", two,
         {"line 3 left out: its student ID is empty: \"Doe,Jane,\"",
          "line 4 left out: its student ID is a single character: \"Lee,Kim,x\""}},
        {"Roster.txt, no ID", kPlain, "GENERAL", "Poe,Ann,u0\nDoe,Jane, ,x\nLee,Kim,x\nRoe,Rick,u2\n", two,
         {"line 2 left out: its student ID is empty: \"Doe,Jane, ,x\"",
          "line 3 left out: its student ID is a single character: \"Lee,Kim,x\""}},
        // Nothing to read: the box as for a file without rows.
        {"Sakai without a Student ID column", kSakai, "SAKAI", "ID,Student Name\nu1,\"L, F\"\nu2,\"M, G\"\n", {},
         {"line 2 and every row after it left out: the header names no column that the reader takes: "
          "\"u1,\"\"L, F\"\"\""},
         "Sakai Roster not found"},
        {"Blackboard, its only row", kBlackboard, "BB", "Name,User\nL,F|(u1)\n", {},
         {"line 2 left out: its second cell holds no user name in parentheses: \"L,F|(u1)\""},
         "Blackboard Roster not found"},
        {"Moodle, its only row", kMoodle, "MOODLE", "First name\tSurname\tEmail\nF\n", {},
         {"line 2 " + takes + "3: \"F\""}, "Moodle Roster not found"},
    };
    int session = 0;
    for (const auto& c : cases) {
        for (const std::string end : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(c.name) + (end == "\n" ? " LF" : end == "\r" ? " CR" : " CR LF"));
            std::filesystem::remove_all(dir.path());
            std::filesystem::create_directories(dir.path());
            Write(c.format.exportName, EndedBy(c.text, end));
            store.log.EventLogFile = dir / ("L" + std::to_string(++session) + ".log");
            store.settings.CMS = c.cms;
            store.roster.RosterMessageShown = false;
            boxes.shown.clear();
            LoadRoster(store, &readers);
            EXPECT_EQ(Filled(), c.roster);
            EXPECT_EQ(Titles(), c.title.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.title});
            const std::string file = (dir / c.format.exportName).string();
            std::vector<std::string> expected;
            for (const std::string& line : c.log)
                expected.push_back((line.find(" left out") == std::string::npos ? "Roster file " : "Error: roster file ") +
                                   file + " " + line);
            EXPECT_EQ(LogLines(), expected);
        }
    }
}

// Through LoadRoster: each CMS value, trimmed and in any case, reads its
// system's export; quotes are stripped and the roster sorted.
TEST_F(RosterReaderTest, EachCmsValueReadsItsSystemsExport)
{
    struct Case {
        const char* cms;
        const char* fixture;
        const char* exportName;
        const char* lastOfSberg;  // the Vista export quotes "Berg, Jr." in one cell
    } cases[] = {
        {"d2l", "gradesexport-crlf.csv", "gradesexport.csv", "Berg"},
        {"WEB CT V", "webctvista-class-crlf.txt", "class.txt", "Berg, Jr."},
        {" web ct ", "webctvista-class-lf.txt", "class.txt", "Berg, Jr."},
        {"Web CT CE 4.1", "webctvista-class-lf.txt", "class.txt", "Berg, Jr."},
        {"WEB CT CE 6.1", "webctvista-class-crlf.txt", "class.txt", "Berg, Jr."},
        {"Sakai", "sakaigradebook-lf.csv", "sakaigradebook.csv", "Berg"},
        {"angel", "gradebook-crlf.csv", "gradebook.csv", "Berg"},
        {"BB", "gb_export-lf.csv", "gb_export.csv", "Berg"},
        {" bb73 ", "gb_export-crlf.csv", "gb_export.csv", "Berg"},
        {"Bb80", "gb_export-old-crlf.csv", "gb_export.csv", "Berg"},
        {"blackboard ", "gb_export-old-lf.csv", "gb_export.csv", "Berg"},
        {"moodle", "MoodleRoster-crlf.txt", "MoodleRoster.txt", "Berg"},
        {"BB", "gb_export-crlf.csv", "GB_Export.CSV", "Berg"},  // the name in another case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cms);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        Place(c.fixture, c.exportName);
        store.settings.CMS = c.cms;
        LoadRoster(store, &readers);
        EXPECT_TRUE(boxes.shown.empty());
        // Sorted by last name: Berg, Doe, López.
        ASSERT_GE(store.roster.RosterCount, 3);
        const auto rows = Rows(1, 3);
        EXPECT_EQ(rows[0].last, c.lastOfSberg);
        EXPECT_EQ(rows[1].first, "Jane");
        EXPECT_EQ(rows[2].last, "L\xF3pez");
        EXPECT_EQ(Filled().size(), 3u);
    }
}

// The box of a missing export comes at the first load after the setting was
// chosen, not at later loads, nor after the program is started again.
TEST_F(RosterReaderTest, MissingExportIsReportedOnlyAtTheFirstLoadOfTheSetting)
{
    store.settings.CMS = "D2L";
    LoadRoster(store, &readers);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Desire2Learn Roster not found"});
    EXPECT_EQ(store.roster.RosterCount, 0);
    LoadRoster(store, &readers);
    EXPECT_EQ(boxes.shown.size(), 1u);

    ScriptedMessageBoxes later;
    Store restarted{clock, later};
    restarted.CourseFolder = dir.path();
    restarted.registrations.RemoteIDFile = store.registrations.RemoteIDFile;
    restarted.settings.CMS = "D2L";
    LoadRoster(restarted, &readers);
    EXPECT_TRUE(later.shown.empty());
    EXPECT_EQ(restarted.roster.RosterCount, 0);

    // Another system, then back, each set on the Registration / Export tab
    // (whose Set buttons clear the flag): each change is reported once.
    for (const char* cms : {"SAKAI", "D2L"}) {
        store.roster.RosterMessageShown = false;
        store.settings.CMS = cms;
        LoadRoster(store, &readers);
        LoadRoster(store, &readers);
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Desire2Learn Roster not found", "Sakai Roster not found",
                                                  "Desire2Learn Roster not found"}));
}

// A quoted cell written as spreadsheets write it is kept whole in every
// reader, under every line end, whatever its lines hold: a comment or a
// note over two lines with commas (or TABs) in them, each line as wide as a
// row, gives no student of its own, and a name over two lines stays one
// name; a stray quote that a later quote closes well joins the lines
// between, as a spreadsheet does. The event log names the lines that such a
// cell takes in where its own line and one it takes in could each be a row
// by itself (a comment with commas, a Sakai name, a note of Roster.txt).
// Exports whose data rows end with a delimiter that the header lacks, one
// name holding a line break in its quoted cell: every student is read. A
// row wider still (a grade beside a cell that the header does not name) is
// as wide as the file's other rows.
TEST_F(RosterReaderTest, QuotedCellsWrittenWellAreKeptWholeInEveryReader)
{
    const std::vector<Student> four = {{"u1", "Jane", "Doe\nSmith"}, {"u0", "Ann", "Poe"}, {"u2", "Rick", "Roe"},
                                       {"u3", "Kim", "Zed"}};
    const std::vector<Student> three = {{"u1", "Jane", "Doe"}, {"u0", "Ann", "Poe"}, {"u2", "Rick", "Roe"}};
    const std::vector<Student> threeIds = {{"jdoe", "Jane", "Doe"}, {"apoe", "Ann", "Poe"}, {"rroe", "Rick", "Roe"}};
    // A comment over two lines, each as many cells as a row.
    const std::string comment = "\"Good work, see notes\non pages 12, 13, 14, 15\"";
    const std::vector<std::string> takesLine3 = {" line 2: a quoted cell runs to line 3; line 3 is read as part of it"};
    const std::vector<std::string> takesLine4 = {" line 3: a quoted cell runs to line 4; line 4 is read as part of it"};
    const struct {
        const char* cms;
        const char* file;
        std::string text;  // lines ending in LF, the break in a cell as well
        std::vector<Student> roster;
        int rosterCount;
        std::vector<std::string> logged = {};  // the event log's lines, after "Roster file <path>"
    } cases[] = {
        {"D2L", "gradesexport.csv",
         "Username,Last Name,First Name,Grade\nu0,Poe,Ann,7,\nu1,\"Doe\nSmith\",Jane,8,\nu2,Roe,Rick,6,\nu3,Zed,Kim,5,\n",
         four, 5},
        {"D2L", "gradesexport.csv",  // the wide row first, and a column the header does not name
         "Username,Last Name,First Name,Grade\nu1,\"Doe\nSmith\",Jane,8,A\nu0,Poe,Ann,7,B\nu2,Roe,Rick,6,C\n"
         "u3,Zed,Kim,5,D\n",
         four, 5},
        {"SAKAI", "sakaigradebook.csv",
         "Student ID,Student Name,Quiz 1\nu0,\"Poe, Ann\",7,\nu1,\"Doe\nSmith, Jane\",9,\nu2,\"Roe, Rick\",6,\n"
         "u3,\"Zed, Kim\",5,\n",
         four, 5, takesLine4},
        {"MOODLE", "MoodleRoster.txt",
         "First name\tSurname\tEmail address\tGrade\nAnn\tPoe\tu0\t7\t\nJane\t\"Doe\nSmith\"\tu1\t8\t\n"
         "Rick\tRoe\tu2\t6\t\nKim\tZed\tu3\t5\t\n",
         four, 5},
        {"BB", "gb_export.csv",
         "Last Name,First Name,Username,Grade\nPoe,Ann,u0,7,\n\"Doe\nSmith\",Jane,u1,8,\nRoe,Rick,u2,6,\nZed,Kim,u3,5,\n",
         four, 5},
        {"BB73", "gb_export.csv",
         "Last Name,First Name (User Name),Grade\nPoe,Ann (u0),7,\n\"Doe\nSmith\",Jane (u1),8,\nRoe,Rick (u2),6,\n"
         "Zed,Kim (u3),5,\n",
         four, 5},
        {"WEB CT CE 4.1", "class.txt",
         "User ID,First Name,Last Name,Grade\nu0,Ann,Poe,7,\nu1,Jane,\"Doe\nSmith\",8,\nu2,Rick,Roe,6,\nu3,Kim,Zed,5,\n",
         four, 5},
        {"WEB CT CE 6.1", "class.txt",
         "User ID,First Name,Last Name,Grade\nu0,Ann,Poe,7,\nu1,Jane,\"Doe\nSmith\",8,\nu2,Rick,Roe,6,\nu3,Kim,Zed,5,\n",
         four, 5},
        {"WEB CT V", "class.txt",
         "Last Name,First Name,User ID,Grade\nPoe,Ann,u0,7,\n\"Doe\nSmith\",Jane,u1,8,\nRoe,Rick,u2,6,\nZed,Kim,u3,5,\n",
         four, 4},
        {"ANGEL", "gradebook.csv",
         "Last,First,ID,Grade\nPoe,Ann,u0,7,\n\"Doe\nSmith\",Jane,u1,8,\nRoe,Rick,u2,6,\nZed,Kim,u3,5,\n", four, 5},
        {"GENERAL", "Roster.Txt",
         "Poe,Ann,u0,7,\n\"Doe\nSmith\",Jane,u1,8,\nRoe,Rick,u2,6,\nZed,Kim,u3,5,\n", four, 4, takesLine3},
        {"GENERAL", "Roster.Txt",
         "Doe,Jane,jdoe\nRoe,Rick,rroe,x,y,z,\"Allergy note\nsee office\"\nPoe,Ann,apoe\n",
         {{"jdoe", "Jane", "Doe"}, {"apoe", "Ann", "Poe"}, {"rroe", "Rick", "Roe"}}, 3, takesLine3},
        // A quote that would open a name of three lines is a character.
        {"GENERAL", "Roster.Txt", "jdoe,\"Jane\nRoe,Rick,rroe\nPoe,Ann,apoe,see above\",b,c,d,e,f\n",
         {{"jdoe", "Jane", ""}, {"apoe", "Ann", "Poe"}, {"rroe", "Rick", "Roe"}}, 3,
         {" line 1: a double quote opens a name there that would run to line 3, but a name is two lines at most, so "
          "it holds no line break and the line is read as it stands: \"jdoe,\"\"Jane\""}},
        // A comment or a note over two lines, commas on each.
        {"SAKAI", "sakaigradebook.csv",
         "Student ID,Student Name,Quiz 1,Comments\nu1,\"Doe, Jane\",9,ok\nu2,\"Roe, Rick\",9,\"Great work\n"
         "needs help with: sets, maps, loops, proofs\"\nu0,\"Poe, Ann\",9,ok\n",
         three, 4, takesLine4},
        {"SAKAI", "sakaigradebook.csv",
         "Student ID,Student Name\nu0,\"Poe, Ann\"\nu1,\"Doe\nSmith, Jane\"\nu2,\"Roe, Rick\"\n",
         {{"u1", "Jane", "Doe\nSmith"}, {"u0", "Ann", "Poe"}, {"u2", "Rick", "Roe"}}, 4, takesLine4},
        {"D2L", "gradesexport.csv",
         "Username,Last Name,First Name,Feedback\nu0,Poe,Ann,ok\nu1,Doe,Jane," + comment + "\nu2,Roe,Rick,ok\n", three,
         4, takesLine4},
        {"WEB CT V", "class.txt",
         "Last Name,First Name,User ID,Comments\nPoe,Ann,u0,ok\nDoe,Jane,u1," + comment + "\nRoe,Rick,u2,ok\n", three,
         3, takesLine4},
        {"WEB CT CE 4.1", "class.txt",
         "User ID,First Name,Last Name,Comments\nu0,Ann,Poe,ok\nu1,Jane,Doe," + comment + "\nu2,Rick,Roe,ok\n", three,
         4, takesLine4},
        {"WEB CT CE 6.1", "class.txt",
         "User ID,First Name,Last Name,Comments\nu0,Ann,Poe,ok\nu1,Jane,Doe," + comment + "\nu2,Rick,Roe,ok\n", three,
         4, takesLine4},
        {"BB", "gb_export.csv",
         "Last Name,First Name,Username,Comments\nPoe,Ann,u0,ok\nDoe,Jane,u1," + comment + "\nRoe,Rick,u2,ok\n", three,
         4, takesLine4},
        {"BB73", "gb_export.csv",
         "Last Name,First Name (User Name),Comments\nPoe,Ann (u0),ok\nDoe,Jane (u1)," + comment +
             "\nRoe,Rick (u2),ok\n",
         three, 4, takesLine4},
        {"ANGEL", "gradebook.csv", "Last,First,ID,Comments\nPoe,Ann,u0,ok\nDoe,Jane,u1," + comment + "\nRoe,Rick,u2,ok\n",
         three, 4, takesLine4},
        {"MOODLE", "MoodleRoster.txt",
         "First name\tSurname\tEmail address\tNotes\nAnn\tPoe\tu0\tok\nJane\tDoe\tu1\t\"Good work\non\tpage\t2\t3\"\n"
         "Rick\tRoe\tu2\tok\n",
         three, 4, takesLine4},
        {"GENERAL", "Roster.Txt",
         "Doe,Jane,jdoe\nRoe,Rick,rroe,\"Allergy: nuts\nsee office\",rroe@x.edu,Section 2\nPoe,Ann,apoe\n", threeIds, 3,
         takesLine3},
        {"GENERAL", "Roster.Txt",
         "Doe,Jane,jdoe\nRoe,Rick,rroe,\"note: allergy, see\noffice, room 12, ext 345\"\nPoe,Ann,apoe\n", threeIds, 3,
         takesLine3},
        {"GENERAL", "Roster.Txt",
         "Doe,Jane,jdoe\nRoe,Rick,rroe,x,y,z,\"Allergy note\nsee office, room 12, ext 345\"\nPoe,Ann,apoe\n", threeIds,
         3, takesLine3},
        // A stray quote that a later quote closes well: one row, its cells
        // as a spreadsheet shows them, the row it takes in named.
        {"GENERAL", "Roster.Txt", "Doe,Jane,jdoe\nRoe,Rick,rroe,x,y,z,\"note\napoe,Ann\"\nZed,Kim,kzed\n",
         {{"jdoe", "Jane", "Doe"}, {"rroe", "Rick", "Roe"}, {"kzed", "Kim", "Zed"}}, 3, takesLine3},
        {"D2L", "gradesexport.csv", "Username,Last Name,First Name\nu0,Poe,Ann\nu1,\"Doe,Jane,\nu2,Roe,Rick 5'7\",6\n"
         "u3,Zed,Kim\n",
         {{"u1", "6", "Doe,Jane,\nu2,Roe,Rick 5'7"}, {"u0", "Ann", "Poe"}, {"u3", "Kim", "Zed"}}, 4, takesLine4},
    };
    int session = 0;
    for (const auto& c : cases) {
        for (const std::string end : {"\n", "\r\n", "\r"}) {
            for (const bool mark : {false, true}) {
                SCOPED_TRACE(std::string(c.cms) + (end == "\n" ? " LF" : end == "\r" ? " CR" : " CR LF") +
                             (mark ? " with the mark" : ""));
                std::filesystem::remove_all(dir.path());
                std::filesystem::create_directories(dir.path());
                Write(c.file, (mark ? "\xEF\xBB\xBF" : "") + EndedBy(c.text, end));
                store.log.EventLogFile = dir / ("L" + std::to_string(++session) + ".log");
                store.settings.CMS = c.cms;
                boxes.shown.clear();
                LoadRoster(store, &readers);
                std::vector<Student> roster = c.roster;
                for (Student& s : roster)
                    s.last = EndedBy(s.last, end);
                EXPECT_EQ(Filled(), roster);
                EXPECT_EQ(store.roster.RosterCount, c.rosterCount);
                EXPECT_EQ(Titles(), std::vector<std::string>{});
                std::vector<std::string> logged;
                for (const std::string& line : c.logged)
                    logged.push_back("Roster file " + (dir / c.file).string() + line);
                EXPECT_EQ(LogLines(), logged);
            }
        }
    }
}

} // namespace

namespace {

// Each reader's export of a header and rows, built from each student's ID,
// first name and last name; GENERAL reads Roster.txt, its first line a
// comment.
struct ExportLayout {
    const char* cms;
    const char* exportName;
    std::string header;
    std::function<std::string(const Student&)> row;
};

std::string Join(const std::vector<std::string>& fields, const char* delimiter)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i ? delimiter : "") + fields[i];
    return out;
}

const ExportLayout kLayouts[] = {
    {"GENERAL", "Roster.txt", "! the class", [](const Student& s) { return Join({s.last, s.first, s.id}, ","); }},
    {"D2L", "gradesexport.csv", "Username,Last Name,First Name",
     [](const Student& s) { return Join({s.id, s.last, s.first}, ","); }},
    {"WEB CT CE 4.1", "class.txt", "User ID,First Name,Last Name",
     [](const Student& s) { return Join({s.id, s.first, s.last}, ","); }},
    {"WEB CT CE 6.1", "class.txt", "User ID,First Name,Last Name",
     [](const Student& s) { return Join({s.id, s.first, s.last}, ","); }},
    {"WEB CT V", "class.txt", "Last Name,First Name,User ID",
     [](const Student& s) { return Join({s.last, s.first, s.id}, ","); }},
    {"SAKAI", "sakaigradebook.csv", "Student ID,Student Name",
     [](const Student& s) { return s.id + ",\"" + s.last + ", " + s.first + "\""; }},
    {"ANGEL", "gradebook.csv", "Last,First,ID", [](const Student& s) { return Join({s.last, s.first, s.id}, ","); }},
    {"BB", "gb_export.csv", "Last Name,First Name,Username",
     [](const Student& s) { return Join({s.last, s.first, s.id}, ","); }},
    {"BB80", "gb_export.csv", "Last Name,First Name (User Name)",
     [](const Student& s) { return s.last + "," + s.first + " (" + s.id + ")|x"; }},
    {"MOODLE", "MoodleRoster.txt", "First name\tSurname\tEmail",
     [](const Student& s) { return Join({s.first, s.last, s.id}, "\t"); }},
};

// Loads the roster of each layout's export of `students`, with lines ending
// in CR LF and in LF, with and without the UTF-8 byte-order mark, and once
// with a CR LF header over rows ending in LF (a file that holds a CR, read
// line by line, its rows ending in LF); `check` sees each load's roster and
// event log (and, when it asks, whether the file had the mark and the CMS
// value). Each load is
// a session of its own. `notes`, when given, adds a column "Notes" that the
// readers do not take, holding each student's cell as the export writes it.
// `everyLineEnd`: also under every mix of line ends, each with and without
// the mark.
struct ExportEachWay : RosterReaderTest {
    template <class Check>
    void LoadEach(const std::vector<Student>& students, Check&& check, const std::vector<std::string>& notes = {},
                  bool everyLineEnd = false)
    {
        int session = 0;
        struct Way {
            LineEnds end;
            std::vector<bool> marks;
        };
        std::vector<Way> ways = {{{"CR LF", "\r\n", "\r\n", "\r\n"}, {false, true}},
                                 {{"LF", "\n", "\n", "\n"}, {false, true}}};
        if (everyLineEnd)
            for (const LineEnds& end : kMixedLineEnds)
                ways.push_back({end, {false, true}});
        else
            ways.push_back({{"a CR LF header over LF rows", "\r\n", "\n", "\n"}, {false}});
        for (const auto& layout : kLayouts) {
            const std::string delimiter = layout.header.find('\t') == std::string::npos ? "," : "\t";
            for (const auto& [end, marks] : ways) {
                for (const bool mark : marks) {
                    store.log.EventLogFile = dir / ("L" + std::to_string(++session) + ".log");
                    SCOPED_TRACE(std::string(layout.cms) + ", " + end.name + (mark ? ", with the mark" : ""));
                    std::string text = (mark ? "\xEF\xBB\xBF" : "") + layout.header +
                                       (notes.empty() ? "" : delimiter + "Notes") + end.header;
                    for (size_t i = 0; i < students.size(); ++i)
                        text += layout.row(students[i]) + (notes.empty() ? "" : delimiter + notes[i]) +
                                (i + 1 == students.size() ? end.last : end.row);
                    std::filesystem::remove_all(dir.path());
                    std::filesystem::create_directories(dir.path());
                    Write(layout.exportName, text);
                    store.settings.CMS = layout.cms;
                    boxes.shown.clear();
                    LoadRoster(store, &readers);
                    EXPECT_TRUE(boxes.shown.empty());
                    std::vector<std::string> log;
                    for (const auto& line : SplitLines(ReadBytes(store.log.EventLogFile)))
                        log.push_back(line.substr(line.find(" , ") + 3));
                    if constexpr (std::is_invocable_v<Check, std::vector<Student>, std::vector<std::string>, bool,
                                                      std::string>)
                        check(Filled(), log, mark, std::string(layout.cms));
                    else if constexpr (std::is_invocable_v<Check, std::vector<Student>, std::vector<std::string>, bool>)
                        check(Filled(), log, mark);
                    else
                        check(Filled(), log);
                }
            }
        }
    }
};

// An ID that only double quotes set apart from another ("A\"1", or "A""1"
// as a spreadsheet writes it, beside A1) would be the same ID once stored:
// it is left out with a line in the event log in every format, whether the
// format drops quotes before it splits a row or keeps them. Quotes that
// enclose a whole field, as some systems write every field, are no part of
// the ID: that student stays.
TEST_F(ExportEachWay, AnIdThatOnlyItsQuotesSetApartIsLeftOutInEveryFormat)
{
    LoadEach({{"\"A1\"", "Ann", "Lee"}, {"A\"1", "Bo", "Lee"}, {"\"A\"\"1\"", "Cy", "Lee"}, {"B2", "Di", "Lee"}},
             [](const std::vector<Student>& roster, const std::vector<std::string>& log) {
                 EXPECT_EQ(roster, (std::vector<Student>{{"A1", "Ann", "Lee"}, {"B2", "Di", "Lee"}}));
                 // In either order: a reader may list them by ID as it reads.
                 ASSERT_EQ(log.size(), 2u);
                 const std::string refused[] = {"Error: roster student ID \"A\"\"1\" of \"Bo Lee\" refused",
                                                "Error: roster student ID \"\"\"A\"\"\"\"1\"\"\" of \"Cy Lee\" refused"};
                 for (const auto& r : refused)
                     EXPECT_TRUE(log[0].rfind(r, 0) == 0 || log[1].rfind(r, 0) == 0) << r << "\n" << log[0] << "\n" << log[1];
             });
}

// A line break inside a quoted cell (a spreadsheet's line break within a
// notes cell, LF or CR LF) stays in its cell, and a quote within an unquoted
// cell (O"Brien, 5" tall) is a character of the cell that quotes nothing. A
// quote that opens a cell but is not closed as spreadsheets close one holds
// no line break: its line is read by itself, named in the event log, and a
// well-quoted cell further down does not close it. Under every line end,
// with and without the mark, each student is read whole, none taking the
// rows after it, none split into more.
TEST_F(ExportEachWay, LineBreaksInQuotedCellsAndQuotesWithinCellsLoseOrMergeNoStudent)
{
    static const std::string kNotClosedWell =
        ": a double quote opens a cell there that is not closed as spreadsheets close one";
    std::vector<Student> fifty;
    std::vector<std::string> fiftyNotes(50);
    for (int i = 1; i <= 50; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        fifty.push_back({"bud" + n, "Bud", i == 48 ? "O\"Neil" : "Last" + n});
    }
    fiftyNotes[2] = "\"Bud Last03,";
    std::vector<Student> fiftyRead = fifty;
    fiftyRead[47].last = "ONeil";
    const struct {
        const char* name;
        std::vector<Student> students;
        std::vector<std::string> notes;
        std::vector<Student> roster;  // in any order
        std::vector<int> openLines;   // the lines the event log names
        // Roster.txt, each of whose lines could be a student: the lines on
        // which a note over two lines opens, each named with the line it
        // takes in.
        std::vector<int> plainTakenIn = {};
    } cases[] = {
        {"cells of many kinds",
         {{"pob", "Pat", "O\"Brien"},
          {"jdoe", "Jane", "Doe"},
          {"rroe", "Rick", "Roe"},
          {"sberg", "Sam", "Berg"},
          {"kzed", "Kim", "Zed"},
          {"apoe", "Ann", "Poe"}},
         {"5\" tall", "\"line one\nline two\"", "\"line one\r\n\"\"two\"\"\"", "\"a, b\"", "\"left open, 9",
          "\"Poe, Ann\""},
         {{"pob", "Pat", "OBrien"},
          {"jdoe", "Jane", "Doe"},
          {"rroe", "Rick", "Roe"},
          {"sberg", "Sam", "Berg"},
          {"kzed", "Kim", "Zed"},
          {"apoe", "Ann", "Poe"}},
         {8},
         {3, 5}},
        {"fifty rows, a quote left open in the third, one within a cell in the 48th", fifty, fiftyNotes, fiftyRead,
         {4}},
    };
    const auto byId = [](std::vector<Student> students) {
        std::sort(students.begin(), students.end(), [](const Student& a, const Student& b) { return a.id < b.id; });
        return students;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadEach(
            c.students,
            [&](const std::vector<Student>& roster, const std::vector<std::string>& log, bool,
                const std::string& cms) {
                EXPECT_EQ(byId(roster), byId(c.roster));
                std::vector<std::string> expected;
                if (cms == "GENERAL")
                    for (const int line : c.plainTakenIn)
                        expected.push_back(" line " + std::to_string(line) + ": a quoted cell runs to line " +
                                           std::to_string(line + 1) + "; line " + std::to_string(line + 1) +
                                           " is read as part of it");
                for (const int line : c.openLines)
                    expected.push_back(" line " + std::to_string(line) + kNotClosedWell +
                                       ", so it holds no line break and the line is read as it stands");
                ASSERT_EQ(log.size(), expected.size()) << (log.empty() ? "" : log.front());
                for (size_t i = 0; i < log.size(); ++i)
                    EXPECT_NE(log[i].find(expected[i]), std::string::npos) << log[i];
            },
            c.notes, true);
    }
}

// An export saved as UTF-8 (with the byte-order mark, as the systems and
// spreadsheets write it, or without, as a Linux editor does) is read as
// UTF-8 and carried in the code page: the names show as written, composed
// first (macOS writes an accent apart from its letter: "Pe\xCC\x81" "04" is the
// ID "P\xE9" "04"). A letter the code page lacks becomes its Latin spelling,
// whatever the script, with a line naming the student; the letters of the
// spelling that the code page has are kept, so that names that differ by
// one stay apart (Шешић "\x8A" "e\x9A" "ic" and Сесић "Sesic", Әлия "\xC4liya"
// and Алия "Aliya"); an ID holding one is
// left out, with a line naming the ID as the roster writes it, as a remote
// registered to the changed ID would be nobody's or another student's.
TEST_F(ExportEachWay, Utf8ExportsAreReadAsUtf8IntoTheCodePage)
{
    LoadEach({{"flef", "Fran\xC3\xA7ois", "Lef\xC3\xA8vre"},
              {"lwoj", "\xC5\x81ukasz", "W\xC3\xB3jcik"},
              {"\xC5\x82nowak", "Anna", "Nowak"},
              {"Lnowak", "Lena", "Nowak"},
              {"cib", "Chlo\xC3\xA9", "Ib\xC3\xA1\xC3\xB1" "ez"},
              {"Pe\xCC\x81" "04", "Rene\xCC\x81" "e", "A\xCC\x8A" "ngstro\xCC\x88m"},
              {"wangwei", "\xE4\xBC\x9F", "\xE7\x8E\x8B"},
              {"gmous", "\xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82",
               "\xCE\x9C\xCE\xBF\xCF\x85\xCF\x83\xCE\xBF\xCF\x8D\xCF\x81\xCE\xB7\xCF\x82"},
              {"hgross", "Hans", "GRO\xE1\xBA\x9E"},
              {"marab", "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF", "\xD7\xA9\xD7\xA8\xD7\x94"},
              {"aram", "\xD4\xB1\xD6\x80\xD5\xA1\xD5\xB4", "Petrosyan"},
              {"asesic", "Ана", "Шешић"},
              {"asesic2", "Ана", "Сесић"},
              {"akim", "Әлия", "Ким"},
              {"akim2", "Алия", "Ким"}},
             [](const std::vector<Student>& roster, const std::vector<std::string>& log) {
                 EXPECT_EQ(roster, (std::vector<Student>{{"hgross", "Hans", "GROSS"},
                                                         {"cib", "Chlo\xE9", "Ib\xE1\xF1" "ez"},
                                                         {"akim2", "Aliya", "Kim"},
                                                         {"akim", "\xC4liya", "Kim"},
                                                         {"flef", "Fran\xE7ois", "Lef\xE8vre"},
                                                         {"gmous", "Giorgos", "Mouso\xFAres"},
                                                         {"Lnowak", "Lena", "Nowak"},
                                                         {"aram", "Aram", "Petrosyan"},
                                                         {"asesic2", "Ana", "Sesic"},
                                                         {"marab", "mhmd", "srh"},
                                                         {"wangwei", "wei", "w\xE1ng"},
                                                         {"lwoj", "Lukasz", "W\xF3jcik"},
                                                         {"asesic", "Ana", "\x8A" "e\x9A" "ic"},
                                                         {"P\xE9" "04", "Ren\xE9" "e", "\xC5ngstr\xF6m"}}));
                 std::vector<std::string> sorted = log;
                 std::sort(sorted.begin(), sorted.end());
                 EXPECT_EQ(sorted, (std::vector<std::string>{
                                       "Error: roster student ID \"<U+0142>nowak\" of \"Anna Nowak\" refused: the code "
                                       "page has no letter U+0142 of the ID as the roster writes it\"",
                                       "Roster student ID \"akim\": the code page has no letter U+04D8 U+043B U+0438 "
                                       "U+044F U+041A U+043C of the name, shown as \"\xC4liya Kim\"\"",
                                       "Roster student ID \"akim2\": the code page has no letter U+0410 U+043B U+0438 "
                                       "U+044F U+041A U+043C of the name, shown as \"Aliya Kim\"\"",
                                       "Roster student ID \"aram\": the code page has no letter U+0531 U+0580 U+0561 "
                                       "U+0574 of the name, shown as \"Aram Petrosyan\"\"",
                                       "Roster student ID \"asesic\": the code page has no letter U+0410 U+043D U+0430 "
                                       "U+0428 U+0435 U+0448 U+0438 U+045B of the name, shown as \"Ana \x8A" "e\x9A" "ic\"\"",
                                       "Roster student ID \"asesic2\": the code page has no letter U+0410 U+043D U+0430 "
                                       "U+0421 U+0435 U+0441 U+0438 U+045B of the name, shown as \"Ana Sesic\"\"",
                                       "Roster student ID \"gmous\": the code page has no letter U+0393 U+03B9 U+03CE "
                                       "U+03C1 U+03B3 U+03BF U+03C2 U+039C U+03C5 U+03C3 U+03CD U+03B7 of the name, "
                                       "shown as \"Giorgos Mouso\xFAres\"\"",
                                       "Roster student ID \"hgross\": the code page has no letter U+1E9E of the name, "
                                       "shown as \"Hans GROSS\"\"",
                                       "Roster student ID \"lwoj\": the code page has no letter U+0141 of the name, "
                                       "shown as \"Lukasz W\xF3jcik\"\"",
                                       "Roster student ID \"marab\": the code page has no letter U+0645 U+062D U+062F "
                                       "U+05E9 U+05E8 U+05D4 of the name, shown as \"mhmd srh\"\"",
                                       "Roster student ID \"wangwei\": the code page has no letter U+4F1F U+738B of "
                                       "the name, shown as \"wei w\xE1ng\"\""}));
             });
}

// A file with the byte-order mark is UTF-8: a byte in it that is no UTF-8
// (a name pasted in from a Windows-1252 file) is read in the code page,
// with a line naming the student, and every other name stays UTF-8. A file
// without the mark whose bytes are no UTF-8 is a Windows-1252 file, read
// as it always was.
TEST_F(ExportEachWay, AMarkedFileIsUtf8WhateverStrayByteItHolds)
{
    LoadEach({{"jmul", "J\xC3\xBCrgen", "M\xFCller"}, {"zng", "Zo\xC3\xAB", "Ng"}},
             [](const std::vector<Student>& roster, const std::vector<std::string>& log, bool mark) {
                 if (!mark) {
                     EXPECT_EQ(roster, (std::vector<Student>{{"jmul", "J\xC3\xBCrgen", "M\xFCller"},
                                                             {"zng", "Zo\xC3\xAB", "Ng"}}));
                     EXPECT_TRUE(log.empty()) << log.front();
                     return;
                 }
                 EXPECT_EQ(roster,
                           (std::vector<Student>{{"jmul", "J\xFCrgen", "M\xFCller"}, {"zng", "Zo\xEB", "Ng"}}));
                 EXPECT_EQ(log, std::vector<std::string>{
                                    "Roster student ID \"jmul\": the byte FC is not UTF-8 though the roster file is "
                                    "marked UTF-8; read in the code page, shown as \"J\xFCrgen M\xFCller\"\""});
             });
}

// The lines of a roster file that its event-log lines name (after "Roster
// file <path>" or "Error: roster file <path>"): the line each is about, and
// the lines that a quoted cell reads as part of it.
std::set<int> NamedLines(const std::vector<std::string>& log)
{
    static const std::regex about("^(Error: roster|Roster) file .*? line ([0-9]+)[: ]");
    static const std::regex one("; line ([0-9]+) is read as part of it");
    static const std::regex some("; lines ([0-9]+)-([0-9]+) are read as part of it");
    std::set<int> lines;
    for (const std::string& line : log) {
        std::smatch m;
        if (std::regex_search(line, m, about))
            lines.insert(std::stoi(m[2]));
        if (std::regex_search(line, m, one))
            lines.insert(std::stoi(m[1]));
        if (std::regex_search(line, m, some))
            for (int i = std::stoi(m[1]); i <= std::stoi(m[2]); ++i)
                lines.insert(i);
    }
    return lines;
}

// A stray quote where a cell starts, closed well N lines below (N = 1, 3,
// 30), in every reader and under every line end. In a student ID or a name
// (the first cell of each layout) it costs one student at most: a student
// ID holds no line break and a name one, so a quote that would take in more
// is a character and each line a row. In a comment it takes in the lines
// below as a spreadsheet does. Either way no student appears that the file
// does not hold, and the event log names the quote's line and every line
// of a student it took in. The files of the issue besides: a quote left
// open in a last name three lines above a closing one, or 3997 lines above
// a height (5'7"); Roster.txt the same; a name over two lines in a row
// wider than the others.
TEST_F(RosterReaderTest, AStrayQuoteCostsAtMostOneStudentAndEveryLineItTakesInIsNamed)
{
    int session = 0;
    // Roster.txt as LoadRoster asks for it, so the log names it so.
    const auto fileOf = [](const ExportLayout& layout) {
        return layout.cms == std::string("GENERAL") ? "Roster.Txt" : layout.exportName;
    };
    const auto load = [&](const ExportLayout& layout, const std::string& text) {
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        Write(fileOf(layout), text);
        store.log.EventLogFile = dir / ("L" + std::to_string(++session) + ".log");
        store.settings.CMS = layout.cms;
        boxes.shown.clear();
        LoadRoster(store, &readers);
        EXPECT_EQ(Titles(), std::vector<std::string>{});
    };
    for (const auto& layout : kLayouts) {
        const std::string delimiter = layout.header.find('\t') == std::string::npos ? "," : "\t";
        for (const int n : {1, 3, 30}) {
            for (const bool comment : {false, true}) {
                for (const std::string end : {"\n", "\r\n", "\r"}) {
                    SCOPED_TRACE(std::string(layout.cms) + ", " + std::to_string(n) + " lines, in " +
                                 (comment ? "a comment" : "the first cell") + ", " + PrintableText(end));
                    // Students 0 .. n + 2 on lines 2 .. n + 4; the quote
                    // opens on student 1's line and closes on student
                    // 1 + n's.
                    std::vector<Student> students;
                    std::string text = layout.header + (comment ? delimiter + "Notes" : "") + end;
                    for (int i = 0; i <= n + 2; ++i) {
                        const std::string at = (i < 10 ? "0" : "") + std::to_string(i);
                        students.push_back({"u" + at, "F" + at, "L" + at});
                        std::string row = layout.row(students.back());
                        if (comment)
                            row += delimiter + (i == 1 ? "\"note" : i == 1 + n ? "end\"" : "ok");
                        else if (i == 1)
                            row.insert(0, "\"");
                        else if (i == 1 + n)
                            row.insert(row.find(delimiter), "\"");
                        text += row + end;
                    }
                    load(layout, text);
                    std::set<std::string> ids;
                    for (const Student& s : Filled())
                        EXPECT_TRUE(ids.insert(s.id).second) << s.id << " twice";
                    std::set<std::string> lost;
                    for (const Student& s : students)
                        if (!ids.erase(s.id))
                            lost.insert(s.id);
                    EXPECT_EQ(ids, std::set<std::string>{}) << "students the file does not hold";
                    EXPECT_LE(lost.size(), comment ? static_cast<size_t>(n) : 1u);
                    const std::vector<std::string> log = LogLines();
                    const std::set<int> named = NamedLines(log);
                    EXPECT_EQ(named.count(3), 1u) << "the quote's line";
                    for (int i = 0; i <= n + 2; ++i)
                        if (lost.count(students[static_cast<size_t>(i)].id))
                            EXPECT_EQ(named.count(i + 2), 1u) << "the line of "
                                                              << students[static_cast<size_t>(i)].id;
                }
            }
        }
    }

    const ExportLayout& plain = kLayouts[0];
    const ExportLayout& d2l = kLayouts[1];
    std::string tall = "OrgDefinedId,Username,Last Name,First Name\n";
    for (int i = 1; i <= 4000; ++i)
        tall += "#1,u" + std::to_string(i) + "," + (i == 2 ? "\"" : "") + "L," +
                (i == 3999 ? "5'7\"" : "F") + "\n";
    const struct {
        const char* name;
        const ExportLayout& layout;
        std::string text;
        size_t students;
        std::vector<Student> some;     // students the roster holds
        std::vector<std::string> log;  // after "Roster file <path>"
    } files[] = {
        {"D2L, a last name left open three lines above a first name closing it", d2l,
         "OrgDefinedId,Username,Last Name,First Name,Email\n#1,jdoe,Doe,Jane,jdoe@x\n#1,rroe,\"Roe,Rick,rroe@x\n"
         "#1,m01,Mid01,Mo01,m01@x\n#1,m02,Mid02,Mo02,m02@x\n#1,cclo,Clo\",Cal,cclo@x\n#1,apoe,Poe,Ann,apoe@x\n",
         6,
         {{"rroe", "Rick", "Roe"}, {"cclo", "Cal", "Clo"}},
         {" line 3: a double quote opens a name there that would run to line 6, but a name is two lines at most, so it "
          "holds no line break and the line is read as it stands: \"#1,rroe,\"\"Roe,Rick,rroe@x\""}},
        {"D2L, 4000 students, a first name 3997 lines below", d2l, tall, 4000,
         {{"u2", "F", "L"}, {"u3999", "5'7", "L"}},
         {" line 3: a double quote opens a name there that would run to line 4000, but a name is two lines at most, so "
          "it holds no line break and the line is read as it stands: \"#1,u2,\"\"L,F\""}},
        {"Roster.txt, a name left open three lines above", plain,
         "u1,\"Doe,Jane,8\nu2,Roe,Rick,6\nu3,Poe,Ann,7\nu4,Zed\",Kim,5\n", 4,
         {{"Jane", "Doe", "u1"}, {"Kim", "Zed", "u4"}},
         {" line 1: a double quote opens a name there that would run to line 4, but a name is two lines at most, so it "
          "holds no line break and the line is read as it stands: \"u1,\"\"Doe,Jane,8\""}},
        {"D2L, a name over two lines in a row wider than the others", d2l,
         "Username,Last Name,First Name,Grade\nu0,Poe,Ann,7\nu1,\"Doe\nSmith\",Jane,8,extra\nu2,Roe,Rick,6\n", 3,
         {{"u1", "Jane", "Doe\nSmith"}}, {}},
    };
    for (const auto& f : files) {
        for (const std::string end : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(f.name) + ", " + PrintableText(end));
            load(f.layout, EndedBy(f.text, end));
            const std::vector<Student> roster = Filled();
            EXPECT_EQ(roster.size(), f.students);
            for (Student s : f.some) {
                s.last = EndedBy(s.last, end);
                EXPECT_NE(std::find(roster.begin(), roster.end(), s), roster.end()) << s;
            }
            std::vector<std::string> logged;
            for (const std::string& line : f.log)
                logged.push_back("Roster file " + (dir / fileOf(f.layout)).string() + line);
            EXPECT_EQ(LogLines(), logged);
        }
    }
}

// A file of many rows that cannot be used names the first hundred in the
// event log and counts the rest in one line, in the readers of the
// course-management systems, WebCT Vista's own and Roster.txt's; the
// students are read.
TEST_F(RosterReaderTest, ManyRowsLeftOutNameTheFirstHundredAndCountTheRest)
{
    const struct {
        const char* cms;
        const char* file;
        std::string header;
        std::string row;  // a row left out
        std::string why;
    } cases[] = {
        {"D2L", "gradesexport.csv", "Username,Last Name,First Name\nu0,Poe,Ann\n", "more",
         "it has 1 cell and the reader takes cell 2"},
        {"WEB CT V", "class.txt", "User ID,First Name,Last Name\nu0,Ann,Poe\n", ",Kim,Zed", "its student ID is empty"},
        {"GENERAL", "Roster.Txt", "Poe,Ann,u0\n", "Zed,Kim,x", "its student ID is a single character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cms);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        std::string text = c.header;
        for (int i = 0; i < 250; ++i)
            text += c.row + "\n";
        Write(c.file, text + "Roe,Rick,u2\n");
        store.log.EventLogFile = dir / "L.log";
        store.settings.CMS = c.cms;
        LoadRoster(store, &readers);
        EXPECT_EQ(Filled().size(), 2u);
        const std::string file = (dir / c.file).string();
        const int first = c.cms == std::string("GENERAL") ? 2 : 3;
        std::vector<std::string> expected;
        for (int i = 0; i < 100; ++i)
            expected.push_back("Error: roster file " + file + " line " + std::to_string(first + i) + " left out: " +
                               c.why + ": " + PrintableText(c.row));
        expected.push_back("Error: roster file " + file + ": 150 more rows left out, not named here");
        EXPECT_EQ(LogLines(), expected);
    }
}

} // namespace
