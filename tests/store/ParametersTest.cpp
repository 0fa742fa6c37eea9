// The parameter rows kept in Config.CSV, and the start-up version check that
// rewrites the file in the parameter layout.
#include "store/Parameters.h"

#include "ConfigFiles.h"
#include "store/Files.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

using test::ReadBytes;
using test::WriteBytes;
using ParametersTest = test::CourseFolderTest;

TEST_F(ParametersTest, GetMatchesNamesWithoutRegardToCase)
{
    WriteBytes(Config(), "\"DIAGNOSTICLEVEL\",\" 3 \",\"\"\r\n\"WriteTimingInfo\" ,\"TRUE\" ,\"\"\r\n");
    ASSERT_TRUE(store.params.LoadParameters(Config()));
    const Parameters& p = store.params;
    EXPECT_EQ(p.GetParameter("diagnosticlevel", "5"), "3");  // stored value trimmed
    EXPECT_EQ(p.GetParameter(" WRITETIMINGINFO ", "FALSE"), "TRUE");
    EXPECT_EQ(p.GetParameter("LogUSBLevel", " 1 "), " 1 ");  // default as passed
    EXPECT_EQ(p.Row(2).Name, "WRITETIMINGINFO");
}

TEST_F(ParametersTest, SetUpdatesTheMatchingRowOrAppendsOne)
{
    WriteBytes(Config(), test::TypedLayout({{"COURSENAME", "Old"}}));
    store.params.LoadParameters(Config());
    Parameters& p = store.params;
    p.SetParameter("CourseName", " New ");
    p.SetParameter(" ShowGrid ", " TRUE ");
    ASSERT_EQ(p.ParameterCount(), 2);
    EXPECT_EQ(p.Row(1).Name, "COURSENAME");
    EXPECT_EQ(p.Row(1).Value, " New ");  // an update keeps the value as passed
    EXPECT_EQ(p.Row(2).Name, "ShowGrid");
    EXPECT_EQ(p.Row(2).Value, "TRUE");   // a new row is trimmed
    EXPECT_EQ(p.Row(2).Extra, "");
}

TEST_F(ParametersTest, WhichLinesAreRows)
{
    struct Case {
        const char* line;
        bool row;
        const char* name;
        const char* value;
        const char* extra;
    };
    const Case cases[] = {
        {"NAMEONLY", false, "", "", ""},
        {"NAME,", false, "", "", ""},
        {"", false, "", "", ""},
        {"\"COURSENAME\",\"\",\"\"", true, "COURSENAME", "", ""},
        {"\"CourseName\" ,\"Phys 101\" ,\"\"", true, "COURSENAME", "Phys 101", ""},
        {"key, value with blanks ", true, "KEY", " value with blanks ", ""},
        {"a,b,c,d,e", true, "A", "b", ",d,e"},
        {"\"x,y\",z", true, "X,Y", "z", ""},
        {"a,b,c,d,e,f,g,h,i,j,k", true, "A", "b", ",d,e,f,g,h,i,j:k"},
        // Quotes switch quoting wherever they stand; in a line whose quotes
        // do not pair up, one left open where a cell starts quotes the rest
        // of the line and one within a cell is a character; a row holds none.
        {"\"NOTE\" ,\"Say \"yes\", no\" ,\"\"", true, "NOTE", "Say yes, no", ""},
        {"NOTE,It's 5\" long", true, "NOTE", "It's 5 long", ""},
        {"\"NOTE\" ,\"It's 5\" long\" ,\"\"", true, "NOTE", "It's 5 long", ""},
        {"NOTE,\"Doe, Jane", true, "NOTE", "Doe, Jane", ""},
        {"DiagnosticLevel,\"9", true, "DIAGNOSTICLEVEL", "9", ""},
        {"\"NOTE,open", false, "", "", ""},
    };
    for (const Case& c : cases) {
        WriteBytes(Config(), std::string(c.line) + "\r\n");
        store.params.LoadParameters(Config());
        ASSERT_EQ(store.params.ParameterCount(), c.row ? 1 : 0) << c.line;
        if (!c.row)
            continue;
        EXPECT_EQ(store.params.Row(1).Name, c.name) << c.line;
        EXPECT_EQ(store.params.Row(1).Value, c.value) << c.line;
        EXPECT_EQ(store.params.Row(1).Extra, c.extra) << c.line;
    }
}

