// The polling tick of 770 votes (55 full packets): without the diagnostic
// windows, with them loaded and hidden (as the running program has them),
// and with both read-out windows shown.
#include "base/BaseSystem.h"
#include "base/DiagnosticForms.h"
#include "base/frmProgramTest.h"
#include "base/frmVoteDisplay.h"
#include "commandbar/Program.h"
#include "platform/BaseProtocol.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace quibbo;

// Answers every vote request with the same packets, numbered from the
// buffer asked for.
class PacketPlayer final : public BaseTransport {
public:
    std::vector<std::vector<baseproto::VoteEntry>> packets;
    bool Open() override { return true; }
    void Close() override {}
    bool IsPresent() override { return true; }
    bool Write(const BaseReport& r) override
    {
        if (r[2] == baseproto::kBuffer && r[3] == baseproto::kRequestVotes) {
            queue.clear();
            next = 0;
            for (size_t i = 0; i < packets.size(); ++i) {
                const auto n = static_cast<std::uint8_t>(r[4] + i);
                queue.push_back(baseproto::MakeVotePacket(n, static_cast<std::uint8_t>(n + 1),
                                                          i + 1 < packets.size(), packets[i]));
            }
        }
        return true;
    }
    int Read(BaseReport& r) override
    {
        if (next >= queue.size())
            return 0;
        r = queue[next++];
        return kBaseReportSize;
    }
    std::vector<BaseReport> queue;
    size_t next = 0;
};

void BM_TickOf770Votes(benchmark::State& state)
{
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program({clock, messages});
    PacketPlayer base;
    BaseSystem& link = program.base;
    link.processEvents = nullptr;
    link.UseTransport(&base);
    program.bar.FoundBase = 1;
    program.bar.InstructorID = "FFFFFFFF";
    std::unique_ptr<DiagnosticForms> forms;
    if (state.range(0) != 0)
        forms = std::make_unique<DiagnosticForms>(link);
    if (state.range(0) == 2) {
        forms->VoteDisplay().show();
        forms->ProgramTest().show();
    }

    auto& session = program.store.session;
    session.NextQuestionNumber = 2;
    for (int s = 1; s <= kMaxRemoteSlot; ++s)
        session.Students[s].RemoteID = 0x100000 + s * 7;
    session.StudentCount = kMaxRemoteSlot;
    link.tick.StartVoting();
    link.state.StartRequest = false;
    for (int p = 0; p < 55; ++p) {
        std::vector<baseproto::VoteEntry> entries;
        for (int i = 0; i < 14; ++i) {
            // The first twenty slots vote too, so their read-outs are written.
            const int s = p == 0 ? 1 + i : 1 + (p * 14 + i) * 5;
            entries.push_back({static_cast<std::uint8_t>('a' + (s % 5)), 0x100000 + s * 7});
        }
        base.packets.push_back(entries);
    }
    for (auto _ : state) {
        for (auto& packet : base.packets)
            for (auto& e : packet)
                e.choiceByte = static_cast<std::uint8_t>('a' + (e.choiceByte - 'a' + 1) % 5);
        link.tick.RequestVotes();
        clock.Advance(80);
        link.tick.tmrCheckUSB_Timer();
    }
    state.SetItemsProcessed(state.iterations() * 770);
    static const char* const labels[] = {"no windows", "windows hidden", "windows shown"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_TickOf770Votes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
