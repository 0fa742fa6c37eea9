#include "store/SessionFixture.h"

#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "store/Parameters.h"
#include "store/QuestionEnd.h"
#include "store/SessionLog.h"
#include "store/Text.h"
#include "store/WebVotes.h"
#include "support/QuietScreens.h"
#include "support/Skip.h"

#include <clocale>
#include <fstream>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace quibbo::test {
namespace {

class SessionLogTest : public SessionStoreTest {
protected:
    void SetUp() override { store.SessionFile = "SessionData/L0612131015.csv"; }
};

TEST_F(SessionLogTest, MainSessionMatchesTheGoldenBytes)
{
    FillMainSession();
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_EQ(LogBytes(), ReadBytes(FixturePath("main.csv")));
    EXPECT_TRUE(messages.shown.empty());

    // The table keeps what the write recomputed.
    EXPECT_EQ(store.tables.NextQuestionNumber, 4);
    EXPECT_EQ(store.tables.Question(1).CorrectAnswer, 3);
    EXPECT_EQ(store.tables.Question(1).Counts[3], 2);
    EXPECT_DOUBLE_EQ(store.tables.Question(1).Points[3], 1.5);
    EXPECT_DOUBLE_EQ(store.tables.Question(3).Points[1], 0);
    EXPECT_DOUBLE_EQ(store.tables.Students.Get(1).Score[0], 2);
    EXPECT_DOUBLE_EQ(store.tables.Students.Get(1).Score[1], 1.5);
}

TEST_F(SessionLogTest, NumbersUseThePointWhateverTheLocale)
{
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        QUIBBO_SKIP("no locale with a decimal comma installed");
    FillMainSession();
    EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion());
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(LogBytes(), ReadBytes(FixturePath("main.csv")));
}

TEST_F(SessionLogTest, DefaultSettingsOneQuestion)
{
    SetQuestion(1, "Q1", "10:15:00 AM", "10:16:00 AM");
    store.answers.SetCorrectAnswer("Q1", 3);
    store.tables.NextQuestionNumber = 2;
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    const std::string expected =
        "Scoring,  Performance = -1, Participation = , Min Reply =  0 , Min Correct =  0 \r\n"
        "Question, , ,\"Q1\" ,Score   ,  Final Answer Time, Number of Attempts, First Response,  Time \r\n"
        "Start Time, ,  ,10:15:00 AM,, , , ,\r\n"
        "Stop Time, , ,10:16:00 AM,, , , ,\r\n"
        "Correct Answer, , ,3,, , , ,\r\n"
        "Response A,    ,   , 0 , 0 ,, , , ,\r\n"
        "Response B,    ,   , 0 , 0 ,, , , ,\r\n"
        "Response C,    ,   , 0 , 1 ,, , , ,\r\n"
        "Response D,    ,   , 0 , 0 ,, , , ,\r\n"
        "Response E,    ,   , 0 , 0 ,, , , ,";
    EXPECT_EQ(LogBytes(), expected);
}

TEST_F(SessionLogTest, MinimumRepliesFollowTheRequirement)
{
    struct Case {
        const char* requirement;
        int questions;
        int expected;
    };
    const Case cases[] = {
        {"0", 4, 3}, {"1", 4, 3}, {"1", 3, 2}, {"2", 5, 2}, {"3", 5, 5}, {"4", 7, 1}, {"9", 4, 3},
        // Not a number, or out of range: the default, at least 75 %.
        {"", 4, 3}, {"strict", 4, 3}, {"99999", 8, 6},
        // A fraction converts to the nearest whole number.
        {"2.4", 6, 3},
    };
    for (const Case& c : cases) {
        store.settings.PARTICIPATIONREQUIREMENT = c.requirement;
        EXPECT_EQ(MinimumReplies(ReadScoringRules(store).ParticipationRequirement, c.questions), c.expected)
            << "requirement '" << c.requirement << "', " << c.questions << " questions";
    }
}

TEST_F(SessionLogTest, MalformedScoreSettingsWriteAWholeLogWithTheDefaults)
{
    FillMainSession();
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    const std::string good = LogBytes();

    store.settings.PARTICIPATIONREQUIREMENT = "lots";
    store.settings.PERFORMANCEANYCHOICE = ".5";
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_TRUE(messages.shown.empty());
    // Requirement "1" is the default the main fixture already uses.
    EXPECT_EQ(LogBytes(), good);

    store.settings.PERFORMANCEANYCHOICE = "";
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_NE(LogBytes().find("Response A,    ,   , 0 , 0 ,"), std::string::npos);
    EXPECT_NE(LogBytes().find("Response C,    ,   , 2 , 1 ,"), std::string::npos);
}

