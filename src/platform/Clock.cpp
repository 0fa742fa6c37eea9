#include "platform/Clock.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

namespace quibbo {

// While a request runs, the user's input goes nowhere: a click or a key then
// would start a second flow inside the first. Moves of the pointer and
// painting still pass.
class InputGate final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::Close:
            // The window manager's close is the user's; the program's own
            // closes are not spontaneous.
            return e->spontaneous();
        default:
            return false;
        }
    }
};

// ------------------------------------------------------------------ Clock

Clock::Clock() : posts_(new QObject) {}

Clock::~Clock()
{
    if (gate_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(gate_);
    delete gate_;
    delete posts_;
}

double Clock::SecondsSinceMidnight() const
{
    const QTime t = Now().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

void Clock::ServeEvents()
{
    if (!QCoreApplication::instance())
        return;
    served_ = true;
    servedMs_ = TickMs();
    // Inside a request the signal pipe's notifier waits too: a logout is
    // served once the request is over.
    const QEventLoop::ProcessEventsFlags flags =
        InRequest() ? QEventLoop::ProcessEventsFlags(QEventLoop::ExcludeSocketNotifiers) : QEventLoop::AllEvents;
    QCoreApplication::processEvents(flags);
}

// A frame of a 60 Hz screen.
constexpr std::int64_t kFrameMs = 16;

void Clock::ServeEventsPaced()
{
    if (served_ && TickMs() - servedMs_ < kFrameMs)
        return;
    ServeEvents();
}

Clock::Request::Request(Clock& clock) : clock_(clock) { clock_.beginRequest(); }
Clock::Request::~Request() { clock_.endRequest(); }

void Clock::beginRequest()
{
    if (requests_++ > 0)
        return;
    if (QCoreApplication::instance()) {
        if (!gate_)
            gate_ = new InputGate;
        QCoreApplication::instance()->installEventFilter(gate_);
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (onBusy)
        onBusy(true);
}

void Clock::endRequest()
{
    if (requests_ == 0 || --requests_ > 0)
        return;
    if (gate_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(gate_);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    if (onBusy)
        onBusy(false);
    if (!heldTimers_.empty() || !heldCalls_.empty()) {
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(posts_, [this] { runHeld(); }, Qt::QueuedConnection);
        else
            runHeld();
    }
}

void Clock::runHeld()
{
    if (InRequest())
        return;  // a new request began meanwhile; its end runs them
    std::vector<QPointer<Timer>> timers;
    timers.swap(heldTimers_);
    std::vector<std::function<void()>> calls;
    calls.swap(heldCalls_);
    for (const QPointer<Timer>& t : timers)
        if (t && t->isActive())
            t->fire();
    for (auto& call : calls)
        call();
}

void Clock::Post(std::function<void()> call)
{
    auto run = [this, call = std::move(call)]() mutable {
        if (InRequest())
            heldCalls_.push_back(std::move(call));
        else
            call();
    };
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(posts_, std::move(run), Qt::QueuedConnection);
    else
        run();
}

void Clock::TimerDue(Timer& timer)
{
    if (!InRequest()) {
        timer.fire();
        return;
    }
    // Held until the request is over, once however often it came due.
    for (const QPointer<Timer>& t : heldTimers_)
        if (t == &timer)
            return;
    heldTimers_.emplace_back(&timer);
}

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
        // Fired once: the real timer goes, the timer stays active until its
        // timeout is delivered (now or after a request).
        killTimer(systemTimerId);
        systemTimerId = 0;
    }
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

std::int64_t SystemClock::TickMs() const { return steadyMs() - start_; }

void SystemClock::WaitMilliseconds(double ms)
{
    if (ms <= 0)
        return;
    const double target = static_cast<double>(TickMs()) + ms;
    while (static_cast<double>(TickMs()) < target) {
        ServeEvents();
        // Yield the core briefly: the wait is for the base or the eye, not
        // for the processor.
        QThread::msleep(1);
    }
}

void SystemClock::TimerStarted(Timer& timer)
{
    if (timer.systemTimerId)
        timer.killTimer(timer.systemTimerId);
    // The 80 ms tick and the clock's tenths want the interval as asked.
    timer.systemTimerId = timer.startTimer(timer.interval(), Qt::PreciseTimer);
}

void SystemClock::TimerStopped(Timer& timer)
{
    if (timer.systemTimerId)
        timer.killTimer(timer.systemTimerId);
    timer.systemTimerId = 0;
}

} // namespace quibbo
