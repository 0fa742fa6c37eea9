// Vote recording without a base: answers, attempts, times, tallies, the
// sequence check, the grid, and the limits of the tables.
#include "BaseFixture.h"

#include "store/RemoteId.h"
#include "store/SessionLog.h"
#include "store/Text.h"

namespace quibbo::test {
namespace {

// The remote used when a test names none; its hex digits are the ones registered for the session
// in the K12 test.
constexpr std::int32_t kRemote = 0x12AB3C;

// Each test begins with a question already started by SetUp, so q() names the question the votes
// land in.
class VoteTest : public BaseTest {
protected:
    void SetUp() override { StartQuestion(); }
    // The fake clock moves first and the vote is processed after, so consecutive votes are afterMs
    // apart; the default spacing is 100 ms. The choice is narrowed to int16 as ProcessVote takes
    // it, so -1 arrives as -1.
    void Vote(int choice, std::int32_t remote = kRemote, std::int64_t afterMs = 100)
    {
        clock.Advance(afterMs);
        base.votes.ProcessVote(static_cast<std::int16_t>(choice), remote);
    }
    // Read anew on each call, because StartQuestion moves the polled question.
    int q() const { return store.tables.PolledQuestion(); }
};

TEST_F(VoteTest, RepeatThenChange)
{
    // The votes fall 1000, 1100 and 1600 ms after the start, so the first time reads 1.0 s and the
    // latest 1.6 s.
    Vote(1, kRemote, 1000);
    Vote(1);
    Vote(2, kRemote, 500);
    const auto& r = Student(kRemote);
    // The repeated 1 adds no attempt: only the first vote and the change count, which gives 2.
    EXPECT_EQ(r.Attempts[q()], 2);
    EXPECT_EQ(r.FirstAnswer[q()], 1);
    EXPECT_EQ(r.Answer[q()], 2);
    EXPECT_NEAR(r.FirstTime[q()], 1.0, 1e-9);
    EXPECT_NEAR(r.AnswerTime[q()], 1.6, 1e-9);
    // Index 0 counts voters, not a choice. One remote moved from 1 to 2, so index 1 goes back to 0
    // and index 2 holds the vote.
    EXPECT_EQ(base.state.AnswerTally, (std::array<std::int16_t, 7>{1, 0, 1, 0, 0, 0, 0}));
    // The question's stored counts must match the live tally after every vote.
    EXPECT_EQ(store.tables.Question(q()).Counts, base.state.AnswerTally);
    EXPECT_EQ(base.state.InSequenceVotes, 2);
    EXPECT_EQ(base.state.RepeatedVotes, 1);
    EXPECT_TRUE(base.state.NewVotesFlag);
    // The history of the first slot, newest first: the change to 2, then both 1s, since repeats
    // are kept, then an empty entry.
    const auto& h = store.tables.VoteHistory[1];
    EXPECT_EQ(h.Choice[0], 2);
    EXPECT_EQ(h.Choice[1], 1);
    EXPECT_EQ(h.Choice[2], 1);
    EXPECT_EQ(h.Choice[3], 0);
}

// The cases mark only the forward skips 2 to 4 and 1 to 5 as out of sequence. A step back (5 to
// 1), a step of one (3 to 4) and a repeat (4 to 4) all pass.
TEST_F(VoteTest, SequenceCheck)
{
    struct Case {
        int from, to;
        bool outOfSequence;
    };
    const Case cases[] = {{2, 4, true}, {5, 1, false}, {3, 4, false}, {1, 5, true}, {4, 4, false}};
    // Each out-of-sequence vote also writes a "Fatal ? " block to the USB trace, so the trace must
    // be open before the first case.
    ASSERT_TRUE(base.OpenUsbTrace());
    // Each case takes a new remote (100, 101, …), so no earlier case's vote becomes its "from".
    std::int32_t remote = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const auto before = base.state.OutOfSequenceVotes;
        // Both counters are read before the case, so each case checks only what its own two votes
        // add.
        const auto fatal = Count(TraceText(), "Fatal ? ");
        Vote(c.from, remote);
        Vote(c.to, remote);
        EXPECT_EQ(base.state.OutOfSequenceVotes - before, c.outOfSequence ? 1 : 0);
        EXPECT_EQ(Count(TraceText(), "Fatal ? ") - fatal, c.outOfSequence ? 1u : 0u);
        ++remote;
    }
    // The block: the remote and the choice, then 11 history lines, oldest first.
    const std::string t = TraceText();
    // The 2 to 4 case of remote 100. The heading is 18 characters up to its line end, and the 12
    // that follow show that the oldest history lines are still zero.
    const auto at = t.find("Fatal ?  100  4 \r\n");
    ASSERT_NE(at, std::string::npos) << t;
    EXPECT_EQ(t.substr(at + 18, 12), " 0  0 \r\n 0  ");
    // The two newest history lines are that case's votes, 2 then 4, a tenth of a second apart as
    // Vote's default 100 ms spacing makes them.
    EXPECT_NE(t.find(" 2  36900.1 \r\n 4  36900.2 \r\n"), std::string::npos) << t;
}

TEST_F(VoteTest, LoginKeyAndOtherChoicesChangeNothing)
{
    // None of these choices seats a student, counts a voter or raises the new-votes flag.
    for (int choice : {6, 0, 7, -1})
        Vote(choice);
    EXPECT_EQ(store.tables.StudentCount, 0);
    EXPECT_EQ(base.state.AnswerTally[0], 0);
    EXPECT_FALSE(base.state.NewVotesFlag);
}

TEST_F(VoteTest, AttemptsStopAt32000)
{
    Vote(1);
    // FindSlot gives the remote's row in the Students table, so the count can be set straight to
    // the cap.
    const int s = base.votes.FindSlot(kRemote);
    store.tables.Students[s].Attempts[q()] = 32000;
    // At the cap the attempt count holds at 32000, yet the answer and the tally still move from 1
    // to 3.
    Vote(3);
    EXPECT_EQ(Student(kRemote).Attempts[q()], 32000);
    EXPECT_EQ(Student(kRemote).Answer[q()], 3);
    EXPECT_EQ(base.state.AnswerTally, (std::array<std::int16_t, 7>{1, 0, 0, 1, 0, 0, 0}));
}

TEST_F(VoteTest, TimesAcrossMidnightStayPositive)
{
    clock.Set(QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59, 700)));
    StartQuestion();
    // 23:59:59.700 rounds up to the next whole second, which is 86400 counted from the same
    // midnight.
    EXPECT_EQ(base.state.QuestionStartSecond, 86400);
    Vote(1, kRemote, 1000);  // at 00:00:00.700
    Vote(2, kRemote, 2000);
    // The vote at 00:00:00.700 reads 0.7 s, not 0.7 minus a day, so a clock past midnight is
    // counted on from the 86400 start.
    EXPECT_NEAR(Student(kRemote).FirstTime[q()], 0.7, 1e-9);
    EXPECT_NEAR(Student(kRemote).AnswerTime[q()], 2.7, 1e-9);
}

