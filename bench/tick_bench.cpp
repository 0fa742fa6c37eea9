// One polling tick that reads 55 full vote packets (770 votes) into a class
// of 4,000 remotes, with the grid on.
//
// BM_TickAsTheProgramRunsIt is the tick as the running program pays for it:
// a QApplication (on the platform QT_QPA_PLATFORM names, offscreen when
// unset), the system clock, the program's windows as it builds them (the
// command bar shown with its clock line, the results display, the real votes
// grid shown) and the clock's step after each reading; the program's poll
// timer delivers each tick from the event loop, which runs the 80 ms between
// ticks. Its time is the tick's (tick_cpu_us its processor time);
// painting_cpu_us is the processor time the event loop then spends on what
// the tick changed.
// BM_TickOfTheLogic is the logic alone: the fake clock and a table in place
// of the grid.
#include "app/Program.h"
#include "app/ProgramWindows.h"
#include "app/StartUpSteps.h"
#include "base/PollingTick.h"
#include "commandbar/frmCommand.h"
#include "display/DisplayWindows.h"
#include "display/frmGrid.h"
#include "platform/Clock.h"
#include "store/CourseSettings.h"
#include "support/QtBenchmarkMain.h"
#include "support/TempDir.h"
#include "support/VoteTickRig.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace quibbo;

// The poll timer starts again as a tick ends: the next tick comes 80 ms on.
constexpr int kGapMs = PollingTick::kIntervalMs;

// The slots that vote: every fifth, so a page of the grid holds some.
int SlotOf(int packet, int entry) { return 1 + (packet * 14 + entry) * 5; }

struct Grid final : test::QuietResults {
    std::vector<std::uint32_t> colors = std::vector<std::uint32_t>(4001, kColorWhite);
    std::vector<std::string> captions = std::vector<std::string>(4001);
    bool GridCellColor(int slot, std::uint32_t& c) override
    {
        c = colors[static_cast<size_t>(slot)];
        return true;
    }
    bool SetGridCell(int slot, const std::string& caption, std::uint32_t c) override
    {
        colors[static_cast<size_t>(slot)] = c;
        captions[static_cast<size_t>(slot)] = caption;
        return true;
    }
};

void BM_TickOfTheLogic(benchmark::State& state)
{
    Grid grid;
    test::VoteTickRig rig{grid};
    rig.store.settings.SHOWGRID = "TRUE";

    rig.SeatClassAndStartVoting();
    rig.LoadPackets(SlotOf);
    for (auto _ : state)
        rig.Round();
    if (rig.base.state.AnswerTally[0] != 770)
        state.SkipWithError("not every vote was recorded");
    state.SetItemsProcessed(state.iterations() * 770);
}
BENCHMARK(BM_TickOfTheLogic)->Unit(benchmark::kMicrosecond);

// Processor time of this thread, in seconds.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the event loop until the program's poll timer has delivered one tick,
// 80 ms on, as the running program gets it: `timed` is called around the
// tick, which the filter runs where the event loop would have.
class OneTickFromTheLoop final : public QObject {
public:
    explicit OneTickFromTheLoop(Timer& poll) : poll_(poll) { poll_.installEventFilter(this); }
    ~OneTickFromTheLoop() override { poll_.removeEventFilter(this); }
    // Runs the loop for one tick; returns the loop's processor time, the
    // tick's included.
    template <class Around>
    double Run(Around around)
    {
        const double start = ThreadSeconds();
        QEventLoop loop;
        around_ = [&] {
            around([&] { poll_.event(current_); });
            // The bench stops the timer the tick started again: the next
            // tick comes when the bench asks for it.
            poll_.stop();
            loop.quit();
        };
        poll_.start(kGapMs);
        loop.exec();
        return ThreadSeconds() - start;
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != &poll_ || e->type() != QEvent::Timer || !around_)
            return false;
        current_ = e;
        auto around = std::move(around_);
        around_ = nullptr;
        around();
        return true;
    }

private:
    Timer& poll_;
    QEvent* current_ = nullptr;
    std::function<void()> around_;
};

// Counts the paints of a window.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// The system clock, noting the time spent in the fixed waits the base's
// display lines ask for (30 ms each, serving window events meanwhile): the
// tick's own work is what it takes beyond them.
class WaitNotingClock final : public SystemClock {
public:
    void WaitMilliseconds(double ms) override;
    int waits = 0;
    double waitSeconds = 0, waitCpuSeconds = 0;
};

void WaitNotingClock::WaitMilliseconds(double ms)
{
    ++waits;
    const double cpu = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    SystemClock::WaitMilliseconds(ms);
    waitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    waitCpuSeconds += ThreadSeconds() - cpu;
}

