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

// A line that cannot be written is not lost without a trace: it goes to
// standard error, and the first failure of the run is told once, naming the
// file and the reason. Before the session is named there is no file to fail.
TEST(EventLog, ALineThatCannotBeWrittenGoesToStandardErrorAndIsToldOnce)
{
    TempDir dir;
    FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(17, 19, 10)));
    EventLog log(clock);
    std::vector<std::string> told;
    log.onFailure = [&](const std::string& notice) { told.push_back(notice); };

    testing::internal::CaptureStderr();
    log.LogEvent("before the session is named");  // no file name yet
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(told.empty());

    std::filesystem::create_directories(dir / "SessionData" / "L1.log");  // a folder in the way
    const struct {
        std::filesystem::path file;
        const char* reason;
    } cases[] = {
        {dir / "NoSessionData" / "L1.log", "No such file or directory"},
        {dir / "SessionData" / "L1.log", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EventLog fresh(clock);
        std::vector<std::string> notices;
        fresh.onFailure = [&](const std::string& notice) { notices.push_back(notice); };
        fresh.EventLogFile = c.file;
        testing::internal::CaptureStderr();
        fresh.LogEvent("Question Statistics: Messages=3");
        fresh.LogEvent("Unable to save the chart");
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(notices.size(), 1u) << "told once";
        EXPECT_EQ(notices[0], "The event log " + c.file.string() + " cannot be written (" + c.reason +
                                  "). The session's events are not logged there.");
        EXPECT_NE(err.find("\"12/13/2026 5:19:10 PM , Question Statistics: Messages=3\"\r\n"), std::string::npos) << err;
        EXPECT_NE(err.find("\"12/13/2026 5:19:10 PM , Unable to save the chart\"\r\n"), std::string::npos) << err;
        EXPECT_NE(err.find("quibbo: " + notices[0] + "\n"), std::string::npos) << err;
        EXPECT_EQ(err.find("quibbo: ", err.find("quibbo: ") + 1), std::string::npos) << "the notice once";
    }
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
