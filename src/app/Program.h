#pragma once
// The program object: every subsystem's state and the platform services it
// runs on. main creates one with the real services; each test creates its
// own with fakes, so no state is shared between tests.
#include "base/BaseSystem.h"
#include "store/SessionValues.h"
#include "web/WebState.h"

#include <functional>
#include <memory>

namespace quibbo {

class Clock;
class MessageBoxes;
class DiagnosticForms;
class DisplayWindows;
class CourseScreens;
class SettingsScreens;
class PreferencesReturn;

struct PlatformServices {
    Clock& clock;
    MessageBoxes& messages;
};

// The session's values (store, state, modals, screen, the session over
// them) come first, so every subsystem below may take the session.
class Program : public SessionValues {
public:
    explicit Program(PlatformServices services);

    PlatformServices platform;
    // The base-station link: its state, transport and hooks into the windows.
    BaseSystem base;
    // The base link's diagnostic windows and software remotes; made hidden
    // by start-up (LoadDiagnosticForms).
    std::shared_ptr<DiagnosticForms> diagnostics;
    // The web polling service's session and HTTP client.
    WebState web;
    // The results display (chart windows, picker); made by Display(program)
    // on first use. Declared last: its windows go before the data they show.
    std::shared_ptr<DisplayWindows> display;
    // The course and registration windows; made by Courses(program) on
    // first use. Its windows go before the registrations they save.
    std::shared_ptr<CourseScreens> courses;
    // The settings dialog's eight forms; made with the command bar, which
    // its return shows. Declared after the display: its windows go first.
    std::shared_ptr<SettingsScreens> settingsScreens;
};

// The program's results display, made on first use.
DisplayWindows& Display(Program& program);
// The program's course and registration windows, made on first use.
CourseScreens& Courses(Program& program);
// The program's settings dialog: the first call makes it, its return going
// to `returnTo`.
SettingsScreens& Settings(Program& program, PreferencesReturn& returnTo);
// The settings dialog made by the call above.
SettingsScreens& Settings(Program& program);

} // namespace quibbo
