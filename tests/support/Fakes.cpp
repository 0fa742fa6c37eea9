/*
 * Fakes the platform clock and message boxes. FakeClock keeps a millisecond tick and a calendar
 * time moving together, and timers register through TimerStarted and TimerStopped.
 * ScriptedMessageBoxes records each box and then answers it.
 */
#include "support/Fakes.h"

#include <algorithm>
#include <cmath>

namespace quibbo {

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

FakeClock::~FakeClock() = default;

void FakeClock::TimerStarted(Timer& timer)
{
    // Restarting a timer that is already listed only moves its due time and adds no second entry.
    timer.dueMs = tick_ + timer.interval();
    if (std::find(timers_.begin(), timers_.end(), &timer) == timers_.end())
        timers_.push_back(&timer);
}

void FakeClock::TimerStopped(Timer& timer)
{
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
}

Timer* FakeClock::nextDue(std::int64_t until) const
{
    Timer* next = nullptr;
    for (Timer* t : timers_)
        if (t->dueMs <= until && (!next || t->dueMs < next->dueMs))
            next = t;
    return next;
}

void FakeClock::Advance(std::int64_t ms)
{
    // A negative `ms` is treated as zero.
    const std::int64_t target = tick_ + std::max<std::int64_t>(ms, 0);
    // The due timer is looked up again after every firing, because a handler may start or stop
    // timers. Example: at tick 1000 with a 300 ms timer, Advance(700) fires it at 1300 and at
    // 1600, then moves on to 1700.
    while (Timer* t = nextDue(target)) {
        if (t->dueMs > tick_) {
            now_ = now_.addMSecs(t->dueMs - tick_);
            tick_ = t->dueMs;
        }
        // The next timeout of a repeating timer; a handler that starts it
        // again sets its own.
        t->dueMs = tick_ + std::max(t->interval(), 1);
        TimerDue(*t);
    }
    if (target > tick_) {
        now_ = now_.addMSecs(target - tick_);
        tick_ = target;
    }
}

void FakeClock::WaitMilliseconds(double ms)
{
    if (ms <= 0)
        return;
    // Rounded up, so a 0.5 ms wait moves the clock 1 ms, while `waited_` keeps the exact value.
    Advance(static_cast<std::int64_t>(std::ceil(ms)));
    waited_ += ms;
    ServeEvents();
    if (onWait)
        onWait(ms);
}

MsgResult ScriptedMessageBoxes::Show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                     const std::string& title)
{
    shown.push_back({text, buttons, icon, title});
    if (onShow)
        onShow(shown.back());
    if (!answers.empty()) {
        const MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    default: return MsgResult::Ok;
    }
}

} // namespace quibbo
