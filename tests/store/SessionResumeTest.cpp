/*
 * Tests resuming a session log: ResumeLastSession reads a log from the session data folder back
 * into the store's question and student tables, answer key, remote loans and the bar's flags, and
 * EndQuestionGivingUpWebVotes then writes the log again so a test can compare bytes. Each test
 * starts from the constructor's state: a fixed clock, a newly named session and event log, and a
 * one-line roster file. The tests cover a full round trip, appending a question, web voter IDs,
 * hand-edited cells, long rows, cell parsing, unreadable and damaged logs, and loans taken before
 * a resume.
 */
#include "store/SessionFixture.h"

#include "store/Files.h"
#include "store/QuestionEnd.h"
#include "store/QuestionList.h"
#include "store/SessionLog.h"
#include "store/SessionResume.h"
#include "store/Text.h"
#include "store/WebVotes.h"
#include "support/QuietScreens.h"

#include <filesystem>

namespace quibbo::test {
namespace {

class SessionResumeTest : public SessionStoreTest {
protected:
    // The clock is set before NewSessionFileName so that this name, and any name given after a
    // failed resume, matches what the tests expect.
    SessionResumeTest()
    {
        // The welcome screen has named this showing's session and event log.
        clock.Set(QDateTime(QDate(2006, 12, 14), QTime(9, 0, 0)));
        NewSessionFileName(store);
        SetEventLogFile(store);
        WriteBytes(store.registrations.RemoteIDFile, "#ABCDEF89,\"jdoe\"\r\n");
        store.settings.PERFORMANCEANYCHOICE = ".5";
        store.SessionOnlySettings = true;  // keep the settings set above
    }

    // The state is built from bar's own members, and tests read bar after the call to see which
    // flags the resume cleared and which instructor ID it set.
    SessionLogRead Resume()
    {
        ResumeBarState state{bar.Registering, bar.InstructorID, bar.StartUpMode};
        return ResumeLastSession(store, state);
    }

    // Resume looks for logs in the session data folder, so tests place their logs there under a
    // chosen name.
    void PlaceLog(const std::string& name, const std::string& bytes)
    {
        WriteBytes(store.SessionDataFolder() / name, bytes);
    }

