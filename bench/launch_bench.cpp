// The launch of the real program, as the instructor starts it: the quibbo
// executable of this build, started as a fresh process on an X display with
// the simulated base station, in a course folder of its own. Run it on a
// virtual display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/test-release/bench_launch_bench
//
// The benchmark watches the display: the welcome screen counts as there when
// its window is mapped and painted; it is clicked on its Start tile at once,
// and the bar counts as there when the window titled "Quibbo" is mapped and
// painted. Then the program is ended by SIGTERM, as at a logout.
//
// Figures (seconds, the middle of the runs is what Google Benchmark's
// aggregates give with --benchmark_repetitions):
//   welcome_s     launch to the welcome screen painted
//   bar_s         launch to the bar painted, less the time the welcome screen
//                 waited for the click and less the base's fixed waits of its
//                 bring-up (kBaseWaitsMs: the configuration's and the buffer
//                 reset's echo waits)
//   bar_total_s   launch to the bar painted, everything included
//   welcome_goal, bar_goal: the figures as ratios to 0.25 s and 0.4 s
//   welcome_cpu_s, bar_cpu_s: the processor time the program had used when
//                 the welcome screen and the bar were there (user and
//                 system, in steps of 10 ms), which a loaded machine
//                 stretches less than the wall-clock figures
//   welcome_mb    the program's resident memory when the welcome screen was
//                 there, in megabytes
//   quit_s        from the end asked (SIGTERM, as at a logout) to the
//                 program gone
// Each run has a runtime folder of its own (XDG_RUNTIME_DIR), so the lock
// of another running Quibbo does not stop it.
// The first argument is the course's size: 0 is a new course, 3999 a course
// of 3,999 students with their remotes registered, 200 a class of 200
// students in the roster and none registered, their names written in the
// script of the second argument (a Roster.txt saved as UTF-8): 0 Latin, 1
// Chinese, 2 Arabic, 3 Cyrillic. The third is how long the welcome screen
// waits for the click, in milliseconds: 0 clicks as soon as it is painted,
// which no instructor does; 500 is a quick hand, time the program has to
// make ready what the roster needs (ICU's Latin spelling of the other
// scripts). Whatever the script, the bar should come as soon as a Latin
// class's. A wait of -1 is no click: the program is ended at once at the
// welcome screen, as an instructor quits right after the start, and ends
// without waiting for what it was making ready.
#include "support/LargeCourse.h"
#include "support/TempDir.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The base's bring-up waits this long whatever the base does: 50 ms before
// the configuration, its echo wait (50), 50 before the poll stop, 50 after
// it, its echo wait (50), and the buffer reset's echo wait (50). The course
// names no instructor's remote, so none is sent.
constexpr int kBaseWaitsMs = 300;
constexpr double kWelcomeGoal = 0.25;
constexpr double kBarGoal = 0.4;
constexpr int kWelcomeWidth = 499, kWelcomeHeight = 498;

// The scripts of a 200-student class: 10 last names by 20 first names,
// each student a name of its own.
enum Script { kLatin, kChinese, kArabic, kCyrillic };

