#pragma once
// The command bar's base link as a recording stand-in: what it was told, in
// order, and the votes and start second the tests set for it.
#include "commandbar/BasePort.h"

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

} // namespace quibbo::test
