// The simulated base station: its script, its answers to each command, and
// its faults.
#include "platform/BaseProtocol.h"
#include "platform/Clock.h"
#include "platform/SimulatedBase.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quibbo {
namespace {

using namespace baseproto;

// Read returns kBaseReportSize for each waiting report; anything else (zero when nothing waits, -1
// once the device is lost) ends the loop, and that last report is not kept.
std::vector<BaseReport> ReadAll(SimulatedBase& b)
{
    std::vector<BaseReport> out;
    BaseReport r{};
    while (b.Read(r) == kBaseReportSize)
        out.push_back(r);
    return out;
}

TEST(SimulatedBaseScript, Lines)
{
    std::vector<std::string> errors;
    // Ten lines go in: the comment and blank lines are skipped, three lines give votes and the
    // other four each add one entry to errors, so 3 + 4 = 7 lines are accounted for.
    const auto votes = SimulatedBase::ParseScript("# a comment\r\n"
                                                  "0, 12AB3C85, A\r\n"
                                                  "250 15051 e\n"
                                                  "\n"
                                                  "// another\n"
                                                  "100;101;L\n"
                                                  "x, 101, A\n"
                                                  "10, 101, G\n"
                                                  "10, 85, A\n"
                                                  "10, 101\n",
                                                  &errors);
    ASSERT_EQ(votes.size(), 3u);
    EXPECT_EQ(votes[0].remote, 0x12AB3C);
    EXPECT_EQ(votes[0].choiceByte, 'a');
    EXPECT_EQ(votes[1].ms, 250);
    EXPECT_EQ(votes[1].remote, 336);
    EXPECT_EQ(votes[1].choiceByte, 'e');
    EXPECT_EQ(votes[2].choiceByte, 'f');
    EXPECT_EQ(errors.size(), 4u);
}

class SimulatedBaseTest : public ::testing::Test {
protected:
    // clock is declared before base, so it is already built when base takes it here; the tests
    // move the base's time with clock.Advance.
    SimulatedBaseTest() : base(clock) { base.Open(); }
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed write is reported but
    // the test goes on.
    void Send(std::initializer_list<std::uint8_t> payload) { ASSERT_TRUE(base.Write(MakeReport(payload))); }
    FakeClock clock;
    SimulatedBase base;
};

TEST_F(SimulatedBaseTest, EchoesTheCommandsThatWaitForIt)
{
    // Of these four commands, only the display line gets no echo, so three reports wait.
    Send({1, kConfigure, 0x24, 0x42});
    Send({1, kLcdLine1, 'H', 'i'});
    Send({1, kBuffer, kResetNumbering});
    Send({1, kBuffer, kInstructorRemote, 0x12, 0xAB, 0x3C});
    const auto got = ReadAll(base);
    ASSERT_EQ(got.size(), 3u) << "display lines are not echoed";
    EXPECT_EQ(got[0][1], 1);
    EXPECT_EQ(got[0][2], kConfigure);
    EXPECT_EQ(got[1][2], kBuffer);
    EXPECT_EQ(base.FrequencyByte(), 0x24);
    EXPECT_EQ(base.RoomByte(), 0x42);
    EXPECT_EQ(base.InstructorRemote(), 0x12AB3C);
    // The display line is kept as 16 bytes, with the two sent characters padded by NULs.
    EXPECT_EQ(base.DisplayLine1(), std::string("Hi") + std::string(14, '\0'));
}

TEST_F(SimulatedBaseTest, NumberedBuffersWithMoreFlagAndCheckByte)
{
    // All 30 votes are due at 0 ms, so the poll has them all at once.
    for (int i = 0; i < 30; ++i)
        base.AddVote(0, 1000 + i, 'B');
    Send({1, kPollStart, 0, 5});
    ReadAll(base);
    // The 30 entries fill buffers of 14, 14 and 2, numbered 250, 251 and 252; each names the next,
    // and every buffer but the last sets the more flag.
    Send({1, kBuffer, kRequestVotes, 250, 4});
    auto got = ReadAll(base);
    ASSERT_EQ(got.size(), 3u);
    const int counts[] = {14, 14, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(IsVotePacket(got[i]));
        EXPECT_EQ(got[i][kBufferByte], static_cast<std::uint8_t>(250 + i));
        EXPECT_EQ(got[i][kNextBufferByte], static_cast<std::uint8_t>(251 + i));
        EXPECT_EQ(got[i][kMoreByte], i < 2 ? 1 : 0);
        EXPECT_EQ(got[i][kCountByte], counts[i]);
        EXPECT_EQ(got[i][kChecksumByte], VoteChecksum(got[i]));
    }
    // Entry 2 of the last buffer is the 30th vote, remote 1000 + 29, with its choice in lower
    // case.
    EXPECT_EQ(PacketEntry(got[2], 2).remote, 1029);
    EXPECT_EQ(PacketEntry(got[2], 2).choiceByte, 'b');

    // Asked again for the middle buffer: it and the one after come again.
    Send({1, kBuffer, kRequestVotes, 251, 4});
    auto again = ReadAll(base);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], got[1]);
    EXPECT_EQ(again[1], got[2]);

    // Statistics: 2, 0x18, 22 and the counters.
    Send({1, kBuffer, kRequestStatistics});
    auto stats = ReadAll(base);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[1][3], kStatisticsTag);
    EXPECT_EQ(stats[1][12] * 256 + stats[1][13], 30) << "entries packed";
}

