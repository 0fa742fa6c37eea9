#include "platform/Clock.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>

namespace quibbo {

double Clock::SecondsSinceMidnight() const
{
    const QTime t = Now().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

static std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SystemClock::SystemClock() : start_(steadyMs()) {}

QDateTime SystemClock::Now() const { return QDateTime::currentDateTime(); }

std::int64_t SystemClock::TickMs() const { return steadyMs() - start_; }

void SystemClock::WaitMilliseconds(double ms)
{
    if (ms <= 0)
        return;
    const double target = static_cast<double>(TickMs()) + ms;
    while (static_cast<double>(TickMs()) < target) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Yield the core briefly: the wait is for the base or the eye, not
        // for the processor.
        QThread::msleep(1);
    }
}

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

void FakeClock::Advance(std::int64_t ms)
{
    tick_ += ms;
    now_ = now_.addMSecs(ms);
}

void FakeClock::WaitMilliseconds(double ms)
{
    if (ms <= 0)
        return;
    const auto whole = static_cast<std::int64_t>(ms + 0.999);
    Advance(whole);
    waited_ += ms;
    if (onWait)
        onWait(ms);
}

} // namespace quibbo
