#pragma once
// Vote intake: records one vote of one remote into the session tables
// (answer, first answer, times, attempts), keeps the running tallies of the
// polled question, and shows the vote in the grid and the vote count.
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace quibbo {

class BaseSystem;

// The moment a vote is taken: time of day for the vote history, the
// monotonic count for the answer times.
struct VoteMoment {
    double secondsOfDay = 0;
    std::int64_t tickMs = 0;
};

// Grid cell colours (&HBBGGRR) of the answers A..E, and the two colours that
// tell only that a vote arrived.
constexpr std::uint32_t kGridAnswerColors[6] = {0, 0xC0FFFF, 0xFFFFC0, 0xFFC0C0, 0xC0C0FF, 0xC0FFC0};
constexpr std::uint32_t kGridVoteColor1 = 0xC0FFC0;
constexpr std::uint32_t kGridVoteColor2 = 0xFFC0C0;

// The colour a grid cell takes for a vote.
constexpr std::uint32_t NextGridColor(std::uint32_t current, int choice, bool showVotes)
{
    if (showVotes && choice >= 1 && choice <= 5)
        return kGridAnswerColors[choice];
    return current == kGridVoteColor1 ? kGridVoteColor2 : kGridVoteColor1;
}

// What the settings and the grid say about taking a vote, as they read at
// one moment: read through the store's and the session's own predicates.
struct VoteRules {
    // Only registered remotes vote (the K-12 edition without
    // ACCEPTUNREGISTEREDVOTES), and the grid then shows the student's name.
    bool registeredOnly = false;
    bool nameCaption = false;
    bool showGrid = false;
    bool gridShowsVotes = false;
};

class VoteRecorder {
public:
    explicit VoteRecorder(BaseSystem& system);

    // Choices 1..5 are votes A..E; anything else is ignored. The vote count
    // on the bar is shown at once.
    void ProcessVote(std::int16_t choice, std::int32_t remoteNumber);
    void ProcessVote(std::int16_t choice, std::int32_t remoteNumber, const VoteMoment& at);
    // One vote of a run that no window event comes between (a vote packet):
    // the rules are read once for the run, and ShowVoteCount shows the count
    // after it, before any event is served.
    void ProcessVote(std::int16_t choice, std::int32_t remoteNumber, const VoteMoment& at, const VoteRules& rules);
    VoteRules ReadRules() const;
    // The vote count on the bar, when it changed since last shown.
    void ShowVoteCount();
    // A new question: tallies to 0, its per-student fields cleared, grid white.
    void ClearVotes();

    // The slot that holds the remote among 1..StudentCount, the first if
    // several do; 0 when none.
    int FindSlot(std::int32_t remoteNumber);
    // Forget the remote-to-slot index (after the student table was replaced).
    void ForgetSlots();

    VoteMoment Now() const;

    // A hint that these remotes' votes (a packet's) are taken next: the
    // reads of their places in the tables, far apart, are started together
    // rather than one after the other as each vote comes. Changes nothing.
    void Prefetch(const std::int32_t* remotes, int count) const;

private:
    void updateGrid(int slot, int choice, std::int32_t remoteNumber, const VoteRules& rules);
    // The ID text of the remote in `slot`, formatted once per remote.
    const std::string& idText(int slot, std::int32_t remoteNumber)
    {
        IdText& id = idTexts_.at(static_cast<size_t>(slot));
        if (id.remote != remoteNumber) [[unlikely]]
            formatId(id, remoteNumber);
        return id.text;
    }

    // Remote number to slot for the slots 1..4000: one flat table of 64 KB
    // that a vote probes once, where a node-based map costs a vote two or
    // three reads from far apart in memory.
    class RemoteIndex {
    public:
        RemoteIndex() : entries_(kSize) {}
        void Prefetch(std::int32_t remote) const { __builtin_prefetch(entries_.data() + home(remote)); }
        // The slot of the remote; 0 when it has none.
        int Find(std::int32_t remote) const
        {
            for (size_t i = home(remote);; i = (i + 1) & (kSize - 1)) {
                const Entry& e = entries_[i];
                if (e.slot == 0 || e.remote == remote)
                    return e.slot;
            }
        }
        // Sets the remote's slot; `keepFirst` leaves one it already has.
        // False, setting nothing, when the table is full of remotes the
        // student table no longer holds: it is to be cleared and built again.
        bool Set(std::int32_t remote, int slot, bool keepFirst = false)
        {
            for (size_t i = home(remote);; i = (i + 1) & (kSize - 1)) {
                Entry& e = entries_[i];
                if (e.slot == 0) {
                    if (used_ >= kMostUsed)
                        return false;
                    ++used_;
                    e = {remote, static_cast<std::int16_t>(slot)};
                    return true;
                }
                if (e.remote == remote) {
                    if (!keepFirst)
                        e.slot = static_cast<std::int16_t>(slot);
                    return true;
                }
            }
        }
        void Clear()
        {
            std::fill(entries_.begin(), entries_.end(), Entry{});
            used_ = 0;
        }

    private:
        // Twice the slots, and never more than three quarters full, so a
        // probe ends soon.
        static constexpr size_t kSize = 8192;
        static constexpr size_t kMostUsed = kSize * 3 / 4;
        static_assert(kMostUsed >= 3 * (static_cast<size_t>(kMaxStudentSlot) + 1) / 2);
        struct Entry {
            std::int32_t remote = 0;
            std::int16_t slot = 0;  // 0: free
        };
        static size_t home(std::int32_t remote)
        {
            return (static_cast<std::uint32_t>(remote) * 0x9E3779B1u) >> 19;  // 13 bits
        }
        std::vector<Entry> entries_;
        size_t used_ = 0;
    };

    BaseSystem& s_;
    RemoteIndex index_;
    int indexedUpTo_ = 0;
    struct IdText {
        std::int32_t remote = -1;
        std::string text;
    };
    static void formatId(IdText& id, std::int32_t remoteNumber);
    std::vector<IdText> idTexts_;  // by slot
    // The vote count last shown on the bar (-1: none since the question began).
    int shownCount_ = -1;
    // A vote was counted since the count was last shown.
    bool countToShow_ = false;
};

} // namespace quibbo
