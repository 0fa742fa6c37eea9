#pragma once
// The program object: every subsystem's state and the platform services it
// runs on. main creates one with the real services; each test creates its
// own with fakes, so no state is shared between tests.
#include "commandbar/CommandBarState.h"
#include "store/Store.h"

#include <memory>

namespace quibbo {

class Clock;
class MessageBoxes;
class DisplayWindows;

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
    // The results display (chart windows, picker); made by Display(program)
    // on first use. Declared last: its windows go before the data they show.
    std::shared_ptr<DisplayWindows> display;
};

} // namespace quibbo
