#pragma once
// The start-up's steps that show on the command bar: the base brought up
// step by step, and the bar's buttons while the session starts and once it
// is ready. These decide what the bar shows; the bar (BarView) shows
// it.

namespace quibbo {

class BaseLink;
struct BaseState;
class MessageBoxes;
class BarView;

// Opens the base and readies it, DISPLAY naming each step: "HID" while the
// base is looked for; "FREQ" while a base found is programmed (FoundBase 1),
// or the message that none was found (FoundBase -1); "CLEAR" while the
// buffer numbering is reset; "FLOAT" at the end.
void BringUpBase(BaseLink& link, BaseState& state, MessageBoxes& messages, BarView& bar);
// While the session starts (QuestionPhase::SessionStarting): START reads
// "WAIT", and neither it nor the session's buttons take clicks.
void ShowSessionStarting(BaseState& state, BarView& bar);
// Ready (QuestionPhase::Ready): START and DISPLAY read so, and every one
// takes clicks.
void ShowSessionReady(BaseState& state, BarView& bar);

} // namespace quibbo