TEST_F(VoteTest, TimesAreWholeMillisecondsInTheLog)
{
    // A start at .951 of a second rounds to the next second; the times the
    // log prints are the milliseconds counted from it, with no residue.
    clock.Set(QDateTime(QDate(2026, 3, 9), QTime(14, 41, 36, 951)));
    StartQuestion();
    // The vote falls at 36.951 + 1.184 = 38.135, which is 1.135 s after the start rounded to 37.
    // The change 1 s later reads 2.135.
    Vote(1, kRemote, 1184);
    Vote(2, kRemote, 1000);
    EXPECT_EQ(PrintNumber(Student(kRemote).FirstTime[q()]), " 1.135 ");
    EXPECT_EQ(PrintNumber(Student(kRemote).AnswerTime[q()]), " 2.135 ");
}

// The start is rounded to the whole second, so a start in the second half
// of a second counts from up to half a second later: an answer before that
// moment is logged at 0, never below it.
TEST_F(VoteTest, AnswersInTheFirstHalfSecondAreNeverLoggedBelowZero)
{
    struct Case {
        int startMs;           // the millisecond of the second the question starts in
        std::int64_t firstMs;  // the first answer, after the start
        std::int64_t changeMs; // a changed answer, after the start
        const char* firstTime;
        const char* answerTime;
    };
    // Take the first case. A start at .526 rounds to the next second, 474 ms later. The first
    // answer at 448 ms is 26 ms before that and is logged 0. The change at 700 ms is 700 - 474 =
    // 226 ms after it. A start at .499 rounds down instead, so an answer at 0 ms reads .499.
    const Case cases[] = {
        {526, 448, 700, " 0 ", " .226 "},  // would be -.026
        {951, 0, 30, " 0 ", " 0 "},
        {951, 49, 50, " 0 ", " .001 "},
        {499, 0, 1, " .499 ", " .5 "},
        {0, 0, 1000, " 0 ", " 1 "},
    };
    // Each case gets a new remote (0x101 onward), so its first vote is a first answer.
    std::int32_t remote = 0x100;
    for (const Case& c : cases) {
        SCOPED_TRACE("start at ." + std::to_string(c.startMs) + ", answers after " + std::to_string(c.firstMs) +
                     " and " + std::to_string(c.changeMs) + " ms");
        clock.Set(QDateTime(QDate(2026, 3, 9), QTime(14, 41, 36, c.startMs)));
        StartQuestion();
        Vote(1, ++remote, c.firstMs);
        // The change time is given from the start, so Vote waits only the difference from the
        // first answer.
        Vote(2, remote, c.changeMs - c.firstMs);
        EXPECT_EQ(PrintNumber(Student(remote).FirstTime[q()]), c.firstTime);
        EXPECT_EQ(PrintNumber(Student(remote).AnswerTime[q()]), c.answerTime);
        // The whole session log is built for the question, and no value in it may print as a
        // negative fraction.
        const std::string log = BuildSessionLog(store, ReadScoringRules(store), q());
        EXPECT_EQ(log.find("-."), std::string::npos) << log;
    }
}

