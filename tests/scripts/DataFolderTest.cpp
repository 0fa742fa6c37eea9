// scripts/data-folder, which scripts/run calls: the built program goes into
// the class's data folder, which no build cleans, and the course's files an
// older scripts/run left in the build folder follow it, never overwriting
// anything.
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A folder on another disk than the temporary folder's (/dev/shm, in
// memory), where there is one: the course then moves between disks.
struct OtherDisk {
    explicit OtherDisk(const fs::path& than)
    {
        struct stat here {}, there {};
        if (::stat(than.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
            return;
        std::string pattern = "/dev/shm/quibbo-test-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~OtherDisk()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
    fs::path path;
};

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

    // Starts the script, after the shell commands `first` (a limit), as a
    // user other than the administrator when `otherUser`, with the stand-ins
    // in `tools` first on PATH when there are any.
    std::unique_ptr<QProcess> Start(const char* xdgDataHome = nullptr, const std::string& first = "",
                                    bool otherUser = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home.string()));
        if (xdgDataHome)
            env.insert("XDG_DATA_HOME", QString::fromUtf8(xdgDataHome));
        else
            env.remove("XDG_DATA_HOME");
        if (fs::exists(tools))
            env.insert("PATH", QString::fromStdString(tools.string()) + ":" + env.value("PATH"));
        QString script = QUIBBO_SCRIPTS "/data-folder";
        QString program = "bash";
        QStringList args;
        if (otherUser && ::geteuid() == 0) {
            // Nobody's, like the files, with a copy of the script it can read.
            const fs::path copy = dir / "data-folder";
            fs::copy_file(script.toStdString(), copy, fs::copy_options::overwrite_existing);
            GiveTo(dir.path(), 65534);
            if (xdgDataHome && fs::exists(xdgDataHome))
                GiveTo(xdgDataHome, 65534);
            script = QString::fromStdString(copy.string());
            program = "setpriv";
            args = {"--reuid=65534", "--regid=65534", "--clear-groups", "bash"};
        }
        args << "-c" << QString::fromStdString(first + "\nexec bash \"$0\" \"$1\"") << script
             << QString::fromStdString(built.string());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(QString::fromStdString(dir.path().string()));
        process->start(program, args);
        return process;
    }

    // Its exit code, its output in `out`, what it said in `err`.
    int Finish(QProcess& script, std::string& out)
    {
        EXPECT_TRUE(script.waitForFinished(60000));
        out = script.readAllStandardOutput().toStdString();
        err = script.readAllStandardError().toStdString();
        return script.exitCode();
    }

    int Run(std::string& out, const char* xdgDataHome = nullptr, const std::string& first = "",
            bool otherUser = false)
    {
        return Finish(*Start(xdgDataHome, first, otherUser), out);
    }

    static void GiveTo(const fs::path& folder, uid_t user)
    {
        ASSERT_EQ(::lchown(folder.c_str(), user, user), 0);
        for (const auto& e : fs::recursive_directory_iterator(folder))
            ASSERT_EQ(::lchown(e.path().c_str(), user, user), 0) << e.path();
    }

