// The course settings file: defaults written byte for byte, read back in
// either line layout, found in any case, and bad lines taken one by one.
#include "store/CourseSettings.h"

#include "ConfigFiles.h"
#include "store/Files.h"
#include "store/SharedValues.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

using test::ReadBytes;
using test::WriteBytes;
using CourseSettingsTest = test::CourseFolderTest;

// The saved defaults must equal the 29 typed-layout rows exactly, in order, with CR LF after each.
TEST_F(CourseSettingsTest, DefaultFileIsWrittenByteForByte)
{
    SetDefaultSettings(store);
    ASSERT_TRUE(SaveCourseSettings(store));
    EXPECT_EQ(ReadBytes(Config()), test::TypedLayout(test::DefaultRows()));
}

TEST_F(CourseSettingsTest, DefaultFileReadsBackToTheSameValues)
{
    SetDefaultSettings(store);
    ASSERT_TRUE(SaveCourseSettings(store));

    // A second Store on the same folder, so every value it holds has come through the file and not
    // from store's memory.
    Store fresh(clock, boxes);
    fresh.CourseFolder = store.CourseFolder;
    LoadCourseSettings(fresh);
    EXPECT_TRUE(fresh.SettingsLoaded);
    EXPECT_EQ(test::AllSettings(fresh.settings), test::AllSettings(store.settings));
    // Checked on its own as a flag as well as through the texts AllSettings compares.
    EXPECT_TRUE(fresh.settings.ACCEPTUNREGISTEREDVOTES);
    EXPECT_EQ(fresh.settings.CMS, "GENERAL");
}

// The fixture load gives the reference values; the parameter table then rewrites the same rows in
// its own layout, and a second load must give identical settings.
TEST_F(CourseSettingsTest, ParameterLayoutLoadsTheSameSettingsAsTheTypedLayout)
{
    const std::string fixture = test::Fixture("Config-0.9.3.CSV");
    WriteBytes(Config(), fixture);
    LoadCourseSettings(store);
    const auto typed = test::AllSettings(store.settings);

    // The same rows in the layout the parameter table writes.
    Store other(clock, boxes);
    other.CourseFolder = store.CourseFolder;
    // The parameter table reads Config.CSV and saves it back in place; the ASSERT_NE after it
    // proves the bytes really changed, so the second load reads a different layout.
    other.params.LoadParameters(Config());
    ASSERT_TRUE(other.params.SaveParameters(Config()));
    ASSERT_NE(ReadBytes(Config()), fixture);
    LoadCourseSettings(other);
    EXPECT_EQ(test::AllSettings(other.settings), typed);
    EXPECT_EQ(other.settings.COURSENAME, "Physics 101");
    EXPECT_EQ(other.settings.MarkoraExeRev, "7");
    EXPECT_TRUE(other.settings.ENABLEWEBVOTING);
}

TEST_F(CourseSettingsTest, FileIsFoundWhateverTheCaseOfItsName)
{
    // Only the lower-case folder and file exist, so the load can succeed only by a lookup that
    // ignores case.
    std::filesystem::remove_all(dir / "SessionData");
    WriteBytes(dir / "sessiondata" / "config.csv", "\"COURSENAME\",\"Found\",\"\"\r\n");
    LoadCourseSettings(store);
    EXPECT_EQ(store.settings.COURSENAME, "Found");
    // The file has no ENABLEWEBVOTING line, so web voting reads as off.
    EXPECT_FALSE(CourseWebVotingEnabled(store, dir.path().string()));

    // Saving replaces that file instead of adding a second one.
    store.settings.COURSENAME = "Saved";
    ASSERT_TRUE(SaveCourseSettings(store));
    // Exactly one entry: the save overwrote config.csv rather than writing a Config.CSV beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sessiondata"),
                            std::filesystem::directory_iterator{}),
              1);
    EXPECT_NE(ReadBytes(dir / "sessiondata" / "config.csv").find("\"COURSENAME\",\"Saved\""),
              std::string::npos);
}

