#pragma once
// A session without the program object, for the tests of the logic: the
// platform fakes, the store and the shared state, with the session of
// references to them.
#include "platform/Modals.h"
#include "platform/Screen.h"
#include "store/Session.h"
#include "store/SessionState.h"
#include "store/Store.h"
#include "support/Fakes.h"

namespace quibbo::test {

struct SessionParts {
    FakeClock clock;
    ScriptedMessageBoxes messages;
    // Never runs a window here: nothing below the windows opens one.
    Modals modals;
    Screen screen;
    Store store{clock, messages};
    CommandBarState bar;
    QuestionClockState questionClock;
    GraphicsState graphics;
    WindowFlags flags;
    ProgramHooks hooks;
    CmsRosterReader* cmsRosterReader = nullptr;
    Session session{clock, messages, modals, screen, store, bar, questionClock, graphics, flags, hooks,
                    cmsRosterReader};
};

} // namespace quibbo::test
