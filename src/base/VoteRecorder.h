#pragma once
// Vote intake: records one vote of one remote into the session tables
// (answer, first answer, times, attempts), keeps the running tallies of the
// polled question, and shows the vote in the grid and the vote count.
#include "store/Store.h"
#include "store/Text.h"

#include <cstdint>
#include <string>
#include <unordered_map>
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

    BaseSystem& s_;
    std::unordered_map<std::int32_t, int> index_;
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
