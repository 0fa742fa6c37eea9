#pragma once
// Remotes registered to students: for the course (RemoteID.csv) or lent for
// the session only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quibbo {

class EventLog;
class MessageBoxes;
struct RosterEntry;

// A student text as RemoteID.csv stores it and reads it back unchanged:
// trimmed, every double quote dropped, every CR and LF a blank. The text
// can be stored as it is exactly when the result equals it, and not at all
// when the result is empty (the file's reader skips a blank student).
std::string StorableStudent(const std::string& student);

struct RegistrationEntry {
    std::string Student;
    std::string RemoteID;
};

class Registrations {
public:
    static constexpr int kMaxRows = 4000;

    Registrations(const EventLog& log, MessageBoxes& messages) : log_(log), messages_(messages) {}

    std::string RemoteIDFile;
    // Set by every successful StudentForRemote: the student came from a loan.
    bool LookupFromSession = false;
    // The roll-call screen's count and its "file needs writing" flag.
    std::int16_t nRegistered = 0;
    bool UpdateQuibboIDFile = false;

    // Replaces the permanent rows with the file's. Loans are kept: they hold
    // for the whole run, also across roster reloads.
    void ReadRemoteIDFile(const std::string& path);
    // Writes the permanent rows when UpdateQuibboIDFile is set, whole or not
    // at all; a failure shows the message and keeps the flag for next time.
    bool WriteRemoteIDFile();
    // Registers the remote to the student's storable text (StorableStudent);
    // a student with no storable text is refused without a message.
    bool RegisterRemote(const std::string& remoteId, const std::string& student);
    bool RegisterRemoteForSession(const std::string& remoteId, const std::string& student);
    void UnregisterRemote(const std::string& remoteId);
    // The remote's student, permanent rows first, or the ID unchanged.
    std::string StudentForRemote(const std::string& remoteId);
    // The remote registered to the student ID, or "Not Registered".
    std::string RemoteForStudent(const std::string& studentId) const;

    int RegistrationCount() const { return static_cast<int>(permanent_.size()); }
    int SessionRegistrationCount() const { return static_cast<int>(loans_.size()); }
    const std::vector<RegistrationEntry>& Permanent() const { return permanent_; }
    const std::vector<RegistrationEntry>& Loans() const { return loans_; }

    // The file's text for the permanent rows.
    std::string FileText() const;

private:
    bool refuseTaken(const std::string& id, const std::string& text, bool exclamation);
    // Each table's first row of every remote ID and of every student
    // (trimmed, upper case), kept with the table.
    struct Index {
        std::unordered_map<std::string, std::size_t> byId;
        std::unordered_map<std::string, std::size_t> byStudent;
        void clear()
        {
            byId.clear();
            byStudent.clear();
        }
    };
    static void append(std::vector<RegistrationEntry>& rows, Index& index, RegistrationEntry entry);
    static void reindex(const std::vector<RegistrationEntry>& rows, Index& index);

    const EventLog& log_;
    MessageBoxes& messages_;
    std::vector<RegistrationEntry> permanent_;
    std::vector<RegistrationEntry> loans_;
    Index permanentIndex_;
    Index loanIndex_;
};

} // namespace quibbo
