/*
 * Tests the process-level guards: the single-instance lock (taking, refusing and releasing it, a
 * stale lock file, paths where no lock can be made and the message ClaimSingleInstance then shows,
 * and how the default lock path is chosen from environment variables and folder permissions),
 * termination signals handed to the event loop instead of run in the handler, and the display-loss
 * guard that saves once on Qt's broken-connection warning. Each test works in its own temporary
 * folder and sets environment variables through EnvVar objects that live only for the test's
 * scope.
 */
#include "app/DisplayLoss.h"
#include "app/InstanceLock.h"
#include "platform/MessageBoxes.h"
#include "app/TerminationSignals.h"
#include "support/EnvVar.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>

using namespace quibbo;

namespace {

// Returns the permission bits, including setuid, setgid and sticky, or 0 when stat fails.
mode_t Mode(const std::filesystem::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST(InstanceLock, SecondInstanceIsRefusedUntilTheFirstEnds)
{
    test::TempDir dir;
    const std::string path = (dir / "quibbo.lock").string();
    InstanceLock first(path), second(path);
    // Asserted, since every later check depends on the first lock being held.
    ASSERT_EQ(first.Acquire(), InstanceLock::Result::Acquired);
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::HeldElsewhere);
    // Being held elsewhere is not an error: only CannotCreate carries a reason, as the later test
    // shows.
    EXPECT_EQ(second.Error(), "");
    // The same refused object can take the lock once the holder lets go.
    first.Release();
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, LockFileLeftBehindByAnEndedRunDoesNotBlock)
{
    test::TempDir dir;
    const std::string path = (dir / "quibbo.lock").string();
    // A file with content but no live holder does not count as another instance.
    test::WriteBytes(path, "left over");
    InstanceLock lock(path);
    EXPECT_EQ(lock.Acquire(), InstanceLock::Result::Acquired);
}

// A lock that cannot be made is not taken for a second instance: the user is
// told why, and the program still starts. Only a real second instance stops it.
TEST(InstanceLock, ALockThatCannotBeMadeSaysWhyAndDoesNotStopTheProgram)
{
    test::TempDir dir;
    // Three paths where no lock can be made: a missing parent folder, a folder in the lock's
    // place, and a symbolic link to a file that does not exist.
    std::filesystem::create_directory(dir / "a folder");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "link.lock");
    const std::string taken = (dir / "taken.lock").string();
    // Held for the whole loop so that the taken case meets a real holder.
    InstanceLock running(taken);
    ASSERT_EQ(running.Acquire(), InstanceLock::Result::Acquired);

    struct Case {
        std::string path;
        InstanceLock::Result result;
        bool starts;
        const char* reason;  // in the message, after the path
    } cases[] = {
        {(dir / "free.lock").string(), InstanceLock::Result::Acquired, true, nullptr},
        {taken, InstanceLock::Result::HeldElsewhere, false, nullptr},
        {(dir / "missing" / "quibbo.lock").string(), InstanceLock::Result::CannotCreate, true,
         "No such file or directory"},
        {(dir / "a folder").string(), InstanceLock::Result::CannotCreate, true, "Is a directory"},
        {(dir / "link.lock").string(), InstanceLock::Result::CannotCreate, true, "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ScriptedMessageBoxes messages;
        InstanceLock lock(c.path);
        // The program starts in every case but HeldElsewhere; only a lock actually taken leaves
        // Held true.
        EXPECT_EQ(ClaimSingleInstance(lock, messages), c.starts);
        EXPECT_EQ(lock.Held(), c.result == InstanceLock::Result::Acquired);
        if (c.result == InstanceLock::Result::Acquired) {
            EXPECT_TRUE(messages.shown.empty());
        } else if (c.result == InstanceLock::Result::HeldElsewhere) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, "Another instance of this program is already open.");
            EXPECT_EQ(messages.shown[0].title, "Quibbo");
            EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            const std::string& text = messages.shown[0].text;
            EXPECT_EQ(text.find("Another instance"), std::string::npos) << text;
            // The reason follows the path after ": ", and the message says the program goes on
            // without the single-instance check.
            EXPECT_NE(text.find(c.path + ": " + c.reason), std::string::npos) << text;
            EXPECT_NE(text.find("starts without that check"), std::string::npos) << text;
        }
    }
    // The lock did not create the link's target, so it made no file through the link.
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere")) << "no file made through a link";
}