TEST_F(VoteTest, GridColours)
{
    // The padded, lower-case " true " still switches the grid on.
    store.settings.SHOWGRID = " true ";
    struct Case {
        std::string showVotes;
        std::vector<int> votes;
        std::uint32_t colour;
    };
    // Without SHOWGRIDVOTES a cell shows a single vote in one colour and a repeat of the current
    // answer in another. A change followed by a return to 1 gives the single-vote colour again.
    // With it, the colour follows the current choice, so 3 then 2 shows the colour of 2.
    const Case cases[] = {
        {"FALSE", {1}, 0xC0FFC0},
        {"FALSE", {1, 1}, 0xFFC0C0},
        {"FALSE", {1, 2, 1}, 0xC0FFC0},
        {"TRUE", {1}, 0xC0FFFF},
        {"TRUE", {3, 2}, 0xFFFFC0},
        {"TRUE", {4}, 0xC0C0FF},
        {"TRUE", {5}, 0xC0FFC0},
    };
    std::int32_t remote = 500;
    for (const auto& c : cases) {
        store.settings.SHOWGRIDVOTES = c.showVotes;
        for (int v : c.votes)
            Vote(v, remote);
        // Grid cells and captions are indexed by the student slot.
        const int s = base.votes.FindSlot(remote);
        EXPECT_EQ(display.cells[s], c.colour) << c.showVotes << " remote " << remote;
        EXPECT_EQ(display.captions[s], FormatRemoteID(remote));
        ++remote;
    }
    // No grid: the vote is recorded all the same.
    store.settings.SHOWGRID = "FALSE";
    display.cells.clear();
    // With the grid off, no cell is drawn, but the remote is still seated.
    Vote(1, 999);
    EXPECT_TRUE(display.cells.empty());
    EXPECT_GT(base.votes.FindSlot(999), 0);
}

