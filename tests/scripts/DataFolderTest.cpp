// scripts/data-folder, which scripts/run calls: the built program goes into
// the class's data folder, which no build cleans, and the course's files an
// older scripts/run left in the build folder follow it, never overwriting
// anything.
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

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
        // A group of its own, which a stand-in kills whole as a power loss
        // would, and which a start that hangs is killed with.
        process->setChildProcessModifier([] { ::setsid(); });
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(QString::fromStdString(dir.path().string()));
        process->start(program, args);
        return process;
    }

    // Its exit code (-1 when it was killed), its output in `out`, what it
    // said in `err`. One that has not ended within `seconds` is killed with
    // all it started.
    int Finish(QProcess& script, std::string& out, int seconds = 60)
    {
        if (!script.waitForFinished(seconds * 1000)) {
            ADD_FAILURE() << "still running after " << seconds << " s";
            ::kill(-static_cast<pid_t>(script.processId()), SIGKILL);
            script.waitForFinished();
        }
        out = script.readAllStandardOutput().toStdString();
        err = script.readAllStandardError().toStdString();
        return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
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

    // Marks the path unchangeable (chattr +i), which binds the administrator
    // too; where that is not allowed (a user's test run), takes its write
    // permission away instead. `on` false undoes either.
    static void Freeze(const fs::path& path, bool on)
    {
        const bool frozen = QProcess::execute("chattr", {on ? "+i" : "-i", QString::fromStdString(path.string())}) == 0;
        if (!frozen || !on)
            fs::permissions(path, fs::perms::owner_write, on ? fs::perm_options::remove : fs::perm_options::add);
    }
    // Whether Freeze marks a folder in `where` unchangeable.
    static bool CanFreeze(const fs::path& where)
    {
        const fs::path folder = where / "frozen";
        fs::create_directories(folder);
        const bool can = QProcess::execute("chattr", {"+i", QString::fromStdString(folder.string())}) == 0;
        Freeze(folder, false);
        fs::remove(folder);
        return can;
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

// The build's files that the data folder holds already, the same (a start
// stopped after putting them in place, before removing them), just go; a
// course that differs in any file goes aside whole.
TEST_F(DataFolderTest, OriginalsTheDataFolderHoldsAlreadyJustGo)
{
    const struct {
        const char* what;
        std::function<void()> change;
        bool aside;
    } cases[] = {
        {"all of them", [] {}, false},
        {"what a removal cut short left",
         [&] {
             fs::remove_all(build / "Images");
             fs::remove(build / "SessionData/Config.CSV");
             fs::remove(build / "Roster.txt");
         },
         false},
        {"all but one file the same", [&] { WriteBytes(build / "SessionData/RemoteID.csv", "changed"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Course(data, "build's");
        fs::create_directories(data / "Reports");
        Course(build, "build's");
        c.change();
        std::string out;
        ASSERT_EQ(Run(out), 0) << err;
        for (const char* f : kCourseFiles) {
            EXPECT_EQ(ReadBytes(data / f), std::string("build's ") + f);
            EXPECT_FALSE(fs::exists(build / f)) << f;
        }
        std::vector<std::string> names = Names(data);
        const auto aside = std::find_if(names.begin(), names.end(),
                                        [](const std::string& n) { return n.starts_with("moved-from-build-"); });
        EXPECT_EQ(aside != names.end(), c.aside);
        if (aside != names.end()) {
            EXPECT_EQ(ReadBytes(data / *aside / "SessionData/RemoteID.csv"), "changed");
            EXPECT_EQ(ReadBytes(data / *aside / "Roster.txt"), "build's Roster.txt");
            names.erase(aside);
        }
        EXPECT_EQ(names, CourseInPlace());
        fs::remove_all(data);
    }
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
    const bool freezes = CanFreeze(dir.path()) && CanFreeze(xdg);
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    const struct {
        const char* what;
        const char* first;
        bool otherUser;
        std::function<void()> cause, mend;
        std::string told;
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
        // Told to the administrator too, who may change any file but these.
        {"a data folder that cannot be changed", "", false,
         [&] {
             fs::create_directories(into);
             Freeze(into, true);
         },
         [&] { Freeze(into, false); }, freezes ? "chattr -i -a " + into.string() : "chmod -R u+rwX"},
        {"a course folder that cannot be changed", "", false, [&] { Freeze(build / "SessionData", true); },
         [&] { Freeze(build / "SessionData", false); },
         freezes ? "chattr -i -a " + (build / "SessionData").string() : "chmod -R u+rwX"},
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

// A start killed at any moment (kill -9, a power loss) leaves what the next
// start finishes: the program never starts on a part of the course, nor
// beside a second copy of it, and nothing the killed start made stays.
TEST_F(DataFolderTest, AStartKilledAnywhereIsFinishedByTheNext)
{
    // The stand-ins kill the start with all it runs, at once.
    const std::string real = "PATH=${PATH#*:} ";
    const std::string inBuild = "*'" + build.string() + "'*";
    // Puts the copy's entries in place one at a time, and is killed after
    // `placed` of them.
    const auto placing = [&](const std::string& placed) {
        return "if [ \"$2\" = -t ]; then\n"
               "  dir=$3; shift 4; i=0\n"
               "  for s; do\n"
               "    [ $i = " + placed + " ] && kill -9 0\n"
               "    " + real + "mv -n -t \"$dir\" -- \"$s\"; i=$((i+1))\n"
               "  done\n"
               "  kill -9 0\n"
               "fi\n" + real + "exec mv \"$@\"\n";
    };
    const struct {
        const char* when;
        const char* tool;
        std::string body;
        bool courseThere = false;  // the build's course goes aside
        bool inTheWay = false;     // a file where the rest of the copy goes, until it is removed
    } cases[] = {
        {"while the course is copied", "cp",
         "case \"$*\" in *.quibbo-moving.*) " + real + "cp \"$@\"; kill -9 0;; esac\n" + real + "exec cp \"$@\"\n"},
        {"after a few of its files are put in place", "mv", placing("4")},
        {"after all of them are put in place", "mv", placing("all")},
        {"before the originals are removed", "rm", "case \"$*\" in " + inBuild + ") kill -9 0;; esac\n" + real +
                                                       "exec rm \"$@\"\n"},
        {"half-way through removing the originals", "rm",
         "case \"$*\" in " + inBuild + ") " + real + "rm -rf -- \"$3\" \"$4\" '" +
             (build / "SessionData/Config.CSV").string() + "'; kill -9 0;; esac\n" + real + "exec rm \"$@\"\n"},
        {"once the course is aside, before the originals are removed", "rm",
         "case \"$*\" in " + inBuild + ") kill -9 0;; esac\n" + real + "exec rm \"$@\"\n", true},
        {"while the program is copied", "cp",
         "case \"$*\" in *.quibbo-quibbo.*) " + real + "cp \"$@\"; kill -9 0;; esac\n" + real + "exec cp \"$@\"\n"},
        {"after a few files are put in place, with a file in the way of the rest", "mv", placing("4"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        if (c.courseThere)
            Course(data, "data's");
        Course(build, "build's");
        StandIn(c.tool, c.body);
        std::string out;
        EXPECT_EQ(Run(out), -1) << "killed: " << err;
        fs::remove_all(tools);

        fs::path blocking;
        if (c.inTheWay) {
            for (const auto& e : fs::directory_iterator(data))
                if (e.path().filename().string().starts_with(".quibbo-moving."))
                    blocking = data / fs::directory_iterator(e.path())->path().filename();
            ASSERT_FALSE(blocking.empty()) << "some of the copy is not in place yet";
            WriteBytes(blocking, "in the way");
            EXPECT_EQ(Run(out), 1);
            EXPECT_NE(err.find("the move cannot be finished"), std::string::npos) << err;
            EXPECT_NE(err.find(blocking.string() + " is in the way"), std::string::npos) << err;
            EXPECT_TRUE(out.empty()) << "the program does not start on a part of the course";
            fs::remove(blocking);
        }

        ASSERT_EQ(Run(out), 0) << err;
        EXPECT_EQ(out, (data / "quibbo").string() + "\n");
        EXPECT_EQ(ReadBytes(data / "quibbo"), "the program, build 1");
        fs::path whole = data;
        std::vector<std::string> inPlace = CourseInPlace();
        if (c.courseThere) {
            for (const auto& e : fs::directory_iterator(data))
                if (e.path().filename().string().starts_with("moved-from-build-"))
                    whole = e.path();
            inPlace.push_back(whole.filename().string());
            std::sort(inPlace.begin(), inPlace.end());
            for (const char* f : kCourseFiles)
                EXPECT_EQ(ReadBytes(data / f), std::string("data's ") + f);
        }
        for (const char* f : kCourseFiles) {
            EXPECT_EQ(ReadBytes(whole / f), std::string("build's ") + f);
            EXPECT_FALSE(fs::exists(build / f)) << f;
        }
        EXPECT_TRUE(fs::is_directory(whole / "Reports"));
        EXPECT_EQ(Names(data), inPlace) << "the course once, and nothing else";
        fs::remove_all(data);
    }
}

// Named pipes, sockets and devices hold no course: a build folder with one
// moves nothing and says which, and no start waits on one for ever.
TEST_F(DataFolderTest, APipeOrASocketInTheBuildFolderMovesNothing)
{
    const auto pipe = [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); };
    const auto socket = [](const fs::path& at) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(at.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, at.c_str());
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    };
    const struct {
        const char* what;
        fs::path at;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a named pipe", build / "pipe", pipe},
        {"a named pipe in a course folder", build / "SessionData/pipe", pipe},
        {"a socket", build / "socket", socket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Course(build, "build's");
        c.make(c.at);
        std::string out;
        EXPECT_EQ(Finish(*Start(), out, 20), 1);
        EXPECT_NE(err.find("named pipes, sockets or devices, no files of a course:\n  " + c.at.string() + "\n"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("Nothing was moved"), std::string::npos) << err;
        for (const char* f : kCourseFiles)
            EXPECT_EQ(ReadBytes(build / f), std::string("build's ") + f);
        EXPECT_EQ(Names(data), std::vector<std::string>{}) << "nothing of the course in the data folder";

        fs::remove(c.at);
        ASSERT_EQ(Run(out), 0) << err;
        EXPECT_EQ(Names(data), CourseInPlace());
        fs::remove_all(data);
    }
}

// A new program that does not fit on the data folder's disk: what happened
// and what to do are said, the program and the course there stay as they
// were, and no part of the copy is left behind.
TEST_F(DataFolderTest, AProgramThatDoesNotFitIsSaidSo)
{
    Course(build, "build's");
    std::string out;
    ASSERT_EQ(Run(out), 0) << err;
    const std::string bigger(400000, 'p');
    WriteBytes(built, bigger);
    EXPECT_EQ(Run(out, nullptr, "trap '' XFSZ; ulimit -f 256"), 1);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(err.find("Could not put the program in " + data.string() + " (is its disk full?)"), std::string::npos)
        << err;
    EXPECT_NE(err.find("Nothing was moved"), std::string::npos) << err;
    EXPECT_NE(err.find("Make room"), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(data / "quibbo"), "the program, build 1");
    EXPECT_EQ(Names(data), CourseInPlace()) << "no part of the copy left";

    ASSERT_EQ(Run(out), 0) << err;
    EXPECT_EQ(ReadBytes(data / "quibbo"), bigger);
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
