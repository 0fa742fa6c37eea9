#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "store/Registrations.h"
#include "store/Roster.h"
#include "store/Store.h"
#include "store/Text.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace quibbo;
using quibbo::test::TempDir;
using quibbo::test::WriteBytes;

namespace {

struct RosterFixture : ::testing::Test {
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    Store store{clock, boxes};

    RosterFixture()
    {
        store.CourseFolder = dir.path();
        store.registrations.RemoteIDFile = (dir / "SessionData/RemoteID.csv").string();
        store.settings.CLASSREGISTRATION = "2";
        store.settings.CMS = "GENERAL";
    }

    // The IDs that the event log names as refused, as it names them, each
    // with the reason it gives.
    std::vector<std::pair<std::string, std::string>> refusals() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        const std::string log = quibbo::test::ReadBytes(store.log.EventLogFile);
        const std::string mark = "Error: roster student ID ";
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
            const size_t from = at + mark.size();
            const size_t reason = log.find(" refused: ", from) + 10;
            out.emplace_back(log.substr(from, log.find(" of \"", from) - from),
                             log.substr(reason, log.find('\r', reason) - reason));
        }
        return out;
    }

    std::vector<std::string> ids() const
    {
        std::vector<std::string> out;
        for (int i = 0; i <= store.roster.RosterCount; ++i)
            if (!store.roster.Roster[i].StudentID.empty())
                out.push_back(store.roster.Roster[i].StudentID);
        return out;
    }
};

struct CountingReader : CmsRosterReader {
    std::vector<std::pair<std::string, bool>> calls;  // cms, message already shown
    bool ReadCmsRoster(Store& store, const std::string& cms) override
    {
        if (cms == "NOT A SYSTEM")
            return false;
        calls.emplace_back(cms, store.roster.RosterMessageShown);
        store.roster.RosterMessageShown = true;
        store.roster.RosterCount = 0;
        return true;
    }
};

} // namespace

TEST_F(RosterFixture, PlainRosterIsReadSkippingCommentsAndSortedByTheDisplayChoice)
{
    WriteBytes(dir / "Roster.txt", "Roe,Rick,ab05\r\n! a comment line\r\nDoe,Jane,AB12\r\n");
    struct Case {
        const char* classRegistration;
        std::vector<std::string> order;
    } cases[] = {{"2", {"AB12", "ab05"}}, {"0", {"AB12", "ab05"}}, {"", {"AB12", "ab05"}}, {"1", {"ab05", "AB12"}}};
    for (const auto& c : cases) {
        store.settings.CLASSREGISTRATION = c.classRegistration;
        LoadRoster(store, nullptr);
        EXPECT_EQ(store.roster.RosterCount, 2) << c.classRegistration;
        EXPECT_EQ(ids(), c.order) << c.classRegistration;
        EXPECT_TRUE(store.roster.Roster[0].StudentID.empty());
    }
}

TEST_F(RosterFixture, ColumnsFollowTheNumberOfFields)
{
    WriteBytes(dir / "Roster.txt",
               "X\r\n"                               // one-character ID: not a student
               "ZZ01,Ann\r\n"                        // ID and first name
               "\"Smith, Jr\",Mary Ann,SM02,extra\r\n"  // quoted comma, blanks in a name
               "van_Dyke,Al,VD03\r\n"                // underscore comes back as a blank
               "  !NotAComment\r\n");                // leading blanks: not a comment
    store.roster.ReadRosterFile((dir / "Roster.txt").string());
    EXPECT_EQ(store.roster.RosterCount, 4);
    store.roster.StripRosterQuotes();
    store.roster.SortRoster("1");
    const auto& r = store.roster.Roster;
    EXPECT_EQ(r[1].StudentID, "!NotAComment");
    EXPECT_EQ(r[2].StudentID, "SM02");
    EXPECT_EQ(r[2].LastName, "Smith, Jr");
    EXPECT_EQ(r[2].FirstName, "Mary Ann");
    EXPECT_EQ(r[2].LastNameCopy, "Smith, Jr");
    EXPECT_EQ(r[3].StudentID, "VD03");
    EXPECT_EQ(r[3].LastName, "van Dyke");
    EXPECT_EQ(r[4].StudentID, "ZZ01");
    EXPECT_EQ(r[4].FirstName, "Ann");
    EXPECT_EQ(r[4].LastName, "");
}