TEST_F(SimulatedBaseTest, VotesArriveAtTheirTimeAndNotAfterTheStop)
{
    base.AddVote(0, 1, 'A');
    base.AddVote(500, 2, 'A');
    base.AddVote(900, 3, 'A');
    Send({1, kPollStart, 0, 5});
    // At 499 ms only the 0 ms vote is due; one more millisecond brings the 500 ms vote in before
    // the stop, and the 900 ms vote never comes.
    clock.Advance(499);
    Send({1, kBuffer, kRequestVotes, 0, 4});
    auto got = ReadAll(base);
    EXPECT_EQ(got.back()[kCountByte], 1);
    clock.Advance(1);
    Send({1, kPollStop});
    clock.Advance(1000);
    Send({1, kBuffer, kRequestVotes, 1, 4});
    got = ReadAll(base);
    EXPECT_EQ(got.back()[kCountByte], 1) << "the 500 ms vote, not the 900 ms one";
    EXPECT_EQ(PacketEntry(got.back(), 1).remote, 2);
}

// Between polls the base hears the instructor's remote it was told of, and
// no other: its lines play on from the last poll's start (before the first
// poll, from the opening), and its keys pressed then are heard once.
TEST_F(SimulatedBaseTest, BetweenPollsOnlyTheInstructorsRemoteIsHeard)
{
    // Before the first poll, time runs from the opening: by 500 ms the 300 ms instructor vote is
    // due, while remote 5 at 400 ms is not heard.
    constexpr std::int32_t kInstructor = 0x777777;
    base.AddVote(300, kInstructor, 'A');
    base.AddVote(400, 5, 'B');
    base.AddVote(1500, kInstructor, 'A');
    base.AddVote(1600, 6, 'C');
    Send({1, kBuffer, kInstructorRemote, 0x77, 0x77, 0x77});
    ReadAll(base);
    clock.Advance(500);
    Send({1, kBuffer, kRequestVotes, 0, 4});
    auto got = ReadAll(base);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0][kCountByte], 1) << "the key A before the first poll";
    EXPECT_EQ(PacketEntry(got[0], 1).remote, kInstructor);

    // The key starts a poll, whose numbering starts afresh: buffer 0 is the
    // poll's, not the key's again.
    Send({1, kPollStart, 0, 5});
    // During the poll, its lines run from its start: at 1000 ms both the 300 ms and 400 ms lines
    // are due and both remotes are heard.
    clock.Advance(1000);
    ReadAll(base);
    Send({1, kBuffer, kRequestVotes, 0, 4});
    got = ReadAll(base);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][kCountByte], 2) << "the poll hears every remote";
    Send({1, kPollStop});
    ReadAll(base);
    // At 1700 ms after the poll's start, the stop came at 1000 ms: the 1500 ms line from the
    // instructor is heard, and remote 6 at 1600 ms is not.
    clock.Advance(700);
    Send({1, kBuffer, kRequestVotes, 1, 4});
    got = ReadAll(base);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0][kCountByte], 1) << "1.5 s after the poll's start, the stop between";
    EXPECT_EQ(PacketEntry(got[0], 1).remote, kInstructor);
    EXPECT_EQ(PacketEntry(got[0], 1).choiceByte, 'a');

    // Keys pressed between polls, once each.
    base.Press(7, 'C');
    base.Press(kInstructor, 'B');
    Send({1, kBuffer, kRequestVotes, 2, 4});
    got = ReadAll(base);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0][kCountByte], 1);
    EXPECT_EQ(PacketEntry(got[0], 1).choiceByte, 'b');
    Send({1, kBuffer, kRequestVotes, 3, 4});
    // Buffer 3 is empty, so the instructor's pressed key was given once, in buffer 2.
    EXPECT_EQ(ReadAll(base)[0][kCountByte], 0);
}

