#pragma once
// The correct-answer picker: "?" and "A" to "E" floating translucent over
// the results window. A letter marks the shown question's correct answer,
// "?" clears it; afterwards the strip all but vanishes until the pointer
// leaves the chart. Where no compositor runs, a window's opacity does not
// show: the strip is then cut to its six letters, and hides after a pick,
// so the chart's counts stay in view.
#include <QWidget>

#include <vector>

namespace quibbo {

struct Shared;
class DisplayWindows;
namespace display {
class ClickLabel;
}

class frmAnswer : public QWidget {
    Q_OBJECT
public:
    frmAnswer(Shared& session, DisplayWindows& display);

    display::ClickLabel* lblRestoreColor = nullptr;
    std::vector<display::ClickLabel*> lblA;  // 0..4: "A".."E"

    // Shows the strip centred over `owner` (when not shown yet), top-most,
    // at alpha 150.
    void ShowOver(QWidget& owner);
    // The alpha last set, 0..255.
    int Alpha() const { return alpha_; }
    // Shown as its letters alone (no compositor to make it translucent).
    bool LettersOnly() const { return lettersOnly_; }

    void lblRestoreColor_Click();
    void lblA_Click(int index);
    void ClearCorrectAnswer();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void SetAlpha(int alpha);
    // After a pick: all but invisible, or hidden where opacity cannot show.
    void Fade();
    // The results window shows a question the picker may mark: not an
    // anonymous one. Otherwise the picker closes.
    bool MayMarkShownQuestion();

    Shared& session_;
    DisplayWindows& display_;
    int alpha_ = 255;
    bool lettersOnly_ = false;
};

} // namespace quibbo