// A student ID of one character is no student, however a UTF-8 file writes
// its letter: "\u00C9" composed or as "E" and U+0301 is one character, and
// "P\u00E9" written apart is two.
TEST_F(RosterFixture, AnIdOfOneCharacterIsNoStudentInEitherUnicodeForm)
{
    WriteBytes(dir / "Roster.txt", "Ann,Lee,\xC3\x89\r\n"           // composed
                                   "Bo,Lee,E\xCC\x81\r\n"           // the accent apart
                                   "Cy,Lee,Pe\xCC\x81\r\n"          // two characters
                                   "Di,Lee,X\r\n");
    LoadRoster(store, nullptr);
    EXPECT_EQ(ids(), std::vector<std::string>{"P\xE9"});
}

// A UTF-8 roster's names in other scripts, as the roll call and the loan list
// show them: each letter that ICU spells in Latin comes in its Latin
// spelling, Cyrillic as English readers write it by the rules of the alphabet
// the student's name shows, the letters of it that the code page has kept,
// and none as a code point. No letter is dropped and no name comes out blank.
// A name whose letters fit several alphabets goes by the one the class's
// other names single out, Russian where none does: Айгерім and Ерік in a
// Kazakh class as Kazakh, Айгерім and Ірина in a Ukrainian class as Ukrainian
// (where Kazakh names single out Kazakh, as in the first roster, Аня Цой and
// Ірина go by it too); each word by an alphabet that has its letters (Әлия
// Ґонта).
TEST_F(RosterFixture, NamesInOtherScriptsComeInTheirLatinSpelling)
{
    using Rows = std::vector<std::vector<std::string>>;
    const struct {
        const char* roster;
        Rows rows;  // by ID
    } cases[] = {
        {nullptr,  // the roster of many scripts
         {{"s01", "Zhenya", "Zhukov"},
          {"s02", "Yuliya", "Shchukin"},
          {"s03", "Anya", "Tsoy"},
          {"s04", "Yana", "Tsoy"},
          {"s05", "ly", "mhmd"},
          {"s06", "Memmed", "Eliyev"},
          {"s07", "Ama", "Okyere"},
          {"s08", "Hanako", "U+20BB7 ti\xE1n"},
          {"s09", "Yousef", "rmy"},
          {"s10", "Nursultan", "\xD6tegenov"},
          {"s11", "\xD6lziibayar", "Bat\xFC\xFCl"},
          {"s12", "\xDCmit", "Zhengisov"},
          {"s13", "Irina", "Kirilenko"},
          {"s14", "Ljubica", "Dordevic"},
          {"s15", "Hasan", "Qodirow"},
          {"s16", "U+0639", "talpr"},
          {"s17", "Sa'id", "U+0241"}}},
        {"Бекова,Айгерім,k1\r\nОмаров,Ерік,k2\r\nӨтегенов,Нұрсұлтан,k3\r\nКириленко,Ірина,k4\r\n"
         "Ґонта,Әлия,k5\r\n",
         {{"k1", "Aigerim", "Bekova"},
          {"k2", "Erik", "Omarov"},
          {"k3", "Nursultan", "\xD6tegenov"},
          {"k4", "Irina", "Kirilenko"},
          {"k5", "\xC4liya", "Gonta"}}},
        {"Бекова,Айгерім,u1\r\nКириленко,Ірина,u2\r\nШевченко,Євген,u3\r\n",
         {{"u1", "Ayherim", "Bekova"}, {"u2", "Iryna", "Kyrylenko"}, {"u3", "Yevhen", "Shevchenko"}}},
        {"Тошматов,Ўрал,z1\r\nҲасанов,Ғайрат,z2\r\n", {{"z1", "Ural", "Toshmatow"}, {"z2", "Ghairat", "Hasanow"}}},
        // A Russian class beside one Kazakh student: the Russian names as ever.
        {"Петров,Сергей,p1\r\nСмирнова,Елена,p2\r\nКузнецов,Григорий,p3\r\nӨмірова,Әлия,p4\r\n",
         {{"p1", "Sergey", "Petrov"},
          {"p2", "Yelena", "Smirnova"},
          {"p3", "Grigoriy", "Kuznetsov"},
          {"p4", "\xC4liya", "\xD6mirova"}}},
        {"Тошматов,Ўрал,r1\r\nОмарова,Алия,r2\r\nЖукова,Ёлка,r3\r\n",  // none singled out
         {{"r1", "Wral", "Toshmatov"}, {"r2", "Aliya", "Omarova"}, {"r3", "Y\xEBlka", "Zhukova"}}},
    };
    store.settings.CLASSREGISTRATION = "1";  // by ID
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roster ? c.roster : "Roster-names-utf8.txt");
        WriteBytes(dir / "Roster.txt",
                   c.roster ? std::string(c.roster)
                            : quibbo::test::ReadBytes(std::filesystem::path(QUIBBO_FIXTURES) / "rosters" /
                                                      "Roster-names-utf8.txt"));
        LoadRoster(store, nullptr);
        Rows rows;
        for (int i = 0; i <= store.roster.RosterCount; ++i) {
            const auto& e = store.roster.Roster[i];
            if (!e.StudentID.empty())
                rows.push_back({e.StudentID, e.FirstName, e.LastName});
        }
        EXPECT_EQ(rows, c.rows);
    }
}

