#pragma once
// The program object: every subsystem's state and the platform services it
// runs on. main creates one with the real services; each test creates its
// own with fakes, so no state is shared between tests.
#include "commandbar/CommandBarState.h"
#include "commandbar/QuestionClock.h"
#include "controls/WindowHelpers.h"
#include "store/Store.h"

namespace quibbo {

class Clock;
class MessageBoxes;

struct PlatformServices {
    Clock& clock;
    MessageBoxes& messages;
};

class Program {
public:
    explicit Program(PlatformServices services);

    PlatformServices platform;
    Store store;
    CommandBarState bar;
    // The question clock's countdown and display state.
    QuestionClockState questionClock;
    // The screen test's last result and the roll-call scrolling step.
    GraphicsState graphics;
};

} // namespace quibbo
