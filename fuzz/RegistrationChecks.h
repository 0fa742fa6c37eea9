#pragma once
// What the RemoteID.csv round trips compare: the permanent registrations as
// a new run reads them from the file written.
#include "FuzzCourse.h"

#include "store/Registrations.h"

namespace quibbo::fuzz {

// Writes the permanent rows of `written` to its file and reads them in a
// new run: the same rows, in the same order.
inline void ExpectRegistrationsReadBack(const std::string& what, Registrations& written, const EventLog& log,
                                        MessageBoxes& messages)
{
    written.UpdateQuibboIDFile = true;
    if (!written.WriteRemoteIDFile())
        return;
    Registrations read(log, messages);
    read.ReadRemoteIDFile(written.RemoteIDFile);
    const auto& was = written.Permanent();
    const auto& now = read.Permanent();
    ExpectSame(what + ": rows", was.size(), now.size());
    for (size_t i = 0; i < was.size(); ++i) {
        const std::string at = what + ": row " + std::to_string(i + 1);
        ExpectSame(at + " remote", was[i].RemoteID, now[i].RemoteID);
        ExpectSame(at + " student", was[i].Student, now[i].Student);
    }
}

} // namespace quibbo::fuzz
