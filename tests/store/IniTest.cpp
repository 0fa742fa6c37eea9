// INI files as the program relies on them: section and key names without
// regard to case, a missing key read as "NULL" or 0, values kept as written.
#include "store/Ini.h"

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

class IniTest : public ::testing::Test {
protected:
    // The fixture INI is copied into the temporary course folder, so writes change only the copy
    // and each test starts from the same text.
    void SetUp() override
    {
        store.CourseFolder = dir.path();
        WriteBytes(dir / "ROVEVEVUDUVU.INI",
                   ReadBytes(std::filesystem::path(QUIBBO_FIXTURES) / "store" / "ROVEVEVUDUVU.INI"));
    }
    std::string Ini() const { return (dir / "ROVEVEVUDUVU.INI").string(); }

    test::TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    // Declared after clock and boxes so the Store is built on objects that already exist.
    Store store{clock, boxes};
};

TEST_F(IniTest, ReadString)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"frmCommand", "Height", "870"},
        {"FRMCOMMAND", "top", "1200"},        // names without regard to case, value trimmed
        {"frmCommand", "Width", "NULL"},      // missing key
        {"frmNothing", "Height", "NULL"},     // missing section
        {"Web", "host", "polls.example.org"}, // enclosing quotes dropped
        {"web", "EMPTY", ""},
        {"Web", "equation", "a=b, c; d"},     // kept as written
        {"Web", "Commented", "NULL"},         // a comment is no key
        {"Web", ";Commented", "NULL"},
    };
    for (const auto& [section, key, value] : cases)
        EXPECT_EQ(ReadIniString(section, key, Ini()), value) << section << "/" << key;
    // A missing file and an empty path both give "NULL", the same as a missing key.
    EXPECT_EQ(ReadIniString("frmCommand", "Height", (dir / "missing.ini").string()), "NULL");
    EXPECT_EQ(ReadIniString("frmCommand", "Height", ""), "NULL");
    // Found whatever the case of the file's name.
    EXPECT_EQ(ReadIniString("frmCommand", "Height", (dir / "rovevevuduvu.ini").string()), "870");
}

TEST_F(IniTest, ReadInt)
{
    const std::tuple<const char*, const char*, int> cases[] = {
        {"frmCommand", "Height", 870},
        {"frmCommand", "Left", -15},
        {"frmRegister", "ScrollingSpeed", 0},          // a letter reads 0
        {"frmregister", "ScrollingSpeedSession", 0},   // first section of the name only
        {"frmCommand", "Width", 0},
        {"Web", "equation", 0},
    };
    for (const auto& [section, key, value] : cases)
        EXPECT_EQ(ReadIniInt(store, section, key), value) << section << "/" << key;

    // Leading digits are read: "12abc" gives 12, and "99999999999" is held at 2147483647.
    WriteIniValue(store, "frmCommand", "Width", "12abc");
    EXPECT_EQ(ReadIniInt(store, "frmCommand", "Width"), 12);
    WriteIniValue(store, "frmCommand", "Width", "99999999999");
    EXPECT_EQ(ReadIniInt(store, "frmCommand", "Width"), 2147483647);

    std::filesystem::remove(Ini());
    // With the file removed, every integer reads 0.
    EXPECT_EQ(ReadIniInt(store, "frmCommand", "Height"), 0);
}

