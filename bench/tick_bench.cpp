// One polling tick that reads 55 full vote packets (770 votes) into a class
// of 4,000 remotes, with the grid on.
//
// BM_TickAsTheProgramRunsIt is the tick as the running program pays for it:
// a QApplication (on the platform QT_QPA_PLATFORM names, offscreen when
// unset), the system clock, and the real votes grid shown, with the event
// loop running between ticks. Its time is the tick's (tick_cpu_us its
// processor time); painting_cpu_us is the processor time the event loop then
// spends on what the tick changed.
// BM_TickOfTheLogic is the logic alone: the fake clock and a table in place
// of the grid.
#include "app/Program.h"
#include "display/DisplayResults.h"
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

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace quibbo;

constexpr int kGapMs = 40;

// The slots that vote: every fifth, so a page of the grid holds some.
int SlotOf(int packet, int entry) { return 1 + (packet * 14 + entry) * 5; }

struct Grid final : ResultsDisplay {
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
    test::VoteTickRig rig;
    rig.base.hooks.display = &grid;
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

// The event loop between two ticks: 80 ms less the tick, of which the
// window system's paint of what the tick changed takes what it takes.
// Returns the processor time it used, in seconds.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double EventLoopBetweenTicks()
{
    const double start = ThreadSeconds();
    QEventLoop loop;
    QTimer::singleShot(kGapMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return ThreadSeconds() - start;
}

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

// The tick the benchmark times; callgrind counts it alone with
// --toggle-collect='*TimedTick*'.
[[gnu::noinline]] void TimedTick(PollingTick& tick) { tick.tmrCheckUSB_Timer(); }

// The tick's own time, and the processor time the event loop spends on
// what the tick left (the grid's painting) in the gap before the next tick.
void BM_TickAsTheProgramRunsIt(benchmark::State& state)
{
    test::TempDir course;
    SystemClock clock;
    ScriptedMessageBoxes boxes;
    Program program(PlatformServices{clock, boxes});
    program.store.CourseFolder = course.path();
    SetDefaultSettings(program.session);
    program.store.settings.SHOWGRID = "TRUE";
    DisplayResults results(program.session, program.base, quibbo::Display(program));
    program.base.hooks.display = &results;
    // The tick and the grid it fills, without a bar: no clock step.
    program.base.tick.clockStep = [] {};
    test::VoteTickPlay play(program.base, program.store, program.remotes);

    play.SeatClassAndStartVoting();
    play.LoadPackets(SlotOf);
    frmGrid& grid = results.Grid();
    grid.show();
    // The first rounds: every remote's first vote, the grid laid out.
    for (int i = 0; i < test::PacketPlayer::kRounds; ++i) {
        program.base.tick.tmrCheckUSB_Timer();
        play.player.NextRound();
        EventLoopBetweenTicks();
    }

    double loopSeconds = 0, tickSeconds = 0;
    PaintCounter painted;
    grid.installEventFilter(&painted);
    int paintsInTicks = 0;
    for (auto _ : state) {
        const double cpu = ThreadSeconds();
        const int paints = painted.paints;
        const auto start = std::chrono::steady_clock::now();
        TimedTick(program.base.tick);
        const auto end = std::chrono::steady_clock::now();
        tickSeconds += ThreadSeconds() - cpu;
        paintsInTicks += painted.paints - paints;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        play.player.NextRound();
        loopSeconds += EventLoopBetweenTicks();
    }
    if (program.base.state.AnswerTally[0] != 770 || !grid.isVisible())
        state.SkipWithError("not every vote was recorded, or the grid is not shown");
    state.SetItemsProcessed(state.iterations() * 770);
    state.counters["tick_cpu_us"] = tickSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["grid_paints_in_ticks"] = paintsInTicks;
    state.counters["painting_cpu_us"] = loopSeconds * 1e6 / static_cast<double>(state.iterations());
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_TickAsTheProgramRunsIt)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

QUIBBO_QT_BENCHMARK_MAIN()
