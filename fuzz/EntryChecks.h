#pragma once
// The texts the round trips feed: exactly those the program lets into the
// files it writes, as its own entry checks say.
#include "store/Registrations.h"
#include "store/WebVotes.h"

#include <string>

namespace quibbo::fuzz {

// A student text a registration stores as it is.
inline bool StudentTextAccepted(const std::string& s)
{
    return !s.empty() && StorableStudent(s) == s;
}

// A web voter ID as the log row carries it unchanged: the 12 characters by
// which the reader knows a web voter, none that the row cannot carry and no
// blank at either end.
inline bool WebIdAccepted(const std::string& s)
{
    return s.size() == 12 && s.front() != ' ' && s.back() != ' ' && IsLoggableVoterId(s);
}

} // namespace quibbo::fuzz
