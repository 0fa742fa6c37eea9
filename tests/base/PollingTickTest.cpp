// The polling tick against the simulated base: votes of several packets into
// the tables, wrong buffers, a silent base, bad check bytes, oversized
// counts, a base lost during a poll, and the dispatch of each vote.
#include "BaseFixture.h"

#include "store/RemoteId.h"

#include <QMetaObject>
#include <QObject>

#include <functional>

namespace quibbo::test {
namespace {

constexpr std::int32_t kRemote0 = 0x12AB3C;

class TickTest : public BaseTest {
protected:
    // A poll running at the base, its first (empty) buffer asked for.
    void StartPoll()
    {
        StartUp();
        StartQuestion();
        Tick();
        ASSERT_TRUE(session.baseActivity.Polling);
    }
    // `n` remotes from kRemote0 on, voting `letter` at `ms`.
    void Class(int n, std::int64_t ms, char letter, int first = 0)
    {
        for (int i = first; i < first + n; ++i)
            sim.AddVote(ms, kRemote0 + i, letter);
    }
    int Recorded(int n, int first = 0)
    {
        const int q = store.tables.PolledQuestion();
        int got = 0;
        for (int i = first; i < first + n; ++i) {
            const int s = base.votes.FindSlot(kRemote0 + i);
            if (s > 0 && store.tables.Students.Get(s).Answer[q] > 0)
                ++got;
        }
        return got;
    }
    int q() const { return store.tables.PolledQuestion(); }
};

TEST_F(TickTest, VotesOfSeveralPacketsLandInOneTick)
{
    Class(20, 0, 'A');  // two packets: 14 with the more flag, then 6
    StartPoll();
    Tick();
    EXPECT_EQ(Recorded(20), 20);
    EXPECT_EQ(base.state.AnswerTally, (std::array<std::int16_t, 7>{20, 20, 0, 0, 0, 0, 0}));
    EXPECT_EQ(store.tables.Question(q()).Counts, base.state.AnswerTally);
    EXPECT_EQ(store.tables.StudentCount, 20);
    EXPECT_EQ(bar.voteCount, "20");
    EXPECT_EQ(base.state.RecordedVotes, 20);
    EXPECT_EQ(base.state.timing.TimingCount, 1);
    EXPECT_EQ(base.state.timing.TimingVotes[1], 20);
    EXPECT_EQ(base.state.timing.TimingNewVotes[1], 20);
    EXPECT_EQ(EventLogText().find("Failed Checksum"), std::string::npos);
}

// The bar's vote count is set once a packet, to the count after it; a key of
// the instructor's remote, which may open a window, finds the votes before
// it shown.
TEST_F(TickTest, TheVoteCountIsShownOncePerPacketAndBeforeAnInstructorKey)
{
    Class(20, 0, 'A');  // two packets: 14, then 6
    StartPoll();
    const int before = bar.voteCountSets;
    Tick();
    EXPECT_EQ(bar.voteCount, "20");
    EXPECT_EQ(bar.voteCountSets - before, 2);

    session.remotes.InstructorID = FormatRemoteID(kRemote0 + 100);
    Class(5, 0, 'B', 20);
    sim.AddVote(0, kRemote0 + 100, 'C');
    Class(5, 0, 'B', 25);
    std::string shownAtKey;
    QObject::connect(&base.tick, &PollingTick::instructorKey, [&](std::int16_t) { shownAtKey = bar.voteCount; });
    Tick(2);  // the request after the first tick takes them
    EXPECT_EQ(instructor.keys, std::vector<int>{3});
    EXPECT_EQ(shownAtKey, "25");
    EXPECT_EQ(bar.voteCount, "30");
}

// The reads of a tick follow each other with no time between them: window
// events are served at the first, not again at each of the others.
TEST_F(TickTest, ATicksReadsServeWindowEventsOnce)
{
    Class(140, 0, 'C');  // ten packets
    StartPoll();
    int serves = 0;
    bool counting = true;
    QObject receiver;
    std::function<void()> count = [&] {
        ++serves;
        if (counting)
            QMetaObject::invokeMethod(&receiver, count, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&receiver, count, Qt::QueuedConnection);
    Tick();
    counting = false;
    EXPECT_EQ(Recorded(140), 140);
    EXPECT_EQ(serves, 1) << "served once in the tick";
}

TEST_F(TickTest, AnswerFirstAnswerTimesAndAttempts)
{
    sim.AddVote(0, kRemote0, 'A');
    sim.AddVote(0, kRemote0 + 1, 'C');
    sim.AddVote(500, kRemote0, 'B');
    sim.AddVote(800, kRemote0, 'B');  // a repeat changes nothing but the count
    sim.AddVote(800, kRemote0 + 1, 'E');
    StartPoll();
    Tick();
    const double firstRead = clock.SecondsSinceMidnight() - base.state.QuestionStartSecond;
    // Ticks until every scripted vote has been read.
    double changeRead = 0;
    for (int i = 0; i < 15; ++i) {
        Tick();
        if (Student(kRemote0).Answer[q()] == 2 && changeRead == 0)
            changeRead = clock.SecondsSinceMidnight() - base.state.QuestionStartSecond;
    }
    const auto& a = Student(kRemote0);
    EXPECT_EQ(a.Answer[q()], 2);
    EXPECT_EQ(a.FirstAnswer[q()], 1);
    EXPECT_EQ(a.Attempts[q()], 2);
    EXPECT_NEAR(a.FirstTime[q()], firstRead, 1e-6);
    EXPECT_NEAR(a.AnswerTime[q()], changeRead, 1e-6);
    const auto& b = Student(kRemote0 + 1);
    EXPECT_EQ(b.Answer[q()], 5);
    EXPECT_EQ(b.FirstAnswer[q()], 3);
    EXPECT_EQ(b.Attempts[q()], 2);
    EXPECT_EQ(base.state.AnswerTally, (std::array<std::int16_t, 7>{2, 0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(base.state.RepeatedVotes, 1);
    EXPECT_EQ(base.state.InSequenceVotes, 3);   // two first votes and A to B
    EXPECT_EQ(base.state.OutOfSequenceVotes, 1);  // C to E
    // The timing history: one entry per tick that took entries.
    const auto& t = base.state.timing;
    ASSERT_EQ(t.TimingCount, 3);
    EXPECT_EQ(t.TimingNewVotes[1], 2);
    EXPECT_EQ(t.TimingVotes[2], 1);
    EXPECT_EQ(t.TimingNewVotes[2], 0);
}

TEST_F(TickTest, EmptyFinalPacketUpdatesTheClockWithoutTiming)
{
    StartPoll();
    const int updates = clockSteps;
    Tick();
    EXPECT_EQ(clockSteps, updates + 1);
    EXPECT_EQ(base.state.timing.TimingCount, 0);
    EXPECT_EQ(base.state.SilentTicks, 0);
}

TEST_F(TickTest, WrongBufferIsDroppedTracedAndAskedForAgain)
{
    ASSERT_TRUE(base.OpenUsbTrace());
    StartPoll();
    Class(3, 0, 'B');
    sim.faults.wrongBuffer = 1;
    Tick();  // buffer 0 (empty) read; buffer 1 is served as 8
    sim.ClearWritten();
    Tick();
    EXPECT_EQ(Recorded(3), 0);
    EXPECT_EQ(base.state.ExpectedBufferNumber, 1);
    EXPECT_EQ(Sent().back(), (std::vector<int>{1, 0x17, 1, 1, 4, 0})) << "the same buffer again";
    const std::string t = TraceText();
    EXPECT_EQ(Count(t, "Wrong Buffer, expected  1  Got  8 \r\n"), 1u) << t;
    EXPECT_EQ(Count(t, "Failed...New Buffer\r\n"), 1u);
    EXPECT_EQ(Count(t, "\r\n"), 2u + 2 * 15) << "two dumps of 15 lines";
    // The previous packet (buffer 0, empty), then the one just read.
    EXPECT_NE(t.find("\r\n 2 , 24 , 0 , 0 , 0 , 1 , 0 , \r\n"), std::string::npos) << t;
    EXPECT_NE(t.find(" 2 , 24 , 0 , 3 , 8 , 2 , 3 , \r\n 98 , 18 , 171 , 60 , \r\n"), std::string::npos) << t;
    Tick();
    EXPECT_EQ(Recorded(3), 3) << "the buffer served again is taken";
}

TEST_F(TickTest, SilentBaseIsResetFromTheSixthSilentRead)
{
    StartPoll();
    sim.faults.silent = true;
    Tick();  // the answer already waiting (buffer 0) is read; buffer 1 is not answered
    for (int i = 1; i <= 5; ++i) {
        sim.ClearWritten();
        Tick();
        EXPECT_EQ(sim.ResetCount(), 0) << "tick " << i;
    }
    EXPECT_EQ(Count(EventLogText(), "Did not get packet 1\""), 5u);
    const double waited = clock.TotalWaitedMs();
    sim.ClearWritten();
    Tick();
    auto sent = Sent();
    EXPECT_EQ(sent[0], (std::vector<int>{1, 0x18, 1, 0, 0, 0}));
    EXPECT_GE(clock.TotalWaitedMs() - waited, 1500);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::vector<int>{1, 0x11, 0, 5, 0, 0}), 1)
        << "the poll is started again";
    sim.ClearWritten();
    Tick();
    EXPECT_EQ(Sent()[0], (std::vector<int>{1, 0x18, 1, 0, 0, 0})) << "again while silent";

    // The base answers again: no more resets, the poll restarts.
    sim.faults.silent = false;
    Class(2, 0, 'C');
    Tick(3);
    sim.ClearWritten();
    Tick(2);
    for (const auto& p : Sent())
        EXPECT_NE(p[1], 0x18);
    EXPECT_EQ(Recorded(2), 2);
}

// A class that forgot the base: the missing-packet line reaches the event log
// no more often than a silent base's resets let it, not at every tick.
TEST_F(TickTest, WithoutABaseTheMissingPacketLineFollowsTheResetCycle)
{
    ASSERT_TRUE(store.log.Above(2)) << "the default level writes the line";
    auto lines = [&] { return Count(EventLogText(), "Did not get packet 0\""); };
    auto minute = [&] {
        const std::size_t before = lines();
        const std::int64_t start = clock.TickMs();
        while (clock.TickMs() - start < 60000)
            Tick();
        return lines() - before;
    };

    sim.Unplug();
    StartUp();
    ASSERT_EQ(base.state.FoundBase, -1);
    Tick();
    EXPECT_EQ(lines(), 1u) << "the first silent tick is logged at once";
    Tick(19);
    EXPECT_EQ(lines(), 1u) << "1.52 s: within one reset cycle";
    Tick();
    EXPECT_EQ(lines(), 2u) << "1.6 s: the next cycle";
    const std::size_t withoutBase = minute();
    EXPECT_EQ(withoutBase, 37u) << "one line per 20 ticks of 80 ms";

    // The base plugged in later is found by the next read; it stays silent,
    // so every tick resets it, and its lines come at the reset's pace.
    sim.faults.silent = true;
    sim.PlugIn();
    Tick();
    ASSERT_EQ(base.state.FoundBase, 1);
    sim.ClearWritten();
    const std::size_t silentBase = minute();
    EXPECT_EQ(silentBase, 38u) << "one line per tick of 80 ms and a 1.5 s reset";
    EXPECT_LE(withoutBase, silentBase);
    const auto sent = Sent(2);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::vector<int>{1, 0x18}), 38) << "a reset at every tick";
}

TEST_F(TickTest, BadChecksumIsLoggedAboveFourAndVotesKept)
{
    Class(2, 0, 'D');
    sim.faults.badChecksum = 1;  // the first vote packet
    StartPoll();
    Tick();
    EXPECT_EQ(Recorded(2), 2);
    EXPECT_EQ(Count(EventLogText(), "Failed Checksum!"), 1u);

    store.log.DiagnosticLevel = 4;
    Class(1, 0, 'A', 5);
    sim.faults.badChecksum = 1;
    Tick(2);
    EXPECT_EQ(Recorded(1, 5), 1);
    EXPECT_EQ(Count(EventLogText(), "Failed Checksum!"), 1u);
}

TEST_F(TickTest, EntryCountPastFourteenIsClamped)
{
    Class(3, 0, 'A');
    sim.faults.overCount = 1;
    sim.faults.overCountValue = 255;
    StartPoll();
    Tick();
    EXPECT_EQ(Recorded(3), 3);
    EXPECT_EQ(base.state.timing.TimingVotes[1], 14) << "14 slots read, no more";
    EXPECT_EQ(base.state.RecordedVotes, 3);
    EXPECT_EQ(Count(EventLogText(), "Invalid vote. Vote = -96 ID= 0"), 11u);
}

TEST_F(TickTest, LostBaseDuringAPollRestartsItAndLosesNoVote)
{
    Class(20, 0, 'A');      // two packets
    Class(20, 600, 'B', 20);
    StartPoll();
    // The base goes away after the first packet of the next tick.
    sim.UnplugAfterReads(1);
    int waits = 0;
    clock.onWait = [&](double ms) {
        if (ms == BaseLink::kLostBaseRetryMs && ++waits == 2)
            sim.PlugIn();  // back during the second wait
    };
    sim.ClearWritten();
    Tick();
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Could not find Quibbo please check USB connection");
    EXPECT_EQ(messages.shown[0].title, "Quibbo");
    EXPECT_EQ(base.state.FoundBase, 1);
    const auto sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::vector<int>{1, 0x11, 0, 5, 0, 0}), sent.end())
        << "the poll was started again";
    EXPECT_EQ(Recorded(20), 14) << "the first packet was taken before the loss";
    Tick(12);
    EXPECT_EQ(Recorded(20), 20);
    EXPECT_EQ(Recorded(20, 20), 20);
    EXPECT_EQ(base.state.AnswerTally[0], 40);
    EXPECT_TRUE(session.baseActivity.Polling);
}