TEST_F(SessionLogTest, PointsSettingsScoreAsTheScoresTabShowsThem)
{
    // What the tab shows for each text is what a correct answer earns: a
    // text that does not read as a number shows and scores 0, a blank one
    // shows and scores the default.
    struct Case {
        const char* correct;
        const char* any;
        double correctPoints;
        double anyPoints;
    };
    const Case cases[] = {
        {"2", "1", 2, 1},       {" 1.5 ", ".25", 1.5, 0.25}, {"one", "some", 0, 0},
        {"5abc", "3x", 0, 0},   {"", "", 1, 0},              {"   ", "  ", 1, 0},
        {"-", ".", 0, 0},
    };
    for (const Case& c : cases) {
        store.settings.PERFORMANCECORRECTCHOICE = c.correct;
        store.settings.PERFORMANCEANYCHOICE = c.any;
        const ScoringRules rules = ReadScoringRules(store);
        EXPECT_DOUBLE_EQ(rules.CorrectPoints, c.correctPoints) << "correct '" << c.correct << "'";
        EXPECT_DOUBLE_EQ(rules.AnyPoints, c.anyPoints) << "any '" << c.any << "'";
    }

    // In the log: a word as the correct answer's points gives C no more
    // than any other letter.
    store.settings.PERFORMANCECORRECTCHOICE = "one";
    store.settings.PERFORMANCEANYCHOICE = "0";
    SetQuestion(1, "Q1", "1", "2");
    store.answers.SetCorrectAnswer("Q1", 3);
    store.tables.NextQuestionNumber = 2;
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_NE(LogBytes().find("Response C,    ,   , 0 , 0 ,"), std::string::npos) << LogBytes();
}

TEST_F(SessionLogTest, TotalsRoundHalvesToEven)
{
    struct Case {
        double score;
        const char* printed;
    };
    const Case cases[] = {{0.125, " .12 "}, {0.375, " .38 "}, {2.5, " 2.5 "}, {1.005 + 1e-9, " 1.01 "},
                          {-0.125, "-.12 "}, {10, " 10 "}, {0, " 0 "}};
    for (const Case& c : cases)
        EXPECT_EQ(PrintNumber(RoundTotal(c.score)), c.printed) << c.score;

    // In a row: a score of .125 from one question prints as .12.
    store.settings.PERFORMANCEANYCHOICE = ".125";
    SetQuestion(1, "Q1", "1", "2");
    store.tables.NextQuestionNumber = 2;
    store.tables.Students[1].RemoteID = 0x12AB3C;
    SetVote(1, 1, {2, 1, 2, 1, 1});
    store.tables.StudentCount = 1;
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_NE(LogBytes().find("\r\n#12AB3C85,      ,       .12 ,B ,  .125  ,"), std::string::npos);
}

TEST_F(SessionLogTest, NothingBeforeTheFirstQuestion)
{
    store.tables.AnonymousQuestion = true;
    EXPECT_FALSE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_FALSE(std::filesystem::exists(SessionFilePath(store)));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(store.tables.AnonymousQuestion);
    EXPECT_EQ(store.tables.NextQuestionNumber, 1);
}

TEST_F(SessionLogTest, AFailedWriteKeepsTheOldFileAndTriesAgain)
{
    FillMainSession();
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    const std::string before = LogBytes();

    // The folder cannot take the new file: a plain file stands in its place.
    const auto folder = store.SessionDataFolder();
    const auto aside = store.CourseFolder / "aside";
    std::filesystem::rename(folder, aside);
    WriteBytes(folder, "not a folder");

    store.tables.Question(1).StopTime = "10:17:00 AM";
    store.tables.AnonymousQuestion = true;
    EXPECT_FALSE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Unable to open file SessionData/L0612131015.csv. Session data not updated.\r\n"
              "Be sure the file is not being used by another program such as excel, and that you have write "
              "privileges.\r\n"
              "Quibbo will continue to try and update the log file after every question, and when you exit the "
              "program.");
    EXPECT_EQ(messages.shown[0].title, "Quibbo");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(store.tables.NextQuestionNumber, 4);
    EXPECT_FALSE(store.tables.AnonymousQuestion);

    std::filesystem::remove(folder);
    std::filesystem::rename(aside, folder);
    EXPECT_EQ(LogBytes(), before);

    // The next question's write goes through with the full content.
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    EXPECT_NE(LogBytes().find(" ,10:17:00 AM,"), std::string::npos);
}

