#pragma once
// The one owner of time and events: the time of day, a monotonic millisecond
// count, the program's timers, the waits that keep window events flowing, and
// what those waits may serve.
//
// Everything the program runs happens on one thread. A wait serves window
// events, and so may run a timer's handler, a click or a quit request. While
// a request to a peer (the web polling service) is under way, only painting
// is served: the program's timers hold their timeouts, the user's input is
// dropped (the pointer shows the program is busy) and quit requests wait, so
// requests go out one at a time and in the order the flow makes them.
//
// The program installs SystemClock; tests install a fake clock that moves
// only when told, and owns every timer, so no real timer runs in a test.
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

namespace quibbo {

class Timer;

class Clock {
public:
    Clock();
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Local date and time.
    virtual QDateTime Now() const = 0;
    // Milliseconds from an arbitrary start; never goes back, never wraps.
    virtual std::int64_t TickMs() const = 0;
    // Returns when at least `ms` milliseconds have passed, serving events
    // meanwhile (as ServeEvents does). 0 or less returns at once without
    // serving anything.
    virtual void WaitMilliseconds(double ms) = 0;
    // Serves the window events pending now, once: everything, or only
    // painting while a request runs.
    virtual void ServeEvents();
    // The same, unless events were served less than a frame (16 ms) ago:
    // for a point that is passed many times in a row without waiting (the
    // base link serves events at every read). Painting more often than a
    // screen shows frames shows nothing more, and the user's input waits no
    // longer than a frame.
    void ServeEventsPaced();

    // Seconds since midnight with the fraction, as the time-of-day timer
    // reads it.
    double SecondsSinceMidnight() const;

    // A request to a peer is under way for the life of this object.
    class Request {
    public:
        explicit Request(Clock& clock);
        ~Request();
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

    private:
        Clock& clock_;
    };
    bool InRequest() const { return requests_ > 0; }
    // Told when the first request begins (true) and the last ends (false),
    // so a window can show that the program is busy.
    std::function<void(bool busy)> onBusy;

    // Runs `call` from the event loop, soon, and never inside a request.
    void Post(std::function<void()> call);

protected:
    friend class Timer;
    // A timer was started (again) or stopped; its interval and kind are set.
    virtual void TimerStarted(Timer& timer) = 0;
    virtual void TimerStopped(Timer& timer) = 0;
    // A timer's time has come: it fires now, or once the request ends.
    void TimerDue(Timer& timer);

private:
    void beginRequest();
    void endRequest();
    void runHeld();

    int requests_ = 0;
    // When events were last served (TickMs), for ServeEventsPaced.
    bool served_ = false;
    std::int64_t servedMs_ = 0;
    class InputGate* gate_ = nullptr;
    // The receiver of the posted calls: they go with the clock.
    QObject* posts_ = nullptr;
    std::vector<QPointer<Timer>> heldTimers_;
    std::vector<std::function<void()>> heldCalls_;
};

// A program timer, made through the clock. Its calls are those of QTimer.
class Timer final : public QObject {
    Q_OBJECT

public:
    explicit Timer(Clock& clock, QObject* parent = nullptr);
    ~Timer() override;

    void setInterval(int ms) { interval_ = ms < 0 ? 0 : ms; }
    int interval() const { return interval_; }
    void setSingleShot(bool single) { single_ = single; }
    bool isSingleShot() const { return single_; }
    bool isActive() const { return active_; }
    // (Re)starts the timer: the first timeout comes one interval from now.
    void start();
    void start(int ms);
    void stop();

    // The clock's own bookkeeping: when the timer is next due (fake clocks)
    // and the real timer behind it (the system clock).
    std::int64_t dueMs = 0;
    int systemTimerId = 0;

signals:
    void timeout();

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    friend class Clock;
    // The timeout: a single-shot timer goes inactive first.
    void fire();

    Clock& clock_;
    int interval_ = 0;
    bool single_ = false;
    bool active_ = false;
};

// Benchmarks derive from it to see the waits.
class SystemClock : public Clock {
public:
    SystemClock();
    ~SystemClock() override;
    QDateTime Now() const override;
    std::int64_t TickMs() const override;
    void WaitMilliseconds(double ms) override;

protected:
    void TimerStarted(Timer& timer) override;
    void TimerStopped(Timer& timer) override;

private:
    std::int64_t start_;
};

} // namespace quibbo