TEST_F(TickTest, BaseBackAtTheFirstTryRestartsThePoll)
{
    Class(5, 0, 'A');
    Class(5, 600, 'B', 5);
    StartPoll();
    Tick();
    ASSERT_EQ(Recorded(5), 5);
    // Unplugged and back before the next read: found again without a message,
    // but the base restarted stopped.
    sim.Unplug();
    sim.PlugIn();
    sim.ClearWritten();
    Tick();
    EXPECT_TRUE(messages.shown.empty());
    const auto sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::vector<int>{1, 0x11, 0, 5, 0, 0}), sent.end())
        << "the poll was started again";
    Tick(12);
    EXPECT_EQ(Recorded(5, 5), 5) << "the votes after the loss reach the tables";
    EXPECT_TRUE(session.baseActivity.Polling);
}

TEST_F(TickTest, StopAndStartPendingAreServedInTwoTicks)
{
    StartPoll();
    StopQuestion();
    base.state.StartRequest = true;
    sim.ClearWritten();
    Tick();
    auto sent = Sent();
    EXPECT_EQ(sent.front(), (std::vector<int>{1, 0x16, 0, 0, 0, 0}));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::vector<int>{1, 0x11, 0, 5, 0, 0}), 0);
    EXPECT_FALSE(session.baseActivity.Polling);
    sim.ClearWritten();
    Tick();
    sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::vector<int>{1, 0x11, 0, 5, 0, 0}), 1);
    EXPECT_TRUE(session.baseActivity.Polling);
}

