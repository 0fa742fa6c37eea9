// One polling tick that reads 55 full vote packets (770 votes) into a class
// of 4,000 remotes, with the grid shown.
#include "base/BaseSystem.h"
#include "commandbar/Program.h"
#include "platform/BaseProtocol.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace quibbo;

// A base whose answer to every request is the same 55 packets, numbered
// from the buffer asked for.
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
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program({clock, messages});
    Grid grid;
    PacketPlayer base;
    BaseSystem& link = program.base;
    link.processEvents = nullptr;
    link.hooks.display = &grid;
    link.UseTransport(&base);
    program.bar.FoundBase = 1;
    program.bar.InstructorID = "FFFFFFFF";
    program.store.settings.SHOWGRID = "TRUE";

    // The class: 3,999 remotes in their slots (the most vote intake opens).
    auto& session = program.store.session;
    session.NextQuestionNumber = 2;
    for (int s = 1; s <= kMaxRemoteSlot; ++s)
        session.Students[s].RemoteID = 0x100000 + s * 7;
    session.StudentCount = kMaxRemoteSlot;
    link.tick.StartVoting();
    link.state.StartRequest = false;

    // 770 of them vote, 14 to a packet.
    for (int p = 0; p < 55; ++p) {
        std::vector<baseproto::VoteEntry> entries;
        for (int i = 0; i < 14; ++i) {
            const int s = 1 + (p * 14 + i) * 5;
            entries.push_back({static_cast<std::uint8_t>('a' + (s % 5)), 0x100000 + s * 7});
        }
        base.packets.push_back(entries);
    }

    int round = 0;
    for (auto _ : state) {
        // Each round the class moves one answer on, so every vote changes.
        for (auto& packet : base.packets)
            for (auto& e : packet)
                e.choiceByte = static_cast<std::uint8_t>('a' + (e.choiceByte - 'a' + 1) % 5);
        link.tick.RequestVotes();
        clock.Advance(80);
        link.tick.tmrCheckUSB_Timer();
        ++round;
    }
    if (link.state.AnswerTally[0] != 770)
        state.SkipWithError("not every vote was recorded");
    state.SetItemsProcessed(state.iterations() * 770);
}
BENCHMARK(BM_TickOf770Votes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
