// scripts/data-folder, which scripts/run calls: the built program goes into
// the class's data folder, which no build cleans, and the course's files an
// older scripts/run left in the build folder follow it, never overwriting
// anything.
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>

namespace quibbo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// What a release build leaves beside the program, and a course's files.
const char* const kBuildOutput[] = {"CMakeCache.txt", "build.ninja", ".ninja_log", "cmake_install.cmake",
                                    "compile_commands.json", "libquibbo_logic.a", "CMakeFiles/rules.ninja",
                                    "quibbo_autogen/mocs_compilation.cpp", ".qt/QtDeploySupport.cmake"};
const char* const kCourseFiles[] = {
    "SessionData/L2612141015.csv", "SessionData/RemoteID.csv", "SessionData/Config.CSV", "Images/L2612141015_A1.JPG",
    "Reports/report.csv", "Roster.txt", "class.txt", "QuestionList.csv", "ROVEVEVUDUVU.INI",
    "web_voting_config.ini", "Classes/Options.csv", "Classes/Biology/SessionData/Config.CSV", "gradebook.csv",
    ".Roster.txt.backup"};

class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest()
    {
        WriteBytes(built, "the program, build 1");
        fs::permissions(built, fs::perms::owner_all);
        for (const char* f : kBuildOutput)
            WriteBytes(build / f, "build");
        WriteBytes(build / "test_other", std::string("\x7f" "ELF another program of the build"));
        fs::create_directories(build / "Reports");  // an empty course folder moves too
    }

    void Course(const fs::path& folder, const std::string& whose)
    {
        for (const char* f : kCourseFiles)
            WriteBytes(folder / f, whose + " " + f);
    }

    // Runs the script; its exit code, its output in `out`.
    int Run(std::string& out, const char* xdgDataHome = nullptr)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home.string()));
        if (xdgDataHome)
            env.insert("XDG_DATA_HOME", QString::fromUtf8(xdgDataHome));
        else
            env.remove("XDG_DATA_HOME");
        QProcess script;
        script.setProcessEnvironment(env);
        script.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        script.start("bash", {QUIBBO_SCRIPTS "/data-folder", QString::fromStdString(built.string())});
        EXPECT_TRUE(script.waitForFinished(60000));
        out = script.readAllStandardOutput().toStdString();
        err = script.readAllStandardError().toStdString();
        return script.exitCode();
    }

    TempDir dir;
    fs::path home = dir / "home";
    fs::path data = home / ".local/share/quibbo";
    fs::path build = dir / "checkout/build/release";
    fs::path built = build / "quibbo";
    std::string err;
};

TEST_F(DataFolderTest, TheCourseLeavesTheBuildFolderAndTheProgramRunsFromTheDataFolder)
{
    Course(build, "build's");
    std::string out;
    ASSERT_EQ(Run(out), 0) << err;
    EXPECT_EQ(out, (data / "quibbo").string() + "\n");
    EXPECT_EQ(ReadBytes(data / "quibbo"), "the program, build 1");
    EXPECT_NE(fs::status(data / "quibbo").permissions() & fs::perms::owner_exec, fs::perms::none);
    for (const char* f : kCourseFiles) {
        EXPECT_EQ(ReadBytes(data / f), std::string("build's ") + f);
        EXPECT_FALSE(fs::exists(build / f)) << f;
    }
    EXPECT_TRUE(fs::is_directory(data / "Reports"));
    for (const char* f : kBuildOutput) {
        EXPECT_TRUE(fs::exists(build / f)) << "the build keeps its own " << f;
        EXPECT_FALSE(fs::exists(data / fs::path(f).begin()->string())) << f;
    }
    EXPECT_TRUE(fs::exists(build / "test_other"));
    EXPECT_EQ(ReadBytes(built), "the program, build 1") << "the build keeps its program";

    // A rebuild: the new program replaces the old, the course stays as it is.
    WriteBytes(built, "the program, build 2");
    ASSERT_EQ(Run(out), 0) << err;
    EXPECT_EQ(ReadBytes(data / "quibbo"), "the program, build 2");
    for (const char* f : kCourseFiles)
        EXPECT_EQ(ReadBytes(data / f), std::string("build's ") + f);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), 12u) << "nothing left over beside the program and the course";
}

