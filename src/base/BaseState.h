#pragma once
// The state of the base link that lives for the whole run: the request
// flags, the tick's buffer numbering and silence count, the running tallies
// of the polled question, the timing history and the diagnostic counters.
#include "platform/BaseTransport.h"

#include <array>
#include <cstdint>
#include <string>

namespace quibbo {

// Where the question cycle stands. The logic moves it on; START / STOP on
// the bar shows it (StartCaptionFor).
enum class QuestionPhase {
    // The session comes up (the base is being found): "WAIT", and the tick
    // takes no votes and no instructor keys.
    SessionStarting,
    // No question runs: "START", or "START (*)" when the next is anonymous.
    Ready,
    // A start is being set up (the frequency alert or the question box is
    // open): still "START", and no second start.
    Preparing,
    // A question was started: "STOP" ("STOP (*)" when anonymous). The base
    // polls once the tick served the start (BaseActivity::Polling); until
    // then a click is not a second start.
    Asked,
    // The question was stopped: "START", off until its log is written.
    Stopping,
};

// START / STOP's caption for a phase.
inline std::string StartCaptionFor(QuestionPhase phase, bool anonymous)
{
    switch (phase) {
    case QuestionPhase::SessionStarting:
        return "WAIT";
    case QuestionPhase::Asked:
        return anonymous ? "STOP (*)" : "STOP";
    case QuestionPhase::Stopping:
        return "START";
    case QuestionPhase::Ready:
    case QuestionPhase::Preparing:
        break;
    }
    return anonymous ? "START (*)" : "START";
}

// One entry per packet read that took vote entries, for the timing file.
struct TimingHistory {
    static constexpr int kLast = 2999;
    std::array<float, kLast + 1> TimingTime{};  // seconds since midnight
    std::array<std::int16_t, kLast + 1> TimingVotes{};
    std::array<std::int16_t, kLast + 1> TimingNewVotes{};
    std::int16_t TimingCount = 0;  // entries 1..TimingCount; entry 0 is the start
};

// The instructor's last accepted key, on the monotonic clock.
struct InstructorKeyDebounce {
    static constexpr std::int64_t kRepeatMs = 125;
    bool any = false;
    std::int64_t LastTickMs = 0;
    std::int16_t LastKey = 0;
    // True when the key is to be acted on; a repeat of the last key within
    // 125 ms is not, and leaves the record as it was.
    bool Accept(std::int16_t key, std::int64_t nowMs);
};

struct BaseState {
    // Requests that the next tick serves, in the order stop, start, quit.
    bool StartRequest = false;
    bool StopRequest = false;
    bool QuitRequest = false;
    QuestionPhase Phase = QuestionPhase::Ready;

    // The tick.
    std::int16_t ExpectedBufferNumber = 0;
    std::int16_t SilentTicks = 0;  // reads since the last vote packet; stops at 32767
    std::int16_t TestRemoteCounter = 0;
    std::int32_t RecordedVotes = 0;
    BaseReport PreviousPacket{};
    TimingHistory timing;
    bool Terminated = false;  // a quit request was served
    // The base as start-up found it: 1 open, -1 not found, 0 not tried.
    std::int16_t FoundBase = 0;
    // The base confirmed the last command sent with confirmation.
    bool Command_Confirmed = true;

    // Shared by vote recording, the tick and the clock.
    bool NewVotesFlag = false;
    std::int16_t ChangesThisTick = 0;
    std::int32_t QuestionStartSecond = 0;  // seconds since midnight, whole
    // The same start on the monotonic clock, and the milliseconds that
    // rounding QuestionStartSecond dropped (-500..499), so times count from
    // QuestionStartSecond even across midnight, in whole milliseconds.
    std::int64_t QuestionStartTickMs = 0;
    std::int64_t QuestionStartFractionMs = 0;
    std::array<std::int16_t, 7> AnswerTally{};  // [0] voters, [1..5] A..E

    // Diagnostic counts.
    std::int32_t InSequenceVotes = 0;
    std::int32_t RepeatedVotes = 0;
    std::int32_t OutOfSequenceVotes = 0;
    std::array<std::int32_t, 21> SlotVoteCounts{};
    std::int32_t nFailed = 0;  // confirmed commands without a good echo

    InstructorKeyDebounce instructorKeys;
};

} // namespace quibbo