// A base that answers late: nothing can be read until the delay after the
// command has passed, and then the answers come in the order asked for.
TEST_F(SimulatedBaseTest, AnswersComeTheirDelayAfterTheCommand)
{
    // With a 20 ms delay, the echo of the poll start at 0 ms is due at 20 ms and the answer to the
    // request sent at 10 ms is due at 30 ms; the reads below check 10, 20, 29 and 30 ms.
    base.answerDelayMs = 20;
    base.AddVote(0, 7, 'C');
    Send({1, kPollStart, 0, 5});
    clock.Advance(10);
    Send({1, kBuffer, kRequestVotes, 0, 4});
    BaseReport r{};
    EXPECT_EQ(base.Read(r), 0) << "the echo is not there yet";
    clock.Advance(10);
    auto got = ReadAll(base);
    ASSERT_EQ(got.size(), 1u) << "the echo only: the packets come 20 ms after their request";
    EXPECT_EQ(got[0][2], kPollStart);
    clock.Advance(9);
    EXPECT_EQ(base.Read(r), 0);
    clock.Advance(1);
    got = ReadAll(base);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(PacketEntry(got[0], 1).remote, 7);

    // Inject skips the answer delay.
    base.Inject(MakeReport({2, kInputCode}));
    EXPECT_EQ(ReadAll(base).size(), 1u) << "an injected report is there at once";
}
TEST_F(SimulatedBaseTest, ResetRebootsTheBase)
{
    // The base stays absent and cannot be opened until kRebootMs have passed.
    Send({1, kResetBase, 1, 0});
    EXPECT_FALSE(base.IsPresent());
    EXPECT_FALSE(base.Open());
    clock.Advance(SimulatedBase::kRebootMs);
    EXPECT_TRUE(base.Open());
    EXPECT_EQ(base.ResetCount(), 1);
}

TEST_F(SimulatedBaseTest, UnreadVotesSurviveALostDevice)
{
    for (int i = 0; i < 20; ++i)
        base.AddVote(0, 1000 + i, 'C');
    Send({1, kPollStart, 0, 5});
    ReadAll(base);
    Send({1, kBuffer, kRequestVotes, 0, 4});
    // After one more read the device is gone: the first buffer of 14 is read, then Read, Write and
    // Open fail until PlugIn.
    base.UnplugAfterReads(1);
    BaseReport r{};
    ASSERT_EQ(base.Read(r), kBaseReportSize);
    EXPECT_EQ(r[kCountByte], 14);
    EXPECT_EQ(base.Read(r), -1);
    EXPECT_FALSE(base.Write(MakeReport({1, kPollStart, 0, 5})));
    EXPECT_FALSE(base.Open());
    base.PlugIn();
    ASSERT_TRUE(base.Open());
    EXPECT_FALSE(base.Polling());
    // After the device comes back, the base is no longer polling; a new poll starts its numbering
    // again, and buffer 0 holds the 6 unread votes, starting with remote 1000 + 14.
    Send({1, kPollStart, 0, 5});
    ReadAll(base);
    Send({1, kBuffer, kRequestVotes, 0, 4});
    const auto got = ReadAll(base);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][kCountByte], 6);
    EXPECT_EQ(PacketEntry(got[0], 1).remote, 1014);
}

TEST_F(SimulatedBaseTest, SilenceAnswersNothing)
{
    // A silent base still records the write but queues no answer, not even the echo.
    base.faults.silent = true;
    Send({1, kBuffer, kRequestStatistics});
    EXPECT_EQ(base.Waiting(), 0u);
    EXPECT_EQ(base.Written().size(), 1u);
}

TEST(BaseTransportFactory, SimulatedWhenTheVariableNamesAScript)
{
    FakeClock clock;
    ::setenv(kSimulatedBaseVariable, "/nonexistent/votes.txt", 1);
    auto t = MakeBaseTransport(clock);
    ::unsetenv(kSimulatedBaseVariable);
    auto* simulated = dynamic_cast<SimulatedBase*>(t.get());
    ASSERT_NE(simulated, nullptr);
    EXPECT_EQ(simulated->answerDelayMs, SimulatedBase::kTypicalAnswerDelayMs) << "it answers as late as a base does";
    EXPECT_TRUE(t->Open());
}

} // namespace
} // namespace quibbo
