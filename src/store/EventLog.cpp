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
    if (t.time() == QTime(0, 0, 0))
        return date.toStdString();
    return (date + ' ' + c.toString(t.time(), QStringLiteral("h:mm:ss AP"))).toStdString();
}

void EventLog::LogEvent(const std::string& text) const
{
    if (EventLogFile.empty())
        return;
    const std::string line = '"' + GeneralDate(clock_.Now()) + " , " + text + "\"\r\n";
    std::string why;
    if (AppendToFile(EventLogFile, line, &why))
        return;
    // The line is not lost without a trace.
    std::fprintf(stderr, "%s", line.c_str());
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
