// Loading a full class from a course-management system's export: the WebCT
// Vista reader keeps its rows in order of student ID while it reads (worst
// case: the export in descending order), the others append. Then exports
// far beyond the table, in the code page and in UTF-8 with names from many
// scripts (as the program loads them, the session's event log set), and
// quotes by the megabyte.
#include "courses/RosterImport.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace quibbo;

namespace {

// A Store on the course folder `course` as the program's for a roster
// load of the CMS `cms`; with `eventLog`, the session's event log is set, as
// in the program.
struct CourseStore {
    CourseStore(const std::filesystem::path& course, const char* cms, bool eventLog) : store(clock, boxes)
    {
        store.CourseFolder = course;
        if (eventLog) {
            store.log.EventLogFile = course / "SessionData/L2603091015.log";
            test::WriteBytes(store.log.EventLogFile, "");
        }
        store.registrations.RemoteIDFile = (course / "SessionData/RemoteID.csv").string();
        store.settings.CMS = cms;
        store.settings.CLASSREGISTRATION = "2";
    }
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    Store store;
};

// Loads the export as every Start and every settings save does; with
// `eventLog`, the session's event log is set, as in the program.
void LoadExport(benchmark::State& state, const char* cms, const char* exportName, const std::string& text,
                bool eventLog = false)
{
    test::TempDir dir;
    test::WriteBytes(dir / exportName, text);
    CourseStore course(dir.path(), cms, eventLog);
    RosterReaders readers;
    for (auto _ : state) {
        LoadRoster(course.store, &readers);
        benchmark::DoNotOptimize(course.store.roster.RosterCount);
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
// each format, loaded as the program loads it (the session's event log set):
// the readers either read it or refuse it for its rows beyond the table's
// 4,000, and neither may take longer than a glance. Argument 0:
// lines end in LF (the one-text passes), 1: in CR LF (the line passes).
constexpr int kExportRows = 50000;

struct Person {
    std::string id, first, last;
};

std::string Id(int i) { return "u" + std::to_string(100000 + i); }
Person Numbered(int i) { return {Id(i), "First", "Last" + std::to_string(i)}; }

// Names as a UTF-8 export of an international class writes them: most hold
// a letter the code page lacks (Polish, Czech, Romanian, Vietnamese, Greek,
// Cyrillic, Chinese, Arabic, Hebrew, Armenian, Korean), some only letters
// it has, two in decomposed form as macOS writes them; 256 pairs in all.
const char* const kFirstNames[] = {"Łukasz", "Zoë", "José", "Ștefan",
                                   "Σωκράτης",
                                   "Сергей", "伟",
                                   "محمد", "שרה",
                                   "Արամ", ("Đorđ" "e"), "Jiří",
                                   "Reneé", "Dương", "민준", "Anna"};
const char* const kLastNames[] = {"Wójcik", "Dvořák", "Nguyễn", "Ångström",
                                  "Παπαδόπουλος",
                                  "Иванов", "王",
                                  "الحسن", "כהן",
                                  "Պետրոսյան",
                                  ("Ağ" "aoğ" "lu"), "Kovač", "Müller", "김",
                                  ("Ż" "ak"), "Smith"};
Person International(int i)
{
    return {Id(i), kFirstNames[i % 16], kLastNames[(i / 16) % 16]};
}

std::string QuotedExport(const std::string& header, std::string (*row)(const Person&), Person (*person)(int),
                         bool crlf)
{
    const std::string end = crlf ? "\r\n" : "\n";
    std::string text = header + end;
    text.reserve(static_cast<size_t>(kExportRows) * 48);
    for (int i = 1; i <= kExportRows; ++i)
        text += row(person(i)) + end;
    return text;
}

std::string Quoted(const std::string& field) { return "\"" + field + "\""; }

std::string CommaRow(const Person& p) { return Quoted(p.last) + "," + Quoted(p.first) + "," + Quoted(p.id); }
std::string IdFirstRow(const Person& p) { return Quoted(p.id) + "," + Quoted(p.last) + "," + Quoted(p.first); }
std::string SakaiRow(const Person& p) { return p.id + "," + Quoted(p.last + ", " + p.first) + ",9"; }
std::string MoodleRow(const Person& p) { return Quoted(p.first) + "\t" + Quoted(p.last) + "\t" + Quoted(p.id); }

struct QuotedFormat {
    const char* name;
    const char* cms;
    const char* exportName;
    const char* header;
    std::string (*row)(const Person&);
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

// The first load of the course's export in a process of its own (this
// program, started again with "--first-load"), in seconds.
double FirstLoadSeconds(const char* cms, const std::filesystem::path& course, bool prepared)
{
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() + " --first-load '" + cms +
                                "' '" + course.string() + "' " + (prepared ? "1" : "0");
    FILE* child = ::popen(command.c_str(), "r");
    double seconds = 0;
    if (child) {
        if (std::fscanf(child, "%lf", &seconds) != 1)
            seconds = 0;
        ::pclose(child);
    }
    return seconds;
}

// The child of FirstLoadSeconds: with `prepared`, builds the rules ahead
// as the welcome screen does and waits for them; then prints the seconds of
// the roster's load.
int FirstLoad(const char* cms, const char* course, bool prepared)
{
    CourseStore loaded(course, cms, true);
    RosterReaders readers;
    if (prepared) {
        PrepareLatinSpelling(RosterFileToLoad(loaded.store, cms, &readers));
        WaitForLatinSpelling();
    }
    const auto start = std::chrono::steady_clock::now();
    LoadRoster(loaded.store, &readers);
    std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

// The same exports in UTF-8 with the byte-order mark, names from the many
// scripts above: what the program runs at every Start and settings save,
// the event log set.
const bool kQuotedExportsRegistered = [] {
    for (const QuotedFormat& f : kQuotedFormats) {
        benchmark::RegisterBenchmark((std::string("BM_QuotedExport50000/") + f.name).c_str(),
                                     [f](benchmark::State& state) {
                                         LoadExport(state, f.cms, f.exportName,
                                                    QuotedExport(f.header, f.row, Numbered, state.range(0) == 1),
                                                    true);
                                     })
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("BM_Utf8Export50000/") + f.name).c_str(),
            [f](benchmark::State& state) {
                LoadExport(state, f.cms, f.exportName,
                           "\xEF\xBB\xBF" + QuotedExport(f.header, f.row, International, state.range(0) == 1), true);
            })
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMillisecond);
        // The first load of a run, in a process of its own (ICU keeps the
        // rules it built for the rest of a run): argument 1, the rules built
        // ahead as while the welcome screen waits; 0, built on the way.
        benchmark::RegisterBenchmark(
            (std::string("BM_Utf8Export50000FirstLoad/") + f.name).c_str(),
            [f](benchmark::State& state) {
                test::TempDir dir;
                test::WriteBytes(dir / f.exportName,
                                 "\xEF\xBB\xBF" + QuotedExport(f.header, f.row, International, false));
                for (auto _ : state)
                    state.SetIterationTime(FirstLoadSeconds(f.cms, dir.path(), state.range(0) == 1));
            })
            ->Arg(0)
            ->Arg(1)
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// One row holding a megabyte of double quotes, in the formats that remove
// quotes before they split: the whole text (LF lines) or the row (CR LF).
void BM_QuoteMegabyte(benchmark::State& state, const char* cms, const char* exportName, const char* header)
{
    const std::string end = state.range(0) == 1 ? "\r\n" : "\n";
    LoadExport(state, cms, exportName,
               header + end + "u1," + std::string(1 << 20, '"') + "Last,First" + end + CommaRow(Numbered(2)) + end);
}
BENCHMARK_CAPTURE(BM_QuoteMegabyte, D2L, "D2L", "gradesexport.csv", "Username,Last Name,First Name")
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMegabyte, Blackboard, "BB", "gb_export.csv", "Last Name,First Name,Username")
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMegabyte, Sakai, "SAKAI", "sakaigradebook.csv", "Student ID,Student Name")
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--first-load")
        return FirstLoad(argv[2], argv[3], std::string(argv[4]) == "1");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
