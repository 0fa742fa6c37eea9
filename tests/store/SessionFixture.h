/*
 * Gives session-log tests a store whose course folder lives in a temporary directory, with a fake
 * clock and scripted message boxes in place of real services. The constructor places the event log
 * and the registration file in the session data folder and resets the score settings, so each test
 * starts from the same state. The helpers write votes and question times straight into the store's
 * tables, and FillMainSession builds the tables whose log the main.csv fixture holds.
 */
#pragma once
// A course folder with a store on fake services, and the tables of the main
// session log fixture (three questions, four kinds of row).
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/SessionLog.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace quibbo::test {

inline std::filesystem::path FixturePath(const std::string& name)
{
    return std::filesystem::path(QUIBBO_FIXTURES) / "sessionlog" / name;
}

class SessionStoreTest : public ::testing::Test {
protected:
    // Members are built in declaration order, not in the order of this list. Clock and messages
    // are declared before store, so both already exist when the store is built from them.
    SessionStoreTest() : store(clock, messages)
    {
        store.CourseFolder = dir / "Course";
        // CourseFolder must be set before this line, because the session data folder is found
        // under it and the event log and RemoteID.csv are placed inside that folder.
        std::filesystem::create_directories(store.SessionDataFolder());
        store.log.EventLogFile = store.SessionDataFolder() / "events.log";
        store.registrations.RemoteIDFile = (store.SessionDataFolder() / "RemoteID.csv").string();
        SetDefaultScores();
    }

    // These are the baseline score settings: maximum performance points -1, blank participation
    // points, a requirement of "1", no points for any choice and one point for the correct choice.
    void SetDefaultScores()
    {
        store.settings.PERFORMANCEMAXPOINTS = "-1";
        store.settings.PARTICIPATIONPOINTS = "";
        store.settings.PARTICIPATIONREQUIREMENT = "1";
        store.settings.PERFORMANCEANYCHOICE = "0";
        store.settings.PERFORMANCECORRECTCHOICE = "1";
    }

    // One student's reply to one question: the final answer, the attempt count, the first answer,
    // and the times of the final and first answers.
    struct Vote {
        int answer, attempts, first;
        double time, firstTime;
    };
    // Writes vote v into slot `slot` for question q; the three counts are narrowed to 16-bit
    // fields.
    void SetVote(int slot, int q, Vote v)
    {
        StudentRecord& s = store.tables.Students[slot];
        s.Answer[q] = static_cast<std::int16_t>(v.answer);
        s.Attempts[q] = static_cast<std::int16_t>(v.attempts);
        s.FirstAnswer[q] = static_cast<std::int16_t>(v.first);
        s.AnswerTime[q] = v.time;
        s.FirstTime[q] = v.firstTime;
    }
    void SetQuestion(int q, const std::string& title, const std::string& start, const std::string& stop,
                     bool anonymous = false)
    {
        QuestionRecord& r = store.tables.Question(q);
        r.Title = title;
        r.StartTime = start;
        r.StopTime = stop;
        r.Anonymous = anonymous;
    }

    // The tables behind fixtures/sessionlog/main.csv: Q1 with the stored
    // answer C, Q2 titled with a quote and a comma, Q3 anonymous; remote
    // 12AB3C85 unregistered, 505 lent, a web voter, ABCDEF89 registered.
    void FillMainSession()
    {
        // These are the point values the main.csv bytes were written with. Question 1's stored
        // correct answer is 3, which the log prints as C.
        store.settings.PERFORMANCEANYCHOICE = ".5";
        store.settings.PERFORMANCECORRECTCHOICE = "1";
        store.answers.SetCorrectAnswer("Q1", 3);
        SetQuestion(1, "Q1", "10:15:00 AM", "10:16:30 AM");
        SetQuestion(2, "Say \"hi\", all", "10:17:05 AM", "10:18:00 AM");
        SetQuestion(3, "Question 3", "10:19:00 AM", "10:19:45 AM", true);
        store.tables.NextQuestionNumber = 4;

        store.tables.Students[1].RemoteID = 0x12AB3C;
        SetVote(1, 1, {3, 2, 1, 3.5, 2.25});
        SetVote(1, 2, {2, 1, 2, 10, 10});
        SetVote(1, 3, {1, 1, 1, 4.75, 4.75});

        store.tables.Students[2].RemoteID = 5;
        SetVote(2, 2, {5, 3, 4, 7.125, 1.5});
        // A failing ASSERT here returns only from this helper, so the calling test goes on with
        // partly filled tables.
        ASSERT_TRUE(store.registrations.RegisterRemoteForSession("505", "Doe, Jane \"JJ\""));

        store.tables.Students[3].RemoteID = 1;
        // Slot 3 is the web voter, and later web votes are matched to this WebID.
        store.tables.Students[3].WebID = "ab12cd34ef56";
        SetVote(3, 1, {3, 1, 3, 0, 0});
        SetVote(3, 3, {2, 2, 2, 0, 0});

        store.tables.Students[4].RemoteID = 0xABCDEF;
        SetVote(4, 1, {4, 1, 4, 12.5, 12.5});
        SetVote(4, 2, {2, 1, 2, .5, .5});
        SetVote(4, 3, {5, 2, 3, 3, 1});
        ASSERT_TRUE(store.registrations.RegisterRemote("ABCDEF89", "jdoe"));
        // Slots 1 to 4 are in use and three questions have ended, which is why NextQuestionNumber
        // is 4.
        store.tables.StudentCount = 4;
    }

    // Reads the log at the path built from store.SessionFile, which the test must already have
    // set.
    std::string LogBytes() const { return ReadBytes(SessionFilePath(store)); }
    std::string EventLogText() const { return ReadBytes(store.log.EventLogFile); }

    TempDir dir;
    FakeClock clock{QDateTime(QDate(2006, 12, 13), QTime(10, 15, 0))};
    ScriptedMessageBoxes messages;
    Store store;
};

} // namespace quibbo::test
