// The polling tick of 770 votes (55 full packets): without the diagnostic
// windows, with them loaded and hidden (as the running program has them),
// and with both read-out windows shown.
#include "base/DiagnosticForms.h"
#include "base/frmProgramTest.h"
#include "base/frmVoteDisplay.h"
#include "support/QtBenchmarkMain.h"
#include "support/VoteTickRig.h"

#include <memory>

namespace {

using namespace quibbo;

void BM_TickOf770Votes(benchmark::State& state)
{
    test::VoteTickRig rig;
    std::unique_ptr<DiagnosticForms> forms;
    if (state.range(0) != 0) {
        forms = std::make_unique<DiagnosticForms>(rig.base);
        forms->Load();
        rig.quiet.diagnostics.forms = forms.get();
    }
    if (state.range(0) == 2) {
        forms->VoteDisplay().show();
        forms->ProgramTest().show();
    }

    rig.SeatClassAndStartVoting();
    // The first twenty slots vote too, so their read-outs are written.
    rig.LoadPackets([](int p, int i) { return p == 0 ? 1 + i : 1 + (p * 14 + i) * 5; });
    for (auto _ : state)
        rig.Round();
    state.SetItemsProcessed(state.iterations() * 770);
    static const char* const labels[] = {"no windows", "windows hidden", "windows shown"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_TickOf770Votes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

QUIBBO_QT_BENCHMARK_MAIN()
