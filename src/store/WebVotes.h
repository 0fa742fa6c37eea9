#pragma once
// Web votes in the student table: the web polling client hands each vote it
// fetched to MergeWebVote.
#include <string>

namespace quibbo {

struct SessionTables;

// A web voter's ID as the student table and the session log hold it: every
// character that a log row cannot carry in its unquoted ID cell (a double
// quote, a comma, a CR or an LF) becomes "_", so the ID keeps its length
// and a resumed session finds the voter again.
std::string LoggableVoterId(const std::string& voterId);

// Stores one web vote at question NextQuestionNumber: in the slot whose
// WebID matches the voter ID (as LoggableVoterId gives it; trimmed, case
// ignored) among slots 1 to StudentCount, or else in a new slot after the
// last one in use (below slot 4000, as for a new remote). Sets WebID (the
// loggable ID), RemoteID 1, Attempts (the number value of `attempts`) and
// Answer and FirstAnswer (AnswerNumber of `answer`). False, with nothing
// changed, when the question number lies outside the table or no slot is
// free.
bool MergeWebVote(SessionTables& session, const std::string& voterId, const std::string& attempts,
                  const std::string& answer);

} // namespace quibbo
