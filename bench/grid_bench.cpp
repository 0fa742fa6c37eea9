// The votes grid: loading it (4000 cells) at the first question start, and
// one vote's cell update, which runs inside the 80 ms polling tick.
#include "app/Program.h"
#include "display/DisplayResults.h"
#include "display/DisplayWindows.h"
#include "display/frmGrid.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include "support/QtBenchmarkMain.h"
#include "support/Fakes.h"

namespace {

struct Bench {
    quibbo::FakeClock clock;
    quibbo::ScriptedMessageBoxes boxes;
    quibbo::Program program{quibbo::PlatformServices{clock, boxes}};
    quibbo::DisplayResults results{program.session, program.base, quibbo::Display(program)};
    Bench()
    {
        // The grid is set to show votes and the student count to 3,999 before any benchmark calls
        // Grid(), so each grid is built for that class size.
        program.store.settings.SHOWGRIDVOTES = "TRUE";
        program.store.tables.StudentCount = 3999;
    }
};

void LoadGrid(benchmark::State& state)
{
    Bench b;
    for (auto _ : state) {
        quibbo::frmGrid& g = b.results.Grid();
        benchmark::DoNotOptimize(&g);
        // Deleting the grid and processing the pending events run outside the timing, so each
        // timed step covers only the Grid() call that builds the grid.
        state.PauseTiming();
        delete &g;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadGrid)->Unit(benchmark::kMillisecond);

void VoteCell(benchmark::State& state)
{
    Bench b;
    quibbo::frmGrid& g = b.results.Grid();
    g.show();
    QCoreApplication::processEvents();
    int slot = 1;
    for (auto _ : state) {
        std::uint32_t colour = 0;
        // The cell's current colour picks the other of the two colours, so every update changes
        // the cell rather than rewriting the same value.
        b.results.GridCellColor(slot, colour);
        b.results.SetGridCell(slot, "12AB3C45", colour == 0xC0FFC0 ? 0xFFC0C0 : 0xC0FFC0);
        // Slots cycle from 1 to 54: at slot 54, 54 % 54 + 1 gives 1.
        slot = slot % 54 + 1;
    }
    QCoreApplication::processEvents();
}
BENCHMARK(VoteCell)->Unit(benchmark::kMicrosecond);

void ClearGrid(benchmark::State& state)
{
    Bench b;
    // The grid is built once before the loop, so the timed ClearGrid calls work on a loaded grid.
    b.results.Grid();
    for (auto _ : state)
        b.results.ClearGrid();
}
BENCHMARK(ClearGrid)->Unit(benchmark::kMicrosecond);

} // namespace

QUIBBO_QT_BENCHMARK_MAIN()
