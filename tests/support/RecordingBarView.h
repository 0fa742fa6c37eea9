#pragma once
// A recording command bar for the tests of the logic above the bar.
#include "base/BarView.h"
#include "base/BaseHooks.h"
#include "store/Text.h"

#include <QPoint>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quibbo::test {

// The command bar as the logic and the tick see it: START / STOP, the
// buttons a question or a starting session switches off, the clock, DISPLAY's
// captions, the bar's place and what the instructor's remote asked of it.
struct RecordingBarView final : BarView {
    std::string caption = "START";
    bool startEnabled = true;
    bool menuArrowEnabled = true;
    bool minimiseEnabled = true;
    int menuUnloads = 0;
    // The clock's fold after a stop is due.
    bool foldDue = false;
    std::string clockText;
    std::string voteCount;
    int voteCountSets = 0;
    std::uint32_t clockColor = kColorWhite;
    bool clockShown = false;
    QPoint place{0, 0};
    int height = 60;
    int screenHeight = 1024;
    // The heights room was made for below the bar.
    std::vector<int> roomMade;
    // DISPLAY / HIDE's captions, in order.
    std::vector<std::string> displayCaptions;
    bool sessionButtons = true;
    // The instructor's remote: time added to the countdown, and the
    // results window's showings (true) and hidings (false), in order.
    int countdownAdds = 0;
    // 0:00 flashing at a countdown's end, and how often one began.
    bool countdownEnding = false;
    int countdownEnds = 0;
    std::vector<bool> resultsShown;

    bool StartEnabled() const override { return startEnabled; }
    void SetMenuArrowEnabled(bool enabled) override { menuArrowEnabled = enabled; }
    void SetMinimiseEnabled(bool enabled) override { minimiseEnabled = enabled; }
    void UnloadMenu() override { ++menuUnloads; }
    bool HoldClockFold() override { return std::exchange(foldDue, false); }
    void FoldClockLater() override { foldDue = true; }
    void ShowPollStopped() override
    {
        caption = "START";
        startEnabled = false;
        clockColor = 0x0000FF;
        clockText = "Done";
        foldDue = true;
    }
    void ShowQuestionEnded() override { startEnabled = true; }
    QPoint Place() const override { return place; }
    void MoveTo(QPoint topLeft) override { place = topLeft; }
    QPoint MakeRoomBelow(int below) override
    {
        roomMade.push_back(below);
        clockShown = false;
        if (place.y() + height + below > screenHeight)
            place.setY(std::max(0, place.y() - (height + below)));
        return QPoint(0, place.y() + height);
    }

    void SetStartEnabled(bool enabled) override { startEnabled = enabled; }
    void SetVoteCount(const std::string& text) override
    {
        voteCount = text;
        ++voteCountSets;
    }
    void ShowVoteCountAndRoster() override {}
    void TStop_Set() override {}
    void SetClockColor(std::uint32_t color) override { clockColor = color; }
    void ShowClock() override { clockShown = true; }

    void SetStartCaption(const std::string& text) override { caption = text; }
    void SetDisplayCaption(const std::string& text) override { displayCaptions.push_back(text); }
    void SetSessionButtonsEnabled(bool enabled) override { sessionButtons = enabled; }

    void AddTimeToCountdown() override { ++countdownAdds; }
    void ShowResultsShown(bool shown) override { resultsShown.push_back(shown); }
    void SetClockCaption(const std::string& text) override { clockText = text; }
    bool CountdownEnding() const override { return countdownEnding; }
    void StartCountdownEnd() override
    {
        ++countdownEnds;
        countdownEnding = true;
    }
};

} // namespace quibbo::test