// The lock lives where only this user can make files: the runtime folder
// when it is the user's own and private, else a private folder of the
// user's cache folder, never a name in the shared temporary folder.
TEST(InstanceLock, LivesInAFolderOnlyTheUserCanWriteTo)
{
    test::TempDir dir;
    const auto runtime = dir / "runtime";
    const auto open = dir / "open";
    const auto home = dir / "home";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(open);
    std::filesystem::create_directories(home);
    ::chmod(runtime.c_str(), 0700);
    ::chmod(open.c_str(), 01777);  // like /tmp
    // With XDG_CACHE_HOME unset, the cache folder falls back to HOME/.cache.
    test::EnvVar cacheHome("XDG_CACHE_HOME", nullptr);
    test::EnvVar homeVar("HOME", home.c_str());

    const auto cached = home / ".cache" / "quibbo" / "quibbo.lock";
    // Every runtime value that is unset, empty, shared, relative or missing falls back to the same
    // private cache path.
    struct Case {
        std::optional<std::string> runtimeDir;  // none: unset
        std::filesystem::path lock;
    } cases[] = {
        {runtime.string(), runtime / "quibbo.lock"},
        {std::nullopt, cached},
        {"", cached},
        {open.string(), cached},
        {"relative/run", cached},
        {(dir / "missing").string(), cached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtimeDir.value_or("(unset)"));
        test::EnvVar runtimeVar("XDG_RUNTIME_DIR", c.runtimeDir ? c.runtimeDir->c_str() : nullptr);
        std::string why;
        EXPECT_EQ(InstanceLock::DefaultPath(&why), c.lock.string());
        EXPECT_EQ(why, "");
        // No group or other bits on the lock's folder, including the cache folder DefaultPath had
        // to make itself.
        EXPECT_EQ(Mode(c.lock.parent_path()) & 077, 0u) << "the lock's folder is private";
    }

    // Someone else's (or a shared) folder where the private one belongs is
    // not used: the lock cannot be made, and the user is told why.
    test::EnvVar runtimeVar("XDG_RUNTIME_DIR", nullptr);
    // The shared open folder as cache home makes the lock's folder open/quibbo, created ahead and
    // widened by chmod, since mkdir's mode is narrowed by the umask.
    test::EnvVar cacheVar("XDG_CACHE_HOME", open.c_str());
    ::mkdir((open / "quibbo").c_str(), 0777);
    ::chmod((open / "quibbo").c_str(), 0777);
    std::string why;
    // DefaultPath returns no path and gives its reason instead of using the shared folder.
    EXPECT_EQ(InstanceLock::DefaultPath(&why), "");
    EXPECT_EQ(why, (open / "quibbo").string() + " may be written by other users");
    InstanceLock lock;
    // A lock built without a path uses DefaultPath, so it fails with the same reason, and no file
    // appears in the shared folder.
    EXPECT_EQ(lock.Acquire(), InstanceLock::Result::CannotCreate);
    EXPECT_EQ(lock.Error(), why);
    EXPECT_FALSE(std::filesystem::exists(open / "quibbo" / "quibbo.lock"));
}

TEST(TerminationSignals, SignalsArriveOnTheEventLoop)
{
    std::vector<int> seen;
    {
        FakeClock clock;
        TerminationSignals handler(clock, [&](int sig) { seen.push_back(sig); });
        // raise runs the handler at once, yet the callback must not have run: only processing
        // events delivers it.
        std::raise(SIGTERM);
        std::raise(SIGINT);
        EXPECT_TRUE(seen.empty()) << "nothing runs inside the signal handler";
        // Up to ten passes of the event loop, so the test ends even if a signal never arrives;
        // both arrive in the order raised.
        for (int i = 0; i < 10 && seen.size() < 2; ++i)
            QCoreApplication::processEvents();
    }
    EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGINT}));
}

// Qt's X platform says that the connection to the X server broke, then ends
// the process: the guard saves first, once, and only for that message on
// the program's thread.
TEST(DisplayLossGuard, SavesOnceWhenQtSaysTheDisplayIsLost)
{
    // Only the two broken-connection wordings count as losing the display; other XCB errors and an
    // empty message do not.
    const std::pair<const char*, bool> messages[] = {
        {"The X11 connection broke (error 1). Did the X11 server die?", true},
        {"The X11 connection broke: I/O error (code 1)", true},
        {"QXcbConnection: XCB error: 3 (BadWindow)", false},
        {"", false},
    };
    for (const auto& [text, lost] : messages)
        EXPECT_EQ(DisplayLossGuard::SaysDisplayLost(QString::fromLatin1(text)), lost) << text;

    int saved = 0;
    {
        DisplayLossGuard guard([&] { ++saved; });
        qWarning("QXcbConnection: XCB error: 3 (BadWindow)");
        EXPECT_EQ(saved, 0);
        // The same warning from another thread is ignored.
        std::thread other([] { qWarning("The X11 connection broke (error %d). Did the X11 server die?", 1); });
        other.join();
        EXPECT_EQ(saved, 0) << "not from another thread";
        // The first loss message on the test's thread saves, and a second one does not save again.
        qWarning("The X11 connection broke (error %d). Did the X11 server die?", 1);
        EXPECT_EQ(saved, 1);
        qWarning("The X11 connection broke (error %d). Did the X11 server die?", 1);
        EXPECT_EQ(saved, 1) << "once";
    }
    // Once the guard is destroyed, its handler no longer runs.
    qWarning("The X11 connection broke (error %d). Did the X11 server die?", 1);
    EXPECT_EQ(saved, 1) << "not once the guard is gone";
}