// The tick the benchmark times; callgrind counts it alone, without the
// window events its reads and waits serve, with
// --toggle-collect='*TimedTick*' --toggle-collect='QCoreApplication::processEvents*'.
template <class Tick>
[[gnu::noinline]] void TimedTick(Tick& tick) { tick(); }

// The tick's own time beyond its fixed waits, and the processor time the
// event loop spends on what the tick left (the grid's painting) in the gap
// before the next tick and in those waits.
void BM_TickAsTheProgramRunsIt(benchmark::State& state)
{
    test::TempDir course;
    WaitNotingClock clock;
    ScriptedMessageBoxes boxes;
    Program program(PlatformServices{clock, boxes});
    program.store.CourseFolder = course.path();
    SetDefaultSettings(program.session);
    program.store.settings.SHOWGRID = "TRUE";
    // The bar and the results display as the start-up makes them: buttons,
    // hidden charts, the bar's size, the session ready, the bar shown.
    ProgramWindows windows(program);
    frmCommand& bar = windows.Command();
    bar.SetUpButtons();
    quibbo::Display(program).PrepareChartWindows();
    program.gridFlags.ShowGrid = program.store.settings.GridShown();
    program.gridFlags.ShowGridVotes = program.store.settings.GridVotesShown();
    bar.ApplyBarSize();
    bar.HideClock();
    ShowSessionReady(program.base.state, bar);
    bar.ApplyButtonFont();
    bar.show();
    test::VoteTickPlay play(program.base, program.store, program.remotes);

    // The start of voting shows the clock line and the grid; the start
    // served at the base sets the poll going, so the clock runs.
    play.SeatClassAndStartVoting();
    program.baseActivity.Polling = true;
    play.LoadPackets(SlotOf);
    frmGrid& grid = quibbo::Display(program).Grid();
    // The poll timer delivers each tick from the event loop; the bench stops
    // the timer the tick started again, so no tick runs in between, and
    // loads the next round of packets.
    OneTickFromTheLoop ticks(program.base.PollTimer());
    // The first rounds: every remote's first vote, the grid laid out.
    for (int i = 0; i < test::PacketPlayer::kRounds; ++i) {
        ticks.Run([](auto tick) { tick(); });
        play.player.NextRound();
    }

    double loopSeconds = 0, tickSeconds = 0;
    PaintCounter painted;
    grid.installEventFilter(&painted);
    int paintsInTicks = 0;
    const int waitsBefore = clock.waits;
    double waitsSeconds = 0;
    std::vector<double> ownSeconds;
    for (auto _ : state) {
        double tickCpu = 0;
        const double loopCpu = ticks.Run([&](auto tick) {
            const double cpu = ThreadSeconds();
            const int paints = painted.paints;
            const double waited = clock.waitSeconds, waitedCpu = clock.waitCpuSeconds;
            const auto start = std::chrono::steady_clock::now();
            TimedTick(tick);
            const auto end = std::chrono::steady_clock::now();
            const double waitCpu = clock.waitCpuSeconds - waitedCpu;
            const double wait = clock.waitSeconds - waited;
            tickCpu = ThreadSeconds() - cpu - waitCpu;
            waitsSeconds += wait;
            paintsInTicks += painted.paints - paints;
            ownSeconds.push_back(std::chrono::duration<double>(end - start).count() - wait);
        });
        tickSeconds += tickCpu;
        loopSeconds += loopCpu - tickCpu;
        state.SetIterationTime(ownSeconds.back());
        play.player.NextRound();
    }
    if (program.base.state.AnswerTally[0] != 770 || !grid.isVisible() || !bar.isVisible() ||
        bar.lblTimer->text() == QLatin1String("Wait"))
        state.SkipWithError("not every vote was recorded, or the grid, the bar or its clock is not shown");
    state.SetItemsProcessed(state.iterations() * 770);
    state.counters["tick_cpu_us"] = tickSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["grid_paints_in_ticks"] = paintsInTicks;
    state.counters["painting_cpu_us"] = loopSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["fixed_waits"] = clock.waits - waitsBefore;
    // The median tick: a tick that another process held up on a busy
    // machine moves the mean, not the median.
    std::nth_element(ownSeconds.begin(), ownSeconds.begin() + static_cast<std::ptrdiff_t>(ownSeconds.size() / 2),
                     ownSeconds.end());
    state.counters["median_us"] = ownSeconds.empty() ? 0 : ownSeconds[ownSeconds.size() / 2] * 1e6;
    state.counters["fixed_wait_us"] = waitsSeconds * 1e6 / static_cast<double>(state.iterations());
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_TickAsTheProgramRunsIt)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

QUIBBO_QT_BENCHMARK_MAIN()
