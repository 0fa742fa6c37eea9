#pragma once
// The texts the program lets into the files it writes, as the round trips
// feed them.
//
// LOCAL STAND-INS, to be replaced by the program's own checks: student texts
// of registrations and web voter IDs are not yet kept to what RemoteID.csv
// and the session log's rows can carry where they enter the program. Until
// those checks exist, these predicates say what the round trips feed; swap
// each for the entry's own function when it lands.
#include <string>

namespace quibbo::fuzz {

// A student text as a registration takes it: not empty, no double quote,
// CR or LF, and no blank at either end (the reader trims).
inline bool StudentTextAccepted(const std::string& s)
{
    if (s.empty() || s.front() == ' ' || s.back() == ' ')
        return false;
    return s.find_first_of("\"\r\n") == std::string::npos;
}

// A web voter ID as the log row carries it: the 12 characters by which the
// reader knows a web voter, none of them a double quote, comma, CR or LF,
// and no blank at either end.
inline bool WebIdAccepted(const std::string& s)
{
    if (s.size() != 12 || s.front() == ' ' || s.back() == ' ')
        return false;
    return s.find_first_of("\",\r\n") == std::string::npos;
}

} // namespace quibbo::fuzz
