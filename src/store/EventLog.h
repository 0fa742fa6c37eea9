#pragma once
// The session's event log: one quoted line per call, appended and closed at
// once so the file is complete at any moment.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QDateTime;

namespace quibbo {

class Clock;

class EventLog {
public:
    explicit EventLog(const Clock& clock) : clock_(clock) {}

    // The event log's path; empty until the first session is named.
    std::filesystem::path EventLogFile;
    // How much goes into the log; callers test it with Above().
    std::int16_t DiagnosticLevel = 5;

    bool Above(int level) const { return DiagnosticLevel > level; }
    // Appends `"<date time> , <text>"` and CR LF; never fails towards the
    // caller. A line that cannot be written goes to standard error instead,
    // and the first such failure of the run is told once through
    // `onFailure` (and on standard error).
    void LogEvent(const std::string& text) const;
    // One line per text, as LogEvent writes it, all in one append.
    void LogEvents(const std::vector<std::string>& texts) const;

    // Where the instructor is told that the event log cannot be written:
    // the notice names the file and the system's reason.
    std::function<void(const std::string& notice)> onFailure;

    // The date and time as the log writes them: "3/9/2026 10:15:00 AM"; the
    // date alone at exactly midnight.
    static std::string GeneralDate(const QDateTime& t);

private:
    void append(const std::string& lines) const;

    const Clock& clock_;
    mutable bool failureTold_ = false;
};

} // namespace quibbo