    // Starts registering, in start-up mode and with no instructor ID; a successful resume clears
    // both flags and fills in the ID.
    struct {
        bool Registering = true;
        std::string InstructorID;
        bool StartUpMode = true;
    } bar;
};

// The second log holds no readable rows, so the resume must pick L0612131015.csv and leave the
// other alone.
TEST_F(SessionResumeTest, MainLogComesBackWhole)
{
    PlaceLog("L0612131015.csv", ReadBytes(FixturePath("main.csv")));
    PlaceLog("L0612120900.csv", "an older session");
    store.settings.INSTRUCTORREMOTE = "abc123";
    const SessionLogRead read = Resume();

    EXPECT_TRUE(read.Readable());
    EXPECT_EQ(read.SkippedRows, 0);
    EXPECT_EQ(store.SessionFile, "SessionData/L0612131015.csv");
    // The log holds three questions, so the next number is 4 and the last title queued is
    // "Question 4".
    EXPECT_EQ(store.tables.NextQuestionNumber, 4);
    EXPECT_EQ(store.tables.StudentCount, 4);
    EXPECT_FALSE(bar.Registering);
    EXPECT_FALSE(bar.StartUpMode);
    EXPECT_EQ(bar.InstructorID, "ABC123");
    ASSERT_FALSE(store.questionTitles.empty());
    EXPECT_EQ(store.questionTitles.back().Title, "Question 4");

    const QuestionRecord& q1 = store.tables.Question(1);
    EXPECT_EQ(q1.Title, "Q1");
    EXPECT_EQ(q1.StartTime, "10:15:00 AM");
    EXPECT_EQ(q1.StopTime, "10:16:30 AM");
    EXPECT_EQ(q1.CorrectAnswer, 3);
    EXPECT_EQ(q1.Counts[0], 3);
    EXPECT_EQ(q1.Counts[3], 2);
    EXPECT_DOUBLE_EQ(q1.Points[3], 1.5);
    EXPECT_EQ(store.answers.GetCorrectAnswer("q1"), 3);
    EXPECT_EQ(store.tables.Question(2).Title, "Say \"hi\", all");
    EXPECT_TRUE(store.tables.Question(3).Anonymous);
    EXPECT_FALSE(store.tables.Question(2).Anonymous);

    const StudentRecord& plain = store.tables.Students.Get(1);
    EXPECT_EQ(plain.RemoteID, 0x12AB3C);
    EXPECT_EQ(plain.Name, "#1223484");
    EXPECT_EQ(plain.Answer[1], 3);
    EXPECT_DOUBLE_EQ(plain.Score[1], 1.5);
    EXPECT_DOUBLE_EQ(plain.AnswerTime[1], 3.5);
    EXPECT_EQ(plain.Attempts[1], 2);
    EXPECT_EQ(plain.FirstAnswer[1], 1);
    EXPECT_DOUBLE_EQ(plain.FirstTime[1], 2.25);
    EXPECT_DOUBLE_EQ(plain.Score[0], 2);
    const StudentRecord& lent = store.tables.Students.Get(2);
    EXPECT_EQ(lent.Name, "Doe, Jane \"JJ\"");
    EXPECT_EQ(lent.Answer[1], 0);  // no answer, written as one blank
    // Reading the row for remote 505 also lends that remote to the student for the session, which
    // is why the lookup is marked as coming from the session.
    EXPECT_EQ(store.registrations.StudentForRemote("505"), "Doe, Jane \"JJ\"");
    EXPECT_TRUE(store.registrations.LookupFromSession);
    const StudentRecord& web = store.tables.Students.Get(3);
    EXPECT_EQ(web.WebID, "ab12cd34ef56");
    EXPECT_EQ(web.RemoteID, 1);

    // The resumed log is rewritten byte for byte under its own name.
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    // Ending a question with no new data must reproduce the fixture file exactly, and no message
    // may be shown.
    EXPECT_EQ(LogBytes(), ReadBytes(FixturePath("main.csv")));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SessionResumeTest, TheNextQuestionLeavesEarlierCellsAsTheyWere)
{
    const std::string before = ReadBytes(FixturePath("main.csv"));
    PlaceLog("L0612131015.csv", before);
    Resume();
    // A roster reload in the session keeps the loans the log brought back.
    store.registrations.ReadRemoteIDFile(store.registrations.RemoteIDFile);

    // Adds question 4 for an existing student (2) and for a new student (5), so the log gains one
    // remote row.
    SetQuestion(4, "Question 4", "9:05:00 AM", "9:06:00 AM");
    store.tables.NextQuestionNumber = 5;
    SetVote(2, 4, {1, 1, 1, 2, 2});
    store.tables.Students[5].RemoteID = 0x777;
    SetVote(5, 4, {2, 1, 2, 3, 3});
    store.tables.StudentCount = 5;
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));

    const auto oldRows = SplitLines(before);
    const auto newRows = SplitLines(LogBytes());
    ASSERT_EQ(newRows.size(), oldRows.size() + 1);
    // The first row is checked whole, and rows 1 to 9 must begin with their old text and may only
    // be extended.
    EXPECT_EQ(newRows[0], "Scoring,  Performance = -1, Participation = , Min Reply =  3 , Min Correct =  0 ");
    for (size_t i = 1; i < 10; ++i)
        EXPECT_TRUE(newRows[i].starts_with(oldRows[i])) << "row " << i << ": " << newRows[i];
    // Remote rows: every cell of the earlier questions as it was; only the
    // total (cell 2) and the cell after the last separator change.
    std::vector<std::string> oldCells, newCells;
    for (size_t i = 10; i < oldRows.size(); ++i) {
        SplitLogRow(oldRows[i], oldCells);
        SplitLogRow(newRows[i], newCells);
        // The new question adds six cells to every remote row. The old row's last cell and cell 2
        // (the total) are skipped because they may change.
        ASSERT_EQ(newCells.size(), oldCells.size() + 6) << newRows[i];
        for (size_t c = 0; c + 1 < oldCells.size(); ++c) {
            if (c != 2) {
                EXPECT_EQ(newCells[c], oldCells[c]) << "row " << i << " cell " << c;
            }
        }
    }
    EXPECT_TRUE(newRows[11].ends_with("A ,  .5  ,  2  ,  1  , A ,  2  , ")) << newRows[11];
    // Student 2's remote is still written as #505 after the roster reload, and the name's quotes
    // are doubled again.
    EXPECT_TRUE(newRows[11].starts_with("#505,\"Doe, Jane \"\"JJ\"\"\", 1 ,")) << newRows[11];
}

