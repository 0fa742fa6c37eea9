#pragma once
// The values a session refers to, owned in one place with the session over
// them: the program holds one, and so does each test rig of the logic.
#include "platform/Modals.h"
#include "platform/Screen.h"
#include "store/Shared.h"
#include "store/SharedState.h"
#include "store/Store.h"

namespace quibbo {

class Clock;
class MessageBoxes;

struct SharedValues {
    SharedValues(Clock& clock, MessageBoxes& messages)
        : store(clock, messages),
          session{clock,   messages,    modals,    screen,        store,    baseActivity, channel,        remotes,
                  startUp, preferences, gridFlags, questionClock, graphics, cmsRosterReader}
    {
    }
    SharedValues(const SharedValues&) = delete;
    SharedValues& operator=(const SharedValues&) = delete;

    // The one way modal windows run, and the screen the windows fit.
    Modals modals;
    Screen screen;
    Store store;
    BaseActivity baseActivity;
    BaseChannel channel;
    RemoteRoles remotes;
    StartUpFlags startUp;
    PreferencesFlags preferences;
    GridFlags gridFlags;
    CmsRosterReader* cmsRosterReader = nullptr;
    // The question clock's countdown and display state.
    QuestionClockState questionClock;
    // The screen test's last result and the roll-call scrolling step.
    GraphicsState graphics;
    // The services and the state above, as the subsystems take them.
    Shared session;
};

} // namespace quibbo