// A slot whose remote changes (a resumed session's table) shows the new
// remote's ID text.
TEST_F(VoteTest, GridCaptionIsTheSlotsRemoteOfNow)
{
    store.settings.SHOWGRID = "TRUE";
    Vote(1, 500);
    ASSERT_EQ(base.votes.FindSlot(500), 1);
    EXPECT_EQ(display.captions[1], FormatRemoteID(500));
    store.tables.Students[1].RemoteID = 600;
    // After ForgetSlots, the vote from 600 is found in slot 1 from the changed table instead of
    // being given a new slot.
    base.votes.ForgetSlots();
    Vote(2, 600);
    ASSERT_EQ(base.votes.FindSlot(600), 1);
    EXPECT_EQ(display.captions[1], FormatRemoteID(600));
}

// The remote-to-slot index across a full class: neighbouring numbers, numbers
// far apart, the same remote seated twice (its first slot votes) and the
// table read back from a resumed session.
TEST_F(VoteTest, EveryRemoteOfAFullClassFindsItsSlot)
{
    struct Case {
        const char* name;
        std::int32_t first, step;
    };
    // The third pattern starts at the top 24-bit value and steps down by 4111, so the remotes are
    // scattered over the whole range.
    for (const Case c : {Case{"neighbours", 1, 1}, Case{"every 1024th", 0x1000, 1024}, Case{"24-bit spread", 0xFFFFFF, -4111}}) {
        SCOPED_TRACE(c.name);
        // Each pattern starts from an empty table, an empty student count and cleared votes.
        store.tables.Students.Clear();
        store.tables.StudentCount = 0;
        base.votes.ClearVotes();
        auto remote = [&](int i) { return c.first + c.step * (i - 1); };
        // The first half votes into new slots; the second is seated as a
        // resumed session seats it, with one remote seated twice.
        for (int i = 1; i <= 2000; ++i)
            Vote(1 + i % 5, remote(i), 0);
        for (int i = 2001; i < kMaxRemoteSlot; ++i)
            store.tables.Students[i].RemoteID = remote(i);
        // The last slot repeats the remote of slot 2500, so that remote is seated twice.
        store.tables.Students[kMaxRemoteSlot].RemoteID = remote(2500);
        store.tables.StudentCount = kMaxRemoteSlot;
        int wrong = 0;
        // Every slot but the last votes, from the top down. Each remote must be found at its own
        // slot, and remote(2500) at its first seat.
        for (int i = kMaxRemoteSlot - 1; i >= 1; --i) {
            Vote(1 + i % 5, remote(i), 0);
            wrong += base.votes.FindSlot(remote(i)) != i;
        }
        EXPECT_EQ(wrong, 0);
        // Index 0 counts each voting remote once, however often it voted, and the second seat
        // never votes.
        EXPECT_EQ(base.state.AnswerTally[0], kMaxRemoteSlot - 1);
        EXPECT_EQ(store.tables.Students.Get(kMaxRemoteSlot).Answer[q()], 0) << "the second seat of a remote";
        // Slots start at 1, so 0 means the remote is not seated.
        EXPECT_EQ(base.votes.FindSlot(remote(kMaxRemoteSlot + 5)), 0) << "a remote not in the class";
    }
}

TEST_F(VoteTest, SlotLimitRefusesNewRemotes)
{
    // The table is full. A remote already seated in the last slot is still served; any other
    // remote is refused.
    store.tables.StudentCount = kMaxRemoteSlot;
    store.tables.Students[kMaxRemoteSlot].RemoteID = 77;
    Vote(1, 77);
    EXPECT_EQ(store.tables.Students.Get(kMaxRemoteSlot).Answer[q()], 1) << "a remote with a slot still votes";
    Vote(1, 78);
    EXPECT_FALSE(store.tables.Students.Exists(kMaxRemoteSlot + 1));
    EXPECT_EQ(store.tables.StudentCount, kMaxRemoteSlot);
    // The refusal leaves no new row and writes this line to the event log.
    EXPECT_NE(EventLogText().find("Too many students, vote ignored from in ProcessVote ID = 4E4E"), std::string::npos);
    // Only remote 77 counts as a voter.
    EXPECT_EQ(base.state.AnswerTally[0], 1);
}

