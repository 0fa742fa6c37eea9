// Each export format's own rules: header lookup, defaults, which rows count,
// and the boxes a reader shows besides the missing-roster message.
#include "courses/RosterReaderFixture.h"

using namespace quibbo;
using namespace quibbo::test;

namespace {

// One export's bytes and what reading them must leave. rosterCount is the value the reader leaves
// in RosterCount, which differs by format: for Desire2Learn one student gives 2, WebCT Vista
// leaves one per student, and Angel leaves 1 for a header alone.
struct Case {
    const char* name;
    std::string text;
    int rosterCount;
    // Scanned over the whole table, not only up to RosterCount, so a header or a student left
    // outside the count still shows up here.
    std::vector<Student> filled;      // records with a student ID, from record 0 on
    std::vector<std::string> shown;   // texts of the boxes shown, in order
};

// Runs one reader over a list of cases. Read clears the table, the shown boxes and the message
// flag before each case, so no case sees what the one before it left.
struct RosterFormatTest : RosterReaderTest {
    void Run(void (*read)(Store&), const char* exportName, const std::vector<Case>& cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Write replaces the export, so each case reads only its own bytes.
            Write(exportName, c.text);
            Read(read);
            EXPECT_EQ(store.roster.RosterCount, c.rosterCount);
            EXPECT_EQ(Filled(), c.filled);
            std::vector<std::string> texts;
            for (const auto& b : boxes.shown)
                texts.push_back(b.text);
            EXPECT_EQ(texts, c.shown);
        }
    }
};

const std::string kD2LMissing =
    "To integrate Quibbo with your Desire2Learn system, you must download your Desire2Learn Gradebook and place a "
    "copy in your course folder with the filename \"gradesexport.csv\".\r\n\r\nYou may conduct sessions without "
    "this file in place; your student's voting information will be saved,but may not display or export in the "
    "proper format until after the \"gradesexport.csv\" file has been added to your course folder.";

TEST_F(RosterFormatTest, Desire2LearnFindsColumnsByNameOnly)
{
    // Desire2Learn finds its columns by header name only. With Username twice, the rightmost
    // column gives the ID: jdoe, not old. A header without First Name still counts rows, two rows
    // giving 3 with the empty CR LF line adding none, but it writes no student. A cell beyond the
    // header's columns, like the 5, is ignored. No student row gives the missing box and a count
    // of 0.
    Run(ReadD2LRoster, "gradesexport.csv",
        {
            {"rightmost Username counts", "Username,Last Name,First Name,Username\r\nold,Doe,Jane,jdoe\r\n", 2,
             {{"jdoe", "Jane", "Doe"}}, {}},
            {"header of two fields: rows count, nothing is written",
             "Username,Last Name\r\njdoe,Doe\r\n\r\nrroe,Roe\r\n", 3, {}, {}},
            {"same in one text", "Username,Last Name\njdoe,Doe\nrroe,Roe\n", 3, {}, {}},
            {"a quoted comma stays in its cell", "Username,Last Name,First Name\njdoe,\"Doe, Jr.\",Jane,5\n", 2,
             {{"jdoe", "Jane", "Doe, Jr."}}, {}},
            {"UTF-16 mark before the header of CR LF lines",
             "\xFF\xFEUsername,Last Name,First Name\r\njdoe,Doe,Jane\r\n", 2, {{"jdoe", "Jane", "Doe"}}, {}},
            {"header only", "Username,Last Name,First Name\r\n", 0, {}, {kD2LMissing}},
            {"empty file", "", 0, {}, {kD2LMissing}},
            {"quotes only", "\"\"\n", 0, {}, {kD2LMissing}},
        });
}

// Both Campus Edition readers show this when a file has no student row. Unlike the missing-roster
// box, it leaves RosterCount at 1.
const std::string kUnableToRead = "Unable to read class.txt, The file may be corrupt.";
const std::string kCE41Missing =
    "To integrate Quibbo with your WebCT Campus Edition , you must download your WebCT Campus Edition Gradebook "
    "\r\nand place a copy in your course folder with the filename \"class.txt\".\r\n\r\nYou may conduct sessions "
    "without this file in place; your student's voting information will be saved,\r\nbut may not display or export "
    "in the proper format until after the \"class.txt\" file has been added to your course folder.";

