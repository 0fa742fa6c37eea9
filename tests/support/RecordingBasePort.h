#pragma once
// The base link as the command bar and its clock see it, as a recording
// stand-in: what it was told, in order, and the votes and start second the
// tests set for it.
#include "support/QuietScreens.h"
#include "base/BasePort.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quibbo::test {

struct RecordingBasePort final : BasePort {
    // Every call in order: "L1:<text>", "PCT", "RESET", "POLL:on", "POLL:off".
    std::vector<std::string> calls;
    // The texts for the display's first line, and how often it showed the shares.
    std::vector<std::string> line1;
    int percentages = 0;
    int voters = 0;
    bool newVotes = false;
    std::int32_t startSecond = 0;
    bool pollTimerOn = true;

    void SetLcdLine1(const std::string& text) override
    {
        line1.push_back(text);
        calls.push_back("L1:" + text);
    }
    void ShowPercentagesOnLcd() override
    {
        ++percentages;
        calls.push_back("PCT");
    }
    void ResetBufferNumbering() override { calls.push_back("RESET"); }
    void SetPollTimerEnabled(bool on) override
    {
        pollTimerOn = on;
        calls.push_back(on ? "POLL:on" : "POLL:off");
    }
    int AnswerTallyVoters() const override { return voters; }
    bool NewVotesFlag() const override { return newVotes; }
    void ClearNewVotesFlag() override { newVotes = false; }
    std::int32_t QuestionStartSecond() const override { return startSecond; }
};

// What the clock's step asks of the results and of roll call: the chart
// redraws it asked for, and the roll call's status it reads.
struct ClockStepScreens final : QuietResults, QuietRegistration {
    int redraws = 0;
    std::string rollCallStatus;
    void RedrawChart() override { ++redraws; }
    std::string RollCallStatus() const override { return rollCallStatus; }
};

} // namespace quibbo::test
