#pragma once
// The command bar's calls into windows and flows built elsewhere: the
// question cycle's START / STOP, quitting, the results and compare windows,
// the answer picker, the pop-up menu and the roll-call screens. Each hook
// does nothing until it is set.
#include <QPoint>

#include <functional>
#include <string>

namespace quibbo {

struct BarHooks {
    // cmdStart's click: the question cycle's START / STOP.
    std::function<void()> StartClick;
    // CmdQuit's click: the quit sequence.
    std::function<void()> QuitClick;
    // A countdown reached 0:00 while its poll still runs: stop it as a STOP
    // click would, without asking (the question cycle's
    // toggle_polling_noprompt).
    std::function<void()> StopPollNoPrompt;

    // frmHistogram: show it, not modal.
    std::function<void()> ShowResults;
    // Unload frmHistogram and frmHistogram_second.
    std::function<void()> UnloadResults;
    // Whether frmHistogram or frmHistogram_second is visible.
    std::function<bool()> ResultsVisible;
    // Unload the answer picker frmAnswer.
    std::function<void()> UnloadAnswerPicker;

    // The pop-up menu: load it, enable "Gaming Mode" when asked, enable
    // "Question On The Fly", and show it (not modal) with its top-left corner
    // at the given screen pixel.
    std::function<void(QPoint topLeft, bool gamingMode)> OpenMenu;
    // Hide and unload the menu window.
    std::function<void()> CloseMenu;
    // Unload the menu window (DISPLAY / HIDE does this without touching
    // MenuIsOpen).
    std::function<void()> UnloadMenu;

    // Make the roll-call window frmRegister visible.
    std::function<void()> ShowRollCall;
    // Show frmNewRemoteID modally.
    std::function<void()> ShowNewRemoteID;
};

} // namespace quibbo
