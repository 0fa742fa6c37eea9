// The commands the program sends the base, byte by byte, the echo wait,
// the display lines, the statistics and the reset.
#include "BaseFixture.h"

#include "store/RemoteId.h"

namespace quibbo::test {
namespace {

using Bytes = std::vector<std::vector<int>>;

// Each case programs the base once through StartUp() and compares every command written; the cases
// show the third byte of the first command rising with the frequency (0x21 at 0, 0x24 at 3) and
// the fourth with the room (0x41 at 0, 0x42 at 1, 0x45 at 4).
TEST_F(BaseTest, StartUpProgramsFrequencyAndInstructorRemote)
{
    struct Case {
        std::int16_t frequency, room;
        std::string instructor;
        Bytes sent;
        bool warn;
    };
    // For the instructor's ID, the characters before the last two become a hex number sent as
    // three bytes: "12AB3C85" gives 0x12, 0xAB, 0x3C, and "15051" gives 0x150, sent as 0, 1, 0x50.
    // WarnBaseCode is set exactly in the cases that send that number.
    const Case cases[] = {
        {0, 0, "", {{1, 0x10, 0x21, 0x41, 0, 0}, {1, 0x16, 0, 0, 0, 0}, {1, 0x17, 3, 0, 0, 0}}, false},
        {3, 1, "12AB3C85",
         {{1, 0x10, 0x24, 0x42, 0, 0}, {1, 0x17, 6, 0x12, 0xAB, 0x3C}, {1, 0x16, 0, 0, 0, 0}, {1, 0x17, 3, 0, 0, 0}},
         true},
        // Check digits are not looked at; no number before them sends nothing.
        {0, 4, "15051", {{1, 0x10, 0x21, 0x45, 0, 0}, {1, 0x17, 6, 0, 1, 0x50}, {1, 0x16, 0, 0, 0, 0}, {1, 0x17, 3, 0, 0, 0}}, true},
        {0, 0, "85", {{1, 0x10, 0x21, 0x41, 0, 0}, {1, 0x16, 0, 0, 0, 0}, {1, 0x17, 3, 0, 0, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instructor);
        // The cases share one base, so the written list is emptied first and Sent() shows only
        // this start-up's commands.
        sim.ClearWritten();
        session.channel.BaseFrequency = c.frequency;
        session.channel.BaseRoom = c.room;
        store.settings.INSTRUCTORREMOTE = c.instructor;
        StartUp();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(session.channel.WarnBaseCode, c.warn);
        EXPECT_EQ(base.state.FoundBase, 1);
        EXPECT_EQ(base.state.nFailed, 0) << "every command was echoed";
    }
    // The last case sends no instructor command, so the simulated base still holds 0x150 from the
    // third case.
    EXPECT_EQ(sim.InstructorRemote(), 0x000150);
}

TEST_F(BaseTest, QuestionCycleSendsStartRequestsStopAndStatistics)
{
    StartUp();
    sim.ClearWritten();
    StartQuestion();
    Tick();  // start at the base, then the first request
    // The first tick sends three commands: the one with 5, the start with 0 and 5, and the request
    // for buffer 0.
    EXPECT_EQ(Sent(), (Bytes{{1, 0x17, 5, 0, 0, 0}, {1, 0x11, 0, 5, 0, 0}, {1, 0x17, 1, 0, 4, 0}}));
    EXPECT_TRUE(session.baseActivity.Polling);
    EXPECT_TRUE(sim.Polling());
    EXPECT_EQ(bar.clockText, "Go");
    EXPECT_EQ(bar.clockColor, kColorGreen);

    sim.ClearWritten();
    Tick();  // the empty buffer 0 is read; buffer 1 is asked for
    EXPECT_EQ(Sent(), (Bytes{{1, 0x17, 1, 1, 4, 0}}));

    sim.ClearWritten();
    std::size_t sentAtChart = 0;
    bool statisticsAtChart = false;
    int logWritesAtChart = 0;
    // The hook takes a snapshot when the chart picture is saved, so the test can check what had
    // already happened at that moment.
    display.onChartImage = [&] {
        sentAtChart = sim.Written().size();
        statisticsAtChart = EventLogText().find("Question Statistics: Messages=") != std::string::npos;
        logWritesAtChart = sessionLog.writes;
    };
    StopQuestion();
    Tick();
    // The stop sequence is: stop, reads of buffers 2 and 3, the statistics request (4), then one
    // more buffer request. A chart count of 4 therefore puts the picture between the statistics
    // request and that last request.
    EXPECT_EQ(Sent(), (Bytes{{1, 0x16, 0, 0, 0, 0},
                             {1, 0x17, 1, 2, 4, 0},
                             {1, 0x17, 1, 3, 4, 0},
                             {1, 0x17, 4, 0, 0, 0},
                             {1, 0x17, 1, 4, 4, 0}}));
    EXPECT_FALSE(session.baseActivity.Polling);
    EXPECT_FALSE(sim.Polling());
    EXPECT_EQ(sessionLog.writes, 1);
    EXPECT_EQ(display.chartImages, 1);
    EXPECT_EQ(sentAtChart, 4u) << "the chart picture is saved after the last reads and the statistics request";
    EXPECT_TRUE(statisticsAtChart) << "the statistics line is logged before the chart picture";
    EXPECT_EQ(logWritesAtChart, 1) << "the session log is written before the chart picture";
    EXPECT_TRUE(bar.startEnabled);
    EXPECT_NE(EventLogText().find("Question Statistics: Messages="), std::string::npos);
    EXPECT_EQ(base.state.nFailed, 0);
}

TEST_F(BaseTest, QuitStopsWritesClosingLinesAndEnds)
{
    StartUp();
    store.tables.NextQuestionNumber = 2;  // a question was asked: its log is written
    sim.ClearWritten();
    base.state.QuitRequest = true;
    Tick();
    // The 18 bytes are the command byte, the line code and the 16 display characters.
    const auto sent = Sent(18);
    ASSERT_GE(sent.size(), 2u);
    std::vector<int> line1{1, 0x13};
    for (char c : std::string("Quibbo System   "))
        line1.push_back(c);
    std::vector<int> line2{1, 0x14};
    for (char c : std::string("    USB Base    "))
        line2.push_back(c);
    EXPECT_EQ(sent[sent.size() - 2], line1);
    EXPECT_EQ(sent.back(), line2) << "nothing is asked of the base after the closing lines";
    EXPECT_EQ(sim.DisplayLine1(), "Quibbo System   ");
    EXPECT_EQ(sessionLog.writes, 1);
    // The quit writes the log twice: once as the normal session file, and once as the copy whose
    // name ends in "raw". RecordingLog counts these two writes separately.
    EXPECT_EQ(sessionLog.raw, 1);
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(base.PollTimerOn());
    sim.ClearWritten();
    Tick();
    EXPECT_TRUE(sim.Written().empty()) << "a quit is served once";
    EXPECT_EQ(terminated, 1);
}

// Each line is padded with spaces, or cut, to exactly 16 characters. Each is written once, without
// the echo wait.
TEST_F(BaseTest, DisplayLinesAreSixteenCharacters)
{
    StartUp();
    const std::pair<std::string, std::string> cases[] = {
        {"", "                "},
        {"12:05  Votes 27", "12:05  Votes 27 "},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& [text, shown] : cases) {
        sim.ClearWritten();
        // The starting total is taken first, so only this call's wait is measured: a 30 ms pause
        // after the write.
        const double waited = clock.TotalWaitedMs();
        base.link.SetLcdLine1(text);
        EXPECT_EQ(sim.DisplayLine1(), shown);
        ASSERT_EQ(sim.Written().size(), 1u) << "no echo wait";
        EXPECT_EQ(sim.Written()[0][2], 0x13);
        // The raw report holds the report byte, the 1, the 0x13 code and 16 characters at indices
        // 3 to 18. Index 19 must stay zero.
        EXPECT_EQ(sim.Written()[0][19], 0) << "nothing after the 16 characters";
        EXPECT_EQ(clock.TotalWaitedMs() - waited, 30);
    }
}

// Element 0 of the tally is the number of voters, and elements 1 to 5 are the choices. Each share
// is rounded half to even and written right-aligned in two places with a trailing space. For
// example, 1 of 8 is 12.5, which gives 12, and 27 of 200 is 13.5, which gives 14. A share of 100
// widens its field. With no voters, every share is 0.
TEST(PercentagesLine, SharesOfTheVoters)
{
    struct Case {
        std::array<std::int16_t, 7> tally;
        std::string line;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0}, " 0  0  0  0  0 "},
        {{8, 4, 2, 1, 1, 0, 0}, "50 25 12 12  0 "},  // 12.5 rounds to even
        {{1, 1, 0, 0, 0, 0, 0}, "100  0  0  0  0 "},
        {{200, 27, 0, 0, 0, 0, 0}, "14  0  0  0  0 "},  // 13.5 rounds to even
        {{3, 1, 1, 1, 0, 0, 0}, "33 33 33  0  0 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentagesLine(c.tally), c.line);
}

TEST(StatisticsLine, CountersAndRecordedVotes)
{
    BaseReport r{};
    r[1] = 2;
    r[2] = 0x18;
    r[3] = 22;
    r[4] = 0x12;
    r[5] = 0x34;
    r[12] = 1;
    r[13] = 2;
    // The message counter is bytes 4 and 5 read high byte first: 0x12, 0x34 gives 4660. Ack is
    // bytes 12 and 13: 1, 2 gives 258.
    EXPECT_EQ(StatisticsLine(r, 57),
              "Question Statistics: Messages=4660: Xsum Err=0 : FullBuff Err=0: Ack=258 : ToCPU=0 Recorded= 57");
    r[4] = 0x80;
    r[5] = 0x01;  // past 16-bit signed: the counter is left out
    // The text before the first colon is dropped along with the counter, so the line then starts
    // at ": Xsum Err".
    EXPECT_EQ(StatisticsLine(r, 57), ": Xsum Err=0 : FullBuff Err=0: Ack=258 : ToCPU=0 Recorded= 57");
}

// Choices 1 to 5 are letters A to E, and 6 is "L". Anything outside 1 to 6 gives "?".
TEST(AnswerLetter, Choices)
{
    EXPECT_EQ(AnswerLetter(1), "A");
    EXPECT_EQ(AnswerLetter(5), "E");
    EXPECT_EQ(AnswerLetter(6), "L");
    EXPECT_EQ(AnswerLetter(0), "?");
    EXPECT_EQ(AnswerLetter(7), "?");
}

// At level 0 the request is still sent, but the reply is never read or logged.
TEST_F(BaseTest, StatisticsAreReadOnlyAboveLevelZero)
{
    StartUp();
    store.log.DiagnosticLevel = 0;
    base.link.LogBaseStatistics();
    EXPECT_EQ(EventLogText(), "");
    EXPECT_EQ(sim.Waiting(), 1u) << "the reply stays for a later drain";
    EXPECT_EQ(base.state.nFailed, 0);

    store.log.DiagnosticLevel = 1;
    // The drain removes the reply left over at level 0, so the next read meets the injected vote
    // packet first.
    base.link.DrainBaseInput();
    // A vote packet before the reply is dropped and the reading goes on.
    sim.Inject(baseproto::MakeVotePacket(0, 1, false, {}));
    base.state.RecordedVotes = 9;
    base.link.LogBaseStatistics();
    // The log line carries base.state.RecordedVotes, set to 9 above.
    EXPECT_EQ(base.state.nFailed, 1) << "the packet was taken as the echo";
    EXPECT_NE(EventLogText().find("ToCPU="), std::string::npos);
    EXPECT_NE(EventLogText().find("Recorded= 9\""), std::string::npos);
}

// nFailed grows by one for each wrong or missing echo, whatever the diagnostic level; the level
// only decides whether the miss is logged.
TEST_F(BaseTest, EchoWaitCountsMissingAndWrongEchoes)
{
    StartUp();
    // A vote packet waiting is taken for the echo, and the echo stays behind.
    sim.Inject(baseproto::MakeVotePacket(0, 1, false, {}));
    base.link.SendCommandConfirmed({1, 0x17, 3});
    EXPECT_EQ(base.state.nFailed, 1);
    EXPECT_EQ(sim.Waiting(), 1u);
    base.link.DrainBaseInput();

    // A silent base: 10 passes of 3 reads, then the miss is logged at level 3.
    sim.faults.silent = true;
    store.log.DiagnosticLevel = 2;
    base.link.SendCommandConfirmed({1, 0x11, 0, 5});
    EXPECT_EQ(base.state.nFailed, 2);
    EXPECT_EQ(EventLogText().find("Missed Confirm"), std::string::npos);
    store.log.DiagnosticLevel = 3;
    base.link.SendCommandConfirmed({1, 0x11, 0, 5});
    EXPECT_EQ(base.state.nFailed, 3);
    // The logged command number is decimal: 0x11 is 17.
    EXPECT_NE(EventLogText().find("Missed Confirm for command 17\""), std::string::npos);
    // After a miss, the wait still ends with Command_Confirmed set and the echo timer off, so
    // later commands are not blocked.
    EXPECT_TRUE(base.state.Command_Confirmed);
    EXPECT_FALSE(base.link.EchoTimerEnabled());
}

TEST_F(BaseTest, EchoTimeOutWhileWaitingForALostBase)
{
    StartUp();
    sim.UnplugAfterReads(0);  // gone right after the command went out
    // The base comes back after the message; by then the 1 s echo timer has
    // fired, which counts once and logs nothing.
    clock.onWait = [&](double ms) {
        // The wait of kLostBaseRetryMs is taken as the moment after the lost-base message; the
        // base is plugged back in there.
        if (ms == BaseLink::kLostBaseRetryMs)
            sim.PlugIn();
    };
    store.log.DiagnosticLevel = 9;
    base.link.SendCommandConfirmed({1, 0x17, 3});
    // Exactly one message reports the lost base.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(base.state.nFailed, 1);
    EXPECT_EQ(EventLogText().find("Missed Confirm"), std::string::npos);
}

TEST_F(BaseTest, ResetOnlyWhenABaseIsOpenAndAfterClosingIt)
{
    base.state.FoundBase = -1;  // not found at start-up
    sim.Unplug();
    base.link.ResetBase();
    EXPECT_TRUE(sim.Written().empty());
    EXPECT_EQ(clock.TotalWaitedMs(), 0) << "no 1.5 s stall without a base";

    sim.PlugIn();
    StartUp();
    base.trace.LogUSBLevel = 3;
    ASSERT_TRUE(base.OpenUsbTrace());
    session.baseActivity.Polling = true;
    const int opens = sim.OpenCount();
    sim.ClearWritten();
    base.link.ResetBase();
    // The reset command carries 0x18 with 1. The base is then closed, reset and opened again.
    EXPECT_EQ(Sent(), (Bytes{{1, 0x18, 1, 0, 0, 0}}));
    EXPECT_EQ(sim.ResetCount(), 1);
    EXPECT_EQ(sim.OpenCount(), opens + 1);
    EXPECT_TRUE(sim.IsPresent()) << "opened again once the base is back";
    EXPECT_TRUE(base.state.StartRequest) << "a running poll is started again";
    EXPECT_EQ(Count(TraceText(), "Reset Base "), 1u);
    EXPECT_EQ(base.state.FoundBase, 1);
}

// A base that is missing at start-up leaves FoundBase at -1, and confirmed commands then go
// nowhere without waiting.
TEST_F(BaseTest, MissingBaseIsOpenedSilentlyByALaterRead)
{
    sim.Unplug();
    store.log.DiagnosticLevel = 9;
    StartUp();
    EXPECT_EQ(base.state.FoundBase, -1);
    EXPECT_TRUE(sim.Written().empty());
    // The numbering reset of start-up is a confirmed command: without a base
    // it goes nowhere, so there is no echo to wait for and none is missed.
    EXPECT_EQ(clock.TotalWaitedMs(), 0);
    EXPECT_EQ(base.state.nFailed, 0);
    EXPECT_EQ(EventLogText().find("Missed Confirm"), std::string::npos);
    base.link.SendCommandConfirmed({1, 0x17, 4});
    EXPECT_EQ(clock.TotalWaitedMs(), 0);
    EXPECT_EQ(base.state.nFailed, 0);
    sim.PlugIn();
    BaseReport r{};
    // Once the base is plugged in, a read opens it without any message and returns 0, because
    // nothing is waiting.
    EXPECT_EQ(base.link.ReadBaseReport(r), 0);
    EXPECT_EQ(base.state.FoundBase, 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(sim.FrequencyByte(), 0) << "a base found later is not programmed";
}

TEST_F(BaseTest, UsbTraceByLevel)
{
    ASSERT_TRUE(base.OpenUsbTrace());
    StartUp();  // level 1: nothing
    EXPECT_EQ(TraceText(), "");

    base.trace.LogUSBLevel = 3;
    base.link.SendCommandConfirmed({1, 0x17, 3});
    std::string t = TraceText();
    // At level 3 a confirmed command adds one "wrote" line and one "read" line. Both list their
    // bytes in decimal, so 0x17 appears as 23.
    EXPECT_EQ(Count(t, "wrote, "), 1u);
    EXPECT_EQ(Count(t, "read, "), 1u);
    EXPECT_EQ(t.rfind("wrote,  1 , 36900.", 0), 0u) << t;
    EXPECT_NE(t.find(", 1 , 23 , 3 , 0 , 0 \r\nread,  1 ,"), std::string::npos) << t;
    EXPECT_EQ(Count(t, "readingUSB,"), 0u);

    base.trace.LogUSBLevel = 21;
    BaseReport r{};
    base.link.ReadBaseReport(r);  // nothing waits
    t = TraceText();
    // Level 21 also traces the read attempts: an empty read adds two "readingUSB" lines and two
    // "read USB" lines.
    EXPECT_EQ(Count(t, "readingUSB,"), 2u);
    EXPECT_EQ(Count(t, "read USB,"), 2u);
    EXPECT_NE(t.find(" ,  0  ,  0 \r\nread USB,"), std::string::npos) << t;

    // One file per run: opening again keeps what is written.
    EXPECT_TRUE(base.OpenUsbTrace());
    EXPECT_EQ(TraceText(), t);
}

TEST_F(BaseTest, LogUsbLevelFromParameters)
{
    // LogUSBLevel defaults to 1 when no parameter is set.
    base.LoadLogUSBLevel();
    EXPECT_EQ(base.trace.LogUSBLevel, 1);
    store.params.SetParameter("LogUSBLevel", "21");
    base.LoadLogUSBLevel();
    EXPECT_EQ(base.trace.LogUSBLevel, 21);
    store.params.SetParameter("LogUSBLevel", "lots");
    base.LoadLogUSBLevel();
    // A value that is not a number falls back to 1 rather than keeping the 21 read before.
    EXPECT_EQ(base.trace.LogUSBLevel, 1);
}

} // namespace
} // namespace quibbo::test