    // A stand-in for `tool` in `tools`, which the script finds first on PATH;
    // PATH without `tools` finds the real one.
    void StandIn(const char* tool, const std::string& body)
    {
        WriteBytes(tools / tool, "#!/bin/sh\n" + body);
        fs::permissions(tools / tool, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }

    // What the data folder holds once the course is in it.
    static std::vector<std::string> CourseInPlace()
    {
        std::vector<std::string> names{"quibbo"};
        for (const char* f : kCourseFiles)
            names.push_back(fs::path(f).begin()->string());
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    }

    static std::vector<std::string> Names(const fs::path& folder)
    {
        std::vector<std::string> names;
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    fs::path home = dir / "home";
    fs::path data = home / ".local/share/quibbo";
    fs::path build = dir / "checkout/build/release";
    fs::path built = build / "quibbo";
    fs::path tools = dir / "tools";
    std::string err;
};

TEST_F(DataFolderTest, TheCourseLeavesTheBuildFolderAndTheProgramRunsFromTheDataFolder)
{
    Course(build, "build's");
    // Kept as they were: when a session was written, who may read the
    // roster, a link.
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(build / "SessionData/L2612141015.csv", written);
    fs::permissions(build / "Roster.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("L2612141015_A1.JPG", build / "Images/latest.JPG");
    std::string out;
    ASSERT_EQ(Run(out), 0) << err;
    EXPECT_EQ(fs::last_write_time(data / "SessionData/L2612141015.csv"), written);
    EXPECT_EQ(fs::status(data / "Roster.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::read_symlink(data / "Images/latest.JPG"), "L2612141015_A1.JPG");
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
    EXPECT_EQ(Names(data), CourseInPlace()) << "nothing left over beside the program and the course";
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

// A move that cannot finish leaves every file where it was, whole, and says
// what to do; once the cause is mended, the next start moves the course
// whole into the data folder, not beside a part of it.
TEST_F(DataFolderTest, AMoveThatCannotFinishMovesNothing)
{
    const std::string raw(400000, 'v');  // a session's votes as the base station sent them
    const OtherDisk elsewhere(dir.path());
    const fs::path xdg = elsewhere.path.empty() ? dir / "xdg" : elsewhere.path;
    const std::string xdgText = xdg.string();
    const fs::path into = xdg / "quibbo";
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    const struct {
        const char* what;
        const char* first;
        bool otherUser;
        std::function<void()> cause, mend;
        const char* told;
    } cases[] = {
        // The size limit stops a write as a full disk does, with a file cut short.
        {"a disk that fills up", "trap '' XFSZ; ulimit -f 256", false, [] {}, [] {}, "Make room"},
        {"a folder its user may not change, as a start with sudo leaves it", "", true,
         [&] { fs::permissions(build / "SessionData", fs::perms::owner_read | fs::perms::owner_exec); },
         [&] { fs::permissions(build / "SessionData", open); },
         "sudo chown -R"},
        {"a copy that comes out short without a word", "", false,
         [&] {
             StandIn("cp", "PATH=${PATH#*:}\ncp \"$@\" || exit\nfor last; do :; done\n"
                           "find \"$last\" -name '*.raw' -exec truncate -s 233472 {} +\n");
         },
         [&] { fs::remove_all(tools); },
         "check the disk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Course(build, "build's");
        WriteBytes(build / "SessionData/L2612141015.raw", raw);
        c.cause();
        std::string out;
        EXPECT_NE(Run(out, xdgText.c_str(), c.first, c.otherUser), 0);
        EXPECT_NE(err.find("Nothing was moved"), std::string::npos) << err;
        EXPECT_NE(err.find(c.told), std::string::npos) << err;
        for (const char* f : kCourseFiles)
            EXPECT_EQ(ReadBytes(build / f), std::string("build's ") + f);
        EXPECT_EQ(ReadBytes(build / "SessionData/L2612141015.raw"), raw);
        for (const std::string& name : Names(into))
            EXPECT_EQ(name, "quibbo") << "nothing of the course in the data folder";

        c.mend();
        ASSERT_EQ(Run(out, xdgText.c_str(), "", c.otherUser), 0) << err;
        for (const char* f : kCourseFiles) {
            EXPECT_EQ(ReadBytes(into / f), std::string("build's ") + f);
            EXPECT_FALSE(fs::exists(build / f)) << f;
        }
        EXPECT_EQ(ReadBytes(into / "SessionData/L2612141015.raw"), raw);
        EXPECT_EQ(Names(into), CourseInPlace());
        fs::remove_all(into);
    }
}

// A data folder that a build would delete along with itself is refused
// before anything moves.
TEST_F(DataFolderTest, ADataFolderInsideTheBuildFolderIsRefused)
{
    fs::create_directories(dir / "elsewhere");
    fs::create_symlink(build, dir / "elsewhere/build");
    const std::string cases[] = {
        (build / "share").string(),
        (dir / "elsewhere/build/share").string(),  // the same through a link
    };
    Course(build, "build's");
    for (const std::string& xdg : cases) {
        SCOPED_TRACE(xdg);
        std::string out;
        EXPECT_EQ(Run(out, xdg.c_str()), 1);
        EXPECT_NE(err.find("is inside the build folder " + build.string()), std::string::npos) << err;
        EXPECT_NE(err.find("Set XDG_DATA_HOME to a folder outside it"), std::string::npos) << err;
        for (const char* f : kCourseFiles)
            EXPECT_EQ(ReadBytes(build / f), std::string("build's ") + f);
        EXPECT_FALSE(fs::exists(build / "share"));
    }
}

// A file name may hold any byte but "/" and NUL, a line break too.
TEST_F(DataFolderTest, EveryNameMoves)
{
    const char* const names[] = {
        "notes\nlines.csv", "ends with a line break\n", "quibbo\n", "-n", " space first.csv", "tab\there.csv",
        "*", "back\\slash.csv", "\xe9t\xe9 (Windows-1252).csv", "new\nfolder/inside.csv",
    };
    WriteBytes(dir / "lines.csv", "the caller's own");  // in the folder the script is started from
    for (const char* n : names)
        WriteBytes(build / n, std::string("build's ") + n);
    std::string out;
    ASSERT_EQ(Run(out), 0) << err;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ReadBytes(data / n), std::string("build's ") + n);
        EXPECT_FALSE(fs::exists(build / fs::path(n).begin()->string()));
    }
    EXPECT_EQ(ReadBytes(dir / "lines.csv"), "the caller's own");
}

// A second start while the first moves the course waits for it, then finds
// nothing left to move: the course stays in one piece.
TEST_F(DataFolderTest, TwoStartsAtOnceMoveTheCourseOnce)
{
    Course(build, "build's");
    // The first start's second copy or move waits until the test lets it go.
    const fs::path pause = dir / "pause";
    fs::create_directories(pause);
    const std::string p = pause.string();
    for (const char* tool : {"cp", "mv"})
        StandIn(tool, "calls=$(( $(cat '" + p + "/calls' 2>/dev/null || echo 0) + 1 ))\n"
                      "echo $calls > '" + p + "/calls'\n"
                      "if [ $calls = 2 ]; then\n"
                      "  : > '" + p + "/paused'\n"
                      "  while [ ! -e '" + p + "/go' ]; do sleep 0.01; done\n"
                      "fi\n"
                      "PATH=${PATH#*:} exec " + tool + " \"$@\"\n");
    auto first = Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(pause / "paused") && first->state() != QProcess::NotRunning &&
           std::chrono::steady_clock::now() < deadline)
        QThread::msleep(5);
    ASSERT_TRUE(fs::exists(pause / "paused")) << "the first start is half-way";

    auto second = Start();  // its copies and moves go through
    second->setReadChannel(QProcess::StandardError);
    std::string said;
    while (said.find("waiting") == std::string::npos && second->state() != QProcess::NotRunning &&
           std::chrono::steady_clock::now() < deadline) {
        second->waitForReadyRead(100);
        said += second->readAllStandardError().toStdString();
    }
    WriteBytes(pause / "go", "");
    std::string out;
    EXPECT_EQ(Finish(*first, out), 0) << err;
    EXPECT_EQ(Finish(*second, out), 0) << err;
    EXPECT_NE(said.find("Another start of Quibbo is moving the course's files to " + data.string()),
              std::string::npos)
        << said;
    for (const char* f : kCourseFiles) {
        EXPECT_EQ(ReadBytes(data / f), std::string("build's ") + f);
        EXPECT_FALSE(fs::exists(build / f)) << f;
    }
    EXPECT_EQ(Names(data), CourseInPlace()) << "no part of it put aside";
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