TEST_F(CourseSettingsTest, ALineEndsAtCrLfCrOrLf)
{
    // Every line end in a file is the same kind, and the last line has none, so a final unended
    // line must still be read.
    for (const char* end : {"\r\n", "\r", "\n"}) {
        const std::string e = end;
        WriteBytes(Config(), "\"COURSENAME\",\"Bio\",\"\"" + e + "\"TIMER\",\"5\",\"\"" + e +
                                 "\"CMS\",\"BB\",\"\"");
        Store s(clock, boxes);
        s.CourseFolder = store.CourseFolder;
        LoadCourseSettings(s);
        EXPECT_EQ(s.settings.COURSENAME, "Bio");
        EXPECT_EQ(s.settings.TIMER, "5");
        EXPECT_EQ(s.settings.CMS, "BB");
    }
}

TEST_F(CourseSettingsTest, BadLinesAreTakenOneByOne)
{
    // Defaults first, with web voting switched on, so a later false shows the file's line was read
    // rather than left alone.
    SetDefaultSettings(store);
    store.settings.ENABLEWEBVOTING = true;
    WriteBytes(Config(), test::Fixture("Config-bad-lines.CSV"));
    LoadCourseSettings(store);
    const CourseSettings& s = store.settings;
    EXPECT_EQ(s.COURSENAME, "Chem");    // cut at the comma
    EXPECT_EQ(s.FREQUENCY1, "B");       // stray quote dropped
    EXPECT_EQ(s.TIMER, "3");
    EXPECT_EQ(s.FREQUENCY2, "C");       // read after the empty line
    EXPECT_EQ(s.COMMANDBARSIZE, "");    // a key with nothing after its comma
    EXPECT_EQ(s.SHOWGRID, "TRUE");
    EXPECT_FALSE(s.ENABLEWEBVOTING);    // "yes" is not "TRUE"
    EXPECT_EQ(s.WEBCODE, "abcd");
    EXPECT_EQ(s.CMS, "bb");             // keys in any case
    EXPECT_EQ(s.INTEGRATE, "");         // never read back
    EXPECT_EQ(s.FREQUENCYALERT, "0");   // untouched by the file
}

// ParseCourseSettingLine rewrites the line it is given: quotes removed and outer blanks trimmed,
// so this input ends as TIMER,7, while the value still reaches TIMER.
TEST_F(CourseSettingsTest, ParseLeavesTheLineWithoutQuotesAndTrimmed)
{
    CourseSettings s;
    std::string line = "  \"TIMER\",\"7\",\"\"  ";
    ParseCourseSettingLine(s, line, false);
    EXPECT_EQ(line, "TIMER,7,");
    EXPECT_EQ(s.TIMER, "7");
}

// Expected outcomes per the table: for "quibbo" the file is overridden (accept true, display
// false); for the K12 name, compared without case or outer blanks, any text other than false in
// any case reads true, except that an empty DISPLAYSTUDENTID reads false while an empty
// ACCEPTUNREGISTEREDVOTES reads true.
TEST_F(CourseSettingsTest, EditionRuleForTheTwoFlags)
{
    struct Case {
        const char* program;
        const char* accept;
        const char* display;
        bool accepted;
        bool displayed;
    };
    const Case cases[] = {
        {"quibbo", "FALSE", "TRUE", true, false},
        {"quibbo_k12", "FALSE", "TRUE", false, true},
        {" QUIBBO_K12 ", "false", "false", false, false},
        {"quibbo_k12", "", "", true, false},
        {"quibbo_k12", "maybe", "maybe", true, true},
    };
    for (const Case& c : cases) {
        // A new Store for each case, so nothing read in one case carries into the next.
        Store s(clock, boxes);
        s.ProgramName = c.program;
        s.CourseFolder = store.CourseFolder;
        WriteBytes(Config(), test::TypedLayout({{"ACCEPTUNREGISTEREDVOTES", c.accept},
                                                {"DISPLAYSTUDENTID", c.display}}));
        LoadCourseSettings(s);
        EXPECT_EQ(s.settings.ACCEPTUNREGISTEREDVOTES, c.accepted) << c.program << " " << c.accept;
        EXPECT_EQ(s.settings.DISPLAYSTUDENTID, c.displayed) << c.program << " " << c.display;
    }

    // With the K12 name in mixed case, the defaults themselves flip both flags: accept off,
    // display on.
    Store k12(clock, boxes);
    k12.ProgramName = "Quibbo_K12";
    SetDefaultSettings(k12);
    EXPECT_FALSE(k12.settings.ACCEPTUNREGISTEREDVOTES);
    EXPECT_TRUE(k12.settings.DISPLAYSTUDENTID);
}

