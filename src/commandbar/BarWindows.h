#pragma once
// The results windows as the command bar's buttons reach them: DISPLAY /
// HIDE, the minimise button and the moves that close the answer picker.
// Given to the bar when it is made.

namespace quibbo {

class BarWindows {
public:
    virtual ~BarWindows() = default;
    // frmHistogram: show it, not modal.
    virtual void ShowResults() = 0;
    // Unload frmHistogram and frmHistogram_second.
    virtual void UnloadResults() = 0;
    // Whether frmHistogram or frmHistogram_second is visible.
    virtual bool ResultsVisible() const = 0;
    // Unload the answer picker frmAnswer.
    virtual void UnloadAnswerPicker() = 0;
};

} // namespace quibbo
