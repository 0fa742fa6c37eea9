// A whole class session in a fresh program: the start-up as main runs it
// (offscreen, the simulated base station, the welcome screen answered with
// Start), a course of 1,000 students whose 1,000 registered remotes all vote
// in each of 20 questions, with the votes grid and the captures on. Each run
// is a process of its own, so that its resident memory is that of a program
// start: the benchmark starts this same executable as the session and reads
// back what it measured.
//
// Figures: resident memory after the start-up, after the first question and
// after the last (VmRSS), the peak of the whole run (VmHWM), and the time from
// the click on STOP to the chart picture on disk (the JPEG's modification
// time), the slowest and the middle of the 20 questions. Of that time, the
// program's own part: what is left after the wait for the next tick and the
// stop's fixed waits (the 100 ms before the stop, the echo and read waits,
// the statistics' waits), taken at their nominal length. The simulated base
// answers 20 ms after each request, as a real one does.
// peak_goal is the peak as a ratio to 70 MB, and screen_pictures counts the
// questions whose screen picture was written (all 20 on X, where fewer fails
// the run).
//
// The session runs on two platforms: Qt's offscreen platform (argument 0)
// and the X display (argument 1), where the screen captures go through the
// X server as on a classroom's desktop. The X run needs a display of
// 1280 x 1024, for instance a virtual one:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/test-release/bench_session_run_bench
//
// Without a display the X run is skipped with a message.
//
// QUIBBO_SESSION_RUN_WRAPPER runs the session under a tool, for instance
// "heaptrack -o /tmp/session" or "valgrind --tool=massif".
#include "app/Program.h"
#include "app/ProgramWindows.h"
#include "base/BaseSystem.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmWelcome.h"
#include "controls/CustomButton.h"
#include "courses/RosterImport.h"
#include "display/Capture.h"
#include "platform/Clock.h"
#include "platform/SimulatedBase.h"
#include "store/CourseSettings.h"
#include "store/RemoteId.h"
#include "store/Store.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quibbo;

namespace {

constexpr int kStudents = 1000;
constexpr int kQuestions = 20;
constexpr const char* kChildFlag = "--session-run";

std::int32_t RemoteOf(int student) { return 0x200000 + student * 13; }

// The roster, the remotes registered to it and the course settings with the
// grid and its votes shown.
void WriteCourse(const std::filesystem::path& folder)
{
    std::string roster, remotes;
    for (int i = 1; i <= kStudents; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "Last%04d,First%04d,S%06d\r\n", (i * 7919) % kStudents, i, i);
        roster += line;
        remotes += "#" + FormatRemoteID(RemoteOf(i)) + ",\"S" + std::to_string(1000000 + i).substr(1) + "\"\r\n";
    }
    test::WriteBytes(folder / "Roster.txt", roster);
    test::WriteBytes(folder / "SessionData/RemoteID.csv", remotes);

    FakeClock clock;
    ScriptedMessageBoxes messages;
    Store store(clock, messages);
    store.CourseFolder = folder;
    SetDefaultSettings(store);
    store.settings.SHOWGRID = "TRUE";
    store.settings.SHOWGRIDVOTES = "TRUE";
    store.settings.CMS = "GENERAL";
    SaveCourseSettings(store);
}

// Every remote votes once in the first 600 ms of each poll.
std::vector<SimulatedBase::ScriptVote> ClassVotes()
{
    std::vector<SimulatedBase::ScriptVote> votes;
    for (int i = 1; i <= kStudents; ++i)
        votes.push_back({100 + i / 2, RemoteOf(i), static_cast<std::uint8_t>('a' + i % 5)});
    return votes;
}

long StatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::stol(line.substr(n + 1));
    return -1;
}

