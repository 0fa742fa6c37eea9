#pragma once
// The session: the services every part of the program runs on and the state
// it shares, low in the program so that any part may take it. Windows and
// logic get this (and the subsystems they use) rather than the whole program.
#include "store/SharedState.h"

namespace quibbo {

class Clock;
class CmsRosterReader;
class MessageBoxes;
class Modals;
class Screen;
class Store;

struct Shared {
    Clock& clock;
    MessageBoxes& messages;
    // The one way modal windows run, and the screen the windows fit.
    Modals& modals;
    Screen& screen;
    // The course's data and the session's files.
    Store& store;
    BaseActivity& baseActivity;
    BaseChannel& channel;
    RemoteRoles& remotes;
    StartUpFlags& startUp;
    PreferencesFlags& preferences;
    GridFlags& gridFlags;
    QuestionClockState& questionClock;
    GraphicsState& graphics;
    // The course-management system's roster reader (none in some tests).
    CmsRosterReader*& cmsRosterReader;

    bool GridShowsVotes() const;
};

} // namespace quibbo
