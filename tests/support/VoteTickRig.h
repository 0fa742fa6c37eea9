#pragma once
// The benchmarks' polling tick rig: the base link on a session over fakes,
// its base answering every vote request with the same full packets, a class
// of 3,999 remotes in their slots with voting open, and one round of the
// tick.
#include "base/BaseSystem.h"
#include "platform/BaseProtocol.h"
#include "support/SessionRig.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quibbo::test {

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

struct VoteTickRig : BaseRig {
    PacketPlayer player;

    VoteTickRig()
    {
        base.UseTransport(&player);
        bar.FoundBase = 1;
        bar.InstructorID = "FFFFFFFF";
    }

    // The class: 3,999 remotes in their slots (the most vote intake opens),
    // with voting started.
    void SeatClassAndStartVoting()
    {
        auto& tables = store.session;
        tables.NextQuestionNumber = 2;
        for (int s = 1; s <= kMaxRemoteSlot; ++s)
            tables.Students[s].RemoteID = 0x100000 + s * 7;
        tables.StudentCount = kMaxRemoteSlot;
        base.tick.StartVoting();
        base.state.StartRequest = false;
    }

    // 770 votes, 14 to a packet; slotOf(p, i) is the slot whose remote casts
    // entry i of packet p.
    void LoadPackets(const std::function<int(int, int)>& slotOf)
    {
        for (int p = 0; p < 55; ++p) {
            std::vector<baseproto::VoteEntry> entries;
            for (int i = 0; i < 14; ++i) {
                const int s = slotOf(p, i);
                entries.push_back({static_cast<std::uint8_t>('a' + (s % 5)), 0x100000 + s * 7});
            }
            player.packets.push_back(entries);
        }
    }

    // One round: the class moves one answer on, so every vote changes, and
    // one polling tick reads the packets.
    void Round()
    {
        for (auto& packet : player.packets)
            for (auto& e : packet)
                e.choiceByte = static_cast<std::uint8_t>('a' + (e.choiceByte - 'a' + 1) % 5);
        base.tick.RequestVotes();
        Tick();
    }
};

} // namespace quibbo::test
