/*
 * Checks a web voter ID, finds that voter's student slot or opens a new one, and writes the vote's
 * attempt count and answer into that slot's record for the question.
 */
#include "store/WebVotes.h"

#include "store/QuestionList.h"
#include "store/VoteTables.h"
#include "store/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quibbo {

bool IsLoggableVoterId(const std::string& voterId)
{
    return voterId.find_first_of("\",\r\n") == std::string::npos;
}

bool MergeWebVote(VoteTables& session, int question, const std::string& voterId, const std::string& attempts,
                  const std::string& answer)
{
    const int q = question;
    if (q < 1 || q > kMaxQuestion || !IsLoggableVoterId(voterId))
        return false;
    // IDs are compared after trimming and upper-casing, so " abc " matches a stored WebID of
    // "ABC".
    const std::string wanted = Upper(Trim(voterId));
    int slot = 0;
    // Only slots 1 to StudentCount are searched; a written slot above StudentCount is never
    // matched.
    for (int s = 1; s <= session.StudentCount && s <= kMaxStudentSlot; ++s) {
        if (session.Students.Exists(s) && Upper(Trim(session.Students.Get(s).WebID)) == wanted) {
            slot = s;
            break;
        }
    }
    if (slot == 0) {
        // A new web voter opens a slot only below 4000, as a new remote does.
        if (session.StudentCount >= kMaxRemoteSlot)
            return false;
        slot = ++session.StudentCount;
    }
    StudentRecord& r = session.Students[slot];
    // The ID is stored as given, untrimmed; the search trims it again each time.
    r.WebID = voterId;
    r.RemoteID = 1;
    // A count the service garbles must not wrap the 16-bit field.
    const double n = std::clamp(std::nearbyint(Val(attempts)), 0.0,
                                static_cast<double>(std::numeric_limits<std::int16_t>::max()));
    // The number is rounded, then held to 0..32767: 2.6 becomes 3, -4 becomes 0 and 40000 becomes
    // 32767.
    r.Attempts[static_cast<size_t>(q)] = static_cast<std::int16_t>(n);
    r.Answer[static_cast<size_t>(q)] = AnswerNumber(answer);
    r.FirstAnswer[static_cast<size_t>(q)] = AnswerNumber(answer);
    return true;
}

} // namespace quibbo
