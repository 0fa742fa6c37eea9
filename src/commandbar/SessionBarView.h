#pragma once
// The command bar as the program's start-up, its polling tick and its quit
// see it: START / STOP's caption and whether it takes clicks, the caption of
// DISPLAY / HIDE (which names each step while the base comes up), the
// buttons a starting session keeps off, the vote count, and Quit and
// Minimise. The bar (frmCommand) plays it; the program decides, the bar
// shows.
#include <string>

namespace quibbo {

class SessionBarView {
public:
    virtual ~SessionBarView() = default;

    // START / STOP's caption in upper case, without blanks around it.
    virtual std::string StartCaption() const = 0;
    virtual void SetStartCaption(const std::string& text) = 0;
    virtual void SetStartEnabled(bool enabled) = 0;
    virtual void SetDisplayCaption(const std::string& text) = 0;
    // DISPLAY / HIDE, the menu arrow and the roll-call button: off until the
    // session is ready.
    virtual void SetSessionButtonsEnabled(bool enabled) = 0;
    // Brings the vote count into view.
    virtual void ShowVoteCount() = 0;
    // Off while the session log is written.
    virtual void SetQuitAndMinimiseEnabled(bool enabled) = 0;
};

} // namespace quibbo