// Roll call has the base poll with no question asked, and its close asks for
// a stop. That stop ends no question: the last one was ended at its own
// stop (its log written once). With no question asked the base stops; with
// a question started while roll call was open, that question's poll goes on
// and takes the votes that come after the close.
TEST_F(TickTest, RollCallsStopEndsNoQuestion)
{
    for (const bool questionStarted : {false, true}) {
        SCOPED_TRACE(questionStarted ? "a question started during roll call" : "no question asked");
        StartPoll();
        StopQuestion();
        Tick();
        ASSERT_EQ(sessionLog.writes, 1);
        // Roll call opens, as its screen opens it.
        base.state.StartRequest = true;
        session.remotes.Registering = true;
        Tick();
        ASSERT_TRUE(session.baseActivity.Polling);
        if (questionStarted) {
            StartQuestion();
            Tick();
        }
        // Its screen closes.
        base.state.StopRequest = true;
        session.remotes.Registering = false;
        sim.ClearWritten();
        Tick();
        EXPECT_EQ(sessionLog.writes, 1) << "no question was ended again";
        EXPECT_FALSE(base.state.StopRequest);
        EXPECT_EQ(session.baseActivity.Polling, questionStarted);
        EXPECT_EQ(sim.Polling(), questionStarted);
        EXPECT_EQ(base.state.Phase, questionStarted ? QuestionPhase::Asked : QuestionPhase::Ready);
        EXPECT_TRUE(bar.startEnabled);
        if (questionStarted) {
            Class(1, 0, 'D', 7);
            Tick(3);
            EXPECT_EQ(Recorded(1, 7), 1) << "the question's votes after the close are taken";
            StopQuestion();
            Tick();
            EXPECT_EQ(sessionLog.writes, 2);
        }
        sessionLog.writes = 0;
    }
}