TEST_F(RosterFormatTest, CampusEditionReadsByNameOrByDefaultColumns)
{
    for (auto read : {ReadWebCtCE41Roster, ReadWebCtCE61Roster}) {
        SCOPED_TRACE(read == ReadWebCtCE41Roster ? "4.1" : "6.1");
        // Header names match in any case. A quoted header matches none, so the default order of
        // last name, first name and ID applies, and Doe,Jane,jdoe gives jdoe. A row whose first
        // name is a blank is left out and not counted, so one student gives 2. LF, CR and mixed
        // line ends split rows alike, and the empty LF line adds nothing to the count of 3.
        Run(read, "class.txt",
            {
                {"names in any order and case", "first name,USER ID,Last Name\r\nJane,jdoe,Doe\r\n", 2,
                 {{"jdoe", "Jane", "Doe"}}, {}},
                {"quoted names are not found: last, first, ID",
                 "\"User ID\",\"First Name\",\"Last Name\"\r\nDoe,Jane,jdoe\r\n", 2, {{"jdoe", "Jane", "Doe"}}, {}},
                {"blank second field", "User ID,First Name,Last Name\r\njdoe, ,Doe\r\nrroe,Rick,Roe\r\n", 2,
                 {{"rroe", "Rick", "Roe"}}, {}},
                {"LF line ends", "first name,USER ID,Last Name\nJane,jdoe,Doe\n\nRick,rroe,Roe", 3,
                 {{"jdoe", "Jane", "Doe"}, {"rroe", "Rick", "Roe"}}, {}},
                {"CR line ends", "first name,USER ID,Last Name\rJane,jdoe,Doe\rRick,rroe,Roe\r", 3,
                 {{"jdoe", "Jane", "Doe"}, {"rroe", "Rick", "Roe"}}, {}},
                {"mixed line ends", "first name,USER ID,Last Name\r\nJane,jdoe,Doe\nRick,rroe,Roe\r", 3,
                 {{"jdoe", "Jane", "Doe"}, {"rroe", "Rick", "Roe"}}, {}},
                {"header only", "User ID,First Name,Last Name\r\n", 1, {}, {kUnableToRead}},
                {"header only, LF", "User ID,First Name,Last Name\n", 1, {}, {kUnableToRead}},
                {"empty file", "", 1, {}, {kUnableToRead}},
            });
    }
    // The unreadable-file box comes at every load, whatever was shown before.
    store.roster.RosterMessageShown = true;
    boxes.shown.clear();
    // This is called directly rather than through Read, so the flag set above stays true while the
    // reader runs on the empty class.txt left by the last case.
    ReadWebCtCE41Roster(store);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Unable to read class.txt");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);

    // A CR LF export whose first line is empty: the 4.1 reader finds no
    // header there and fails, rather than handing over to the 6.1 reader,
    // which would read the real header row as a student. The 6.1 reader
    // itself takes a blank header line for a header naming no column.
    const std::string withHeader = "\r\nLast Name,First Name,User ID\r\nDoe,Jane,jdoe\r\n";
    // The empty first line counts as no header, so 4.1 leaves 0 and shows its own missing box,
    // even though a header and a student follow.
    Run(ReadWebCtCE41Roster, "class.txt",
        {
            {"4.1: empty first line", withHeader, 0, {}, {kCE41Missing}},
            {"4.1: empty first line, nothing after it", "\r\n", 0, {}, {kCE41Missing}},
        });
    // Here the blank first line is the header, so the default columns read Doe,Jane,jdoe as last
    // name, first name and ID.
    Run(ReadWebCtCE61Roster, "class.txt",
        {{"6.1: blank header line, default columns", "\r\nDoe,Jane,jdoe\r\n", 2, {{"jdoe", "Jane", "Doe"}}, {}}});
    store.settings.CMS = "WEB CT CE 4.1";
    Write("class.txt", withHeader);
    boxes.shown.clear();
    // The flag is cleared so the missing box can show, and its title shows which reader ended the
    // load.
    store.roster.RosterMessageShown = false;
    LoadRoster(store, &readers);
    EXPECT_TRUE(Filled().empty()) << "no header row among the students";
    EXPECT_EQ(Titles(), std::vector<std::string>{"WebCT Campus Edition Roster not found"});
}

