/*
 * Tests the question clock's helper functions and its per-tick step. The first namespace calls the
 * free functions directly: it turns the timer setting into seconds, builds caption and
 * display-line text, rounds halves to even, and feeds AdvanceClock one QuestionClockState across
 * simulated 80 ms ticks. The second namespace runs ServeClockStep against a SessionRig with a
 * recording port, bar and screens, then reads back what was drawn, written or shown. State carries
 * from step to step only through QuestionClockState and the rig, so each test builds its own.
 */
#include "base/QuestionClock.h"
#include "support/RecordingBasePort.h"
#include "support/RecordingBarView.h"
#include "support/SessionRig.h"
#include "store/Text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quibbo;

namespace {

TEST(QuestionClockTest, CountdownFromTheTimerSetting)
{
    // Each unit of the setting is 15 seconds, so "4" gives 60 and "16" gives 240. Spaces around
    // the digits are allowed. Anything above 16, zero, a leading zero, a fraction, a sign or no
    // digits gives 0.
    const std::pair<const char*, int> cases[] = {
        {"1", 15}, {"4", 60}, {" 4 ", 60}, {"16", 240}, {"8", 120},
        {"17", 0}, {"0", 0},  {"", 0},     {"abc", 0},  {"04", 0}, {"4.0", 0}, {"-4", 0},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(CountdownFromSetting(text), seconds) << "'" << text << "'";
}

TEST(QuestionClockTest, ClockTextAndDisplayLine)
{
    // Seconds become minutes and two-digit seconds, so 90 gives 1:30. A negative count shows 0:00.
    const std::pair<int, const char*> texts[] = {
        {0, "0:00"}, {5, "0:05"}, {90, "1:30"}, {600, "10:00"}, {720, "12:00"}, {3599, "59:59"}, {-3, "0:00"},
    };
    for (const auto& [n, text] : texts)
        EXPECT_EQ(ClockText(n), text) << n;
    // The count always starts at column 13, so the four-character 0:05 gets nine spaces and the
    // five-character 10:00 gets eight.
    EXPECT_EQ(ClockDisplayLine("0:05", 12), "0:05         12");
    EXPECT_EQ(ClockDisplayLine("10:00", 7), "10:00        7");
    EXPECT_EQ(ClockDisplayLine("0:00", 0), std::string("0:00") + std::string(9, ' ') + "0");
}

TEST(QuestionClockTest, HalvesRoundToEven)
{
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 1.5 gives 2. Anything past the
    // half rounds away, so 2.51 gives 3.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.51, 3}, {-0.5, 0}, {14.49, 14}};
    for (const auto& [x, r] : cases)
        EXPECT_EQ(RoundHalfEven(x), r) << x;
}

// Runs a poll from `start` with a tick every 80 ms until `seconds` have
// passed; returns the captions shown, each once.
struct PollRun {
    std::vector<std::string> captions;
    std::vector<std::string> lines;
    int endedAtStep = -1;
    int steps = 0;
};

// Steps start at 0.08 s, not 0, and stop at the step that reports the countdown's end.
// CountdownSeconds and LastClockSecond are set afresh so the run starts from the first second.
PollRun RunPoll(QuestionClockState& s, int countdown, double seconds, int voters = 3)
{
    PollRun r;
    const int start = 36900;
    s.CountdownSeconds = countdown;
    s.LastClockSecond = 0;
    for (double t = 0.08; t <= seconds; t += 0.08) {
        const ClockStep step = AdvanceClock(s, start + t, start, true, voters);
        ++r.steps;
        // Equal captions in a row are kept once, since one second is shown over several ticks.
        if (step.show && (r.captions.empty() || r.captions.back() != step.text))
            r.captions.push_back(step.text);
        if (step.writeDisplay)
            r.lines.push_back(step.displayLine);
        if (step.countdownEnded) {
            r.endedAtStep = r.steps;
            break;
        }
    }
    return r;
}

TEST(QuestionClockTest, CountdownOf15SecondsEndsAtTheFirstZero)
{
    QuestionClockState s;
    const PollRun r = RunPoll(s, 15, 30);
    std::vector<std::string> expected;
    for (int n = 15; n >= 0; --n)
        expected.push_back(ClockText(n));
    EXPECT_EQ(r.captions, expected);
    ASSERT_GT(r.endedAtStep, 0);
    // The first shown 0:00 is at 14.5 s and more, rounded to 15.
    EXPECT_NEAR(r.endedAtStep * 0.08, 14.5, 0.1);
    // Each second goes to the display once, 0:00 included.
    EXPECT_EQ(r.lines.size(), 16u);
    EXPECT_EQ(r.lines.back(), "0:00         3");
}

TEST(QuestionClockTest, CountUpNeverEnds)
{
    QuestionClockState s;
    // A limit of 600.4 s lets the step past 600 s run, so the last caption reaches 10:00 and no
    // end is reported.
    const PollRun r = RunPoll(s, 0, 600.4);
    EXPECT_EQ(r.endedAtStep, -1);
    EXPECT_EQ(r.captions.front(), "0:00");
    EXPECT_EQ(r.captions.back(), "10:00");
    EXPECT_EQ(r.lines.back(), "10:00        3");
}

TEST(QuestionClockTest, NothingMovesWithoutPollingOrANewSecond)
{
    QuestionClockState s;
    s.LastClockSecond = 5;
    // The clock moves only while polling and once the elapsed time passes LastClockSecond. At 5.0
    // s it is not yet past 5; at 5.2 s it is.
    EXPECT_FALSE(AdvanceClock(s, 36905.0, 36900, true, 0).show);   // not past 5
    EXPECT_FALSE(AdvanceClock(s, 36907.0, 36900, false, 0).show);  // not polling
    EXPECT_EQ(s.LastClockSecond, 5);
    EXPECT_TRUE(AdvanceClock(s, 36905.2, 36900, true, 0).show);
}

TEST(QuestionClockTest, DisplayDigitCarriesOverFromTheLastPoll)
{
    QuestionClockState s;
    s.LastLcdDigit = 5;  // the last poll's display ended on a 5
    s.CountdownSeconds = 15;
    // The caption 0:15 ends in the carried digit 5, so nothing is written and the shares are not
    // due. 0:14 ends in 4, so the line is written with the voter count and PercentagesDue is set.
    ClockStep first = AdvanceClock(s, 36900.1, 36900, true, 0);
    EXPECT_EQ(first.text, "0:15");
    EXPECT_FALSE(first.writeDisplay);
    EXPECT_FALSE(s.PercentagesDue);
    ClockStep next = AdvanceClock(s, 36901.0, 36900, true, 2);
    EXPECT_EQ(next.text, "0:14");
    EXPECT_TRUE(next.writeDisplay);
    EXPECT_EQ(next.displayLine, "0:14         2");
    EXPECT_TRUE(s.PercentagesDue);
}

TEST(QuestionClockTest, PlusAndMinusChangeOnlyACountdown)
{
    const int start = 36900;
    struct Case {
        const char* name;
        int countdown;
        double elapsed;
        bool add;
        int expected;
    };
    // Minus cuts 20 s but leaves at least 5 s: 40 left becomes 20, 25 or 10 left becomes 5, and 4
    // left stays as it is. Plus adds 20, taking 60 to 80. A count-up clock (0) ignores both.
    const Case cases[] = {
        {"minus with 40 left", 60, 20, false, 40},
        {"minus with 25 left", 60, 35, false, 40},
        {"minus with 10 left", 60, 50, false, 55},
        {"minus with 4 left", 60, 56, false, 60},
        {"minus counting up", 0, 10, false, 0},
        {"plus with 3 left", 60, 57, true, 80},
        {"plus counting up", 0, 10, true, 0},
    };
    for (const Case& c : cases) {
        QuestionClockState s;
        s.CountdownSeconds = c.countdown;
        if (c.add)
            AddCountdownTime(s);
        else
            SubtractCountdownTime(s, start + c.elapsed, start);
        EXPECT_EQ(s.CountdownSeconds, c.expected) << c.name;
    }
}

} // namespace

// The clock's step after a tick, with the bar, the base and the chart as
// recording stand-ins.
namespace quibbo::test {
namespace {

class ClockStepTest : public ::testing::Test {
protected:
    // startSecond matches the rig's clock so elapsed time starts at zero, and polling is on so
    // steps can move the clock.
    ClockStepTest()
    {
        screens.rollCallStatus = "Reg 3 of 40";
        port.startSecond = static_cast<std::int32_t>(rig.clock.SecondsSinceMidnight());
        rig.baseActivity.Polling = true;
    }
    void Step() { ServeClockStep(rig.session, port, bar, screens, screens); }