TEST_F(ParametersTest, SaveWritesTheParameterLayoutByteForByte)
{
    WriteBytes(Config(), "\"COURSENAME\",\"Phys\",\"\"\r\nkey, v \r\na,b,c,d\r\n");
    store.params.LoadParameters(Config());
    store.params.SetParameter("timer", "3");
    ASSERT_TRUE(store.params.SaveParameters(Config()));
    EXPECT_EQ(ReadBytes(Config()),
              "\"COURSENAME\" ,\"Phys\" ,\"\"\r\n"
              "\"KEY\" ,\" v \" ,\"\"\r\n"
              "\"A\" ,\"b\" ,\",d\"\r\n"
              "\"timer\" ,\"3\" ,\"\"\r\n");
}

// More lines than the table holds: 99 rows are taken, the rest are kept aside
// and written back unchanged, never dropped from the file.
TEST_F(ParametersTest, RowsPastTheTableAreKeptInTheFile)
{
    std::string text;
    for (int i = 1; i <= 120; ++i)
        text += "\"P" + std::to_string(i) + "\",\"" + std::to_string(i) + "\",\"\"\r\n";
    WriteBytes(Config(), text);
    Parameters& p = store.params;
    p.LoadParameters(Config());
    EXPECT_EQ(p.ParameterCount(), 99);
    EXPECT_EQ(p.GetParameter("P99", "none"), "99");
    EXPECT_EQ(p.GetParameter("P100", "none"), "none");

    p.SetParameter("P1", "changed");
    p.SetParameter("NEWROW", "x");  // full: not stored, logged
    EXPECT_EQ(p.GetParameter("NEWROW", "none"), "none");
    ASSERT_TRUE(p.SaveParameters(Config()));

    const std::string saved = ReadBytes(Config());
    EXPECT_EQ(saved.substr(0, saved.find("\r\n") + 2), "\"P1\" ,\"changed\" ,\"\"\r\n");
    const std::string tail = "\"P100\",\"100\",\"\"\r\n";
    EXPECT_EQ(saved.substr(saved.find(tail)), text.substr(text.find(tail)));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 120);
}

TEST_F(ParametersTest, FullTableLogsTheRefusal)
{
    store.log.EventLogFile = dir / "SessionData" / "L1.log";
    for (int i = 1; i <= 99; ++i)
        store.params.SetParameter("P" + std::to_string(i), "v");
    store.params.SetParameter("Extra", "v");
    EXPECT_EQ(store.params.ParameterCount(), 99);
    EXPECT_EQ(ReadBytes(store.log.EventLogFile),
              "\"3/9/2026 10:15:00 AM , Unable to set parameter Extra. Too many parameters\"\r\n");
    store.log.DiagnosticLevel = 0;
    store.params.SetParameter("Extra2", "v");
    const std::string logged = ReadBytes(store.log.EventLogFile);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1);
}

TEST_F(ParametersTest, UnreadableFileLeavesAnEmptyTable)
{
    EXPECT_FALSE(store.params.LoadParameters(Config()));
    EXPECT_EQ(store.params.ParameterCount(), 0);
    std::filesystem::create_directories(Config());  // a folder under the file's name
    EXPECT_FALSE(store.params.LoadParameters(Config()));
}

TEST_F(ParametersTest, AFailedSaveLeavesTheOldFile)
{
    const std::string old = test::TypedLayout({{"COURSENAME", "Kept"}});
    WriteBytes(Config(), old);
    store.params.LoadParameters(Config());
    store.params.SetParameter("COURSENAME", "Lost");
    // The file's name now stands for a folder that cannot be replaced.
    const auto blocked = dir / "Blocked" / "Config.CSV";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(store.params.SaveParameters(blocked));
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_EQ(ReadBytes(Config()), old);
}

