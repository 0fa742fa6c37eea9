#pragma once
// The results window "Quibbo Results": the shown question's chart, header
// and paging links, the "Compare" button, the correct answer highlighted
// and picked through the picker that floats over the chart.
#include "display/ChartWindow.h"

namespace quibbo {

class frmHistogram : public ChartWindow {
    Q_OBJECT
public:
    frmHistogram(Shared& session, DisplayWindows& display);

    // Looks up the stored correct answer of the shown title and highlights it.
    void SearchCorrectAnswer();
    // Marks answer `pVarIntCorrectAnswer` (0..4; negative for none) as
    // correct; acts only for Button 1. Shift, X and Y are not looked at.
    void HighlightCorrectAnswer(int Button, int Shift, double X, double Y, int pVarIntCorrectAnswer);
    void SetHighlight(int icorrect) override;
    // The letter of answer `index` (0..4) into every predefined question of
    // the shown title.
    void StorePredefinedAnswer(int index);
    // The "Compare" button on or off.
    void SetCompareEnabled(bool enabled);
    // Question `q` titled `title` is the one asked now: header and question,
    // "< Previous" on and "Next >" off.
    void ShowAskedQuestion(int q, const std::string& title);

    void Form_Load();
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload() override;
    void cmdType_Click();

protected:
    BarColorSet MonochromeFill() const override;
    BarColorSet MonochromeDepth() const override;
    void picGraph_MouseMove() override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace quibbo