TEST_F(RosterFormatTest, VistaAnnouncesTheColumnsItGuesses)
{
    // WebCT Vista leaves one count per student, and the records come out in ID order, with a
    // repeated ID's later record first. An ID of one character, r or the two-byte é, is left out.
    // Where the header lacks a name, the ID and last name come from column 2 and the first name
    // from column 1. A box then names the header cell found there, which is empty when the header
    // has one field. A header alone gives 0 and no box.
    Run(ReadWebCtRoster, "class.txt",
        {
            {"names in any case; IDs of one character are not students",
             "last name,USER ID,First Name\r\nDoe,jdoe,Jane\r\nRoe,r,Rick\r\nBay,abay,Al\r\n", 2,
             {{"abay", "Al", "Bay"}, {"jdoe", "Jane", "Doe"}}, {}},
            {"a UTF-8 ID of one character is no student either",
             "User ID,First Name,Last Name\r\n\xC3\xA9,Eve,L\xC3\xA9" "e\r\nab,Al,B\xC3\xA9\r\n", 1,
             {{"ab", "Al", "B\xC3\xA9"}}, {}},
            {"empty rows are passed over", "User ID,First Name,Last Name\nzed,Z,Zed\n\n\nabay,Al,Bay\n", 2,
             {{"abay", "Al", "Bay"}, {"zed", "Z", "Zed"}}, {}},
            {"no Last Name: read from column 2", "User ID,First Name,Surname\r\njdoe,Jane,Doe\r\n", 1,
             {{"jdoe", "Jane", "Doe"}},
             {"Unable to find Last Name field in class.txt using Surname"}},
            {"none of the names", "Family,Given,Login\r\nDoe,Jane,jdoe\r\n", 1, {{"jdoe", "Jane", "jdoe"}},
             {"Unable to find UserID field using Login", "Unable to find Last Name field in class.txt using Login",
              "Unable to find First Name field in class.txt using Given"}},
            {"header of one field", "Students\r\nDoe,Jane,jdoe\r\n", 1, {{"jdoe", "Jane", "jdoe"}},
             {"Unable to find UserID field using ", "Unable to find Last Name field in class.txt using ",
              "Unable to find First Name field in class.txt using "}},
            {"a student ID met again goes before the earlier one",
             "User ID,First Name,Last Name\r\ndup,A,First\r\nabc,C,Third\r\ndup,B,Second\r\n", 3,
             {{"abc", "C", "Third"}, {"dup", "B", "Second"}, {"dup", "A", "First"}}, {}},
            {"header only: no roster, no box", "User ID,First Name,Last Name\r\n", 0, {}, {}},
        });
    // Each box Vista shows here carries the program's title, not one of its own.
    for (const auto& b : boxes.shown)
        EXPECT_EQ(b.title, kProgramTitle);
}

