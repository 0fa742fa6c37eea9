#pragma once
// The session log: a CSV file in the course's SessionData folder rewritten
// whole from the question and student tables after every question, and the
// names of the session's files (log, quit copy, event log, timing files).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quibbo {

class Store;

// Sets store.SessionFile to "SessionData/L" + yymmddhhnn of this minute +
// ".csv". When a log of that name (or its quit copy) is already on disk, the
// next free minute is taken instead, so no earlier log is overwritten.
void NewSessionFileName(Store& store);
// The newest earlier session log in CourseFolder/SessionData: the greatest
// name (by character code) among the files matching "L*.csv" (case ignored)
// that are exactly 15 characters long; empty when there is none.
std::string LatestSessionFile(const Store& store);

// Gives SessionFile the quit copy's name: its last three characters
// replaced by "raw".
void UseQuitCopyName(Store& store);
// True when SessionFile already bears the quit copy's name (ends in "raw").
bool UsesQuitCopyName(const Store& store);
// The event log of the current SessionFile: its last three characters
// replaced by "log", under the course folder. Sets store.log.EventLogFile.
void SetEventLogFile(Store& store);
// Where the log is written: CourseFolder / SessionFile.
std::filesystem::path SessionFilePath(const Store& store);
// The timing file of `question`: SessionFile without its last four
// characters, "_Q", the number and ".txt", under the course folder.
std::filesystem::path TimingFilePath(const Store& store, int question);

// The scoring settings as the writer uses them. A setting that is not a
// number counts as its default (requirement "1", any-choice "0",
// correct-choice "1").
struct ScoringRules {
    double AnyPoints = 0;
    double CorrectPoints = 1;
    int ParticipationRequirement = 1;
};
ScoringRules ReadScoringRules(const Store& store);
// The minimum number of replies for Q questions under the requirement:
// 0 Q-1, 1 Q*0.75, 2 Q/2, 3 Q, 4 1, any other the whole part of Q*0.75.
int MinimumReplies(int requirement, int questions);

// Appends PrintNumber(v) (the print form of the session files) to `out`,
// faster for the numbers a log holds.
void AppendPrintNumber(std::string& out, double v);

// Total of a remote row: rounded to two decimals, halves to even.
double RoundTotal(double score);

// Recomputes correct answers, counts, points and scores of questions 1 to
// `questions` and hands the log's bytes to `write` as they are made, in
// pieces that end at a row's end (a few hundred kilobytes each, one row at
// least), so that no log is held whole. Calls nothing above the store and
// does not touch NextQuestionNumber.
void BuildSessionLog(Store& store, const ScoringRules& rules, int questions,
                     const std::function<void(std::string_view)>& write);
// The same, the log's bytes returned whole.
std::string BuildSessionLog(Store& store, const ScoringRules& rules, int questions);

// Rewrites CourseFolder/SessionFile whole (or not at all) with questions 1
// to `questions` (see BuildSessionLog). A failed write logs its reason,
// shows the message and keeps the old file; the next call tries again.
// Nothing is written for fewer than one question. True when the file was
// written. With `tell` false a failure shows nothing (the failure's line is
// still logged).
bool WriteSessionLog(Store& store, int questions, bool tell = true);
// The message of a session log that could not be written.
void ShowSessionLogFailure(Store& store);

} // namespace quibbo