// A web voter's ID holding what a log row cannot carry is refused, never
// changed into another ID (which could be another voter's: "a\"b" and
// "a_b" stay two voters). Every ID the row carries comes back on resume,
// votes and all, and the voter's next vote finds that row's slot again.
TEST_F(SessionResumeTest, WebVotersComeBackWithTheirVotesAndNoTwoBecomeOne)
{
    std::vector<std::string> refused;
    // Each bad sequence is spliced into an ID that stays 12 characters long: "," gives
    // "ab,cd34ef56g", and "\r\n" gives "ab\r\ncd34ef56".
    for (const std::string bad : {"\"", ",", "\r", "\n", "\r\n"})
        refused.push_back("ab" + bad + std::string("cd34ef56gh").substr(0, 10 - bad.size()));
    refused.push_back(std::string(12, '"'));
    refused.push_back("a\"b\"c\"d\"e\"f\"");
    const std::vector<std::string> ids = {"ab_cd34ef56g", "  ab12cd34ef56  ", "ab cd 34 ef5", "a_b_c_d_e_f_",
                                          "____________"};
    SetQuestion(1, "Q1", "10:15:00 AM", "10:16:30 AM");
    store.tables.NextQuestionNumber = 1;
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_EQ(Trim(ids[i]).size(), 12u) << i;
        // The count argument comes back as Attempts and the letter as Answer. For example, i = 2
        // gives 3 attempts and letter C, which is answer 3.
        ASSERT_TRUE(MergeWebVote(store.tables, store.tables.NextQuestionNumber, ids[i], std::to_string(i + 1), std::string(1, 'A' + i % 5)));
    }
    for (const auto& id : refused) {
        EXPECT_FALSE(IsLoggableVoterId(id)) << id;
        // Refused IDs must not take a slot or change any earlier vote, and the assertions after
        // this loop check both.
        EXPECT_FALSE(MergeWebVote(store.tables, store.tables.NextQuestionNumber, id, "9", "E")) << id;
    }
    ASSERT_EQ(store.tables.StudentCount, static_cast<int>(ids.size())) << "no refused voter took a slot";
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(store.tables.Students.Get(static_cast<int>(i) + 1).Answer[1], static_cast<int>(i % 5) + 1)
            << "no vote overwritten: " << ids[i];
    store.tables.NextQuestionNumber = 2;
    // The log is written with NextQuestionNumber at 2 so that question 1 is in it, then read back.
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));

    const SessionLogRead read = Resume();
    EXPECT_EQ(read.SkippedRows, 0);
    ASSERT_EQ(store.tables.StudentCount, static_cast<int>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const StudentRecord& st = store.tables.Students.Get(static_cast<int>(i) + 1);
        EXPECT_EQ(st.WebID, Trim(ids[i]));
        EXPECT_EQ(st.RemoteID, 1);
        EXPECT_EQ(st.Answer[1], static_cast<int>(i % 5) + 1);
        EXPECT_EQ(st.Attempts[1], static_cast<int>(i) + 1);
    }
    for (const auto& id : ids)
        MergeWebVote(store.tables, store.tables.NextQuestionNumber, id, "1", "E");
    EXPECT_EQ(store.tables.StudentCount, static_cast<int>(ids.size())) << "no voter got a second slot";
}

