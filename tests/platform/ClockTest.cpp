// The clock service: a wait of 0 returns at once without serving events; the
// fake clock moves only when told.
#include "platform/Clock.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace quibbo {
namespace {

TEST(Clock, WaitOfZeroOrLessReturnsAtOnceWithoutServingEvents)
{
    bool served = false;
    QTimer::singleShot(0, [&] { served = true; });
    SystemClock clock;
    clock.WaitMilliseconds(0);
    clock.WaitMilliseconds(-5);
    EXPECT_FALSE(served);
    QCoreApplication::processEvents();
    EXPECT_TRUE(served);
}

TEST(Clock, FakeClockWaitMovesTimeAndRunsTheHook)
{
    FakeClock clock;
    const auto tick = clock.TickMs();
    const QDateTime now = clock.Now();
    std::vector<double> hooks;
    clock.onWait = [&](double ms) { hooks.push_back(ms); };

    clock.WaitMilliseconds(0);
    EXPECT_EQ(clock.TickMs(), tick);
    EXPECT_EQ(clock.Now(), now);
    EXPECT_TRUE(hooks.empty());

    clock.WaitMilliseconds(80);
    EXPECT_EQ(clock.TickMs(), tick + 80);
    EXPECT_EQ(clock.Now(), now.addMSecs(80));
    EXPECT_EQ(hooks, std::vector<double>{80});
    EXPECT_DOUBLE_EQ(clock.TotalWaitedMs(), 80);
}

// A point passed many times in a row serves events once a frame, however
// often it is passed; a wait serves them too.
TEST(Clock, PacedServingServesOnceAFrame)
{
    FakeClock clock;
    int served = 0;
    auto post = [&] { QTimer::singleShot(0, [&] { ++served; }); };
    post();
    clock.ServeEventsPaced();
    EXPECT_EQ(served, 1);
    post();
    clock.Advance(15);  // a frame is 16 ms
    clock.ServeEventsPaced();
    EXPECT_EQ(served, 1) << "served less than a frame ago";
    clock.Advance(1);
    clock.ServeEventsPaced();
    EXPECT_EQ(served, 2);
    post();
    clock.WaitMilliseconds(5);
    EXPECT_EQ(served, 3);
    post();
    clock.ServeEventsPaced();
    EXPECT_EQ(served, 3) << "the wait served them less than a frame ago";
    QCoreApplication::processEvents();
}

TEST(Clock, SecondsSinceMidnight)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0, 500)));
    EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 36900.5);
}

} // namespace
} // namespace quibbo
