#pragma once
// The clock service: time of day, a monotonic millisecond count, and the busy
// wait that keeps window events flowing. The program installs SystemClock;
// tests install a FakeClock they move by hand.
#include <QDateTime>
#include <cstdint>
#include <functional>

namespace quibbo {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime Now() const = 0;
    // Milliseconds from an arbitrary start; never goes back, never wraps.
    virtual std::int64_t TickMs() const = 0;
    // Returns when at least `ms` milliseconds have passed, handling window
    // events meanwhile. 0 or less returns at once without handling events.
    virtual void WaitMilliseconds(double ms) = 0;

    // Seconds since midnight with the fraction, as the time-of-day timer
    // reads it.
    double SecondsSinceMidnight() const;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    QDateTime Now() const override;
    std::int64_t TickMs() const override;
    void WaitMilliseconds(double ms) override;

private:
    std::int64_t start_;
};

// A clock for tests: time moves only when told. A wait moves it at once by
// the time asked for and then runs the optional hook, so tests can play a
// handler that would have run inside the wait.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    QDateTime Now() const override { return now_; }
    std::int64_t TickMs() const override { return tick_; }
    void WaitMilliseconds(double ms) override;

    void Advance(std::int64_t ms);
    void Set(const QDateTime& t) { now_ = t; }
    double TotalWaitedMs() const { return waited_; }
    std::function<void(double)> onWait;

private:
    QDateTime now_;
    std::int64_t tick_ = 1000;
    double waited_ = 0;
};

} // namespace quibbo
