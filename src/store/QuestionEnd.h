#pragma once
// The end of a question, once the base's last votes are in: the timing file,
// the web votes and the session log, with the bar's Minimise off meanwhile.
#include "store/StoreHooks.h"

#include <functional>
#include <string>

class QDateTime;

namespace quibbo {

class Store;

// Ends `question` (the question just stopped) with `calls`, awaiting its web
// votes: writes its timing file, switches Minimise off, fetches its web
// votes, rewrites the session log with questions 1 to `question`, switches
// Minimise on, clears AnonymousQuestion and runs `then` with whether the log
// was written. While the web votes are awaited, the write and what follows
// it come from the event loop once the wait is over (WebVoteFetcher);
// otherwise all of it runs now. A failed write shows the message and keeps
// the old file. Only `then` (false) runs for a question below 1 (no question
// was asked).
void EndQuestionAwaitingWebVotes(Store& store, const QuestionEndCalls& calls, int question,
                                 std::function<void(bool written)> then);
// The same at once, giving up the web votes still to come: those merged so
// far are written, a wait for them that is under way ends, and its rest
// does not run. For the end of the program and the quit's copy of the log.
// True when the log was written.
bool EndQuestionGivingUpWebVotes(Store& store, const QuestionEndCalls& calls, int question);
// Web votes of an ended question came after its log was written: the log is
// written again with the questions of its last write (nothing before any).
// True when it was written.
bool RewriteSessionLog(Store& store);

// The time of day as the session log keeps start and stop times:
// "10:15:00 AM".
std::string TimeOfDayText(const QDateTime& t);
// The stop of `question`: its stop time is the time of day now. Nothing for
// a number outside the question table.
void StampStopTime(Store& store, int question);

} // namespace quibbo