// The sort orders by a line of text but keeps each field whole: an ID or a
// name holding blanks is neither cut apart nor merged with another.
TEST_F(RosterFixture, FieldsHoldingBlanksStayWholeInEitherOrder)
{
    WriteBytes(dir / "Roster.txt",
               "\xEF\xBB\xBFSakai,Al,AB 12\r\n"  // a spreadsheet's byte-order mark in front
               "Sakai,Bo,AB 13\r\n"
               "Doe,Mary Ann,ab  05\r\n"
               "van_Dyke,Al,VD 03 x\r\n"
               "Roe,Rick,RR07\r\n");
    struct Row {
        std::string id, first, last;
        bool operator==(const Row&) const = default;
    };
    const Row doe{"ab  05", "Mary Ann", "Doe"}, roe{"RR07", "Rick", "Roe"}, al{"AB 12", "Al", "Sakai"},
        bo{"AB 13", "Bo", "Sakai"}, van{"VD 03 x", "Al", "van Dyke"};
    const struct {
        const char* classRegistration;
        std::vector<Row> rows;
    } cases[] = {
        {"2", {doe, roe, al, bo, van}},
        {"1", {doe, al, bo, roe, van}},
    };
    for (const auto& c : cases) {
        store.settings.CLASSREGISTRATION = c.classRegistration;
        LoadRoster(store, nullptr);
        std::vector<Row> rows;
        for (int i = 0; i <= store.roster.RosterCount; ++i) {
            const auto& e = store.roster.Roster[i];
            if (!e.StudentID.empty())
                rows.push_back({e.StudentID, e.FirstName, e.LastName});
        }
        EXPECT_EQ(rows, c.rows) << c.classRegistration;
        EXPECT_EQ(store.roster.Roster[1].LastNameCopy, "Doe");
    }
}

// The order mode is the number value of the setting, as for any setting
// read as a number.
TEST_F(RosterFixture, TheOrderFollowsTheNumberValueOfTheSetting)
{
    WriteBytes(dir / "Roster.txt", "Doe,Jane,ZZ01\r\nRoe,Rick,AA02\r\n");
    const std::vector<std::string> byName = {"ZZ01", "AA02"}, byId = {"AA02", "ZZ01"};
    const struct {
        const char* classRegistration;
        const std::vector<std::string>& order;
    } cases[] = {
        {"1", byId},   {"1x", byId},   {" 1 ", byId},   {"2.5", byId},    {"-1", byId}, {"1e0", byId},
        {"0", byName}, {"2", byName},  {"2.0", byName}, {"", byName},     {"x1", byName},
    };
    for (const auto& c : cases) {
        store.settings.CLASSREGISTRATION = c.classRegistration;
        LoadRoster(store, nullptr);
        EXPECT_EQ(ids(), c.order) << "\"" << c.classRegistration << "\"";
    }
}

