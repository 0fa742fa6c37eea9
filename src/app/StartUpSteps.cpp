#include "app/StartUpSteps.h"

#include "base/BaseLink.h"
#include "commandbar/BarView.h"
#include "platform/MessageBoxes.h"
#include "store/SessionState.h"

namespace quibbo {

void BringUpBase(BaseLink& link, CommandBarState& state, MessageBoxes& messages, BarView& bar)
{
    bar.SetDisplayCaption("HID");
    if (link.OpenBase()) {
        state.FoundBase = 1;
        bar.SetDisplayCaption("FREQ");
        link.ConfigureBase();
    } else {
        messages.Show("Could not find Quibbo BASE please check USB connection");
        state.FoundBase = -1;
    }
    bar.SetDisplayCaption("CLEAR");
    link.ResetBufferNumbering();
    bar.SetDisplayCaption("FLOAT");
}

void ShowSessionStarting(BarView& bar)
{
    bar.SetStartEnabled(false);
    bar.SetStartCaption("WAIT");
    bar.SetSessionButtonsEnabled(false);
}

void ShowSessionReady(BarView& bar)
{
    bar.SetStartEnabled(true);
    bar.SetStartCaption("START");
    bar.SetDisplayCaption("DISPLAY");
    bar.SetSessionButtonsEnabled(true);
}

} // namespace quibbo
