// Loading a full class from a course-management system's export: the WebCT
// Vista reader keeps its rows in order of student ID while it reads (worst
// case: the export in descending order), the others append. Then exports
// far beyond the table, and quotes by the megabyte.
#include "courses/RosterImport.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <benchmark/benchmark.h>

#include <functional>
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

// A 50,000-row export (2 MB or so) with every field in double quotes, in
// each format: the readers either read it or refuse it for its rows beyond
// the table's 4,000, and neither may take longer than a glance. Argument 0:
// lines end in LF (the one-text passes), 1: in CR LF (the line passes).
constexpr int kExportRows = 50000;

std::string QuotedExport(const std::string& header, const std::function<std::string(int)>& row, bool crlf)
{
    const std::string end = crlf ? "\r\n" : "\n";
    std::string text = header + end;
    text.reserve(static_cast<size_t>(kExportRows) * 48);
    for (int i = 1; i <= kExportRows; ++i)
        text += row(i) + end;
    return text;
}

std::string Quoted(const std::string& field) { return "\"" + field + "\""; }
std::string Id(int i) { return "u" + std::to_string(100000 + i); }

std::string CommaRow(int i) { return Quoted("Last" + std::to_string(i)) + "," + Quoted("First") + "," + Quoted(Id(i)); }
std::string IdFirstRow(int i) { return Quoted(Id(i)) + "," + Quoted("Last" + std::to_string(i)) + "," + Quoted("First"); }
std::string SakaiRow(int i) { return Id(i) + "," + Quoted("Last" + std::to_string(i) + ", First") + ",9"; }
std::string MoodleRow(int i) { return Quoted("First") + "\t" + Quoted("Last" + std::to_string(i)) + "\t" + Quoted(Id(i)); }

struct QuotedFormat {
    const char* name;
    const char* cms;
    const char* exportName;
    const char* header;
    std::string (*row)(int);
};
const QuotedFormat kQuotedFormats[] = {
    {"D2L", "D2L", "gradesexport.csv", "\"Last Name\",\"First Name\",\"Username\"", CommaRow},
    {"WebCtCE41", "WEB CT CE 4.1", "class.txt", "\"Last Name\",\"First Name\",\"User ID\"", CommaRow},
    {"WebCtCE61", "WEB CT CE 6.1", "class.txt", "\"Last Name\",\"First Name\",\"User ID\"", CommaRow},
    {"WebCtVista", "WEB CT V", "class.txt", "\"User ID\",\"Last Name\",\"First Name\"", IdFirstRow},
    {"Sakai", "SAKAI", "sakaigradebook.csv", "Student ID,Student Name,Quiz", SakaiRow},
    {"Angel", "ANGEL", "gradebook.csv", "\"Last\",\"First\",\"ID\"", CommaRow},
    {"Blackboard", "BB", "gb_export.csv", "\"Last Name\",\"First Name\",\"Username\"", CommaRow},
    {"Moodle", "MOODLE", "MoodleRoster.txt", "First name\tSurname\tEmail address", MoodleRow},
    {"RosterTxt", "GENERAL", "Roster.txt", "! Last, First, ID", CommaRow},
};

const bool kQuotedExportsRegistered = [] {
    for (const QuotedFormat& f : kQuotedFormats)
        benchmark::RegisterBenchmark((std::string("BM_QuotedExport50000/") + f.name).c_str(),
                                     [f](benchmark::State& state) {
                                         LoadExport(state, f.cms, f.exportName,
                                                    QuotedExport(f.header, f.row, state.range(0) == 1));
                                     })
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// One row holding a megabyte of double quotes, in the formats that remove
// quotes before they split: the whole text (LF lines) or the row (CR LF).
void BM_QuoteMegabyte(benchmark::State& state, const char* cms, const char* exportName, const char* header)
{
    const std::string end = state.range(0) == 1 ? "\r\n" : "\n";
    LoadExport(state, cms, exportName,
               header + end + "u1," + std::string(1 << 20, '"') + "Last,First" + end + CommaRow(2) + end);
}
BENCHMARK_CAPTURE(BM_QuoteMegabyte, D2L, "D2L", "gradesexport.csv", "Username,Last Name,First Name")
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMegabyte, Blackboard, "BB", "gb_export.csv", "Last Name,First Name,Username")
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMegabyte, Sakai, "SAKAI", "sakaigradebook.csv", "Student ID,Student Name")
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