// Whatever a roster export puts in an ID, the roster holds an ID that a
// registration stores and gives back after a restart: every student keeps
// the remote registered to them.
TEST_F(RosterFixture, EveryRosterIdRegistersAndReadsBackAfterARestart)
{
    struct PlacingReader : CmsRosterReader {
        std::vector<std::string> placed;
        bool ReadCmsRoster(Store& s, const std::string&) override
        {
            for (size_t i = 0; i < placed.size(); ++i)
                s.roster.Roster[i + 1] = RosterEntry{placed[i], "Last", "First", "Last"};
            s.roster.RosterCount = static_cast<std::int16_t>(placed.size() + 1);
            return true;
        }
    } reader;
    reader.placed = {"AB 12", "AB 13", "jd\noe", "O\"Brien, Pat", "x\r\ny", "  pad  ", "a,b", "tab\tid", "#7", "\"\"",
                     "\n"};
    std::vector<std::string> expected = {"AB 12", "AB 13", "jd oe", "OBrien, Pat", "x  y", "pad", "a,b", "tab\tid", "#7"};
    std::sort(expected.begin(), expected.end());
    store.settings.CMS = "SAKAI";
    for (const char* classRegistration : {"1", "2"}) {
        SCOPED_TRACE(classRegistration);
        store.settings.CLASSREGISTRATION = classRegistration;
        std::filesystem::remove(store.registrations.RemoteIDFile);
        LoadRoster(store, &reader);
        std::vector<std::string> rosterIds = ids();
        std::sort(rosterIds.begin(), rosterIds.end());
        EXPECT_EQ(rosterIds, expected);

        Registrations& reg = store.registrations;
        for (size_t i = 0; i < rosterIds.size(); ++i)
            ASSERT_TRUE(reg.RegisterRemote(std::to_string(200 + i), rosterIds[i])) << rosterIds[i];
        std::filesystem::create_directories(std::filesystem::path(reg.RemoteIDFile).parent_path());
        ASSERT_TRUE(reg.WriteRemoteIDFile());
        LoadRoster(store, &reader);  // the registrations are read again, as at start-up
        for (size_t i = 0; i < rosterIds.size(); ++i) {
            EXPECT_EQ(reg.RemoteForStudent(rosterIds[i]), std::to_string(200 + i)) << rosterIds[i];
            EXPECT_EQ(reg.StudentForRemote(std::to_string(200 + i)), rosterIds[i]);
        }
    }
}

// An ID that would be stored as another student's ID (its quotes dropped,
// its line breaks made blanks) is refused with a line in the event log; the
// two students never become one. The same ID twice is left as it was.
TEST_F(RosterFixture, IdsThatStoringWouldMakeOneAreRefusedAndLogged)
{
    struct PlacingReader : CmsRosterReader {
        std::vector<std::string> placed;
        bool ReadCmsRoster(Store& s, const std::string&) override
        {
            for (size_t i = 0; i < placed.size(); ++i)
                s.roster.Roster[i + 1] = RosterEntry{placed[i], "", "Ann", "Lee"};
            s.roster.RosterCount = static_cast<std::int16_t>(placed.size() + 1);
            return true;
        }
    } reader;
    const struct {
        std::vector<std::string> placed;
        std::vector<std::string> kept;
        std::vector<std::string> refused;  // as the event log shows them
    } cases[] = {
        {{"jd\noe", "jd oe"}, {"jd oe"}, {"\"jd<0A>oe\""}},
        {{"A1", "A\"1"}, {"A1"}, {"\"A\"\"1\""}},
        {{"a\"1", "A1"}, {"A1"}, {"\"a\"\"1\""}},
        {{"jd\roe", "jd\noe"}, {}, {"\"jd<0D>oe\"", "\"jd<0A>oe\""}},
        {{"\"jdoe\"", "\"jdoe\"", "x\r\n"}, {"jdoe", "jdoe", "x"}, {}},
        {{"O\"Brien", "OBrien2"}, {"OBrien", "OBrien2"}, {}},
    };
    store.settings.CMS = "SAKAI";
    store.log.EventLogFile = dir / "events.log";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed.front());
        std::filesystem::remove(store.log.EventLogFile);
        reader.placed = c.placed;
        LoadRoster(store, &reader);
        EXPECT_EQ(ids(), c.kept);
        std::vector<std::string> refused;
        for (const auto& [id, reason] : refusals())
            refused.push_back(id);
        EXPECT_EQ(refused, c.refused);
    }
}