void WriteClassOf200(const fs::path& course, int script)
{
    static const char* const kLast[][10] = {
        {"Smith", "Garcia", "Miller", "Brown", "Wilson", "Moore", "Taylor", "Clark", "Lewis", "Walker"},
        {"\xE7\x8E\x8B", "\xE6\x9D\x8E", "\xE5\xBC\xA0", "\xE5\x88\x98", "\xE9\x99\x88",
         "\xE6\x9D\xA8", "\xE9\xBB\x84", "\xE8\xB5\xB5", "\xE5\x90\xB4", "\xE5\x91\xA8"},
        {"\xD8\xAD\xD8\xB3\xD9\x86", "\xD8\xB9\xD9\x84\xD9\x8A", "\xD8\xB9\xD9\x85\xD8\xB1",
         "\xD8\xAE\xD8\xA7\xD9\x84\xD8\xAF", "\xD9\x8A\xD9\x88\xD8\xB3\xD9\x81",
         "\xD8\xB3\xD8\xB9\xD9\x8A\xD8\xAF", "\xD9\x86\xD8\xA7\xD8\xB5\xD8\xB1",
         "\xD8\xB5\xD8\xA7\xD9\x84\xD8\xAD", "\xD9\x83\xD8\xB1\xD9\x8A\xD9\x85",
         "\xD8\xB3\xD9\x84\xD9\x8A\xD9\x85"},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2",
         "\xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2", "\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB8\xD0\xBD",
         "\xD0\x9F\xD0\xBE\xD0\xBF\xD0\xBE\xD0\xB2", "\xD0\x92\xD0\xBE\xD0\xBB\xD0\xBA\xD0\xBE\xD0\xB2",
         "\xD0\x9A\xD0\xBE\xD0\xB7\xD0\xBB\xD0\xBE\xD0\xB2", "\xD0\x9B\xD0\xB5\xD0\xB1\xD0\xB5\xD0\xB4\xD0\xB5\xD0\xB2",
         "\xD0\xA1\xD0\xBE\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB2", "\xD0\xA6\xD0\xBE\xD0\xB9"},
    };
    // Each first name is a syllable or two of the script, numbered apart by
    // a second one.
    static const char* const kFirst[][5] = {
        {"Ann", "Ben", "Cara", "Dan", "Eve"},
        {"\xE4\xBC\x9F", "\xE8\x8A\xB3", "\xE5\xA8\x9C", "\xE6\x95\x8F", "\xE9\x9D\x99"},
        {"\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF", "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF",
         "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9", "\xD9\x81\xD8\xA7\xD8\xB7\xD9\x85\xD8\xA9",
         "\xD9\x85\xD8\xB1\xD9\x8A\xD9\x85"},
        {"\xD0\x90\xD0\xBD\xD1\x8F", "\xD0\xAE\xD0\xBB\xD0\xB8\xD1\x8F", "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F",
         "\xD0\xAF\xD0\xBD\xD0\xB0", "\xD0\x95\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB0"},
    };
    static const char* const kSecond[][4] = {
        {"a", "e", "o", "y"},
        {"\xE6\x98\x8E", "\xE5\xBC\xBA", "\xE4\xB8\xBD", "\xE5\x86\x9B"},
        {"\xD8\xA8", "\xD8\xAA", "\xD8\xAC", "\xD8\xAF"},
        {"\xD0\xB0", "\xD0\xB5", "\xD0\xBE", "\xD1\x8F"},
    };
    std::string roster = "\xEF\xBB\xBF";
    for (int i = 0; i < 200; ++i)
        roster += std::string(kLast[script][i % 10]) + "," + kFirst[script][(i / 10) % 5] + kSecond[script][i / 50] +
                  ",S" + std::to_string(100000 + i) + "\r\n";
    quibbo::test::WriteBytes(course / "Roster.txt", roster);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// User and system time of a running process, from /proc.
double CpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The resident memory of a running process, in megabytes, from /proc.
double ResidentMegabytes(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Shown {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

bool IsWelcome(const XWindowAttributes& a) { return a.width == kWelcomeWidth && a.height == kWelcomeHeight; }

bool IsBar(Display* d, Window w)
{
    char* name = nullptr;
    const bool bar = XFetchName(d, w, &name) && name && std::strcmp(name, "Quibbo") == 0;
    if (name)
        XFree(name);
    return bar;
}

// Painted: what the screen shows over the window is not all one colour.
bool Painted(Display* d, const Shown& s)
{
    XImage* image = XGetImage(d, DefaultRootWindow(d), s.x, s.y, static_cast<unsigned>(s.width),
                              static_cast<unsigned>(s.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < s.height && !varied; y += 2)
        for (int x = 0; x < s.width && !varied; x += 2)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

// Waits for a window of the root to be mapped that `wanted` accepts, then
// for it to be painted. Empty when the time runs out or the program ended.
template <typename Wanted>
Shown WaitShown(Display* d, pid_t child, Clock::time_point deadline, Wanted wanted)
{
    Shown shown;
    while (Clock::now() < deadline) {
        if (!shown.window) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type != MapNotify || shown.window)
                    continue;
                XWindowAttributes a;
                if (XGetWindowAttributes(d, e.xmap.window, &a) && wanted(e.xmap.window, a))
                    shown = {e.xmap.window, a.x, a.y, a.width, a.height};
            }
            if (!shown.window) {
                pollfd p{ConnectionNumber(d), POLLIN, 0};
                ::poll(&p, 1, 5);
            }
        }
        if (shown.window) {
            if (Painted(d, shown))
                return shown;
            ::usleep(500);
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return {};
    }
    return {};
}

void Click(Display* d, const Shown& s, int x, int y)
{
    XTestFakeMotionEvent(d, -1, s.x + x, s.y + y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

void BM_LaunchToWelcomeAndBar(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
        return;
    }
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "quibbo";
    if (!fs::exists(program)) {
        state.SkipWithError(("no program at " + program.string()).c_str());
        return;
    }
    quibbo::test::TempDir dir;
    // The program's folder is its course folder.
    const fs::path course = dir / "course";
    fs::create_directories(course);
    fs::copy_file(program, course / "quibbo");
    if (state.range(0) == 3999)
        quibbo::test::WriteLargeCourse(course);
    else if (state.range(0) == 200)
        WriteClassOf200(course, static_cast<int>(state.range(1)));
    const fs::path votes = dir / "votes.txt";
    quibbo::test::WriteBytes(votes, "");
    const fs::path runtime = dir / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);

    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        state.SkipWithError("cannot open the X display");
        return;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, True);

    const bool quitAtWelcome = state.range(2) < 0;
    double welcomeSum = 0, barSum = 0, totalSum = 0, cpuSum = 0, welcomeCpuSum = 0, barCpuSum = 0, welcomeMbSum = 0,
           quitSum = 0;
    for (auto _ : state) {
        XSync(d, True);  // no map from an earlier run
        const Clock::time_point launch = Clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(course.c_str()) != 0)
                std::_Exit(126);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::setenv("QUIBBO_SIMULATED_BASE", votes.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            ::execl((course / "quibbo").c_str(), "quibbo", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        const Clock::time_point deadline = launch + std::chrono::seconds(30);
        const Shown welcome =
            WaitShown(d, child, deadline, [](Window, const XWindowAttributes& a) { return IsWelcome(a); });
        const Clock::time_point welcomeAt = Clock::now();
        const double welcomeCpu = CpuSeconds(child);
        const double welcomeMb = ResidentMegabytes(child);
        Shown bar;
        Clock::time_point clickAt = welcomeAt, barAt = welcomeAt;
        double barCpu = 0;
        if (welcome.window && !quitAtWelcome) {
            ::usleep(static_cast<useconds_t>(state.range(2) * 1000));
            clickAt = Clock::now();
            Click(d, welcome, 250, 250);  // the Start tile
            bar = WaitShown(d, child, deadline, [d](Window w, const XWindowAttributes&) { return IsBar(d, w); });
            barAt = Clock::now();
            barCpu = CpuSeconds(child);
        }
        const Clock::time_point quitAt = Clock::now();
        ::kill(child, SIGTERM);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        quitSum += Seconds(Clock::now() - quitAt);
        if (!welcome.window || (!bar.window && !quitAtWelcome)) {
            state.SkipWithError(welcome.window ? "the bar did not show" : "the welcome screen did not show");
            break;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the program ended with status " + std::to_string(status)).c_str());
            break;
        }
        welcomeSum += Seconds(welcomeAt - launch);
        totalSum += Seconds(barAt - launch);
        barSum += Seconds(barAt - launch) - Seconds(clickAt - welcomeAt) - kBaseWaitsMs / 1000.0;
        welcomeCpuSum += welcomeCpu;
        welcomeMbSum += welcomeMb;
        barCpuSum += barCpu;
        cpuSum += usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
                  usage.ru_stime.tv_usec * 1e-6;
    }
    XCloseDisplay(d);
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["welcome_s"] = welcomeSum / n;
        state.counters["run_cpu_s"] = cpuSum / n;
        state.counters["welcome_cpu_s"] = welcomeCpuSum / n;
        state.counters["welcome_mb"] = welcomeMbSum / n;
        state.counters["welcome_goal"] = welcomeSum / n / kWelcomeGoal;
        state.counters["quit_s"] = quitSum / n;
        if (!quitAtWelcome) {
            state.counters["bar_s"] = barSum / n;
            state.counters["bar_total_s"] = totalSum / n;
            state.counters["bar_cpu_s"] = barCpuSum / n;
            state.counters["bar_goal"] = barSum / n / kBarGoal;
        }
    }
}
BENCHMARK(BM_LaunchToWelcomeAndBar)
    ->Args({0, kLatin, 0})
    ->Args({3999, kLatin, 0})
    ->Args({200, kLatin, 0})
    ->Args({200, kChinese, 0})
    ->Args({200, kArabic, 0})
    ->Args({200, kCyrillic, 0})
    ->Args({200, kLatin, 500})
    ->Args({200, kChinese, 500})
    ->Args({200, kArabic, 500})
    ->Args({200, kCyrillic, 500})
    ->Args({200, kLatin, 300})
    ->Args({200, kChinese, 300})
    ->Args({200, kArabic, 300})
    ->Args({200, kCyrillic, 300})
    ->Args({200, kLatin, -1})
    ->Args({200, kChinese, -1})
    ->Args({200, kCyrillic, -1})
    ->ArgNames({"students", "script", "click_ms"})
    ->Unit(benchmark::kSecond)
    ->Iterations(5)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
