#include "app/Program.h"

#include "base/DiagnosticForms.h"
#include "commandbar/BarWindows.h"
#include "commandbar/frmCommand.h"
#include "courses/CourseScreens.h"
#include "display/DisplayResults.h"
#include "display/DisplayWindows.h"
#include "display/frmHistogram.h"
#include "settings/SettingsScreens.h"
#include "web/WebPolling.h"

#include <QtGlobal>

#include <algorithm>

namespace quibbo {

void LoadedWindows::Note(QWidget* window)
{
    // A linear search keeps each window once, at the place of its first load; a repeated Note
    // changes nothing.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end())
        windows_.emplace_back(window);
}

namespace {

// What the bar's buttons show and close: the results display's windows.
class ProgramBarWindows final : public BarWindows {
public:
    explicit ProgramBarWindows(Program& program) : program_(program) {}
    void ShowResults() override
    {
        // Histogram() may load the chart on first use, so it is noted here before it is shown.
        frmHistogram& chart = Display(program_).Histogram();
        program_.loadedWindows.Note(&chart);
        chart.show();
    }
    void UnloadResults() override { Display(program_).UnloadChartWindows(); }
    bool ResultsVisible() const override
    {
        return Display(program_).HistogramVisible() || Display(program_).HistogramSecondVisible();
    }
    void UnloadAnswerPicker() override { Display(program_).UnloadAnswer(); }

private:
    Program& program_;
};

} // namespace

// The parts made before `base` keep a reference to it and call it only
// once the program is made.
Program::Program(PlatformServices services) : Program(services, ProgramStandIns{}) {}

Program::Program(PlatformServices services, ProgramStandIns standIns)
    : SharedValues(services.clock, services.messages), platform(services),
      display(std::make_unique<DisplayWindows>(session)),
      results(std::make_unique<DisplayResults>(session, base, *display)),
      courses(std::make_unique<CourseScreens>(session, base)),
      diagnostics(std::make_unique<DiagnosticForms>(base)),
      barWindows(std::make_unique<ProgramBarWindows>(*this)),
      webClient(std::make_unique<WebPolling>(session, web)),
      base(session, standIns.linkResults ? *standIns.linkResults : *results, *courses,
           [this](BasePort& port) -> BarView& {
               // This runs while base is being built; commandBar is declared before base, so it is
               // already empty here and the pointer set now is kept.
               commandBar = std::make_unique<frmCommand>(session, port, *barWindows);
               return *commandBar;
           },
           *diagnostics, standIns.timing ? *standIns.timing : *results,
           standIns.webVotes ? *standIns.webVotes : *webClient)
{
    web.clock = &services.clock;
    cmsRosterReader = &rosterReaders;
}

Program::~Program()
{
    // The windows go while base and the data they show are still alive; base itself is destroyed
    // only after these resets.
    settingsScreens.reset();
    courses.reset();
    results.reset();
    display.reset();
    diagnostics.reset();
    commandBar.reset();
}

DisplayWindows& Display(Program& program) { return *program.display; }

CourseScreens& Courses(Program& program) { return *program.courses; }

SettingsScreens& Settings(Program& program, PreferencesReturn& returnTo)
{
    // Only the first call uses returnTo; later calls return the same dialog and ignore it.
    if (!program.settingsScreens)
        program.settingsScreens = std::make_shared<SettingsScreens>(program.session, returnTo);
    return *program.settingsScreens;
}

SettingsScreens& Settings(Program& program)
{
    // qFatal ends the process, so the dereference below never sees null.
    if (!program.settingsScreens)
        qFatal("The settings dialog is asked for before the command bar made it");
    return *program.settingsScreens;
}

} // namespace quibbo