// Record 0 holds the header row while the reader works; it is no student,
// so it is blanked before the roster is sorted. Without a header row every
// student stays within RosterCount.
TEST_F(RosterFormatTest, VistaKeepsNoHeaderAndLosesNoStudent)
{
    // This CMS value makes LoadRoster choose the Vista reader, so the whole load is checked, not
    // only the reader.
    store.settings.CMS = "WEB CT V";
    struct {
        const char* name;
        std::string text;
        std::vector<std::string> ids;
    } cases[] = {
        {"header", "User ID,First Name,Last Name\r\nzed,Z,Zed\r\nabay,Al,Bay\r\nmoe,M,Moe\r\n", {"abay", "moe", "zed"}},
        {"header without a student ID", "Last Name,First Name,X\r\nZed,Z,zed\r\nBay,Al,abay\r\nMoe,M,moe\r\n",
         {"abay", "moe", "zed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("class.txt", c.text);
        LoadRoster(store, &readers);
        std::vector<std::string> ids;
        // The loop runs up to and including RosterCount, since Vista leaves one count per student.
        // The three IDs must lie in that range, and Filled below shows that none lies outside it.
        for (int i = 0; i <= store.roster.RosterCount; ++i)
            if (!store.roster.Roster[i].StudentID.empty())
                ids.push_back(store.roster.Roster[i].StudentID);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(Filled().size(), 3u);
    }
}

TEST_F(RosterFormatTest, VistaStopsAtAFullTableKeepingWhatItRead)
{
    std::string text = "User ID,First Name,Last Name\n";
    // Adding 10000 gives every ID five digits, so text order matches row order, and u10001 and
    // u14000 are the first and last rows kept.
    for (int i = 1; i <= 4001; ++i)
        text += "u" + std::to_string(10000 + i) + ",F,L\n";
    Write("class.txt", text);
    Read(ReadWebCtRoster);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Error reading WebCT file class.txt\r\n Read first 4000 before error. ");
    EXPECT_EQ(boxes.shown[0].title, kProgramTitle);
    // The full-table box does not set the missing-roster flag.
    EXPECT_FALSE(store.roster.RosterMessageShown);
    EXPECT_EQ(store.roster.RosterCount, 4000);
    // Record 0 held the header while reading and ends blank; the students fill records 1 to 4000.
    EXPECT_TRUE(store.roster.Roster[0].StudentID.empty());
    EXPECT_EQ(store.roster.Roster[1].StudentID, "u10001");
    EXPECT_EQ(store.roster.Roster[4000].StudentID, "u14000");
}

TEST_F(RosterFormatTest, VistaColumnsAreSwappedBackUnderTheHeadersNames)
{
    auto& r = store.roster.Roster;
    r[0] = {"Last Name", "User ID", "First Name", "x"};
    r[1] = {"Doe", "jdoe", "Jane", "x"};
    r[2] = {"Roe", "rroe", "Rick", "x"};
    // Record 0 holds the header and the count is 1, so records 0 and 1 are treated. The header
    // says the first value is the last name and the second the user ID, so those two trade places;
    // record 2 and the fourth value stay as set.
    NormalizeRosterColumns(store.roster, 1);
    EXPECT_EQ(r[0].StudentID, "User ID");
    EXPECT_EQ(r[0].LastNameCopy, "Last Name");
    EXPECT_EQ(r[1].StudentID, "jdoe");
    EXPECT_EQ(r[1].LastNameCopy, "Doe");
    EXPECT_EQ(r[2].StudentID, "Roe") << "records above the count stay";
    EXPECT_EQ(r[1].LastName, "x") << "LastName is never exchanged";
}

const std::string kSakaiMissing =
    "To integrate Quibbo with your Sakai system, you must download your Sakai Gradebook and place a copy in your "
    "course folder with the filename \"sakaigradebook.csv\".\r\n\r\nYou may conduct sessions without this file in "
    "place; your student's voting information will be saved,but may not display or export in the proper format "
    "until after the \"sakaigradebook.csv\" file has been added to your course folder.";

// All four are read even though rroe's name opens a quote that never closes, because each line
// stays one row.
const std::vector<Student> kOpenQuoteStudents = {
    {"jdoe", "Jane", "Doe"}, {"rroe", "Rick", "Roe"}, {"apoe", "Ann", "Poe"}, {"kzed", "Kim", "Zed"}};

TEST_F(RosterFormatTest, SakaiSplitsTheNameIntoTwoColumns)
{
    // Sakai finds Student ID and Student Name by header name and splits the name at its comma into
    // last and first names. A name without a comma takes the next column as the first name, so
    // Doe,8 gives 8. Without a name column only the ID is kept, and the row with an empty ID is
    // left out. Quoted header names match nothing, which gives the missing box, just as a header
    // alone does.
    Run(ReadSakaiRoster, "sakaigradebook.csv",
        {
            {"a name without a comma takes the next column as first name",
             "Student ID,Student Name,Quiz\r\njdoe,Doe,8\r\n", 2, {{"jdoe", "8", "Doe"}}, {}},
            {"no name column: IDs only", "Grade,Student ID\nA,jdoe\nB,\n", 2, {{"jdoe", "", ""}}, {}},
            {"quoted header names are not found",
             "\"Student ID\",\"Student Name\"\r\njdoe,\"Doe, Jane\"\r\n", 0, {}, {kSakaiMissing}},
            {"header only, CR LF", "Student ID,Student Name\r\n", 0, {}, {kSakaiMissing}},
            {"header only, LF", "Student ID,Student Name\n", 0, {}, {kSakaiMissing}},
            // A name's quote left open takes no rows, nor does the next
            // quoted name close it.
            {"a quote left open, CR LF",
             "Student ID,Student Name,Quiz 1\r\njdoe,\"Doe, Jane\",9\r\nrroe,\"Roe, Rick,9\r\napoe,\"Poe, Ann\",9\r\n"
             "kzed,\"Zed, Kim\",9\r\n",
             5, kOpenQuoteStudents, {}},
            {"a quote left open, LF",
             "Student ID,Student Name,Quiz 1\njdoe,\"Doe, Jane\",9\nrroe,\"Roe, Rick,9\napoe,\"Poe, Ann\",9\n"
             "kzed,\"Zed, Kim\",9\n",
             5, kOpenQuoteStudents, {}},
        });
}

TEST_F(RosterFormatTest, AngelReadsFixedColumnsAndFailsQuietlyLineByLine)
{
    // Angel reads last name, first name and ID from columns 0, 1 and 2 and never looks at the
    // header. A row whose third field is a blank is left out. No case shows a box: a header alone
    // leaves 1, and an empty file leaves 0.
    Run(ReadAngelRoster, "gradebook.csv",
        {
            {"the header is not looked at", "ID,First,Last\r\nDoe,Jane,jdoe\r\n", 2, {{"jdoe", "Jane", "Doe"}}, {}},
            {"blank third field", "h\nDoe,Jane, \nRoe,Rick,rroe\n", 2, {{"rroe", "Rick", "Roe"}}, {}},
            {"a quoted comma stays in its cell", "h\r\n\"Doe, Jr\",Jane,jdoe\r\n", 2, {{"jdoe", "Jane", "Doe, Jr"}},
             {}},
            {"header only", "Last,First,ID\r\n", 1, {}, {}},
            {"header only, LF", "Last,First,ID\n", 1, {}, {}},
            {"empty file", "", 0, {}, {}},
        });
}

const std::string kBlackboardMissing =
    "To integrate Quibbo with your Blackboard system, you must download your Blackboard Gradebook and place a copy "
    "in your course folder with the filename \"gb_export.csv\".\r\n\r\nYou may conduct sessions without this file "
    "in place; your student's voting information will be saved,but may not display or export in the proper format "
    "until after the \"gb_export.csv\" file has been added to your course folder.";

TEST_F(RosterFormatTest, BlackboardHeaderChoosesTheLayout)
{
    // A header naming Last Name, First Name and Username in that order, in any case and with no
    // blank in Username, picks one field per cell. Any other header, a blank one included, picks
    // the layout whose second cell holds the first name with the ID in parentheses, as in Jane
    // (jdoe). There, Doe,Jane,jdoe has no parentheses and is left out, so the file gives the
    // missing box.
    Run(ReadBlackboardRoster, "gb_export.csv",
        {
            {"names in any case: new layout", "last name,FIRST NAME,userName,Student ID\r\nDoe,Jane,jdoe,1\r\n", 2,
             {{"jdoe", "Jane", "Doe"}}, {}},
            {"User Name with a blank: old layout", "Last Name,First Name,User Name\nDoe,Jane (jdoe),x\n", 2,
             {{"jdoe", "Jane", "Doe"}}, {}},
            {"another order: old layout", "First Name,Last Name,Username\r\nDoe,Jane (jdoe)\r\n", 2,
             {{"jdoe", "Jane", "Doe"}}, {}},
            {"old layout, a new-layout row fails", "Last Name,First Name,User Name\r\nDoe,Jane,jdoe\r\n", 0, {},
             {kBlackboardMissing}},
            {"blank header: old layout", "\r\nDoe,Jane (jdoe)|x (y)\r\n", 2, {{"jdoe", "Jane", "Doe"}}, {}},
            {"header only", "Last Name,First Name,Username\r\n", 0, {}, {kBlackboardMissing}},
            {"empty file", "", 0, {}, {kBlackboardMissing}},
        });
}

const std::string kMoodleMissing =
    "To integrate Quibbo with your Moodle system, you must download your Moodle Gradebook \r\nand place a copy in "
    "your course folder with the filename \"MoodleRoster.txt\".\r\n\r\nYou may conduct sessions without this file in "
    "place; your student's voting information will be saved,\r\nbut may not display or export in the proper format "
    "until after the \"MoodleRoster.txt\" file has been added to your course folder.";

TEST_F(RosterFormatTest, MoodleTakesTheRightmostEmailColumn)
{
    // Moodle splits on tabs and takes the rightmost of two email columns as the ID, so b@x wins
    // over a@x. Without name columns, column 0 gives the ID, first name and last name alike. A row
    // whose email is a blank is left out. An LF-only file with only an empty line after the header
    // leaves 0 and the missing box.
    Run(ReadMoodleRoster, "MoodleRoster.txt",
        {
            {"two e-mail columns", "Email address\tsurname\tFIRST NAME\tAlt email\r\na@x\tDoe\tJane\tb@x\r\n", 2,
             {{"b@x", "Jane", "Doe"}}, {}},
            {"no names: column 0 for all", "Login\tName\njdoe\tJane Doe\n", 2, {{"jdoe", "jdoe", "jdoe"}}, {}},
            {"blank first field", "Email\tFirst name\tSurname\r\n \tJane\tDoe\r\nr@x\tRick\tRoe\r\n", 2,
             {{"r@x", "Rick", "Roe"}}, {}},
            {"one-text pass without rows does not fall back", "Email\tFirst name\tSurname\n\n", 0, {},
             {kMoodleMissing}},
            {"header only", "Email\tFirst name\tSurname\r\n", 0, {}, {kMoodleMissing}},
            {"empty file", "", 0, {}, {kMoodleMissing}},
        });
}

} // namespace
