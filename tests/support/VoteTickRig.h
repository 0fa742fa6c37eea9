#pragma once
// The benchmarks' polling tick: a base that answers every vote request with
// the same 55 full packets (770 votes), a class of 3,999 remotes in their
// slots with voting open, and rounds in which every remote moves its answer
// on. VoteTickPlay does it over any base link (the whole program's, on the
// system clock); VoteTickRig over the logic's rig on the fake clock.
#include "base/BaseSystem.h"
#include "platform/BaseProtocol.h"
#include "store/Store.h"
#include "support/SessionRig.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quibbo::test {

// Answers every vote request with the packets of the round, numbered from
// the buffer asked for. The packets of the five rounds are built once, so a
// request costs the base no more than a copy.
class PacketPlayer final : public BaseTransport {
public:
    static constexpr int kRounds = 5;

    // Round k answers each entry with its choice moved on k places (A..E).
    void Load(const std::vector<std::vector<baseproto::VoteEntry>>& packets)
    {
        for (int k = 0; k < kRounds; ++k) {
            auto& reports = rounds_[static_cast<size_t>(k)];
            reports.clear();
            for (size_t i = 0; i < packets.size(); ++i) {
                std::vector<baseproto::VoteEntry> entries = packets[i];
                for (auto& e : entries)
                    e.choiceByte = static_cast<std::uint8_t>('a' + (e.choiceByte - 'a' + k) % 5);
                reports.push_back(baseproto::MakeVotePacket(0, 1, i + 1 < packets.size(), entries));
            }
        }
    }
    // The answer still to be read, and later ones, are the next round's.
    void NextRound() { round_ = (round_ + 1) % kRounds; }

    bool Open() override { return true; }
    void Close() override {}
    bool IsPresent() override { return true; }
    bool Write(const BaseReport& r) override
    {
        if (r[2] == baseproto::kBuffer && r[3] == baseproto::kRequestVotes) {
            first_ = r[4];
            next_ = 0;
            asked_ = true;
        }
        return true;
    }
    int Read(BaseReport& r) override
    {
        const std::vector<BaseReport>& answer = rounds_[static_cast<size_t>(round_)];
        if (!asked_ || next_ >= answer.size())
            return 0;
        r = answer[next_];
        // The buffer numbers lie outside the check byte's range.
        r[baseproto::kBufferByte] = static_cast<std::uint8_t>(first_ + next_);
        r[baseproto::kNextBufferByte] = static_cast<std::uint8_t>(first_ + next_ + 1);
        ++next_;
        return kBaseReportSize;
    }

private:
    std::array<std::vector<BaseReport>, kRounds> rounds_;
    int round_ = 0;
    bool asked_ = false;
    std::uint8_t first_ = 0;
    size_t next_ = 0;
};

struct VoteTickPlay {
    VoteTickPlay(BaseSystem& link, Store& data, RemoteRoles& remotes) : base(link), store(data)
    {
        base.UseTransport(&player);
        base.state.FoundBase = 1;
        remotes.InstructorID = "FFFFFFFF";
    }

    // The class: 3,999 remotes in their slots (the most vote intake opens),
    // with voting started and the first votes asked for.
    void SeatClassAndStartVoting()
    {
        auto& tables = store.tables;
        tables.NextQuestionNumber = 2;
        for (int s = 1; s <= kMaxRemoteSlot; ++s)
            tables.Students[s].RemoteID = 0x100000 + s * 7;
        tables.StudentCount = kMaxRemoteSlot;
        base.tick.StartVoting();
        base.state.StartRequest = false;
        base.tick.RequestVotes();
    }

    // 770 votes, 14 to a packet; slotOf(p, i) is the slot whose remote casts
    // entry i of packet p.
    void LoadPackets(const std::function<int(int, int)>& slotOf)
    {
        std::vector<std::vector<baseproto::VoteEntry>> packets;
        for (int p = 0; p < 55; ++p) {
            std::vector<baseproto::VoteEntry> entries;
            for (int i = 0; i < 14; ++i) {
                const int s = slotOf(p, i);
                entries.push_back({static_cast<std::uint8_t>('a' + (s % 5)), 0x100000 + s * 7});
            }
            packets.push_back(entries);
        }
        player.Load(packets);
    }

    BaseSystem& base;
    Store& store;
    PacketPlayer player;
};

struct VoteTickRig : BaseRig {
    VoteTickRig() = default;
    // The votes go to `display`'s grid.
    explicit VoteTickRig(ResultsDisplay& display) : BaseRig(display) {}

    VoteTickPlay play{base, store, remotes};

    void SeatClassAndStartVoting() { play.SeatClassAndStartVoting(); }
    void LoadPackets(const std::function<int(int, int)>& slotOf) { play.LoadPackets(slotOf); }

    // One round: the class moves one answer on, so every vote changes, and
    // one polling tick reads the packets and asks for the next round's.
    void Round()
    {
        Tick();
        play.player.NextRound();
    }
};

} // namespace quibbo::test
