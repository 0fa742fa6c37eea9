// One polling tick that reads 55 full vote packets (770 votes) into a class
// of 4,000 remotes, with the grid shown.
#include "support/VoteTickRig.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace quibbo;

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

void BM_TickOf770Votes(benchmark::State& state)
{
    Grid grid;
    test::VoteTickRig rig;
    rig.base.hooks.display = &grid;
    rig.store.settings.SHOWGRID = "TRUE";

    rig.SeatClassAndStartVoting();
    rig.LoadPackets([](int p, int i) { return 1 + (p * 14 + i) * 5; });
    for (auto _ : state)
        rig.Round();
    if (rig.base.state.AnswerTally[0] != 770)
        state.SkipWithError("not every vote was recorded");
    state.SetItemsProcessed(state.iterations() * 770);
}
BENCHMARK(BM_TickOf770Votes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
