#pragma once
// The fakes of the platform services: a clock that moves only when told and
// owns every timer, message boxes that answer as scripted, and a key sender
// that records.
#include "platform/Clock.h"
#include "platform/KeySender.h"
#include "platform/MessageBoxes.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quibbo {

// Time moves only when told. Advance fires every timer that comes due,
// in the order they come due; a wait moves the time the same way, serves
// the pending window events and then runs the optional hook, so tests can
// play what would happen inside the wait.
class FakeClock final : public Clock {
public:
    // The time a clock starts at unless it is given one.
    static QDateTime DefaultStart() { return QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)); }
    explicit FakeClock(QDateTime start = DefaultStart());
    ~FakeClock() override;
    QDateTime Now() const override { return now_; }
    std::int64_t TickMs() const override { return tick_; }
    void WaitMilliseconds(double ms) override;

    // Moves time on by `ms`, firing the timers that come due meanwhile.
    void Advance(std::int64_t ms);
    void Set(const QDateTime& t) { now_ = t; }
    double TotalWaitedMs() const { return waited_; }
    std::function<void(double)> onWait;
    // The timers running now.
    int ActiveTimers() const { return static_cast<int>(timers_.size()); }

protected:
    void TimerStarted(Timer& timer) override;
    void TimerStopped(Timer& timer) override;

private:
    Timer* nextDue(std::int64_t until) const;

    QDateTime now_;
    std::int64_t tick_ = 1000;
    double waited_ = 0;
    std::vector<Timer*> timers_;
};

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
    };

    MsgResult Show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                   const std::string& title) override;

    // Answers given in order; when they run out the box's first button
    // (Ok, Yes or Retry) is the answer.
    std::deque<MsgResult> answers;
    std::vector<Shown> shown;
    // Runs while a box is "open", before it answers.
    std::function<void(const Shown&)> onShow;
};

class RecordingKeySender final : public KeySender {
public:
    void PressArrow(ArrowKey key) override { keys.push_back(key); }
    std::vector<ArrowKey> keys;
};

} // namespace quibbo
