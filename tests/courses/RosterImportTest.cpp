#include "courses/RosterImport.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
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

TEST_F(RosterImportTest, LinesEndAtCarriageReturnsOnly)
{
    WriteBytes(dir / "crlf.csv", "h1,h2\r\na,b\r\n\r\nc,d");
    WriteBytes(dir / "lf.csv", "h1,h2\na,b\n");
    WriteBytes(dir / "cr.csv", "h1,h2\ra,b\r");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadExportLines(dir / "crlf.csv", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"h1,h2", "a,b", "", "c,d"}));
    ASSERT_TRUE(ReadExportLines(dir / "lf.csv", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"h1,h2\na,b\n"})) << "LF alone stays in the line";
    ASSERT_TRUE(ReadExportLines(dir / "cr.csv", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"h1,h2", "a,b"}));
    EXPECT_FALSE(ReadExportLines(dir / "missing.csv", lines));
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