double Seconds(std::chrono::system_clock::time_point t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The system clock, noting when each wait began and how long it was asked
// to be.
class WaitNotingClock final : public SystemClock {
public:
    void WaitMilliseconds(double ms) override
    {
        waits.push_back({Seconds(std::chrono::system_clock::now()), ms});
        SystemClock::WaitMilliseconds(ms);
    }
    // The milliseconds asked of the waits that began from `from` to `to`.
    double AskedMs(double from, double to) const
    {
        double total = 0;
        for (const auto& w : waits)
            if (w.began >= from && w.began <= to)
                total += w.ms;
        return total;
    }
    struct Wait {
        double began, ms;
    };
    std::vector<Wait> waits;
};

// Notes when the tick's timer fires, before the tick runs.
class TickNoter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Timer)
            last = Seconds(std::chrono::system_clock::now());
        return false;
    }
    double last = 0;
};

double ModifiedSeconds(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return -1;
    return static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec * 1e-9;
}

// The session itself, in this process; writes its figures to `resultFile`.
int RunSession(int argc, char** argv, const std::string& course, const std::string& resultFile, bool onX)
{
    if (onX) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        // The offscreen platform with a 1280 x 1024 screen at 96 dpi, as the
        // classroom's projector shows it.
        const std::string screen = course + "/../screen.json";
        test::WriteBytes(screen, R"({"screens": [{"name": "projector", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str());
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    WaitNotingClock clock;
    ScriptedMessageBoxes messages;
    SimulatedBase base(clock, ClassVotes());
    base.answerDelayMs = SimulatedBase::kTypicalAnswerDelayMs;
    Program program(PlatformServices{clock, messages});
    program.store.ProgramFolder = course;
    program.store.CourseFolder = course;
    program.base.UseTransport(&base);
    RosterReaders readers;
    program.cmsRosterReader = &readers;
    ProgramWindows windows(program);
    program.modals.onShown = [](QDialog& d) {
        if (auto* welcome = dynamic_cast<frmWelcome*>(&d))
            welcome->cmdOK_Click();
    };
    if (!windows.Form_Load())
        return 2;
    TickNoter tick;
    windows.tmrCheckUSB->installEventFilter(&tick);
    const long afterStartUp = StatusKb("VmRSS");

    // The instructor: START when the bar offers it, STOP once the whole
    // class has voted (or after 5 s), then wait for the chart picture.
    enum class Phase { Idle, Polling, Stopping } phase = Phase::Idle;
    int question = 0;
    long afterFirst = 0;
    std::vector<double> stopToChart, ownPart;
    std::chrono::system_clock::time_point phaseStart;
    std::filesystem::path chart;
    frmCommand& bar = windows.Command();
    QTimer driver;
    driver.setInterval(2);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const auto now = std::chrono::system_clock::now();
        switch (phase) {
        case Phase::Idle:
            if (question == kQuestions) {
                driver.stop();
                app.quit();
                return;
            }
            if (bar.cmdStart->isEnabled() && bar.cmdStart->Text() == "START" && !program.baseActivity.Polling &&
                !program.base.state.StopRequest) {
                ++question;
                phase = Phase::Polling;
                phaseStart = now;
                bar.cmdStart->Click();
            }
            break;
        case Phase::Polling:
            if (program.baseActivity.Polling && bar.cmdStart->isEnabled() &&
                (program.base.state.AnswerTally[0] >= kStudents || now - phaseStart > std::chrono::seconds(5))) {
                chart = CaptureImagePath(program.store, 'C', program.store.tables.PolledQuestion());
                phase = Phase::Stopping;
                phaseStart = std::chrono::system_clock::now();
                bar.cmdStart->Click();
            }
            break;
        case Phase::Stopping:
            if (std::filesystem::exists(chart) && bar.cmdStart->isEnabled() && !program.baseActivity.Polling) {
                const double click = Seconds(phaseStart), saved = ModifiedSeconds(chart);
                stopToChart.push_back(saved - click);
                ownPart.push_back(saved - tick.last - clock.AskedMs(tick.last, saved) / 1000.0);
                if (question == 1)
                    afterFirst = StatusKb("VmRSS");
                phase = Phase::Idle;
            } else if (now - phaseStart > std::chrono::seconds(10)) {
                driver.stop();
                app.exit(3);
            }
            break;
        }
    });
    driver.start();
    const int code = app.exec();
    if (code != 0)
        return code;

    // The screen pictures written (on the offscreen platform the desktop
    // cannot be grabbed: the capture fails there, quietly).
    int screens = 0;
    for (int q = 1; q <= kQuestions; ++q)
        screens += std::filesystem::exists(CaptureImagePath(program.store, 'Q', q)) ? 1 : 0;
    std::ofstream out(resultFile);
    out << afterStartUp << ' ' << afterFirst << ' ' << StatusKb("VmRSS") << ' ' << StatusKb("VmHWM") << ' '
        << program.store.tables.StudentCount << ' ' << screens << '\n';
    for (double s : stopToChart)
        out << s << ' ';
    out << '\n';
    for (double s : ownPart)
        out << s << ' ';
    out << '\n';
    return 0;
}

