#pragma once
// The vote timing file of a question: one row per polling tick that brought
// votes, with the seconds since the question started, the votes of that
// tick and how many of them were new.
#include <string>

namespace quibbo {

class Store;
struct TimingHistory;

// A single-precision number in the print form of the session files: up to
// 7 significant digits, " 2.25 ", " .5 ".
std::string PrintSingle(float value);

// The file's bytes for samples 1..TimingCount: elapsed time, " ,  ", votes,
// "   ,   ", new votes, CR LF. A time before the start (the question ran
// across midnight) counts on from the start.
std::string BuildTimingFile(const TimingHistory& history);

// When the parameter "WriteTimingInfo" holds "TRUE" (in capitals), writes
// the history to the timing file of `question`; a
// failure is logged, never shown. An empty history does not replace a file
// written already (the log is rewritten again while the program quits).
// Empties the history in every case.
void WriteTimingFile(Store& store, TimingHistory& history, int question);

} // namespace quibbo
