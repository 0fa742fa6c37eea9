// The roll-call screen's work per timer event: one scroll tick runs every
// 10 ms, and a row that wraps searches the roster for the next student not
// yet registered. The worst case is a full roster of which nearly everyone
// is registered; the load builds the list of names held twice.
#include "store/RemoteId.h"
#include "courses/RollCall.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "support/Fakes.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

struct Class {
    quibbo::FakeClock clock;
    quibbo::ScriptedMessageBoxes boxes;
    quibbo::Store store{clock, boxes};
    explicit Class(int registered)
    {
        for (int i = 1; i <= 3999; ++i) {
            const std::string id = "S" + std::to_string(100000 + i);
            store.roster.Roster[static_cast<std::size_t>(i)] =
                quibbo::RosterEntry{id, "Last" + std::to_string(i % 1500), "First", "Last" + std::to_string(i % 1500)};
            if (i <= registered)
                store.registrations.RegisterRemote(quibbo::FormatRemoteID(0x100000 + i), id);
        }
        store.roster.RosterCount = 3999;
    }
};

void ScrollTick(benchmark::State& state)
{
    Class c(static_cast<int>(state.range(0)));
    quibbo::RollCallBoard board(c.store, c.clock);
    board.Load();
    for (auto _ : state) {
        board.Scroll_Names(30);
        benchmark::DoNotOptimize(board.rows[0].Top);
    }
}
BENCHMARK(ScrollTick)->Arg(0)->Arg(3990);

void LoadScreen(benchmark::State& state)
{
    Class c(0);
    quibbo::RollCallBoard board(c.store, c.clock);
    for (auto _ : state) {
        board.Load();
        benchmark::DoNotOptimize(board.rows[0].Name);
    }
}
BENCHMARK(LoadScreen);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
