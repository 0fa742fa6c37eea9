/*
 * Shows a vote in a grid cell through the two cell calls, and drops instructor keys that repeat
 * too quickly.
 */
#include "base/BaseHooks.h"

#include "base/BaseState.h"
#include "base/VoteRecorder.h"

namespace quibbo {

bool ResultsDisplay::ShowGridVote(int slot, const std::string& caption, int choice, bool showVotes)
{
    std::uint32_t color = kColorWhite;
    // With votes shown, the cell's colour is never read and NextGridColor gets white. With votes
    // hidden, a missing cell returns false before anything is set.
    if (!showVotes && !GridCellColor(slot, color))
        return false;
    return SetGridCell(slot, caption, NextGridColor(color, choice, showVotes));
}

bool InstructorKeyDebounce::Accept(std::int16_t key, std::int64_t nowMs)
{
    // Timing is measured from the last accepted key. A different key always passes.
    if (any && key == LastKey && nowMs - LastTickMs <= kRepeatMs)
        return false;
    any = true;
    LastTickMs = nowMs;
    LastKey = key;
    return true;
}

} // namespace quibbo