// A course file that cannot be written leaves a line in the event log that
// names the file and the reason, whichever writer failed: a folder standing
// where the file should be refuses the rename for any user, root included.
TEST_F(SessionLogTest, EveryFailedCourseFileWriteIsLoggedWithItsReason)
{
    FillMainSession();
    store.registrations.UpdateQuibboIDFile = true;
    const struct {
        const char* what;
        std::filesystem::path file;
        std::function<bool()> write;
    } cases[] = {
        {"session log", SessionFilePath(store),
         [&] { return EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()); }},
        {"registrations", store.registrations.RemoteIDFile, [&] { return store.registrations.WriteRemoteIDFile(); }},
        {"course settings", store.ConfigFile(), [&] { return SaveCourseSettings(store); }},
        {"parameter rows", store.ConfigFile(),
         [&] { return store.params.SaveParameters(store.ConfigFile(), &store.log); }},
        {"window places", WindowPlaceFile(store), [&] { return WriteIniValue(store, "frmCommand", "Top", "10"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(c.file);
        std::filesystem::create_directories(c.file / "in the way");
        std::filesystem::remove(store.log.EventLogFile);
        EXPECT_FALSE(c.write());
        EXPECT_NE(EventLogText().find("Unable to write " + c.file.string() + ": cannot replace it (Is a directory)"),
                  std::string::npos)
            << EventLogText();
        std::filesystem::remove_all(c.file);
        store.tables.NextQuestionNumber = 4;
    }
}

// Records the upward calls the writer makes and when it makes them; the
// web votes are merged at once, or awaited (their `done` kept for later).
struct RecordingHooks : TimingFileWriter, WebVoteFetcher, MinimiseButton {
    explicit RecordingHooks(VoteTables& s) : session(s) {}
    void WriteTimingFile(int question) override
    {
        calls.push_back("timing " + std::to_string(session.NextQuestionNumber));
        timingQuestion = question;
    }
    bool FetchWebVotes(int question, std::function<void()> done) override
    {
        calls.push_back("votes " + std::to_string(question));
        votesQuestion = question;
        if (awaited) {
            pending = std::move(done);
            return true;
        }
        Merge();
        return false;
    }
    void Merge()
    {
        MergeWebVote(session, votesQuestion, "AB12CD34EF56", "2", "d");
        MergeWebVote(session, votesQuestion, "zz0000000001", "1", "a");
    }
    void StopWaiting() override { calls.push_back("stop waiting"); }
    void SetMinimiseEnabled(bool on) override { calls.push_back(on ? "enable" : "disable"); }
    bool awaited = false;
    std::function<void()> pending;
    int timingQuestion = 0;
    int votesQuestion = 0;
    VoteTables& session;
    std::vector<std::string> calls;
};

// The timing file, then Minimise off while the stopped question's web votes
// are fetched, merged at once or awaited; the log is written with them,
// Minimise comes on and the end's rest runs only once they are in.
class EndQuestionTest : public SessionLogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndQuestionTest, TimingThenWebVotesOfTheStoppedQuestionWithMinimiseOff)
{
    const bool awaited = GetParam();
    FillMainSession();
    RecordingHooks hooks(store.tables);
    hooks.awaited = awaited;
    std::optional<bool> written;
    EndQuestionAwaitingWebVotes(store, {hooks, hooks, hooks}, store.tables.PolledQuestion(),
                                [&](bool ok) { written = ok; });
    EXPECT_EQ(hooks.timingQuestion, 3);
    if (awaited) {
        EXPECT_EQ(hooks.calls, (std::vector<std::string>{"timing 4", "disable", "votes 3"}));
        EXPECT_FALSE(written.has_value()) << "the rest waits for the votes";
        EXPECT_FALSE(FileExists(SessionFilePath(store)));
        hooks.Merge();
        hooks.pending();
    }
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"timing 4", "disable", "votes 3", "enable"}));
    EXPECT_EQ(written, true);
    EXPECT_EQ(store.tables.NextQuestionNumber, 4);

    // The known web voter (case ignored) keeps its slot; the new one opens slot 5.
    EXPECT_EQ(store.tables.StudentCount, 5);
    const StudentRecord& web = store.tables.Students.Get(3);
    EXPECT_EQ(web.Answer[3], 4);
    EXPECT_EQ(web.Attempts[3], 2);
    EXPECT_EQ(store.tables.Students.Get(5).RemoteID, 1);
    EXPECT_EQ(store.tables.Students.Get(5).WebID, "zz0000000001");
    const std::string bytes = LogBytes();
    EXPECT_NE(bytes.find("Response A,    ,   , 0 , .5 ,, , , , 0 , .5 ,, , , , 2 ,0,"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\r\n#zz0000000001,      ,   0 ,  ,  0  ,  0  ,  0  ,   ,  0  ,   ,  0  ,  0  , "
                                " 0  ,   ,  0  , X ,  0  ,  0  ,  1  , X ,  0  , "));
}