TEST_F(SessionResumeTest, EditedTimesAndTitlesComeBackAsWritten)
{
    // A title typed with a blank after it, and times as an edit by hand
    // leaves them: each must survive a resume, so the next write of the
    // log gives the same bytes.
    const struct {
        // Each case gives the cells written and the cells expected after reading them back.
        const char* title;
        const char* start;
        const char* stop;
        const char* startRead;
        const char* stopRead;
    } cases[] = {
        {"Q1 ", "10:15:00 AM", "10:16:30 AM", "10:15:00 AM", "10:16:30 AM"},
        {"Q2", "10:17, or so", "\"late\"", "10:17, or so", "\"late\""},
        {"Q3", "12345678901234 x", "  padded  ", "12345678901234", "padded"},
    };
    int k = 0;
    for (const auto& c : cases)
        SetQuestion(++k, c.title, c.start, c.stop);
    store.tables.NextQuestionNumber = static_cast<std::int16_t>(k + 1);
    store.tables.Students[1].RemoteID = 0x12AB3C;
    SetVote(1, 2, {3, 1, 3, 1.5, 1.5});
    store.tables.StudentCount = 1;
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    const std::string written = LogBytes();

    ASSERT_TRUE(Resume().Readable());
    k = 0;
    for (const auto& c : cases) {
        const QuestionRecord& rec = store.tables.Question(++k);
        EXPECT_EQ(rec.StartTime, c.startRead) << c.title;
        EXPECT_EQ(rec.StopTime, c.stopRead) << c.title;
    }
    // The title was written as "Q1 " and reads back without the blank.
    EXPECT_EQ(store.tables.Question(1).Title, "Q1");
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_EQ(LogBytes(), written);
}

TEST_F(SessionResumeTest, EveryCellOfALongLogIsRead)
{
    // Sixty questions: beyond any fixed number of cells per row.
    store.SessionFile = "SessionData/L0612131015.csv";
    constexpr int kQuestions = 60;
    for (int q = 1; q <= kQuestions; ++q) {
        SetQuestion(q, "T" + std::to_string(q), "10:00:00 AM", "10:01:00 AM");
        store.answers.SetCorrectAnswer("T" + std::to_string(q), static_cast<std::int16_t>(q % 5 + 1));
        for (int s = 1; s <= 3; ++s)
            SetVote(s, q, {(q + s) % 6, q % 4, (q * s) % 5, q * 0.37 + s, s * 1.1});
    }
    for (int s = 1; s <= 3; ++s)
        store.tables.Students[s].RemoteID = 0x100 * s;
    store.tables.StudentCount = 3;
    store.tables.NextQuestionNumber = kQuestions + 1;
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    const std::string written = LogBytes();

    // Tables and answer key are cleared, so everything checked afterwards must come from the log.
    store.tables.Reset();
    store.answers = AnswerKey{};
    const SessionLogRead read = Resume();
    EXPECT_EQ(read.Questions, kQuestions);
    EXPECT_EQ(store.tables.Students.Get(3).Attempts[kQuestions], kQuestions % 4);
    EXPECT_DOUBLE_EQ(store.tables.Students.Get(3).AnswerTime[kQuestions], kQuestions * 0.37 + 3);
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_EQ(LogBytes(), written);
}

TEST_F(SessionResumeTest, AnswerCells)
{
    struct Case {
        const char* cell;
        int answer;
    };
    // Letters match in either case, and blanks around them are ignored. With two letters the one
    // later in A to E wins: "be" gives 5 and "Dc" gives 4. Blank, empty and unknown cells give 6.
    const Case cases[] = {{"A", 1}, {"b", 2}, {" C ", 3}, {"d", 4}, {"E", 5}, {"be", 5},
                          {"Dc", 4}, {" ", 6}, {"", 6}, {"X", 6}, {"7", 6}};
    for (const Case& c : cases)
        EXPECT_EQ(AnswerFromLogCell(c.cell), c.answer) << "'" << c.cell << "'";
}

