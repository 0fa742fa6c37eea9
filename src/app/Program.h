#pragma once
// The program object: every subsystem's state and the platform services it
// runs on. main creates one with the real services; each test creates its
// own with fakes, so no state is shared between tests.
#include "base/BaseSystem.h"
#include "courses/RosterImport.h"
#include "store/SharedValues.h"
#include "web/WebState.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace quibbo {

class Clock;
class MessageBoxes;
class DiagnosticForms;
class DisplayResults;
class DisplayWindows;
class CourseScreens;
class frmCommand;
class SettingsScreens;
class PreferencesReturn;
class BarWindows;
class WebPolling;

// The program's windows in the order they were loaded, each once, for the
// "Unloading" lines of the end.
class LoadedWindows {
public:
    void Note(QWidget* window);
    const std::vector<QPointer<QWidget>>& InOrder() const { return windows_; }

private:
    std::vector<QPointer<QWidget>> windows_;
};

struct PlatformServices {
    Clock& clock;
    MessageBoxes& messages;
};

// A test's own parts in place of the program's: what the base link shows its
// results in, and the timing file and web vote fetch of the end of a
// question. Each one left null is the program's own; each given outlives
// the program.
struct ProgramStandIns {
    ResultsDisplay* linkResults = nullptr;
    TimingFileWriter* timing = nullptr;
    WebVoteFetcher* webVotes = nullptr;
};

// The session's values (store, state, modals, screen, the session over
// them) come first, so every subsystem below may take the session. What the
// base link shows its work in is made before the link, keeping only a
// reference to it; the windows themselves load on first use.
class Program : public SharedValues {
public:
    explicit Program(PlatformServices services);
    // The same, with a test's own parts where `standIns` gives them.
    Program(PlatformServices services, ProgramStandIns standIns);
    // The windows go first, while the link and the data they show are
    // still there.
    ~Program();

    PlatformServices platform;
    // The results display (chart windows, picker, grid).
    std::unique_ptr<DisplayWindows> display;
    // The results as the base link and the session log call them: chart,
    // grid, captures, timing file.
    std::unique_ptr<DisplayResults> results;
    // The course and registration windows. Its windows go before the
    // registrations they save.
    std::unique_ptr<CourseScreens> courses;
    // The base link's diagnostic windows and software remotes, loaded
    // hidden by start-up.
    std::unique_ptr<DiagnosticForms> diagnostics;
    // The windows loaded so far.
    LoadedWindows loadedWindows;
    // The results windows as the bar's buttons reach them.
    std::unique_ptr<BarWindows> barWindows;
    // The command bar, hidden until start-up shows it; made while the link
    // is made, since each takes the other.
    std::unique_ptr<frmCommand> commandBar;
    // The web client: the question cycle's poll reports, the end of a
    // question's vote fetch, the end of the web session at quit.
    std::unique_ptr<WebPolling> webClient;
    // The base-station link: its state, transport and calls into the windows.
    BaseSystem base;
    // The web polling service's session and HTTP client.
    WebState web;
    // The course-management systems' roster readers the roster loads with.
    RosterReaders rosterReaders;
    // The settings dialog's eight forms; made with the command bar, which
    // its return shows. They go before the display.
    std::shared_ptr<SettingsScreens> settingsScreens;
};

// The program's results display.
DisplayWindows& Display(Program& program);
// The program's course and registration windows.
CourseScreens& Courses(Program& program);
// The program's settings dialog: the first call makes it, its return going
// to `returnTo`.
SettingsScreens& Settings(Program& program, PreferencesReturn& returnTo);
// The settings dialog made by the call above.
SettingsScreens& Settings(Program& program);

} // namespace quibbo
