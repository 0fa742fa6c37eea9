/*
 * Decides whether the votes grid colours its cells by answer, both as a free function and for
 * Session.
 */
#include "store/SessionState.h"

#include "store/CourseSettings.h"
#include "store/Session.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

bool GridShowsVotes(const CourseSettings& settings, const GridFlags& grid)
{
    // A set GridVotesHidden overrides the course's setting.
    return !grid.GridVotesHidden && settings.GridVotesShown();
}

bool Session::GridShowsVotes() const { return quibbo::GridShowsVotes(store.settings, gridFlags); }

} // namespace quibbo