TEST_F(SessionResumeTest, RowSplitterKeepsDoubledQuotesAndRawCells)
{
    // Stale contents must be replaced, not appended to.
    std::vector<std::string> cells{"stale", "stale", "stale", "stale", "stale"};
    SplitLogRow("#505,\"Doe, \"\"J\"\"\", .5 ,  , ", cells);
    // Blanks inside cells are kept and doubled quotes become one. A final cell is dropped only
    // when it is empty: "a,b," gives two cells, while ", " keeps " ".
    EXPECT_EQ(cells, (std::vector<std::string>{"#505", "Doe, \"J\"", " .5 ", "  ", " "}));
    SplitLogRow("a,b,", cells);
    EXPECT_EQ(cells, (std::vector<std::string>{"a", "b"}));
    SplitLogRow("", cells);
    EXPECT_TRUE(cells.empty());
}

// A header cut short or damaged: nothing is restored, the log is kept and
// the session goes on under a new name.
TEST_F(SessionResumeTest, UnreadableLogsAreKeptAndANewSessionIsNamed)
{
    const std::string main = ReadBytes(FixturePath("main.csv"));
    const auto rows = SplitLines(main);
    // Rebuilds the first n rows with CRLF endings, to make a header cut short after a chosen row.
    auto firstRows = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += rows[i] + "\r\n";
        return s;
    };
    std::string badCount = main;
    // The replacement is the same length (23 characters) and only turns a count of 0 into "x".
    badCount.replace(badCount.find("Response B,    ,   , 0 "), 23, "Response B,    ,   , x ");
    struct Case {
        std::string name, bytes, logged;
    };
    const Case cases[] = {
        {"after the question row", firstRows(2), "Error reading log file on line 3"},
        {"after the stop row", firstRows(4), "Error reading log file on line 5"},
        {"in the response rows", firstRows(7), "Error reading log file on line 4-9"},
        {"a count that is no number", badCount, "Error reading log file on line 7"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case so that this case's log is the only one found.
        std::filesystem::remove_all(store.SessionDataFolder());
        std::filesystem::create_directories(store.SessionDataFolder());
        PlaceLog("L0612131015.csv", c.bytes);
        clock.Set(QDateTime(QDate(2006, 12, 14), QTime(9, 0, 0)));
        const SessionLogRead read = Resume();
        EXPECT_FALSE(read.Readable());
        EXPECT_EQ(store.tables.NextQuestionNumber, 1);
        EXPECT_EQ(store.tables.StudentCount, 0);
        EXPECT_EQ(store.questionTitles.back().Title, "Question 1");
        EXPECT_EQ(store.SessionFile, "SessionData/L0612140900.csv");
        if (!c.logged.empty()) {
            EXPECT_NE(EventLogText().find(c.logged), std::string::npos) << EventLogText();
        }

        SetQuestion(1, "New", "9:01", "9:02");
        store.tables.NextQuestionNumber = 2;
        ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
        // The new session is written under the new name, so the unreadable log keeps its bytes.
        EXPECT_EQ(ReadBytes(store.SessionDataFolder() / "L0612131015.csv"), c.bytes);
    }
}

