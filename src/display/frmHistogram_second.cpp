/*
 * Runs the compare chart window: a ChartWindow over the display's second variables, whose Compare
 * button is disabled and hidden. Loading places the controls at the default size and restores the
 * stored position. Activation redraws the chart in multicolour when CHARTTYPE is "1", and in
 * monochrome otherwise. It also highlights the stored correct answer for the shown header. Unlike
 * the main window, SetHighlight only recolours and nothing is written back to the answer key.
 * Resizing keeps the window's own size within bounds, only while it is visible.
 */
#include "display/frmHistogram_second.h"

#include "store/Shared.h"
#include "store/Store.h"
#include "controls/WindowHelpers.h"
#include "display/DisplayStyle.h"
#include "display/DisplayWindows.h"
#include "store/Ini.h"
#include "store/Text.h"

#include <QPushButton>

#include <algorithm>

namespace quibbo {

namespace {
constexpr const char* kFormName = "frmHistogram_second";
}

frmHistogram_second::frmHistogram_second(Shared& session, DisplayWindows& display)
    : ChartWindow(session, display, display.secondVars, kFormName)
{
    // The "Type" button of this window can never be clicked.
    cmdType->setEnabled(false);
    cmdType->hide();
    Form_Load();
}

BarColorSet frmHistogram_second::MonochromeFill() const
{
    return ChartColors::Uniform(ChartColors::CompareMonoFill);
}

BarColorSet frmHistogram_second::MonochromeDepth() const
{
    return ChartColors::Uniform(ChartColors::CompareMonoDepth);
}

void frmHistogram_second::Form_Load()
{
    const display::TwipsRect stored = LoadPlace();
    // Hidden, the layout waits for the first showing; the surface starts at
    // its default size.
    PlaceControls(true);
    PrepareChart();
    TestData();
    SetTopMost(*this);
    const display::TwipsRect now = display::WindowTwips(*this);
    // Each coordinate falls back separately: a stored Left of 500 with Top 0 gives left 500 and
    // the current top.
    display::MoveTwips(*this, stored.Left > 0 ? stored.Left : now.Left, stored.Top > 0 ? stored.Top : now.Top);
}

void frmHistogram_second::SetHighlight(int icorrect)
{
    SetBarColors(ChartColors::Highlight(icorrect, ChartColors::WrongFill, ChartColors::CorrectFill));
    SetBorderColors(ChartColors::Highlight(icorrect, ChartColors::WrongDepth, ChartColors::CorrectDepth));
    DrawGraph();
}

void frmHistogram_second::Form_Activate()
{
    if (!isVisible())
        return;
    RestoreColor();
    Form_Resize();
    RestoreColor();
    // An exact trimmed match with "1" is needed, so "01" draws monochrome.
    if (Trim(session_.store.settings.CHARTTYPE) == "1")
        SetMultiColor();
    else
        SetMonochrome();
    DrawGraph();
    EnableLinks();
    const int a = session_.store.answers.GetCorrectAnswer(vars_.header);
    // A stored answer 1..5 is highlighted as index 0..4; other values leave the bars as drawn.
    if (a >= 1 && a <= 5) {
        SetHighlight(a - 1);
        MarkLabelsCorrect(a - 1);
    }
    ShowPercentLabels();
}

void frmHistogram_second::Form_Resize()
{
    if (!isVisible() || layoutRunning_)
        return;
    layoutRunning_ = true;
    display_.UnloadAnswer();
    const display::TwipsRect r = display::WindowTwips(*this);
    // Maximised, the window keeps the size the window manager gave it.
    const bool ownSize = !SizedByWindowManager();
    // The reset applies only when both dimensions are below the minimum: 5000 x 5000 becomes 6405
    // x 5700, while 5000 x 8000 is clamped to 6405 x 8000.
    const bool reset = ownSize && r.Width < 6405 && r.Height < 5700;
    if (reset) {
        display::ResizeTwips(*this, 6405, 5700);
    } else if (ownSize) {
        const int w = std::clamp(r.Width, 6405, 19215);
        const int h = std::clamp(r.Height, 5700, 14985);
        // ResizeTwips runs only when clamping changed a dimension, which avoids a needless nested
        // resize.
        if (w != r.Width || h != r.Height)
            display::ResizeTwips(*this, w, h);
    }
    PlaceControls(reset);
    if (ownSize)
        PullInsideDesktop();
    if (isVisible())
        ShowPercentLabels();
    layoutRunning_ = false;
}

void frmHistogram_second::Form_QueryUnload()
{
    const display::TwipsRect r = display::WindowTwips(*this);
    // Only the settings keep the place; display_ remembers nothing for this window.
    SaveWindowPlace(session_.store, kFormName, r.Height, r.Width, r.Top, r.Left);
}

} // namespace quibbo