TEST_F(CourseSettingsTest, ValuesComeBackAsTheFileCanHoldThem)
{
    // Values carrying a comma, quotes, a CR LF and blanks, to see what the file keeps of each.
    SetDefaultSettings(store);
    store.settings.COURSENAME = "Chem, Section 2";
    store.settings.WEBCODE = "say \"hi\"";
    store.settings.INSTRUCTORREMOTE = "12AB3C85\r\nDIAGNOSTICLEVEL,0";
    // Saved trimmed, as the find below expects the row with "2" and no blanks.
    store.settings.INTEGRATE = " 2 ";
    ASSERT_TRUE(SaveCourseSettings(store));
    const std::string text = ReadBytes(Config());
    EXPECT_NE(text.find("\"INTEGRATE\",\"2\",\"\"\r\n"), std::string::npos);
    // A line end inside a value never makes a line of its own.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 29);

    // Expected reads: the comma ends COURSENAME at "Chem", quotes vanish from WEBCODE, and the CR
    // LF is saved as two blanks, with the text from the inner comma on dropped.
    Store fresh(clock, boxes);
    fresh.CourseFolder = store.CourseFolder;
    LoadCourseSettings(fresh);
    EXPECT_EQ(fresh.settings.COURSENAME, "Chem");
    EXPECT_EQ(fresh.settings.WEBCODE, "say hi");
    EXPECT_EQ(fresh.settings.INSTRUCTORREMOTE, "12AB3C85  DIAGNOSTICLEVEL");
    fresh.params.LoadParameters(Config());
    // The embedded text never became its own parameter line, so the lookup falls back to the given
    // default "5".
    EXPECT_EQ(fresh.params.GetParameter("DiagnosticLevel", "5"), "5");
}

// The settings boxes keep out what ConfigFileCarries refuses: it names
// exactly the characters that do not come back through the file.
TEST_F(CourseSettingsTest, ConfigFileCarriesEveryCharacterThatComesBackAsWritten)
{
    SetDefaultSettings(store);
    Store fresh(clock, boxes);
    fresh.CourseFolder = store.CourseFolder;
    // Bytes 1 to 255 only; each value a, c, b is saved and read back. A comma, for instance, cuts
    // the value to "a", so ConfigFileCarries(',') must be false.
    for (int c = 1; c < 256; ++c) {
        const std::string value = std::string("a") + static_cast<char>(c) + "b";
        store.settings.WEBCODE = value;
        ASSERT_TRUE(SaveCourseSettings(store));
        LoadCourseSettings(fresh);
        EXPECT_EQ(fresh.settings.WEBCODE == value, ConfigFileCarries(static_cast<char>(c))) << "character " << c;
    }
}