    SessionRig rig;
    RecordingBasePort port;
    RecordingBarView bar;
    ClockStepScreens screens;
};

TEST_F(ClockStepTest, NewVotesRedrawTheChartOnce)
{
    // The first step clears newVotes, so the second finds nothing to redraw. The step also sets
    // the LCD flag.
    port.newVotes = true;
    Step();
    Step();
    EXPECT_EQ(screens.redraws, 1);
    EXPECT_FALSE(port.newVotes);
    EXPECT_TRUE(rig.baseActivity.LCD);
}

TEST_F(ClockStepTest, ARollCallShowsOnlyItsStatusOnTheDisplay)
{
    rig.remotes.Registering = true;
    rig.questionClock.PercentagesDue = true;
    // Two seconds on would normally move the clock and write the shares. In a roll call both are
    // skipped and the due shares are dropped.
    rig.clock.Advance(2000);
    Step();
    EXPECT_EQ(port.line1, std::vector<std::string>{"Reg 3 of 40"});
    EXPECT_EQ(port.percentages, 0);
    EXPECT_FALSE(rig.questionClock.PercentagesDue);
    EXPECT_EQ(bar.clockText, "") << "the clock is left as it was";
}

TEST_F(ClockStepTest, ACountdownRunsToItsEndOnce)
{
    rig.questionClock.CountdownSeconds = 15;
    port.voters = 4;
    rig.questionClock.PercentagesDue = true;
    rig.clock.Advance(100);
    Step();
    EXPECT_EQ(port.percentages, 1) << "the shares written when due";
    EXPECT_EQ(bar.clockText, "0:15");
    // At most 200 steps of 80 ms, 16 s in all, covers the 15 s countdown.
    for (int i = 0; i < 200 && bar.countdownEnds == 0; ++i) {
        rig.clock.Advance(80);
        Step();
    }
    EXPECT_EQ(bar.countdownEnds, 1);
    EXPECT_EQ(bar.clockText, "0:00");
    ASSERT_FALSE(port.line1.empty());
    EXPECT_EQ(port.line1.back(), ClockDisplayLine("0:00", 4));

    // While 0:00 flashes, the caption and the display are left alone.
    const std::size_t lines = port.line1.size();
    // A caption set by hand shows whether a later step still writes the clock.
    bar.clockText = "STOP";
    rig.clock.Advance(2000);
    Step();
    EXPECT_EQ(bar.clockText, "STOP");
    EXPECT_EQ(port.line1.size(), lines);
    EXPECT_EQ(bar.countdownEnds, 1);
}

} // namespace
} // namespace quibbo::test
