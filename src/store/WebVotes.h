#pragma once
// Web votes in the student table: the web polling client hands each vote it
// fetched to MergeWebVote.
#include <string>

namespace quibbo {

struct VoteTables;

// True when the session log can carry the web voter's ID as it is in its
// unquoted ID cell: no double quote, comma, CR or LF. Any other ID is
// refused rather than changed, since a changed ID could be another
// voter's.
bool IsLoggableVoterId(const std::string& voterId);

// Stores one web vote of `question`: in the slot whose
// WebID matches the voter ID (trimmed, case ignored) among slots 1 to
// StudentCount, or else in a new slot after the last one in use (below slot
// 4000, as for a new remote). Sets WebID, RemoteID 1, Attempts (the number
// value of `attempts`) and Answer and FirstAnswer (AnswerNumber of
// `answer`). False, with nothing changed, when the ID is not loggable, the
// question number lies outside the table or no slot is free.
bool MergeWebVote(VoteTables& session, int question, const std::string& voterId, const std::string& attempts,
                  const std::string& answer);

} // namespace quibbo
