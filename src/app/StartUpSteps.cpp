/*
 * Sets the command bar's captions and button states for each start-up step and records the outcome
 * in BaseState. BringUpBase drives the base link step by step, while the two session steps only
 * set the phase and the bar.
 */
#include "app/StartUpSteps.h"

#include "base/BaseLink.h"
#include "base/BaseState.h"
#include "base/BarView.h"
#include "platform/MessageBoxes.h"

namespace quibbo {

void BringUpBase(BaseLink& link, BaseState& state, MessageBoxes& messages, BarView& bar)
{
    bar.SetDisplayCaption("HID");
    if (link.OpenBase()) {
        state.FoundBase = 1;
        bar.SetDisplayCaption("FREQ");
        link.ConfigureBase();
    } else {
        messages.Show("Could not find Quibbo BASE please check USB connection");
        // A FoundBase of -1 means every later send and read tries OpenBase again before it goes
        // ahead.
        state.FoundBase = -1;
    }
    // This runs with or without a base. Its drain reads and its confirmed send each retry OpenBase
    // first while FoundBase is -1.
    bar.SetDisplayCaption("CLEAR");
    link.ResetBufferNumbering();
    bar.SetDisplayCaption("FLOAT");
}

void ShowSessionStarting(BaseState& state, BarView& bar)
{
    state.Phase = QuestionPhase::SessionStarting;
    bar.SetStartEnabled(false);
    bar.SetStartCaption(StartCaptionFor(state.Phase, false));
    bar.SetSessionButtonsEnabled(false);
}

void ShowSessionReady(BaseState& state, BarView& bar)
{
    state.Phase = QuestionPhase::Ready;
    bar.SetStartEnabled(true);
    bar.SetStartCaption(StartCaptionFor(state.Phase, false));
    bar.SetDisplayCaption("DISPLAY");
    bar.SetSessionButtonsEnabled(true);
}

} // namespace quibbo
