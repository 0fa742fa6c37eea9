#include "store/Registrations.h"

#include "platform/MessageBoxes.h"
#include "store/EventLog.h"
#include "store/Files.h"
#include "store/Text.h"

#include <algorithm>

namespace quibbo {

namespace {
// Every ID entering a table is held one way, trimmed and upper case, so a
// loan and a permanent row match alike.
std::string normalId(const std::string& id) { return Upper(Trim(id)); }
} // namespace

void Registrations::ReadRemoteIDFile(const std::string& path, bool dropLoans)
{
    if (dropLoans)
        loans_.clear();
    permanent_.clear();
    std::vector<std::string> lines;
    if (!ReadLines(path, lines))
        return;
    std::vector<std::string> fields(26);
    for (const auto& line : lines) {
        if (SplitCsvLine(line, fields, ',') < 1)
            continue;
        if (static_cast<int>(permanent_.size()) >= kMaxRows)
            break;
        std::string id = normalId(fields[0]);
        StripLeadingHashes(id);
        StripLeadingZeros(id);
        const std::string student = Trim(fields[1]);
        permanent_.push_back({student, id});
        const std::string owner = StudentForRemote(id);
        if (owner != student) {
            if (log_.Above(0))
                log_.LogEvent("Error: Remote ID " + id + " already assigned to " + owner +
                              ". Unable to assign to " + student);
            permanent_.pop_back();
        }
    }
}

std::string Registrations::FileText() const
{
    std::string text;
    for (const auto& r : permanent_)
        text += "#" + r.RemoteID + ",\"" + r.Student + "\"\r\n";
    return text;
}

bool Registrations::WriteRemoteIDFile()
{
    if (!UpdateQuibboIDFile)
        return true;
    if (WriteFileAtomic(RemoteIDFile, FileText()))
        return true;
    messages_.Show("Unable to write remote id file " + RemoteIDFile + " new registrations not stored.");
    return false;
}

bool Registrations::refuseTaken(const std::string& id, const std::string& text, int icon)
{
    const std::string owner = StudentForRemote(id);
    if (owner == id)
        return false;
    if (icon)
        messages_.Show(text + owner, MsgButtons::Ok, MsgIcon::Exclamation, "Remote already assigned");
    else
        messages_.Show(text + owner);
    return true;
}

bool Registrations::RegisterRemote(const std::string& remoteId, const std::string& student)
{
    if (refuseTaken(remoteId, "Sorry, remote " + remoteId + " already assigned to ", 1))
        return false;
    if (static_cast<int>(permanent_.size()) >= kMaxRows) {
        messages_.Show("Unable to register remote " + remoteId + ". The registration table is full.");
        return false;
    }
    permanent_.push_back({student, normalId(remoteId)});
    nRegistered = static_cast<std::int16_t>(permanent_.size());
    UpdateQuibboIDFile = true;
    return true;
}

bool Registrations::RegisterRemoteForSession(const std::string& remoteId, const std::string& student)
{
    if (refuseTaken(remoteId, "Sorry remote " + remoteId + " already assigned to ", 0))
        return false;
    if (static_cast<int>(loans_.size()) >= kMaxRows) {
        messages_.Show("Unable to lend remote " + remoteId + ". The loan table is full.");
        return false;
    }
    loans_.push_back({student, normalId(remoteId)});
    return true;
}

void Registrations::UnregisterRemote(const std::string& remoteId)
{
    const std::string id = normalId(remoteId);
    auto byId = [&](const RegistrationEntry& r) { return r.RemoteID == id; };
    auto it = std::find_if(permanent_.begin(), permanent_.end(), byId);
    if (it != permanent_.end()) {
        permanent_.erase(it);
        UpdateQuibboIDFile = true;
    } else {
        auto loan = std::find_if(loans_.begin(), loans_.end(), byId);
        if (loan != loans_.end())
            loans_.erase(loan);
        else
            messages_.Show("Remote " + remoteId + " NOT assigned " + StudentForRemote(remoteId));
    }
    nRegistered = static_cast<std::int16_t>(permanent_.size());
}

std::string Registrations::StudentForRemote(const std::string& remoteId)
{
    const std::string id = normalId(remoteId);
    for (const auto& r : permanent_) {
        if (normalId(r.RemoteID) == id) {
            LookupFromSession = false;
            return r.Student;
        }
    }
    for (const auto& r : loans_) {
        if (r.RemoteID == id) {
            LookupFromSession = true;
            return r.Student;
        }
    }
    return remoteId;
}

std::string Registrations::RemoteForStudent(const std::string& studentId) const
{
    const std::string key = Upper(Trim(studentId));
    for (const auto* table : {&permanent_, &loans_})
        for (const auto& r : *table)
            if (Upper(Trim(r.Student)) == key)
                return r.RemoteID;
    return "Not Registered";
}

} // namespace quibbo