TEST_F(IniTest, WriteReplacesAddsAndKeepsTheRest)
{
    // HEIGHT replaces the Height line and takes the caller's spelling; Width goes at the end of
    // its section; the new section goes at the end of the file. Every other line, comments and odd
    // spacing included, is kept byte for byte.
    ASSERT_TRUE(WriteIniValue(store, "FRMCOMMAND", "HEIGHT", "900"));
    ASSERT_TRUE(WriteIniValue(store, "frmCommand", "Width", "4000"));
    ASSERT_TRUE(WriteIniValue(store, "frmWarnBaseCode", "KillTimerSession", "0"));
    EXPECT_EQ(ReadBytes(Ini()),
              "; written by hand\r\n[frmCommand]\r\nHEIGHT=900\r\nTop = 1200 \r\nLeft=-15\r\nWidth=4000\r\n"
              "\r\n[FRMREGISTER]\r\nScrollingSpeed=S\r\n[frmRegister]\r\nScrollingSpeedSession=9\r\n"
              "[Web]\r\nhost=\"polls.example.org\"\r\nEmpty=\r\nequation=a=b, c; d\r\n;Commented=1\r\n"
              "\r\n[frmWarnBaseCode]\r\nKillTimerSession=0\r\n");
    EXPECT_EQ(ReadIniInt(store, "frmCommand", "Height"), 900);
}

TEST_F(IniTest, FirstWriteCreatesTheFile)
{
    const std::string file = (dir / "web_voting_config.ini").string();
    // Written into a file that does not yet exist: the section header is created, then each key
    // follows it in call order.
    ASSERT_TRUE(WriteIniString("Account", "User", "ann@example.org", file));
    ASSERT_TRUE(WriteIniString("Account", "Empty", "", file));
    EXPECT_EQ(ReadBytes(file), "[Account]\r\nUser=ann@example.org\r\nEmpty=\r\n");
    EXPECT_EQ(ReadIniString("account", "user", file), "ann@example.org");
    EXPECT_EQ(ReadIniString("Account", "Empty", file), "");
    EXPECT_EQ(ReadIniString("Account", "Missing", file), "NULL");
}

TEST_F(IniTest, ValuesAreCutAt9999AndNeverSpanLines)
{
    WriteIniValue(store, "Web", "Long", std::string(12000, 'x'));
    EXPECT_EQ(ReadIniString("Web", "Long", Ini()).size(), 9999u);

    // The CR LF inside the value is stored as two blanks, so the embedded [frmCommand] never
    // becomes a section and Top still reads 1200.
    WriteIniValue(store, "Web", "Reply", "one\r\n[frmCommand]\r\nTop=1");
    EXPECT_EQ(ReadIniString("Web", "Reply", Ini()), "one  [frmCommand]  Top=1");
    EXPECT_EQ(ReadIniInt(store, "frmCommand", "Top"), 1200);
}

TEST_F(IniTest, AFileThatCannotBeWrittenStaysAsItWas)
{
    // A plain file where a folder is needed: writes under it fail, as does an empty file name, and
    // the store's integer read falls back to 0.
    WriteBytes(dir / "NotAFolder", "x");
    EXPECT_FALSE(WriteIniString("S", "K", "V", (dir / "NotAFolder" / "x.ini").string()));
    EXPECT_FALSE(WriteIniString("S", "K", "V", ""));
    store.CourseFolder = dir / "NotAFolder";
    EXPECT_FALSE(WriteIniValue(store, "S", "K", "V"));
    EXPECT_EQ(ReadIniInt(store, "S", "K"), 0);
}

TEST_F(IniTest, SaveWindowPlaceWritesTwipsInOrder)
{
    std::filesystem::remove(Ini());
    // Keys are written in the order Height, Width, Top, Left; a fractional width stays fractional.
    SaveWindowPlace(store, "frmHistogram", 4875, 7200.5, 0, -120);
    EXPECT_EQ(ReadBytes(Ini()), "[frmHistogram]\r\nHeight=4875\r\nWidth=7200.5\r\nTop=0\r\nLeft=-120\r\n");
}

TEST(TwipsText, SevenSignificantDigitsAndNoPointForWholeNumbers)
{
    const std::pair<double, const char*> cases[] = {
        {870, "870"}, {0, "0"}, {-15, "-15"}, {1234.5, "1234.5"}, {1234.5678, "1234.568"}, {0.25, "0.25"}};
    for (const auto& [twips, text] : cases)
        EXPECT_EQ(TwipsText(twips), text) << twips;
}

} // namespace
} // namespace quibbo