TEST_F(CourseSettingsTest, VersionKeysAreAlwaysTheRunningProgramsAndOthersPassThrough)
{
    // The fixture holds version "0"; the save must still write the running program's versions in
    // the first three lines.
    WriteBytes(Config(), test::Fixture("Config-0.9.3.CSV"));
    LoadCourseSettings(store);
    EXPECT_EQ(store.settings.QuibboExeMajor, "0");
    ASSERT_TRUE(SaveCourseSettings(store));
    const std::string text = ReadBytes(Config());
    // Everything before the first MARKORA row must be exactly those three typed-layout rows.
    EXPECT_EQ(text.substr(0, text.find("\"MARKORA")),
              test::TypedLayout({{"QUIBBO.EXE.MAJOR", ProgramVersionMajor()},
                                 {"QUIBBO.EXE.MINOR", ProgramVersionMinor()},
                                 {"QUIBBO.EXE.REV", ProgramVersionRev()}}));
    // MARKORA values read from the file are written back unchanged.
    EXPECT_NE(text.find("\"MARKORA.EXE.REV\",\"7\",\"\""), std::string::npos);
    // A hand-added parameter line is gone after a save.
    EXPECT_EQ(text.find("DiagnosticLevel"), std::string::npos);
}

TEST_F(CourseSettingsTest, MissingFileChangesNothing)
{
    // Without the folder, the load leaves memory as it was yet still marks the settings loaded.
    std::filesystem::remove_all(dir / "SessionData");
    SetDefaultSettings(store);
    store.settings.COURSENAME = "Kept";
    LoadCourseSettings(store);
    EXPECT_TRUE(store.SettingsLoaded);
    EXPECT_EQ(store.settings.COURSENAME, "Kept");
    // Without its folder the file cannot be written; nothing is made.
    EXPECT_FALSE(SaveCourseSettings(store));
    EXPECT_FALSE(std::filesystem::exists(dir / "SessionData"));
}

TEST_F(CourseSettingsTest, SetDefaultsLeavesGradingVersionsAndIntegrate)
{
    // In the running program the bar's base frequency and room, taken from
    // the settings, go back to none with them.
    SharedValues running(clock, boxes);
    running.channel.BaseFrequency = 2;
    running.channel.BaseRoom = 3;
    Store& store = running.store;
    store.settings.MarkoraExeMajor = "4";
    store.settings.INTEGRATE = "2";
    store.settings.COURSENAME = "Old";
    store.settings.ENABLEWEBVOTING = true;
    // Called on running.session while the checks read running.store and running.channel, so the
    // test expects that one call to reach both.
    SetDefaultSettings(running.session);
    EXPECT_EQ(running.channel.BaseFrequency, 0);
    EXPECT_EQ(running.channel.BaseRoom, 0);
    // Kept through the reset: MarkoraExeMajor and INTEGRATE. Reset: COURSENAME and
    // ENABLEWEBVOTING. QuibboExeMajor is set to the running version.
    EXPECT_EQ(store.settings.MarkoraExeMajor, "4");
    EXPECT_EQ(store.settings.INTEGRATE, "2");
    EXPECT_EQ(store.settings.COURSENAME, "");
    EXPECT_FALSE(store.settings.ENABLEWEBVOTING);
    EXPECT_EQ(store.settings.QuibboExeMajor, ProgramVersionMajor());
}