// Course files in the build folder beside a course in the data folder (an
// older program run again): neither is overwritten nor mixed with the other.
TEST_F(DataFolderTest, ACourseAlreadyInTheDataFolderIsNeverOverwritten)
{
    Course(data, "data's");
    Course(build, "build's");
    std::string out;
    ASSERT_EQ(Run(out), 0) << err;
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().starts_with("moved-from-build-"))
            aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    for (const char* f : kCourseFiles) {
        EXPECT_EQ(ReadBytes(data / f), std::string("data's ") + f);
        EXPECT_EQ(ReadBytes(aside[0] / f), std::string("build's ") + f);
        EXPECT_FALSE(fs::exists(build / f)) << f;
    }
    EXPECT_NE(err.find(aside[0].string()), std::string::npos) << "the instructor is told where: " << err;
}

TEST_F(DataFolderTest, TheDataFolderIsUnderXdgDataHome)
{
    const std::string xdg = (dir / "xdg").string();
    const struct {
        const char* xdgDataHome;
        fs::path folder;
    } cases[] = {
        {xdg.c_str(), dir / "xdg/quibbo"},
        {nullptr, data},
        {"", data},
        {"relative/share", data},  // not absolute: as unset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "unset");
        Course(build, "build's");
        std::string out;
        ASSERT_EQ(Run(out, c.xdgDataHome), 0) << err;
        EXPECT_EQ(out, (c.folder / "quibbo").string() + "\n");
        EXPECT_TRUE(fs::exists(c.folder / "Roster.txt"));
        fs::remove_all(c.folder);
    }
}

// A program still running from the build folder would go on writing there:
// nothing is moved until it has ended.
TEST_F(DataFolderTest, NothingMovesWhileTheProgramRunsFromTheBuildFolder)
{
    Course(build, "build's");
    fs::copy_file("/bin/sleep", built, fs::copy_options::overwrite_existing);
    QProcess running;
    running.start(QString::fromStdString(built.string()), {"60"});
    ASSERT_TRUE(running.waitForStarted());
    std::string out;
    EXPECT_EQ(Run(out), 1);
    running.kill();
    running.waitForFinished();
    EXPECT_NE(err.find("Quibbo is running from"), std::string::npos) << err;
    for (const char* f : kCourseFiles)
        EXPECT_EQ(ReadBytes(build / f), std::string("build's ") + f);
    EXPECT_FALSE(fs::exists(data / "Roster.txt"));

    ASSERT_EQ(Run(out), 0) << err;
    EXPECT_EQ(ReadBytes(data / "Roster.txt"), "build's Roster.txt");
}

// Only a build folder gives up the class's files: a program started from
// anywhere else (a copy in ~/bin, a checkout built in place) leaves every
// file beside it where it is.
TEST_F(DataFolderTest, AFolderThatIsNoBuildFolderIsLeftAlone)
{
    Course(build, "build's");
    fs::remove(build / "CMakeCache.txt");
    WriteBytes(build / "CMakeLists.txt", "project(quibbo)");
    WriteBytes(build / "src/main.cpp", "int main() {}");
    std::string out;
    ASSERT_EQ(Run(out), 0) << err;
    EXPECT_EQ(out, (data / "quibbo").string() + "\n");
    for (const char* f : kCourseFiles)
        EXPECT_EQ(ReadBytes(build / f), std::string("build's ") + f);
    EXPECT_EQ(ReadBytes(build / "src/main.cpp"), "int main() {}");
    EXPECT_FALSE(fs::exists(data / "Roster.txt"));
    EXPECT_EQ(ReadBytes(data / "quibbo"), "the program, build 1");
}

} // namespace
} // namespace quibbo