void BM_SessionOf20Questions(benchmark::State& state)
{
    const bool onX = state.range(0) == 1;
    const char* display = std::getenv("DISPLAY");
    if (onX && (!display || !*display)) {
        state.SkipWithError("the X run needs a display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
        return;
    }
    for (auto _ : state) {
        test::TempDir dir;
        const std::filesystem::path course = dir / "Course";
        WriteCourse(course);
        const std::string results = (dir / "results.txt").string();

        // A fresh program image, as a start from the desktop; under the
        // wrapper's command when one is given (a heap profiler).
        std::vector<std::string> words;
        if (const char* wrapper = std::getenv("QUIBBO_SESSION_RUN_WRAPPER")) {
            std::istringstream split(wrapper);
            for (std::string w; split >> w;)
                words.push_back(w);
        }
        for (const std::string& w : {std::filesystem::read_symlink("/proc/self/exe").string(),
                                     std::string(kChildFlag), course.string(), results,
                                     std::string(onX ? "x11" : "offscreen")})
            words.push_back(w);
        std::vector<char*> args;
        for (std::string& w : words)
            args.push_back(w.data());
        args.push_back(nullptr);

        const pid_t child = ::fork();
        if (child == 0) {
            ::execvp(args[0], args.data());
            std::_Exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the session ended with status " + std::to_string(status)).c_str());
            return;
        }
        std::ifstream in(results);
        long afterStartUp = 0, afterFirst = 0, final = 0, peak = 0, students = 0, screens = 0;
        in >> afterStartUp >> afterFirst >> final >> peak >> students >> screens;
        auto readLine = [&in] {
            std::vector<double> values;
            std::string line;
            std::getline(in >> std::ws, line);
            std::istringstream split(line);
            for (double v; split >> v;)
                values.push_back(v);
            std::sort(values.begin(), values.end());
            return values;
        };
        const std::vector<double> stops = readLine(), own = readLine();
        if (students != kStudents || stops.size() != kQuestions || own.size() != kQuestions) {
            state.SkipWithError(("not every question or vote reached the session: " + std::to_string(students) +
                                 " students, " + std::to_string(stops.size()) + " questions")
                                    .c_str());
            return;
        }
        if (onX && screens != kQuestions) {
            state.SkipWithError(("the screen was captured for " + std::to_string(screens) + " of " +
                                 std::to_string(kQuestions) + " questions")
                                    .c_str());
            return;
        }
        state.counters["screen_pictures"] = static_cast<double>(screens);
        state.counters["startup_MB"] = afterStartUp / 1024.0;
        state.counters["q1_MB"] = afterFirst / 1024.0;
        state.counters["final_MB"] = final / 1024.0;
        state.counters["peak_MB"] = peak / 1024.0;
        state.counters["peak_goal"] = peak / 1024.0 / 70.0;  // ratio to the goal of 70 MB
        state.counters["stop_to_chart_median_s"] = stops[stops.size() / 2];
        state.counters["stop_to_chart_max_s"] = stops.back();
        state.counters["stop_own_median_s"] = own[own.size() / 2];
        state.counters["stop_own_max_s"] = own.back();
    }
}
BENCHMARK(BM_SessionOf20Questions)->ArgName("x11")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], kChildFlag) == 0) {
        int one = 1;
        return RunSession(one, argv, argv[2], argv[3], std::strcmp(argv[4], "x11") == 0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