TEST_F(CourseSettingsTest, WebVotingOfAnotherCourse)
{
    const auto otherConfig = dir / "Classes" / "Bio" / "SessionData" / "Config.CSV";
    WriteBytes(otherConfig, test::TypedLayout({{"CMS", "BB"}, {"ENABLEWEBVOTING", "FALSE"}}));
    SetDefaultSettings(store);
    store.settings.COURSENAME = "Physics";

    // UpdateCourseWebVoting takes the other course's file path, while CourseWebVotingEnabled below
    // takes a course folder.
    ASSERT_TRUE(UpdateCourseWebVoting(store, otherConfig.string(), true));
    // The other course's file lacked COURSENAME: it gets the current one.
    const std::string text = ReadBytes(otherConfig);
    EXPECT_NE(text.find("\"COURSENAME\",\"Physics\",\"\""), std::string::npos);
    EXPECT_NE(text.find("\"CMS\",\"BB\",\"\""), std::string::npos);
    EXPECT_NE(text.find("\"ENABLEWEBVOTING\",\"TRUE\",\"\""), std::string::npos);
    EXPECT_EQ(store.settings.CMS, "BB");  // memory now holds the other course
    EXPECT_FALSE(store.SettingsLoaded) << "so the current course's settings are read again at their next use";

    // Expected per case: a blank-padded, lower-case true still counts; no ENABLEWEBVOTING row
    // means off; a bare unquoted key line does not hide the quoted row after it; with the key
    // twice, the first row decides.
    const std::pair<std::string, bool> cases[] = {
        {test::TypedLayout({{"ENABLEWEBVOTING", " true "}}), true},
        {test::TypedLayout({{"COURSENAME", "x"}}), false},
        {"ENABLEWEBVOTING\r\n\"ENABLEWEBVOTING\",\"TRUE\"\r\n", true},
        {test::TypedLayout({{"ENABLEWEBVOTING", "FALSE"}, {"ENABLEWEBVOTING", "TRUE"}}), false},
    };
    for (const auto& [file, enabled] : cases) {
        WriteBytes(otherConfig, file);
        Store s(clock, boxes);
        // Memory is set to the opposite of the expected answer, so a result taken from memory
        // would fail the check.
        s.settings.ENABLEWEBVOTING = !enabled;
        EXPECT_EQ(CourseWebVotingEnabled(s, (dir / "Classes" / "Bio").string()), enabled) << file;
        EXPECT_FALSE(s.SettingsLoaded) << "another course's file says nothing of this course's settings";
        EXPECT_EQ(s.settings.ENABLEWEBVOTING, !enabled);  // memory untouched
    }
    Store s(clock, boxes);
    // No folder and no file: web voting reads as off.
    EXPECT_FALSE(CourseWebVotingEnabled(s, (dir / "Classes" / "None").string()));
}

// Plain TEST with no folder; only the reading methods of CourseSettings are exercised.
TEST(CourseSettingsReading, EachSettingReadsItsTextOneWay)
{
    struct Case {
        const char* text;
        bool readsTrue;
        bool small;
    };
    // "TRUE" and "SMALL" whatever the case and the blanks around them.
    const Case cases[] = {
        {"TRUE", true, false}, {" true ", true, false}, {"True", true, false}, {"FALSE", false, false},
        {"", false, false},    {"TRUEx", false, false}, {"T RUE", false, false}, {"SMALL", false, true},
        {" small ", false, true}, {"LARGE", false, false}, {"SMALLER", false, false},
    };
    for (const Case& c : cases) {
        CourseSettings s;
        // The same text goes to all four fields, so one case row checks every reader at once.
        s.SHOWGRID = s.SHOWGRIDVOTES = s.SHOWQUESTIONBOX = s.COMMANDBARSIZE = c.text;
        EXPECT_EQ(s.GridShown(), c.readsTrue) << '"' << c.text << '"';
        EXPECT_EQ(s.GridVotesShown(), c.readsTrue) << '"' << c.text << '"';
        EXPECT_EQ(s.QuestionBoxShown(), c.readsTrue) << '"' << c.text << '"';
        EXPECT_EQ(s.SmallBar(), c.small) << '"' << c.text << '"';
    }
    CourseSettings s;
    s.FREQUENCY1 = " d ";
    s.FREQUENCY2 = "B";
    s.INSTRUCTORREMOTE = " 00a1b2c ";
    // The expected values match the letter's place after A, case ignored and blanks trimmed: d
    // gives 3, B gives 1.
    EXPECT_EQ(s.BaseFrequency(), 3);
    EXPECT_EQ(s.BaseRoom(), 1);
    // Trimmed, upper-cased and stripped of leading zeros: " 00a1b2c " gives A1B2C.
    EXPECT_EQ(s.InstructorID(), "A1B2C");
}

} // namespace
} // namespace quibbo
