/*
 * Writes the session's event log. Each entry is a quoted line stamped with the clock's time in a
 * locale-independent form. Every entry goes through append, which opens and closes the file on
 * each call and handles failure.
 */
#include "store/EventLog.h"

#include "platform/Clock.h"
#include "store/Files.h"

#include <QLocale>

#include <cstdio>

namespace quibbo {

std::string EventLog::GeneralDate(const QDateTime& t)
{
    // A fixed English form, so the log reads the same whatever the locale.
    const QLocale c = QLocale::c();
    const QString date = c.toString(t.date(), QStringLiteral("M/d/yyyy"));
    // Exactly midnight, e.g. 3/9/2026 00:00:00, is written as 3/9/2026 alone.
    if (t.time() == QTime(0, 0, 0))
        return date.toStdString();
    return (date + ' ' + c.toString(t.time(), QStringLiteral("h:mm:ss AP"))).toStdString();
}

void EventLog::LogEvent(const std::string& text) const
{
    if (EventLogFile.empty())
        return;
    append('"' + GeneralDate(clock_.Now()) + " , " + text + "\"\r\n");
}

void EventLog::LogEvents(const std::vector<std::string>& texts) const
{
    if (EventLogFile.empty() || texts.empty())
        return;
    // The time is taken once, so every line of the batch carries the same stamp.
    const std::string when = '"' + GeneralDate(clock_.Now()) + " , ";
    std::string lines;
    for (const std::string& text : texts)
        lines += when + text + "\"\r\n";
    append(lines);
}

void EventLog::append(const std::string& lines) const
{
    std::string why;
    if (AppendToFile(EventLogFile, lines, &why))
        return;
    // The lines are not lost without a trace.
    std::fprintf(stderr, "%s", lines.c_str());
    // failureTold_ is mutable because append is const. The notice goes out once per EventLog,
    // while each failed line still reaches standard error.
    if (failureTold_)
        return;
    failureTold_ = true;
    const std::string notice = "The event log " + EventLogFile.string() + " cannot be written (" + why +
                               "). The session's events are not logged there.";
    std::fprintf(stderr, "quibbo: %s\n", notice.c_str());
    if (onFailure)
        onFailure(notice);
}

} // namespace quibbo