// Two IDs that differ as the file writes them but are one ID in the code
// page (a letter with its accent apart, the Kelvin and Angstrom signs, a
// stray Windows-1252 byte in a file marked UTF-8) are never one student:
// whichever the reading changed is refused, in either order, with a line
// naming it as the file writes it. Alone, such an ID is kept.
TEST_F(RosterFixture, IdsThatReadAsOneInTheCodePageAreRefusedAndLogged)
{
    const struct {
        const char* name;
        std::string roster;
        std::vector<std::string> kept;
        std::vector<std::string> refused;  // as the event log names them
    } cases[] = {
        {"composed, then apart", "Nfc,Jose,jos\xC3\xA9" "1\r\nNfd,Josie,jose\xCC\x81" "1\r\n", {"jos\xE9" "1"},
         {"\"jose<U+0301>1\""}},
        {"apart, then composed", "Nfd,Josie,jose\xCC\x81" "1\r\nNfc,Jose,jos\xC3\xA9" "1\r\n", {"jos\xE9" "1"},
         {"\"jose<U+0301>1\""}},
        {"the Kelvin sign", "Kel,Vin,\xE2\x84\xAA" "1\r\nKay,Vee,k1\r\n", {"k1"}, {"\"<U+212A>1\""}},
        {"the Angstrom sign", "Ang,Strom,\xE2\x84\xAB" "r1\r\nAa,Ron,\xC3\x85r1\r\n", {"\xC5r1"},
         {"\"<U+212B>r1\""}},
        {"a stray byte in a marked file", "\xEF\xBB\xBFStr,Ay,jos\xE9" "1\r\nUtf,Eight,jos\xC3\xA9" "1\r\n",
         {"jos\xE9" "1"}, {"\"jos<E9>1\""}},
        {"each alone", "Nfd,Josie,jose\xCC\x81" "1\r\nKel,Vin,\xE2\x84\xAA" "1\r\n", {"jos\xE9" "1", "K1"}, {}},
    };
    int session = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.log.EventLogFile = dir / ("L" + std::to_string(++session) + ".log");  // each a session of its own
        WriteBytes(dir / "Roster.txt", c.roster);
        LoadRoster(store, nullptr);
        std::vector<std::string> kept = ids();
        std::sort(kept.begin(), kept.end());
        std::vector<std::string> expected = c.kept;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected);
        std::vector<std::string> refused;
        for (const auto& [id, reason] : refusals()) {
            refused.push_back(id);
            EXPECT_EQ(Upper(reason), Upper("as the code page holds it, it is another student's ID \"" + c.kept.front() +
                                           "\"\""));
        }
        EXPECT_EQ(refused, c.refused);
    }
}

// Every Start and every settings save loads the roster again: the lines a
// roster file gives the event log (names the code page cannot show, IDs
// refused) are written once in a session, together, and again only when
// the file gives other lines, or in the next session's log.
TEST_F(RosterFixture, ARosterFilesEventLogLinesAreWrittenOncePerSession)
{
    const auto lines = [&](const std::string& log) {
        std::vector<std::string> out;
        for (const auto& line : SplitLines(quibbo::test::ReadBytes(dir / "SessionData" / log)))
            out.push_back(line.substr(line.find(" , ") + 3));
        return out;
    };
    const std::string roster = "W\xC3\xB3jcik,\xC5\x81ukasz,lwoj\r\nNowak,Anna,\xC5\x82nowak\r\n"
                               "Lee,Ann,A1\r\nLee,Bo,A\"1\r\n";
    const std::vector<std::string> once = {
        "Roster student ID \"lwoj\": the code page has no letter U+0141 of the name, shown as \"Lukasz W\xF3jcik\"\"",
        "Error: roster student ID \"<U+0142>nowak\" of \"Anna Nowak\" refused: the code page has no letter U+0142 of "
        "the ID as the roster writes it\"",
        "Error: roster student ID \"A\"\"1\" of \"Bo Lee\" refused: without its double quotes and line breaks it is "
        "another student's ID \"A1\"\""};
    WriteBytes(dir / "Roster.txt", roster);
    std::filesystem::create_directories(dir / "SessionData");
    store.log.EventLogFile = dir / "SessionData/L2603091015.log";
    for (int load = 0; load < 6; ++load)
        LoadRoster(store, nullptr);
    EXPECT_EQ(lines("L2603091015.log"), once);

    // The instructor adds a student to the file: its lines again, once.
    WriteBytes(dir / "Roster.txt", roster + "\xC5\xBB" "ak,Ewa,ezak\r\n");
    LoadRoster(store, nullptr);
    LoadRoster(store, nullptr);
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    twice.insert(twice.begin() + 3,
                 "Roster student ID \"ezak\": the code page has no letter U+017B of the name, shown as \"Ewa Zak\"\"");
    EXPECT_EQ(lines("L2603091015.log"), twice);

    store.log.EventLogFile = dir / "SessionData/L2603091140.log";
    LoadRoster(store, nullptr);
    EXPECT_EQ(lines("L2603091140.log"), std::vector<std::string>(twice.begin() + 3, twice.end()));
}

