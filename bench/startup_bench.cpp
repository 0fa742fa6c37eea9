// Start-up to the floating bar, as main runs it, for a course of 4,000
// students with registrations, on the offscreen platform with the simulated
// base station. The welcome screen is answered with Start at once.
#include "app/Program.h"
#include "app/ProgramWindows.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmWelcome.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SimulatedBase.h"
#include "support/LargeCourse.h"
#include "support/QtBenchmarkMain.h"
#include "support/Fakes.h"

#include <QTimer>


using namespace quibbo;

static void BM_StartUpToTheBar(benchmark::State& state)
{
    test::TempDir dir;
    test::WriteLargeCourse(dir);

    for (auto _ : state) {
        // The machine's own clock: the base's waits are real, as at a start.
        SystemClock clock;
        ScriptedMessageBoxes messages;
        SimulatedBase base(clock);
        Program program(PlatformServices{clock, messages});
        program.store.ProgramFolder = dir.path();
        program.store.CourseFolder = dir.path();
        program.base.UseTransport(&base);
        ProgramWindows windows(program);
        program.modals.onShown = [](QDialog& d) { dynamic_cast<frmWelcome&>(d).cmdOK_Click(); };
        if (!windows.Form_Load() || !windows.Command().isVisible())
            state.SkipWithError("the bar did not come up");
        benchmark::DoNotOptimize(program.store.roster.RosterCount);
        state.PauseTiming();
        windows.tmrCheckUSB->stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheBar)->Unit(benchmark::kMillisecond)->Iterations(5);

QUIBBO_QT_BENCHMARK_MAIN()
