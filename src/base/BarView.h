#pragma once
// The command bar as the logic sees it: START / STOP's caption and whether
// it takes clicks, the buttons a question or a starting session keeps off,
// the vote count, the clock line and its fold, DISPLAY / HIDE's caption
// (which names each step while the base comes up), the bar's place around
// the question box, and what the instructor's remote asks of it. The bar
// (frmCommand) plays it; the polling tick, the question cycle, the clock's
// step, the start-up and the instructor's remote decide, the bar shows.
#include "store/StoreHooks.h"

#include <QPoint>

#include <cstdint>
#include <string>

namespace quibbo {

// It is also the Minimise button the end of a question switches.
class BarView : public MinimiseButton {
public:
    ~BarView() override = default;

    virtual bool StartEnabled() const = 0;
    // The menu arrow and minimise (SetMinimiseEnabled): off while a question
    // is set up or polled.
    virtual void SetMenuArrowEnabled(bool enabled) = 0;
    // Unloads the pop-up menu.
    virtual void UnloadMenu() = 0;
    // A start keeps the last clock from folding away; true when its fold
    // was due.
    virtual bool HoldClockFold() = 0;
    // Folds the clock away after its delay (a start given up).
    virtual void FoldClockLater() = 0;
    // A stopped poll: START, off and looking it until the poll's log is
    // written, and a red "Done" on the clock, which folds away after its
    // delay. While the class waits for the end of the question, the clock
    // line stays (reading "Wait" while a web reply is awaited).
    virtual void ShowPollStopped() = 0;
    // The stopped question's log is written: START takes clicks again, and
    // a fold of the clock held meanwhile comes after its delay from now.
    virtual void ShowQuestionEnded() = 0;

    // The bar's top-left corner on the screen.
    virtual QPoint Place() const = 0;
    virtual void MoveTo(QPoint topLeft) = 0;
    // Hides the clock and makes room below the bar for a window `height`
    // pixels high (the bar moves up when the screen ends below it); returns
    // that window's top-left corner.
    virtual QPoint MakeRoomBelow(int height) = 0;

    // START / STOP's caption as given (StartCaptionFor the cycle's phase),
    // and whether it takes clicks.
    virtual void SetStartCaption(const std::string& text) = 0;
    virtual void SetStartEnabled(bool enabled) = 0;
    // For the start-up.
    virtual void SetDisplayCaption(const std::string& text) = 0;
    // DISPLAY / HIDE, the menu arrow and the roll-call button: off until the
    // session is ready.
    virtual void SetSessionButtonsEnabled(bool enabled) = 0;

    // For the instructor's remote.
    // Adds time to the running countdown, as the "+" button does.
    virtual void AddTimeToCountdown() = 0;
    // The results window was shown or hidden: DISPLAY / HIDE to match, and
    // a clock that reads "Done" folds away once they are hidden.
    virtual void ShowResultsShown(bool shown) = 0;

    // For the start of voting: lblCount's caption, and showing lblCount
    // and cmdRoster.
    virtual void SetVoteCount(const std::string& text) = 0;
    virtual void ShowVoteCountAndRoster() = 0;
    // The countdown's length from the course's TIMER setting.
    virtual void TStop_Set() = 0;
    // Unfolds the clock line.
    virtual void ShowClock() = 0;

    // For the clock's step after each tick.
    // The clock line's caption, fitted to the line, and its back colour
    // (&HBBGGRR).
    virtual void SetClockCaption(const std::string& text) = 0;
    virtual void SetClockColor(std::uint32_t color) = 0;
    // True while 0:00 flashes at a countdown's end.
    virtual bool CountdownEnding() const = 0;
    // A countdown reached 0:00: the clock flashes, then the poll stops if it
    // is still the one that ran out.
    virtual void StartCountdownEnd() = 0;
};

} // namespace quibbo
