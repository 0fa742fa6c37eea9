#include "store/Registrations.h"

#include "platform/MessageBoxes.h"
#include "store/EventLog.h"
#include "store/Files.h"
#include "store/Text.h"

#include <algorithm>

namespace quibbo {

namespace {
// Every ID entering a table is held one way, trimmed and upper case, so a
// loan and a permanent row match alike and a lookup compares plain texts.
std::string normalId(const std::string& id) { return Upper(Trim(id)); }

// The ID of a file row: upper case, without the "#", blanks and zeros that
// may stand before it, in any mix ("##00#0012ab3c85" is 12AB3C85). Taken off
// until none is left, so that the row the writer makes of it ("#" and the
// ID) reads back as the same ID.
std::string fileRowId(const std::string& field)
{
    std::string id = normalId(field);
    for (std::string before; id != before;) {
        before = id;
        StripLeadingHashes(id);
        id = Trim(id);
        StripLeadingZeros(id);
    }
    return id;
}
} // namespace

std::string StorableStudent(const std::string& student)
{
    std::string s;
    s.reserve(student.size());
    for (char c : student) {
        if (c == '"')
            continue;
        s.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return Trim(s);
}

void Registrations::append(std::vector<RegistrationEntry>& rows, Index& index, RegistrationEntry entry)
{
    index.byId.emplace(entry.RemoteID, rows.size());
    index.byStudent.emplace(Upper(Trim(entry.Student)), rows.size());
    rows.push_back(std::move(entry));
}

void Registrations::reindex(const std::vector<RegistrationEntry>& rows, Index& index)
{
    index.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        index.byId.emplace(rows[i].RemoteID, i);
        index.byStudent.emplace(Upper(Trim(rows[i].Student)), i);
    }
}

void Registrations::ReadRemoteIDFile(const std::string& path)
{
    // Loans last for the whole run: a roster reload keeps them.
    permanent_.clear();
    permanentIndex_.clear();
    std::vector<std::string> lines;
    if (!ReadLines(path, lines))
        return;
    std::vector<std::string> fields(26);
    for (const auto& line : lines) {
        if (SplitCsvLine(line, fields, ',', CsvQuotes::Switch) < 1) {
            // No second cell (a quote left open may have taken the comma):
            // nothing to register, but a line with text on it is named.
            if (!Trim(line).empty() && log_.Above(0))
                log_.LogEvent("Error: no student in registration line " + line);
            continue;
        }
        if (static_cast<int>(permanent_.size()) >= kMaxRows)
            break;
        const std::string id = fileRowId(fields[0]);
        // A quote within a cell of a line whose quotes do not pair up is a
        // character; a student holds none (as a registration stores it), a
        // remote ID never.
        const std::string student = StorableStudent(fields[1]);
        // A row without a remote or without a student registers nothing,
        // nor does an ID with a comma (quoted in the file) or a double
        // quote, which no remote has. Kept, none of them would read back as
        // itself: the writer makes "#" of an empty ID, an empty quoted field
        // of an empty student, and writes the ID unquoted.
        const char* fault = id.empty()                      ? "no remote ID"
                            : id.find(',') != std::string::npos ? "a comma in the remote ID"
                            : id.find('"') != std::string::npos ? "a double quote in the remote ID"
                            : student.empty()                   ? "no student"
                                                                : nullptr;
        if (fault) {
            if (log_.Above(0))
                log_.LogEvent(std::string("Error: ") + fault + " in registration line " + line);
            continue;
        }
        // A remote already given to someone else stays with its first student.
        const auto earlier = permanentIndex_.byId.find(id);
        const std::string owner = earlier == permanentIndex_.byId.end() ? student : permanent_[earlier->second].Student;
        if (owner != student) {
            if (log_.Above(0))
                log_.LogEvent("Error: Remote ID " + id + " already assigned to " + owner +
                              ". Unable to assign to " + student);
            continue;
        }
        append(permanent_, permanentIndex_, {student, id});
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
    if (WriteFileAtomic(RemoteIDFile, FileText(), &log_))
        return true;
    messages_.Show("Unable to write remote id file " + RemoteIDFile + " new registrations not stored.");
    return false;
}

bool Registrations::refuseTaken(const std::string& id, const std::string& text, bool exclamation)
{
    const std::string owner = StudentForRemote(id);
    if (owner == id)
        return false;
    if (exclamation)
        messages_.Show(text + owner, MsgButtons::Ok, MsgIcon::Exclamation, "Remote already assigned");
    else
        messages_.Show(text + owner);
    return true;
}

bool Registrations::RegisterRemote(const std::string& remoteId, const std::string& student)
{
    const std::string stored = StorableStudent(student);
    if (stored.empty())
        return false;
    if (refuseTaken(remoteId, "Sorry, remote " + remoteId + " already assigned to ", true))
        return false;
    if (static_cast<int>(permanent_.size()) >= kMaxRows) {
        messages_.Show("Unable to register remote " + remoteId + ". The registration table is full.");
        return false;
    }
    append(permanent_, permanentIndex_, {stored, normalId(remoteId)});
    nRegistered = static_cast<std::int16_t>(permanent_.size());
    UpdateQuibboIDFile = true;
    return true;
}

bool Registrations::RegisterRemoteForSession(const std::string& remoteId, const std::string& student)
{
    if (refuseTaken(remoteId, "Sorry remote " + remoteId + " already assigned to ", false))
        return false;
    if (static_cast<int>(loans_.size()) >= kMaxRows) {
        messages_.Show("Unable to lend remote " + remoteId + ". The loan table is full.");
        return false;
    }
    append(loans_, loanIndex_, {student, normalId(remoteId)});
    return true;
}

void Registrations::UnregisterRemote(const std::string& remoteId)
{
    const std::string id = normalId(remoteId);
    if (auto it = permanentIndex_.byId.find(id); it != permanentIndex_.byId.end()) {
        permanent_.erase(permanent_.begin() + static_cast<std::ptrdiff_t>(it->second));
        reindex(permanent_, permanentIndex_);
        UpdateQuibboIDFile = true;
    } else if (auto loan = loanIndex_.byId.find(id); loan != loanIndex_.byId.end()) {
        loans_.erase(loans_.begin() + static_cast<std::ptrdiff_t>(loan->second));
        reindex(loans_, loanIndex_);
    } else {
        messages_.Show("Remote " + remoteId + " NOT assigned " + StudentForRemote(remoteId));
    }
    nRegistered = static_cast<std::int16_t>(permanent_.size());
}

std::string Registrations::StudentForRemote(const std::string& remoteId)
{
    const std::string id = normalId(remoteId);
    if (auto it = permanentIndex_.byId.find(id); it != permanentIndex_.byId.end()) {
        LookupFromSession = false;
        return permanent_[it->second].Student;
    }
    if (auto it = loanIndex_.byId.find(id); it != loanIndex_.byId.end()) {
        LookupFromSession = true;
        return loans_[it->second].Student;
    }
    return remoteId;
}

std::string Registrations::RemoteForStudent(const std::string& studentId) const
{
    const std::string key = Upper(Trim(studentId));
    if (auto it = permanentIndex_.byStudent.find(key); it != permanentIndex_.byStudent.end())
        return permanent_[it->second].RemoteID;
    if (auto it = loanIndex_.byStudent.find(key); it != loanIndex_.byStudent.end())
        return loans_[it->second].RemoteID;
    return "Not Registered";
}

} // namespace quibbo