TEST_F(RosterFixture, MissingRosterLeavesAnEmptyTableNotTheLastCount)
{
    WriteBytes(dir / "Roster.txt", "Doe,Jane,AB12\r\nRoe,Rick,ab05\r\n");
    LoadRoster(store, nullptr);
    ASSERT_EQ(store.roster.RosterCount, 2);
    std::filesystem::remove(dir / "Roster.txt");
    LoadRoster(store, nullptr);
    EXPECT_EQ(store.roster.RosterCount, 0);
    EXPECT_TRUE(ids().empty());
}

TEST_F(RosterFixture, RosterFileIsFoundWhateverItsCaseAndLineEnds)
{
    WriteBytes(dir / "ROSTER.TXT", "Doe,Jane,AB12\nRoe,Rick,ab05\rLee,Kim,LK07");
    LoadRoster(store, nullptr);
    EXPECT_EQ(store.roster.RosterCount, 3);
}

TEST_F(RosterFixture, SurplusLinesBeyondTheTableAreIgnored)
{
    std::string text;
    for (int i = 0; i < RosterTable::kMaxRow + 5; ++i)
        text += "Last,First,ID" + std::to_string(10000 + i) + "\r\n";
    WriteBytes(dir / "Roster.txt", text);
    store.roster.ReadRosterFile((dir / "Roster.txt").string());
    EXPECT_EQ(store.roster.RosterCount, RosterTable::kMaxRow);
    EXPECT_EQ(store.roster.Roster[1].StudentID, "ID10000");
}

TEST_F(RosterFixture, MissingRosterMessageIsDueOnlyAfterTheSystemChanged)
{
    CountingReader reader;
    store.settings.CMS = " d2l ";
    LoadRoster(store, &reader);  // first load in this course: a change
    LoadRoster(store, &reader);  // same system: the message stays quiet
    store.settings.CMS = "BB80";
    LoadRoster(store, &reader);
    ASSERT_EQ(reader.calls.size(), 3u);
    EXPECT_EQ(reader.calls[0], std::make_pair(std::string("D2L"), false));
    EXPECT_EQ(reader.calls[1], std::make_pair(std::string("D2L"), true));
    EXPECT_EQ(reader.calls[2].first, "BB80");
    EXPECT_EQ(ReadIniString("FrmRegistrationExport", "PreviousCMS", WindowPlaceFile(store)), "BB80");
}

TEST_F(RosterFixture, UnknownSystemReadsTheRosterFileChosenAtTheWelcomeScreen)
{
    CountingReader reader;
    WriteBytes(dir / "Roster.txt", "Doe,Jane,AB12\r\n");
    store.settings.CMS = "NOT A SYSTEM";
    LoadRoster(store, &reader);
    EXPECT_EQ(store.roster.RosterCount, 0) << "no roster file was chosen";
    store.roster.RosterFile = (dir / "Roster.txt").string();
    LoadRoster(store, &reader);
    EXPECT_EQ(ids(), std::vector<std::string>{"AB12"});
    EXPECT_TRUE(reader.calls.empty());
}
