// Loading a 4,000-student roster with registrations, as start-up does.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Roster.h"
#include "store/Store.h"
#include "support/LargeCourse.h"
#include "support/Fakes.h"

#include <benchmark/benchmark.h>


using namespace quibbo;

static void BM_LoadRoster4000(benchmark::State& state)
{
    // The large course is written once, outside the timing, and each iteration reloads the same
    // files into the same store.
    test::TempDir dir;
    test::WriteLargeCourse(dir);

    FakeClock clock;
    ScriptedMessageBoxes boxes;
    Store store(clock, boxes);
    store.CourseFolder = dir.path();
    // The settings and the registrations file are set before the loop because LoadRoster reads
    // them on every call.
    store.registrations.RemoteIDFile = (dir / "SessionData/RemoteID.csv").string();
    store.settings.CMS = "GENERAL";
    store.settings.CLASSREGISTRATION = "2";
    for (auto _ : state) {
        LoadRoster(store, nullptr);
        benchmark::DoNotOptimize(store.roster.RosterCount);
    }
}
BENCHMARK(BM_LoadRoster4000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
