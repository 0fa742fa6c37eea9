#include "base/SoftwareRemote.h"

#include "base/BaseSystem.h"
#include "store/RemoteId.h"

namespace quibbo {

bool SoftwareRemoteKey(BaseSystem& base, const std::string& idText, std::int16_t choice)
{
    const std::int32_t remote = HexToRemoteNumber(idText);
    // Remote number 0 marks a free slot in the student table: a vote under
    // it would be counted but could never be written to the session log.
    if (remote <= 0 || remote > kMaxRemoteNumber || choice < 1 || choice > 6) {
        if (base.store.log.Above(2))
            base.store.log.LogEvent("Invalid vote. Vote = " + std::to_string(choice) +
                                    " ID= " + std::to_string(remote));
        return false;
    }
    if (base.session.remotes.Registering)
        base.hooks.registration->RegisterStudent(choice, remote);
    else
        base.votes.ProcessVote(choice, remote);
    return true;
}

} // namespace quibbo
