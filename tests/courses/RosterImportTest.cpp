#include "courses/RosterImport.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "store/Text.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

using namespace quibbo;
using namespace quibbo::test;

namespace {

struct RosterImportTest : ::testing::Test {
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    Store store{clock, boxes};
    RosterReaders readers;
    RosterImportTest()
    {
        store.CourseFolder = dir.path();
        store.registrations.RemoteIDFile = (dir / "SessionData/RemoteID.csv").string();
    }
};

// Every line end outside a quoted cell ends a row, however the file's lines
// end; a file of LF lines alone is the one line of the one-text passes. A
// quote opens a quoted cell only where a cell starts, after the export's own
// delimiter, and the cell holds a line break only when it is closed as
// spreadsheets close one; otherwise its line is a row of its own, and named
// in the log, as is a quoted cell that takes in a line that could be a row.
TEST_F(RosterImportTest, LinesEndAtEveryLineEndOutsideAQuotedCell)
{
    const struct {
        const char* bytes;
        std::vector<std::string> rows;
        bool oneLine = false;
        char delimiter = ',';
        std::vector<std::string> log = {};
    } cases[] = {
        {"h1,h2\r\na,b\r\n\r\nc,d", {"h1,h2", "a,b", "", "c,d"}},
        {"h1,h2\na,b\n", {"h1,h2", "a,b"}, true},
        {"h1,h2\ra,b\r", {"h1,h2", "a,b"}},
        {"h1,h2\r\na,b\nc,d\n", {"h1,h2", "a,b", "c,d"}},
        {"h1,h2\na,b\r\n\nc,d\r", {"h1,h2", "a,b", "", "c,d"}},
        {"\xEF\xBB\xBFh1\ra\n", {"h1", "a"}},
        {"h1,h2\r\n\"a\nb\",c\r\nd\n", {"h1,h2", "\"a\nb\",c", "d"}, false, ',',  // a break within a quoted cell
         {"line 2: a quoted cell runs to line 3; line 3 is read as part of it"}},
        {"h1\r\n\"a\",\"b\"\n\"c\"\r\n", {"h1", "\"a\",\"b\"", "\"c\""}},
        {"h1\r\nA\"1,x\nO\"Brien,y\nb,z\r\n", {"h1", "A\"1,x", "O\"Brien,y", "b,z"}},  // quotes within cells
        {"h1\th2\r\nx\t\"a\r\nb\"\ny\r\n", {"h1\th2", "x\t\"a\r\nb\"", "y"}, false, '\t',
         {"line 2: a quoted cell runs to line 3; line 3 is read as part of it"}},
        {"h1\r\nx,\"a\r\nb\"\ny\r\n", {"h1", "x,\"a", "b\"", "y"}, false, '\t'},
        {"\r\n", {""}},
        {"", {}, true},
        // A quote left open, in either kind of file; one over more lines
        // than a name holds.
        {"h1,h2\nx,\"a\ny,\"b\",c\n", {"h1,h2", "x,\"a", "y,\"b\",c"}, true, ',',
         {"line 2: a double quote opens a cell there that is not closed as spreadsheets close one, so it holds no line "
          "break and the line is read as it stands: \"x,\"\"a\""}},
        {"h1,h2\r\nx,\"a\r\ny\r\nz\",c\r\n", {"h1,h2", "x,\"a", "y", "z\",c"}, false, ',',
         {"line 2: a double quote opens a name there that would run to line 4, but a name is two lines at most, so it "
          "holds no line break and the line is read as it stands: \"x,\"\"a\""}},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "export.csv", c.bytes);
        ExportLines read;
        std::vector<std::string> log;
        ASSERT_TRUE(ReadExportLines(dir / "export.csv", read, c.delimiter, nullptr, nullptr, &log));
        std::vector<std::string> rows;
        for (const ExportRow& row : read.rows)
            rows.emplace_back(row.text);
        EXPECT_EQ(rows, c.rows) << PrintableText(c.bytes);
        EXPECT_EQ(read.oneLine, c.oneLine) << PrintableText(c.bytes);
        std::vector<std::string> expected;
        for (const std::string& line : c.log)
            expected.push_back("Roster file " + (dir / "export.csv").string() + " " + line);
        EXPECT_EQ(log, expected) << PrintableText(c.bytes);
    }
    ExportLines read;
    EXPECT_FALSE(ReadExportLines(dir / "missing.csv", read, ','));
}

TEST_F(RosterImportTest, SplittingAnEmptyTextGivesNoPiece)
{
    EXPECT_TRUE(SplitPieces("", ',').empty());
    EXPECT_EQ(SplitPieces(",a,", ','), (std::vector<std::string>{"", "a", ""}));
    EXPECT_EQ(SplitPieces("x\ty", '\t'), (std::vector<std::string>{"x", "y"}));
}

TEST_F(RosterImportTest, MissingRosterMessageIsShownOnceWithTheRightText)
{
    store.roster.RosterCount = 5;
    MissingRoster(store, "Sakai", "tool text", "download text");
    MissingRoster(store, "Sakai", "tool text", "download text");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Sakai Roster not found");
    EXPECT_EQ(boxes.shown[0].text, "download text");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(store.roster.RosterCount, 0);

    WriteBytes(dir / "Rostavon.exe", "");
    store.roster.RosterMessageShown = false;
    MissingRoster(store, "Sakai", "tool text", "download text");
    MissingRoster(store, "Desire2Learn", "", "download only");  // no tool text: shown already this load
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "tool text");
}

TEST_F(RosterImportTest, SystemsAreChosenByTheTrimmedUpperCaseSetting)
{
    std::vector<std::string> ran;
    readers.Install("BB73", [&](Store&) { ran.push_back("blackboard"); });
    WriteBytes(dir / "Roster.txt", "Doe,Jane,AB12\r\n");
    store.roster.RosterFile = (dir / "Roster.txt").string();
    struct Case {
        const char* cms;
        int rosterCount;
    } cases[] = {{" bb73 ", 0}, {"Moodle", 0}, {"Something Else", 1}, {"", 1}};
    for (const auto& c : cases) {
        store.settings.CMS = c.cms;
        LoadRoster(store, &readers);
        EXPECT_EQ(store.roster.RosterCount, c.rosterCount) << c.cms;
    }
    EXPECT_EQ(ran, std::vector<std::string>{"blackboard"});
}

} // namespace