INSTANTIATE_TEST_SUITE_P(, EndQuestionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Awaited" : "MergedAtOnce";
                         });

// Web votes that come after a question's log was written: the log is
// written again with the questions of that write.
TEST_F(SessionLogTest, LateWebVotesWriteTheLogAgainWithItsQuestions)
{
    FillMainSession();
    EXPECT_FALSE(RewriteSessionLog(store)) << "nothing before the first end of a question";
    ASSERT_TRUE(EndQuestionGivingUpWebVotes(store, QuietEnd(), store.tables.PolledQuestion()));
    store.tables.NextQuestionNumber = 5;  // the next question runs
    MergeWebVote(store.tables, 3, "zz0000000001", "1", "b");
    ASSERT_TRUE(RewriteSessionLog(store));
    const std::string bytes = LogBytes();
    EXPECT_NE(bytes.find("#zz0000000001"), std::string::npos);
    EXPECT_EQ(bytes.find("Question 4"), std::string::npos) << "the running question is not logged";
}

// The program's address space in bytes.
size_t AddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// A large class's log (1,000 remotes, 200 questions: 7.7 MB) is written
// again without being held whole: within 4 MB of memory beyond what the
// program holds (the limit binds every allocation and root too), and the
// file holds every byte of it. A buffer of the log's size would be fresh
// memory at every write, which made the write of a larger log slow out of
// proportion to its size.
TEST_F(SessionLogTest, ALargeLogIsWrittenAgainWithoutBeingHeldWhole)
{
    constexpr int kRemotes = 1000, kQuestions = 200;
    store.settings.PERFORMANCEANYCHOICE = ".5";
    for (int q = 1; q <= kQuestions; ++q) {
        SetQuestion(q, "Question " + std::to_string(q), "10:15:00 AM", "10:16:30 AM", q % 50 == 0);
        store.answers.SetCorrectAnswer("Question " + std::to_string(q), static_cast<std::int16_t>(q % 5 + 1));
    }
    for (int s = 1; s <= kRemotes; ++s) {
        store.tables.Students[s].RemoteID = 0x100000 + s * 7;
        for (int q = 1; q <= kQuestions; ++q)
            SetVote(s, q, {(s + q) % 6, q % 4, (s * q) % 6, (s % 97) * 0.37 + q * 0.01, (s % 31) * 0.25});
    }
    store.tables.Students[kRemotes].WebID = "ab12cd34ef56";
    store.tables.StudentCount = kRemotes;
    store.tables.NextQuestionNumber = kQuestions + 2;  // the next question runs
    store.LoggedQuestions = kQuestions;
    const std::string expected = BuildSessionLog(store, ReadScoringRules(store), kQuestions);
    ASSERT_GT(expected.size(), size_t{7'000'000});

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = AddressSpace() + (size_t{4} << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const bool written = RewriteSessionLog(store);
    setrlimit(RLIMIT_AS, &saved);

    EXPECT_TRUE(written);
    EXPECT_TRUE(LogBytes() == expected) << "the file differs from the log";
    EXPECT_TRUE(messages.shown.empty());
}

TEST(MergeWebVoteTest, RefusesWhenNoSlotOrQuestionIsLeft)
{
    VoteTables session;
    session.NextQuestionNumber = 0;
    EXPECT_FALSE(MergeWebVote(session, session.NextQuestionNumber, "a", "1", "A"));
    session.NextQuestionNumber = 2;
    session.StudentCount = kMaxStudentSlot;
    EXPECT_FALSE(MergeWebVote(session, session.NextQuestionNumber, "new voter 01", "1", "A"));
    EXPECT_EQ(session.StudentCount, kMaxStudentSlot);
    session.StudentCount = 0;
    EXPECT_TRUE(MergeWebVote(session, session.NextQuestionNumber, "new voter 01", "x", "Q"));
    EXPECT_EQ(session.Students.Get(1).Attempts[2], 0);
    EXPECT_EQ(session.Students.Get(1).Answer[2], 0);
}

TEST_F(SessionLogTest, SessionFileNames)
{
    clock.Set(QDateTime(QDate(2007, 2, 3), QTime(9, 5, 42)));
    NewSessionFileName(store);
    EXPECT_EQ(store.SessionFile, "SessionData/L0702030905.csv");
    SetEventLogFile(store);
    EXPECT_EQ(store.log.EventLogFile, store.CourseFolder / "SessionData/L0702030905.log");
    EXPECT_EQ(TimingFilePath(store, 3), store.CourseFolder / "SessionData/L0702030905_Q3.txt");
    EXPECT_FALSE(UsesQuitCopyName(store));
    UseQuitCopyName(store);
    EXPECT_TRUE(UsesQuitCopyName(store));
    EXPECT_EQ(store.SessionFile, "SessionData/L0702030905.raw");
    EXPECT_EQ(SessionFilePath(store), store.CourseFolder / "SessionData/L0702030905.raw");
}

TEST_F(SessionLogTest, ANewSessionNeverTakesTheNameOfALogOnDisk)
{
    clock.Set(QDateTime(QDate(2006, 12, 31), QTime(23, 58, 10)));
    WriteBytes(store.SessionDataFolder() / "L0612312358.csv", "old");
    WriteBytes(store.SessionDataFolder() / "l0612312359.RAW", "old quit copy");
    NewSessionFileName(store);
    EXPECT_EQ(store.SessionFile, "SessionData/L0701010000.csv");
}

TEST_F(SessionLogTest, LatestSessionFileTakesTheGreatestFifteenCharacterName)
{
    EXPECT_EQ(LatestSessionFile(store), "");
    for (const char* name : {"L0612131015.csv", "L0612131130.csv", "L06121311.csv", "L0612131200.raw",
                             "X0612131300.csv", "L06121314000.csv"})
        WriteBytes(store.SessionDataFolder() / name, "x");
    std::filesystem::create_directories(store.SessionDataFolder() / "L0612131400.csv");
    EXPECT_EQ(LatestSessionFile(store), "L0612131130.csv");
}

} // namespace
} // namespace quibbo::test

