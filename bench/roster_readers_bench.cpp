// Loading a full class from a course-management system's export: the WebCT
// Vista reader keeps its rows in order of student ID while it reads (worst
// case: the export in descending order), the others append.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace quibbo;

namespace {

void LoadExport(benchmark::State& state, const char* cms, const char* exportName, const std::string& text)
{
    test::TempDir dir;
    test::WriteBytes(dir / exportName, text);
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    Store store(clock, boxes);
    store.CourseFolder = dir.path();
    store.registrations.RemoteIDFile = (dir / "SessionData/RemoteID.csv").string();
    store.settings.CMS = cms;
    store.settings.CLASSREGISTRATION = "2";
    RosterReaders readers;
    InstallRosterReaders(readers);
    for (auto _ : state) {
        LoadRoster(store, &readers);
        benchmark::DoNotOptimize(store.roster.RosterCount);
    }
}

void BM_WebCtVista3999Descending(benchmark::State& state)
{
    std::string text = "\"User ID\",\"First Name\",\"Last Name\"\r\n";
    for (int i = 3999; i >= 1; --i)
        text += "\"u" + std::to_string(10000 + i) + "\",\"First\",\"Last" + std::to_string(i) + "\"\r\n";
    LoadExport(state, "WEB CT V", "class.txt", text);
}
BENCHMARK(BM_WebCtVista3999Descending)->Unit(benchmark::kMillisecond);

void BM_D2L4000(benchmark::State& state)
{
    std::string text = "\xEF\xBB\xBFOrgDefinedId,Username,Last Name,First Name,End-of-Line Indicator\n";
    for (int i = 1; i <= 4000; ++i)
        text += std::to_string(i) + ",u" + std::to_string(i) + ",Last" + std::to_string(i) + ",First,#\n";
    LoadExport(state, "D2L", "gradesexport.csv", text);
}
BENCHMARK(BM_D2L4000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
