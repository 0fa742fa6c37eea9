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

// A file of LF lines is one line, which the one-text passes split; once a
// CR is there, every line end outside a quoted cell ends a line, as in a
// file of CR LF lines. A quote opens a quoted cell only where a cell starts,
// after the export's own delimiter.
TEST_F(RosterImportTest, LinesEndAtEveryLineEndOnceTheFileHoldsACarriageReturn)
{
    const struct {
        const char* bytes;
        std::vector<std::string> lines;
        char delimiter = ',';
    } cases[] = {
        {"h1,h2\r\na,b\r\n\r\nc,d", {"h1,h2", "a,b", "", "c,d"}},
        {"h1,h2\na,b\n", {"h1,h2\na,b\n"}},
        {"h1,h2\ra,b\r", {"h1,h2", "a,b"}},
        {"h1,h2\r\na,b\nc,d\n", {"h1,h2", "a,b", "c,d"}},
        {"h1,h2\na,b\r\n\nc,d\r", {"h1,h2", "a,b", "", "c,d"}},
        {"\xEF\xBB\xBFh1\ra\n", {"h1", "a"}},
        {"h1\r\n\"a\nb\",c\r\nd\n", {"h1", "\"a\nb\",c", "d"}},  // a break within a quoted cell
        {"h1\r\n\"a\",\"b\"\n\"c\"\r\n", {"h1", "\"a\",\"b\"", "\"c\""}},
        {"h1\r\nA\"1,x\nO\"Brien,y\nb,z\r\n", {"h1", "A\"1,x", "O\"Brien,y", "b,z"}},  // quotes within cells
        {"h1\r\nx,\"a\r\nb\"\r\ny\r\n", {"h1", "x,\"a\r\nb\"", "y"}},
        {"h1\r\nx\t\"a\r\nb\"\ny\r\n", {"h1", "x\t\"a\r\nb\"", "y"}, '\t'},
        {"h1\r\nx,\"a\r\nb\"\ny\r\n", {"h1", "x,\"a", "b\"", "y"}, '\t'},
        {"\r\n", {""}},
        {"", {}},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases) {
        WriteBytes(dir / "export.csv", c.bytes);
        ASSERT_TRUE(ReadExportLines(dir / "export.csv", lines, c.delimiter));
        EXPECT_EQ(lines, c.lines) << PrintableText(c.bytes);
    }
    EXPECT_FALSE(ReadExportLines(dir / "missing.csv", lines, ','));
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