TEST_F(VoteTest, QuestionPastTheTableIsRefused)
{
    // A next-question number two past the table and a next-question number of zero each leave the
    // vote unrecorded: no student is seated and no voter is counted.
    store.tables.NextQuestionNumber = kMaxQuestion + 2;
    Vote(1);
    EXPECT_EQ(store.tables.StudentCount, 0);
    store.tables.NextQuestionNumber = 0;
    Vote(1);
    EXPECT_EQ(store.tables.StudentCount, 0);
    EXPECT_EQ(base.state.AnswerTally[0], 0);
}

TEST_F(VoteTest, ResumedSlotIsUsed)
{
    // A table resumed with five students has the remote in slot 5. The vote goes to that row and
    // no sixth row is added.
    store.tables.StudentCount = 5;
    store.tables.Students[5].RemoteID = kRemote;
    Vote(3);
    EXPECT_EQ(store.tables.Students.Get(5).Answer[q()], 3);
    EXPECT_EQ(store.tables.StudentCount, 5);
}

TEST_F(VoteTest, K12EditionTakesRegisteredAndLentRemotesOnly)
{
    // In this edition, with unregistered votes refused, only remotes registered for the session or
    // registered in general are seated.
    store.ProgramName = "Quibbo_K12";
    store.settings.ACCEPTUNREGISTEREDVOTES = false;
    store.settings.DISPLAYSTUDENTID = true;
    store.settings.SHOWGRID = "TRUE";
    store.registrations.RegisterRemoteForSession(" 12ab3c85 ", "Jonathan Doe");
    store.registrations.RegisterRemote("15051", "amy");
    Vote(1, kRemote);
    Vote(2, 336);
    Vote(3, 0x222222);  // unregistered
    EXPECT_EQ(store.tables.StudentCount, 2);
    // The registered name is kept by its first word only. With DISPLAYSTUDENTID set, that word is
    // also the grid caption.
    EXPECT_EQ(Student(kRemote).Name, "Jonathan");
    EXPECT_EQ(display.captions[1], "Jonathan");
    EXPECT_EQ(Student(336).Name, "amy");
    EXPECT_EQ(base.votes.FindSlot(0x222222), 0);

    // Allowing unregistered votes lets the same remote in on its next vote.
    store.settings.ACCEPTUNREGISTEREDVOTES = true;
    Vote(3, 0x222222);
    EXPECT_GT(base.votes.FindSlot(0x222222), 0);
}

TEST_F(VoteTest, ClearVotesEmptiesTheNewQuestion)
{
    Vote(2);
    const int s = base.votes.FindSlot(kRemote);
    // The following question's first time is set before it starts, to show that the start clears
    // answers and attempts but not first times.
    store.tables.Students[s].FirstTime[q() + 1] = 4.5;
    StartQuestion();
    const auto& r = store.tables.Students.Get(s);
    EXPECT_EQ(r.Answer[q()], 0);
    EXPECT_EQ(r.Attempts[q()], 0);
    EXPECT_EQ(r.FirstTime[q()], 4.5) << "the first time stays";
    EXPECT_EQ(r.Answer[q() - 1], 2) << "the last question keeps its votes";
    // Two clears: one from SetUp's StartQuestion and one from this one.
    EXPECT_EQ(display.clears, 2);
    Vote(2);
    EXPECT_EQ(base.votes.FindSlot(kRemote), s);
    // The tally starts fresh for the new question, so the repeated vote counts once.
    EXPECT_EQ(base.state.AnswerTally[2], 1);
}

// A repeat of the same key within 125 ms of the last accepted key is refused, and 126 ms later it
// is accepted. A different key is accepted at once, even at the same instant.
TEST(InstructorKeys, RepeatFilterOnTheMonotonicClock)
{
    InstructorKeyDebounce d;
    EXPECT_TRUE(d.Accept(1, 1000));
    EXPECT_FALSE(d.Accept(1, 1125));
    EXPECT_TRUE(d.Accept(2, 1125));
    EXPECT_TRUE(d.Accept(2, 1251));
    EXPECT_FALSE(d.Accept(2, 1300));
    // 1377 is 126 ms after the accepted 1251. The refused 1300 does not restart the interval.
    EXPECT_TRUE(d.Accept(2, 1377)) << "counted from the last accepted key";
}

} // namespace
} // namespace quibbo::test
