/*
 * Checks that InstanceLock lets one holder at a time take a lock path, even over a file left
 * behind, and that TerminationSignals delivers raised signals on the Qt event loop in the order
 * they came.
 */
#include "platform/InstanceLock.h"
#include "platform/TerminationSignals.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>

using namespace quibbo;

TEST(InstanceLock, SecondInstanceIsRefusedUntilTheFirstEnds)
{
    test::TempDir dir;
    const std::string path = (dir / "quibbo.lock").string();
    InstanceLock first(path), second(path);
    ASSERT_TRUE(first.Acquire());
    EXPECT_FALSE(second.Acquire());
    first.Release();
    // Only after Release does the second object get the lock on the same path.
    EXPECT_TRUE(second.Acquire());
}

TEST(InstanceLock, LockFileLeftBehindByAnEndedRunDoesNotBlock)
{
    test::TempDir dir;
    const std::string path = (dir / "quibbo.lock").string();
    test::WriteBytes(path, "left over");
    InstanceLock lock(path);
    EXPECT_TRUE(lock.Acquire());
}

TEST(TerminationSignals, SignalsArriveOnTheEventLoop)
{
    std::vector<int> seen;
    {
        TerminationSignals handler([&](int sig) { seen.push_back(sig); });
        std::raise(SIGTERM);
        std::raise(SIGINT);
        // The handler only queues the signal; the callback runs from processEvents below.
        EXPECT_TRUE(seen.empty()) << "nothing runs inside the signal handler";
        // Bounded to ten rounds, so a signal that never arrives fails the test without hanging it.
        for (int i = 0; i < 10 && seen.size() < 2; ++i)
            QCoreApplication::processEvents();
    }
    EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGINT}));
}