// Start-up: a file written by another version is rewritten in the parameter
// layout with the running version; a file of this version is left alone.
TEST_F(ParametersTest, VersionCheckRewritesAFileOfAnotherVersion)
{
    WriteBytes(Config(), test::Fixture("Config-0.9.3.CSV"));
    LoadCourseSettings(store);
    const auto before = test::AllSettings(store.settings);

    ASSERT_TRUE(UpdateVersionParameters(store));
    const test::Rows rows = {
        {"QUIBBO.EXE.MAJOR", ProgramVersionMajor()},
        {"QUIBBO.EXE.MINOR", ProgramVersionMinor()},
        {"QUIBBO.EXE.REV", ProgramVersionRev()},
        {"MARKORA.EXE.MAJOR", "2"},
        {"MARKORA.EXE.MINOR", "1"},
        {"MARKORA.EXE.REV", "7"},
        {"COURSENAME", "Physics 101"},
        {"FREQUENCY1", "B"},
        {"FREQUENCY2", "C"},
        {"COMMANDBARSIZE", "LARGE"},
        {"INSTRUCTORREMOTE", "12AB3C85"},
        {"FREQUENCYALERT", "2"},
        {"TIMER", "4"},
        {"SHOWGRID", "TRUE"},
        {"SHOWGRIDVOTES", "FALSE"},
        {"CHARTTYPE", "2"},
        {"SHOWQUESTIONBOX", "TRUE"},
        {"PARTICIPATIONPOINTS", "10"},
        {"PARTICIPATIONREQUIREMENT", "3"},
        {"PERFORMANCEANYCHOICE", "0.5"},
        {"PERFORMANCECORRECTCHOICE", "1"},
        {"PERFORMANCEMAXPOINTS", "-1"},
        {"CLASSREGISTRATION", "0"},
        {"CMS", "MOODLE"},
        {"WEBCODE", "s3cret"},
        {"ACCEPTUNREGISTEREDVOTES", "TRUE"},
        {"INTEGRATE", "0"},
        {"DISPLAYSTUDENTID", "FALSE"},
        {"ENABLEWEBVOTING", "TRUE"},
        {"DIAGNOSTICLEVEL", " 3"},
    };
    EXPECT_EQ(ReadBytes(Config()), test::ParameterLayout(rows) + "\"CUSTOM\" ,\"x\" ,\",e1,e2\"\r\n");
    EXPECT_EQ(store.params.GetParameter("DiagnosticLevel", "5"), "3");

    // The rewritten file reads back to the same settings, and is not
    // rewritten again at the next start.
    Store next(clock, boxes);
    next.CourseFolder = store.CourseFolder;
    LoadCourseSettings(next);
    auto after = test::AllSettings(next.settings);
    after[0] = before[0], after[1] = before[1], after[2] = before[2];  // the version texts moved on
    EXPECT_EQ(after, before);
    EXPECT_EQ(next.settings.QuibboExeMajor, ProgramVersionMajor());
    const std::string rewritten = ReadBytes(Config());
    EXPECT_FALSE(UpdateVersionParameters(next));
    EXPECT_EQ(ReadBytes(Config()), rewritten);
}

TEST_F(ParametersTest, VersionCheckLeavesAFileOfThisVersionAlone)
{
    SetDefaultSettings(store);
    ASSERT_TRUE(SaveCourseSettings(store));
    const std::string typed = ReadBytes(Config());
    EXPECT_FALSE(UpdateVersionParameters(store));
    EXPECT_EQ(ReadBytes(Config()), typed);
    EXPECT_EQ(store.params.ParameterCount(), 29);
}

TEST_F(ParametersTest, VersionCheckWhenOneNumberDiffersOrIsMissing)
{
    test::Rows rows = test::DefaultRows();
    rows.erase(rows.begin() + 2);  // no QUIBBO.EXE.REV line: it reads "0"
    WriteBytes(Config(), test::TypedLayout(rows));
    const bool rewrote = UpdateVersionParameters(store);
    EXPECT_EQ(rewrote, ProgramVersionRev() != "0");
    if (rewrote) {
        rows.push_back({"quibbo.exe.rev", ProgramVersionRev()});  // appended in the caller's case
        EXPECT_EQ(ReadBytes(Config()), test::ParameterLayout(rows));
    }

    rows = test::DefaultRows();
    rows[1].second = "99";
    WriteBytes(Config(), test::TypedLayout(rows));
    ASSERT_TRUE(UpdateVersionParameters(store));
    rows[1].second = ProgramVersionMinor();
    EXPECT_EQ(ReadBytes(Config()), test::ParameterLayout(rows));
}

// Without a readable file the check never writes one holding only the
// version rows.
TEST_F(ParametersTest, VersionCheckWithoutAReadableFileWritesNothing)
{
    EXPECT_FALSE(UpdateVersionParameters(store));
    EXPECT_FALSE(FileExists(Config()));
    std::filesystem::create_directories(Config());
    EXPECT_FALSE(UpdateVersionParameters(store));
    EXPECT_TRUE(std::filesystem::is_directory(Config()));
}

TEST_F(ParametersTest, VersionCheckFindsTheFileInAnyCase)
{
    std::filesystem::remove_all(dir / "SessionData");
    WriteBytes(dir / "SESSIONDATA" / "CONFIG.CSV", test::TypedLayout({{"QUIBBO.EXE.MAJOR", "0"}}));
    ASSERT_TRUE(UpdateVersionParameters(store));
    EXPECT_EQ(ReadBytes(dir / "SESSIONDATA" / "CONFIG.CSV"),
              test::ParameterLayout({{"QUIBBO.EXE.MAJOR", ProgramVersionMajor()},
                                     {"quibbo.exe.minor", ProgramVersionMinor()},
                                     {"quibbo.exe.rev", ProgramVersionRev()}}));
}

} // namespace
} // namespace quibbo