namespace quibbo::test {
namespace {

// The writer's own number formatting must print exactly what PrintNumber
// prints, for the numbers a log holds and for odd ones.
TEST(AppendPrintNumberTest, MatchesThePrintForm)
{
    std::vector<double> values = {0, -0.0, 1, -1, 10, 0.25, -0.25, 2.5, 1.0 / 3, 2.0 / 3, 0.1, 0.7, 1e-3, 1e-5,
                                  123456789012345.0, 1234567890123456.0, 1e15, 1e20, -1e20, 0.1 + 0.2,
                                  12.950000000000001, 4.35, 99999.99999999999, 5e-324, 1.7976931348623157e308,
                                  0.001, 0.0009999999999999998, 999999999.999999, 999999999.9999999, 0.000001,
                                  -0.05, 2.135, 0.3, 123456.000001};
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const double unit = static_cast<double>(x >> 11) / 9007199254740992.0;
        values.push_back(unit * 1000.0);
        values.push_back(std::round(unit * 1e6) / 100.0);
        values.push_back(-unit * 3.7e-3);
        // Times of whole milliseconds, and numbers about the ends of the
        // short decimal forms.
        values.push_back(std::round(unit * 3.6e6) / 1000.0);
        values.push_back(std::round(unit * 1e9) / 1e6);
        values.push_back(1e9 - unit * 1e-3);
        values.push_back(1e-3 + unit * 1e-9);
    }
    for (double v : values) {
        std::string out;
        AppendPrintNumber(out, v);
        ASSERT_EQ(out, PrintNumber(v)) << std::hexfloat << v;
    }
}

} // namespace
} // namespace quibbo::test
