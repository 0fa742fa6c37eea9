// Loading a 4,000-student roster with registrations, as start-up does.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Roster.h"
#include "store/Store.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace quibbo;

static void BM_LoadRoster4000(benchmark::State& state)
{
    test::TempDir dir;
    std::string roster, remotes;
    for (int i = 0; i < 3999; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "Last%04d,First%04d,S%06d\r\n", (i * 7919) % 3999, i, i);
        roster += line;
        std::snprintf(line, sizeof line, "#%X,\"S%06d\"\r\n", 0x100000 + i, i);
        remotes += line;
    }
    test::WriteBytes(dir / "Roster.txt", roster);
    test::WriteBytes(dir / "SessionData/RemoteID.csv", remotes);

    FakeClock clock;
    ScriptedMessageBoxes boxes;
    Store store(clock, boxes);
    store.CourseFolder = dir.path();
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