TEST_F(SessionResumeTest, DamagedRowsAreSkippedAndTruncatedRowsReadInPart)
{
    std::string log = ReadBytes(FixturePath("main.csv"));
    const auto rows = SplitLines(log);
    // Garbage between rows, an empty line, a short row, a bad ID; the last
    // row cut in the middle of its second question.
    std::string damaged;
    for (size_t i = 0; i < 11; ++i)
        damaged += rows[i] + "\r\n";
    // Adds a garbage line, an empty line, a row cut after its ID, an ID that is not hex and an ID
    // too long. Only the four non-empty lines count as skipped.
    damaged += "hello\r\n\r\n#12AB3C85,\r\n#ZZ,      ,       1 ,A ,  1  , \r\n#12345678901,      ,  1 ,A , \r\n";
    for (size_t i = 11; i < 13; ++i)
        damaged += rows[i] + "\r\n";
    // Cuts row 13 right after "B ,  .5  ,  .5", partway through its second question's cells.
    damaged += rows[13].substr(0, rows[13].find("B ,  .5  ,  .5") + 14);
    PlaceLog("L0612131015.csv", damaged);

    const SessionLogRead read = Resume();
    EXPECT_TRUE(read.Readable());
    EXPECT_EQ(read.SkippedRows, 4);
    EXPECT_EQ(store.tables.StudentCount, 4);
    const std::string events = EventLogText();
    EXPECT_NE(events.find("Skipped hello"), std::string::npos) << events;
    EXPECT_NE(events.find("Skipped #12AB3C85,"), std::string::npos);
    EXPECT_NE(events.find("Skipped #ZZ,"), std::string::npos);
    EXPECT_NE(events.find("Skipped #12345678901,"), std::string::npos);

    const StudentRecord& cut = store.tables.Students.Get(4);
    EXPECT_EQ(cut.RemoteID, 0xABCDEF);
    // The cut row still gives question 1 whole and question 2 up to the cut, while question 3
    // stays unanswered.
    EXPECT_EQ(cut.Answer[1], 4);
    EXPECT_EQ(cut.Answer[2], 2);
    EXPECT_DOUBLE_EQ(cut.AnswerTime[2], 0.5);
    EXPECT_EQ(cut.Attempts[2], 0);  // its cell was cut off
    EXPECT_EQ(cut.Answer[3], 0);
}

TEST_F(SessionResumeTest, NoEarlierLogStartsANewSession)
{
    const SessionLogRead read = Resume();
    // With no log in the folder nothing is opened, yet start-up mode is still cleared and a
    // session is named from the clock.
    EXPECT_FALSE(read.Opened);
    EXPECT_EQ(store.SessionFile, "SessionData/L0612140900.csv");
    EXPECT_EQ(store.tables.NextQuestionNumber, 1);
    EXPECT_EQ(store.questionTitles.back().Title, "Question 1");
    EXPECT_FALSE(bar.StartUpMode);
}

TEST_F(SessionResumeTest, LoansSurviveRosterReloads)
{
    WriteBytes(store.registrations.RemoteIDFile, "#ABCDEF89,\"jdoe\"\r\n#00505,\"sam\"\r\n");
    // Lends a remote that the roster file does not list. The reload must keep this loan next to
    // the two entries from the file.
    ASSERT_TRUE(store.registrations.RegisterRemoteForSession("12AB3C85", "Jane"));
    store.registrations.ReadRemoteIDFile(store.registrations.RemoteIDFile);
    EXPECT_EQ(store.registrations.RegistrationCount(), 2);
    EXPECT_EQ(store.registrations.StudentForRemote("12AB3C85"), "Jane");
    EXPECT_TRUE(store.registrations.LookupFromSession);
}

TEST_F(SessionResumeTest, ALoanTakenMeanwhileIsRefusedOnceAndKept)
{
    // Lent to someone else from the welcome screen before the resume.
    ASSERT_TRUE(store.registrations.RegisterRemoteForSession("505", "Sam"));
    PlaceLog("L0612131015.csv", ReadBytes(FixturePath("main.csv")));
    Resume();
    // The refusal is shown once, Sam keeps the remote, and the student row still gets the name
    // from the log.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Sorry remote 505 already assigned to Sam");
    EXPECT_EQ(store.registrations.StudentForRemote("505"), "Sam");
    EXPECT_EQ(store.tables.Students.Get(2).Name, "Doe, Jane \"JJ\"");

    // Resuming twice in a run lends nothing twice and shows nothing more.
    store.registrations.UnregisterRemote("505");
    Resume();
    Resume();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(store.registrations.SessionRegistrationCount(), 1);
}

} // namespace
} // namespace quibbo::test
