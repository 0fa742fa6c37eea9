#pragma once
// What the command bar and its clock need from the base-station link: the
// base's two display lines, its buffer numbering, the 80 ms poll timer and
// the running counts of the polled question. The base link (BaseSystem)
// serves it itself; the tests of the bar and the clock record it.
#include <cstdint>
#include <string>

namespace quibbo {

class BasePort {
public:
    virtual ~BasePort() = default;

    // Writes the base display's first line (the link cuts or pads it to 16
    // characters).
    virtual void SetLcdLine1(const std::string& text) = 0;
    // Writes the answer shares of the polled question on the second line.
    virtual void ShowPercentagesOnLcd() = 0;
    // The base restarts its buffer numbering; the expected buffer becomes 0.
    virtual void ResetBufferNumbering() = 0;
    // Switches the 80 ms poll of the base (tmrCheckUSB) on or off.
    virtual void SetPollTimerEnabled(bool on) = 0;
    // AnswerTally entry 0: the remotes that hold an answer to the polled
    // question.
    virtual int AnswerTallyVoters() const = 0;
    // NewVotesFlag: true when votes arrived since it was last cleared.
    virtual bool NewVotesFlag() const = 0;
    virtual void ClearNewVotesFlag() = 0;
    // QuestionStartSecond: the poll's start, whole seconds since midnight.
    virtual std::int32_t QuestionStartSecond() const = 0;
};

} // namespace quibbo
