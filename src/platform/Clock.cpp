/*
 * Provides the program's time and event pacing. Clock gives the time of day from Now, serves
 * pending events at most once per frame when paced, and counts nested Busy scopes. The first scope
 * sets the wait cursor and the last one restores it. A Timer reports start and stop to its Clock;
 * SystemClock backs each active timer with one precise Qt timer whose events pass through TimerDue
 * to fire. SystemClock also supplies wall time, a steady tick from its construction, and a wait
 * that keeps serving events.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

namespace quibbo {

// ------------------------------------------------------------------ Clock

Clock::Clock() = default;

Clock::~Clock() = default;

double Clock::SecondsSinceMidnight() const { return static_cast<double>(LocalMsOfDay()) / 1000.0; }

std::int64_t Clock::LocalMsOfDay() const { return Now().time().msecsSinceStartOfDay(); }

void Clock::ServeEvents()
{
    if (!QCoreApplication::instance())
        return;
    NoteEventsServed();
    QCoreApplication::processEvents();
}

void Clock::NoteEventsServed()
{
    served_ = true;
    servedMs_ = TickMs();
}

// A frame of a 60 Hz screen.
constexpr std::int64_t kFrameMs = 16;

void Clock::ServeEventsPaced()
{
    // The first call always serves; after that, a call within 16 ms is skipped: served at 100, a
    // call at 110 is skipped and one at 116 serves.
    if (served_ && TickMs() - servedMs_ < kFrameMs)
        return;
    ServeEvents();
}

Clock::Busy::Busy(Clock& clock) : clock_(clock)
{
    // Only the outermost Busy sets the cursor and emits, so two nested scopes emit true once and
    // false once.
    if (clock_.busy_++ > 0)
        return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    emit clock_.busyChanged(true);
}

Clock::Busy::~Busy()
{
    // A counter already at zero stays there, so extra destructions cannot drive it negative.
    if (clock_.busy_ == 0 || --clock_.busy_ > 0)
        return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    emit clock_.busyChanged(false);
}

void Clock::Post(std::function<void()> call)
{
    // Without an application there is no loop to queue on, so the call runs at once in the caller.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    else
        call();
}

void Clock::TimerDue(Timer& timer) { timer.fire(); }

// ------------------------------------------------------------------ Timer

Timer::Timer(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

Timer::~Timer()
{
    if (active_) {
        active_ = false;
        clock_.TimerStopped(*this);
    }
}

void Timer::start()
{
    active_ = true;
    clock_.TimerStarted(*this);
}

void Timer::start(int ms)
{
    setInterval(ms);
    start();
}

void Timer::stop()
{
    if (!active_)
        return;
    active_ = false;
    clock_.TimerStopped(*this);
}

void Timer::fire()
{
    if (!active_)
        return;
    // Stopping before emitting lets a handler restart a single-shot timer and keep it active.
    if (single_)
        stop();
    emit timeout();
}

void Timer::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != systemTimerId || !active_) {
        QObject::timerEvent(e);
        return;
    }
    if (single_) {
        // Fired once: the real timer goes; the timeout goes inactive as it
        // is delivered.
        killTimer(systemTimerId);
        systemTimerId = 0;
    }
    // The event loop delivers a timer in the same pass as the window events
    // pending with it: for the pacing, they were served just now.
    clock_.NoteEventsServed();
    clock_.TimerDue(*this);
}

// ------------------------------------------------------------ SystemClock

static std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SystemClock::SystemClock() : start_(steadyMs()) {}
SystemClock::~SystemClock() = default;

QDateTime SystemClock::Now() const { return QDateTime::currentDateTime(); }

std::int64_t SystemClock::LocalMsOfDay() const
{
    constexpr std::int64_t kDayMs = 86'400'000;
    const std::int64_t utcMs = QDateTime::currentMSecsSinceEpoch();
    // Rounds toward negative infinity, so -1500 ms falls in second -2; the UTC offset is looked up
    // again only when the second changes.
    const std::int64_t second = utcMs >= 0 ? utcMs / 1000 : -((-utcMs + 999) / 1000);
    if (second != offsetSecond_) {
        offsetSecond_ = second;
        offsetMs_ = std::int64_t{QDateTime::fromMSecsSinceEpoch(second * 1000).offsetFromUtc()} * 1000;
    }
    // A negative remainder is wrapped into the day: -3000 becomes 86397000.
    const std::int64_t local = (utcMs + offsetMs_) % kDayMs;
    return local < 0 ? local + kDayMs : local;
}

std::int64_t SystemClock::TickMs() const { return steadyMs() - start_; }

void SystemClock::WaitMilliseconds(double ms)
{
    if (ms <= 0)
        return;
    const double target = static_cast<double>(TickMs()) + ms;
    // Events keep being served during the wait, so timers and window handlers can run inside it.
    while (static_cast<double>(TickMs()) < target) {
        ServeEvents();
        // Yield the core briefly: the wait is for the base or the eye, not
        // for the processor.
        QThread::msleep(1);
    }
}

void SystemClock::TimerStarted(Timer& timer)
{
    // Restarting replaces the earlier Qt timer, so each Timer has at most one, with the current
    // interval.
    if (timer.systemTimerId)
        timer.killTimer(timer.systemTimerId);
    // The 80 ms tick and the clock's tenths want the interval as asked.
    timer.systemTimerId = timer.startTimer(timer.interval(), Qt::PreciseTimer);
}

void SystemClock::TimerStopped(Timer& timer)
{
    if (timer.systemTimerId)
        timer.killTimer(timer.systemTimerId);
    // An id of 0 means no Qt timer, and timerEvent then ignores events for this Timer.
    timer.systemTimerId = 0;
}

} // namespace quibbo
