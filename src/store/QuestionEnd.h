#pragma once
// The end of a question, once the base's last votes are in: the timing file,
// the web votes and the session log, with the bar's Quit and Minimise off
// meanwhile.
#include "store/StoreHooks.h"

#include <string>

class QDateTime;

namespace quibbo {

class Store;

// Ends `question` (the question just stopped) with `calls`: writes its timing file,
// switches Quit and Minimise off, fetches its web votes, rewrites the
// session log with questions 1 to `question`, switches Quit and Minimise on
// and clears AnonymousQuestion. Nothing happens for a question below 1 (no
// question was asked). A failed write shows the message and keeps the old
// file. True when the log was written.
bool EndQuestion(Store& store, const QuestionEndCalls& calls, int question);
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
