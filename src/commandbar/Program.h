#pragma once
// The program object: every subsystem's state and the platform services it
// runs on. main creates one with the real services; each test creates its
// own with fakes, so no state is shared between tests.
#include "base/BaseSystem.h"
#include "commandbar/CommandBarState.h"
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
    // The base-station link: its state, transport and hooks into the windows.
    BaseSystem base;
};

} // namespace quibbo
