#pragma once
// The one owner of time and events: the time of day, a monotonic millisecond
// count, the program's timers, the waits that keep window events flowing, and
// what those waits may serve.
//
// Everything the program's windows and data see happens on one thread. A
// wait serves window events, and so may run a timer's handler, a click or a
// quit request. Requests to a peer (the web polling service) run on a
// worker of their own (HttpQueue); where the flow needs a reply it waits for
// it like this, showing that the program is busy (Busy).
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

class Clock : public QObject {
    Q_OBJECT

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
    // Serves the window events pending now, once.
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

    // The program waits for a reply for the life of this object: the
    // pointer shows it is busy, and busyChanged is emitted. Scopes may nest.
    class Busy {
    public:
        explicit Busy(Clock& clock);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Clock& clock_;
    };
    bool IsBusy() const { return busy_ > 0; }

    // Runs `call` from the event loop, soon; a call not run yet goes with
    // the clock.
    void Post(std::function<void()> call);

signals:
    // The first busy scope begins (true) or the last ends (false): a window
    // can show that the program waits.
    void busyChanged(bool busy);

protected:
    friend class Timer;
    // A timer was started (again) or stopped; its interval and kind are set.
    virtual void TimerStarted(Timer& timer) = 0;
    virtual void TimerStopped(Timer& timer) = 0;
    // A timer's time has come: it fires now.
    void TimerDue(Timer& timer);
    // The window events pending now were served (ServeEventsPaced's pacing
    // counts from here).
    void NoteEventsServed();
    // Milliseconds since local midnight now: Now()'s time of day.
    virtual std::int64_t LocalMsOfDay() const;

private:
    int busy_ = 0;
    // When events were last served (TickMs), for ServeEventsPaced.
    bool served_ = false;
    std::int64_t servedMs_ = 0;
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
    // The local time of day from the system's UTC time and its offset from
    // UTC. The offset is looked up once per UTC second (a zone's changes of
    // offset fall on whole seconds): the local time's look-up reads the
    // zone's file again at every call, a system call the poll tick would
    // otherwise pay several times over.
    std::int64_t LocalMsOfDay() const override;

    void TimerStarted(Timer& timer) override;
    void TimerStopped(Timer& timer) override;

private:
    std::int64_t start_;
    // The UTC second the offset was looked up for, and the offset.
    mutable std::int64_t offsetSecond_ = INT64_MIN;
    mutable std::int64_t offsetMs_ = 0;
};

} // namespace quibbo
