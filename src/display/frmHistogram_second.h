#pragma once
// The compare window: a second chart that pages on its own, so that two
// questions can be shown side by side. No picker, and it stores no answer.
#include "display/ChartWindow.h"

namespace quibbo {

class frmHistogram_second : public ChartWindow {
    Q_OBJECT
public:
    frmHistogram_second(Shared& session, DisplayWindows& display);

    void SetHighlight(int icorrect) override;

    void Form_Load();
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload() override;

protected:
    BarColorSet MonochromeFill() const override;
    BarColorSet MonochromeDepth() const override;
};

} // namespace quibbo
