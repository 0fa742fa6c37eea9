// The event log: one quoted line per call, with the date and time as the
// general date format writes it.
#include "store/EventLog.h"

#include "platform/Clock.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace quibbo {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(EventLog, GeneralDateForm)
{
    const std::pair<QDateTime, const char*> cases[] = {
        {QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)), "3/9/2026 10:15:00 AM"},
        {QDateTime(QDate(2026, 12, 13), QTime(17, 19, 10)), "12/13/2026 5:19:10 PM"},
        {QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0)), "1/2/2026"},
        {QDateTime(QDate(2026, 1, 2), QTime(0, 0, 1)), "1/2/2026 12:00:01 AM"},
        {QDateTime(QDate(2026, 1, 2), QTime(12, 0, 0)), "1/2/2026 12:00:00 PM"},
        {QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59)), "1/2/2026 11:59:59 PM"},
    };
    for (const auto& [t, text] : cases)
        EXPECT_EQ(EventLog::GeneralDate(t), text);
}

TEST(EventLog, AppendsOneQuotedLinePerCall)
{
    TempDir dir;
    FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(17, 19, 10)));
    EventLog log(clock);
    log.EventLogFile = dir / "L2612131719.log";

    log.LogEvent("Base found");
    log.LogEvent("Student said \"hi\"");
    clock.Set(QDateTime(QDate(2026, 12, 14), QTime(0, 0, 0)));
    log.LogEvent("midnight");

    EXPECT_EQ(ReadBytes(log.EventLogFile),
              "\"12/13/2026 5:19:10 PM , Base found\"\r\n"
              "\"12/13/2026 5:19:10 PM , Student said \"hi\"\"\r\n"
              "\"12/14/2026 , midnight\"\r\n");
}

TEST(EventLog, ALineThatCannotBeWrittenIsDroppedQuietly)
{
    TempDir dir;
    FakeClock clock;
    EventLog log(clock);
    log.LogEvent("before the session is named");  // no file name yet
    log.EventLogFile = dir / "NoSessionData/L1.log";
    log.LogEvent("folder missing");
    EXPECT_FALSE(std::filesystem::exists(dir / "NoSessionData"));
}

TEST(EventLog, LevelTest)
{
    FakeClock clock;
    EventLog log(clock);
    EXPECT_EQ(log.DiagnosticLevel, 5);
    EXPECT_TRUE(log.Above(4));
    EXPECT_FALSE(log.Above(8));
    log.DiagnosticLevel = 0;
    EXPECT_FALSE(log.Above(0));
}

} // namespace
} // namespace quibbo
