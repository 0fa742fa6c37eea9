// The clock service: a wait of 0 returns at once without serving events; the
// fake clock moves only when told.
#include "platform/Clock.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QTime>
#include <QTimerEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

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

// The system clock's time of day is the local one, in zones either side of
// UTC and across midnight's wrap (UTC+13 and UTC-11 are a day apart).
TEST(Clock, SystemClockTimeOfDayIsLocal)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    for (const char* zone : {"UTC0", "XST-13", "YST11", "ZST-5:30"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        SystemClock clock;
        // Its reading falls between two readings of the local time, however
        // far apart a busy machine puts them (each counted from the first,
        // round midnight's wrap).
        constexpr std::int64_t kDayMs = 86'400'000;
        const std::int64_t before = QTime::currentTime().msecsSinceStartOfDay();
        const auto sinceBefore = [&](double seconds) {
            const auto ms = static_cast<std::int64_t>(std::llround(seconds * 1000));
            return ((ms - before) % kDayMs + kDayMs) % kDayMs;
        };
        const std::int64_t read = sinceBefore(clock.SecondsSinceMidnight());
        const std::int64_t after = sinceBefore(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
        EXPECT_LE(read, after);
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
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

// The event loop delivers a timer in the pass that serves the events pending
// with it, so a paced serve inside the timer's step (the tick's first read)
// has nothing new to serve and waits for the next frame.
TEST(Clock, ATimerFromTheEventLoopCountsAsServing)
{
    SystemClock clock;
    Timer timer(clock);
    timer.start(60'000);  // never due here: the test delivers it
    int served = 0;
    bool ran = false;
    QObject::connect(&timer, &Timer::timeout, [&] {
        ran = true;
        QTimer::singleShot(0, [&] { ++served; });
        clock.ServeEventsPaced();
        EXPECT_EQ(served, 0) << "served in the timer's own pass";
        clock.ServeEvents();
        EXPECT_EQ(served, 1) << "an unpaced serve still serves";
    });
    QTimerEvent due(timer.systemTimerId);
    QCoreApplication::sendEvent(&timer, &due);
    EXPECT_TRUE(ran);
}

TEST(Clock, SecondsSinceMidnight)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0, 500)));
    EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 36900.5);
}

} // namespace
} // namespace quibbo