TEST_F(TickTest, TestRemoteVotesAsManyRemotes)
{
    for (int i = 0; i < 3; ++i)
        sim.AddVote(0, 336, 'A');
    StartPoll();
    base.state.TestRemoteCounter = 1850;
    Tick();
    EXPECT_GT(base.votes.FindSlot(102187), 0);
    EXPECT_GT(base.votes.FindSlot(102188), 0);
    EXPECT_GT(base.votes.FindSlot(100337), 0) << "after 1852 the numbers begin again";
    EXPECT_EQ(base.votes.FindSlot(336), 0);
}

TEST_F(TickTest, DispatchToInstructorRollCallAndVotes)
{
    session.remotes.InstructorID = FormatRemoteID(0x777777);
    sim.AddVote(0, 0x777777, 'A');
    sim.AddVote(0, 0x777777, 'A');  // a repeat in the same moment counts once
    sim.AddVote(0, 0x777777, 'B');
    sim.AddVote(300, 0x777777, 'B');  // later: handled again
    sim.AddVote(0, kRemote0, 'C');
    StartPoll();
    Tick(6);
    EXPECT_EQ(instructor.keys, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(base.votes.FindSlot(0x777777), 0) << "the instructor's keys are no votes";
    EXPECT_EQ(Recorded(1), 1);

    // While the session starts (START reads WAIT) only roll call gets keys.
    base.state.Phase = QuestionPhase::SessionStarting;
    sim.AddVote(0, 0x777777, 'E');
    sim.AddVote(0, kRemote0 + 1, 'A');
    Tick(2);
    EXPECT_EQ(instructor.keys.size(), 3u);
    EXPECT_EQ(Recorded(1, 1), 0);

    session.remotes.Registering = true;
    sim.AddVote(0, kRemote0 + 2, 'D');
    Tick(2);
    EXPECT_EQ(registration.keys, (std::vector<std::pair<int, std::int32_t>>{{4, kRemote0 + 2}}));
    EXPECT_EQ(Recorded(1, 2), 0);
}

TEST_F(TickTest, LoginKeyFillsTheManualRegistrationBox)
{
    registration.newRemoteVisible = true;
    registration.box = "  ";
    sim.AddVote(0, kRemote0, 'L');
    sim.AddVote(0, kRemote0 + 1, 'L');
    StartPoll();
    Tick();
    EXPECT_EQ(registration.box, "12AB3C85") << "the first login key fills it, the second finds it filled";
    EXPECT_EQ(base.votes.FindSlot(kRemote0), 0) << "a login key is no vote";
}

TEST_F(TickTest, StartVotingPreparesTheQuestion)
{
    StartUp();
    store.tables.AnonymousQuestion = true;
    session.gridFlags.ShowGrid = true;
    session.remotes.Registering = true;
    base.state.AnswerTally = {3, 1, 2, 0, 0, 0, 0};
    StartQuestion();
    EXPECT_EQ(bar.caption, "STOP (*)");
    EXPECT_TRUE(bar.startEnabled);
    EXPECT_EQ(bar.voteCount, "0");
    EXPECT_EQ(bar.clockText, "Wait");
    EXPECT_EQ(display.myQuestion, 1);
    EXPECT_EQ(display.redraws, 1);
    EXPECT_EQ(display.clears, 1);
    EXPECT_EQ(display.captures, 1);
    EXPECT_EQ(display.gridVisible, (std::vector<bool>{false, true}));
    EXPECT_FALSE(session.remotes.Registering);
    EXPECT_TRUE(base.state.StartRequest);
    EXPECT_EQ(base.state.AnswerTally, (std::array<std::int16_t, 7>{}));
    EXPECT_EQ(base.state.QuestionStartSecond, 36900);
}

} // namespace
} // namespace quibbo::test
