// The vote timing file: its exact rows, when it is written, and the history
// emptied in every case.
#include "ResultsFixture.h"

#include "display/TimingFile.h"
#include "store/QuestionEnd.h"
#include "store/SessionLog.h"

using namespace quibbo;
using quibbo::test::ReadBytes;
using quibbo::test::ResultsFixture;

namespace {

struct TimingFileTest : ResultsFixture {
    TimingHistory& history() { return program.base.state.timing; }
    std::filesystem::path File() { return dir / "SessionData" / "L0901131530_Q3.txt"; }

    TimingFileTest()
    {
        // With the next question numbered 4, the polled question is 3, so the file is the session
        // file's name with "_Q3.txt" in place of ".csv", as File() expects.
        program.store.tables.NextQuestionNumber = 4;  // question 3 just stopped
        // Slot 0 holds the question's start time, and each row prints its sample's time minus this
        // one. For example, 36002.25 - 36000 prints " 2.25 ".
        history().TimingTime[0] = 36000.0f;
    }
    // Each sample goes one past TimingCount, so slot 0 keeps the start and rows fill slots 1 to
    // TimingCount in order.
    void Sample(float seconds, int votes, int fresh)
    {
        auto& h = history();
        ++h.TimingCount;
        const auto i = static_cast<size_t>(h.TimingCount);
        h.TimingTime[i] = 36000.0f + seconds;
        h.TimingVotes[i] = static_cast<std::int16_t>(votes);
        h.TimingNewVotes[i] = static_cast<std::int16_t>(fresh);
    }
    // The timing file of the question just stopped, as the end of a
    // question writes it.
    void WriteTimingFile() { results.WriteTimingFile(program.store.tables.PolledQuestion()); }
};

} // namespace

TEST(TimingNumberTest, SinglesPrintWithSevenDigitsAndNoLeadingZero)
{
    // Leading zeros are dropped (" .5 "), a thirds value keeps seven digits (" .3333333 "), and a
    // minus sign takes the place of the leading space ("-.25 ").
    const std::pair<float, const char*> cases[] = {
        {2.25f, " 2.25 "}, {0.5f, " .5 "}, {0.0f, " 0 "}, {1.0f / 3.0f, " .3333333 "},
        {12.08f, " 12.08 "}, {-0.25f, "-.25 "}, {86399.5f, " 86399.5 "},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(PrintSingle(value), text) << value;
}

TEST_F(TimingFileTest, RowsHoldElapsedTimeVotesAndNewVotes)
{
    Sample(2.25f, 3, 2);
    Sample(0.5f, 12, 12);
    Sample(10.0f, 1, 0);
    program.store.params.SetParameter("WriteTimingInfo", "TRUE");
    WriteTimingFile();
    // Each row is the elapsed time, then "  ,   ", then the votes, then "    ,    ", then the new
    // votes, and ends with " \r\n".
    EXPECT_EQ(ReadBytes(File()),
              " 2.25  ,   3    ,    2 \r\n"
              " .5  ,   12    ,    12 \r\n"
              " 10  ,   1    ,    0 \r\n");
    // Writing the file empties the history for the next question.
    EXPECT_EQ(history().TimingCount, 0);
}

TEST_F(TimingFileTest, WrittenOnlyWhenTheParameterSaysTrueInCapitals)
{
    struct Case {
        const char* value;  // nullptr: no such parameter
        bool written;
    };
    // The match is case-sensitive, but "xTRUEx" still writes a file, so "TRUE" may appear anywhere
    // in the value.
    const Case cases[] = {{nullptr, false}, {"FALSE", false}, {"true", false}, {"True", false},
                          {"TRUE", true}, {"xTRUEx", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        std::filesystem::remove(File());
        if (c.value)
            program.store.params.SetParameter("WriteTimingInfo", c.value);
        Sample(1.0f, 1, 1);
        WriteTimingFile();
        EXPECT_EQ(std::filesystem::exists(File()), c.written);
        // The history is emptied whether or not the file was written.
        EXPECT_EQ(history().TimingCount, 0);
    }
}

TEST_F(TimingFileTest, QuestionWithoutVotesGivesAnEmptyFileButNeverEmptiesAWrittenOne)
{
    program.store.params.SetParameter("WriteTimingInfo", "TRUE");
    WriteTimingFile();
    ASSERT_TRUE(std::filesystem::exists(File()));
    // A question with no samples still creates the file, with nothing in it.
    EXPECT_EQ(ReadBytes(File()), "");

    // The question's samples, then the rewrites of the log while quitting.
    Sample(1.5f, 4, 4);
    WriteTimingFile();
    // The first write emptied the history, so these later writes have nothing to print. Even under
    // the quit copy name, they leave the written rows in place.
    WriteTimingFile();
    UseQuitCopyName(program.store);
    WriteTimingFile();
    EXPECT_EQ(ReadBytes(File()), " 1.5  ,   4    ,    4 \r\n");
}

TEST_F(TimingFileTest, AQuestionAcrossMidnightCountsOn)
{
    history().TimingTime[0] = 86399.0f;
    history().TimingCount = 1;
    history().TimingTime[1] = 1.5f;
    history().TimingVotes[1] = 2;
    history().TimingNewVotes[1] = 2;
    // A sample earlier in the day than the start counts on past midnight. For example, 1.5 + 86400
    // - 86399 gives " 2.5 ".
    EXPECT_EQ(BuildTimingFile(history()), " 2.5  ,   2    ,    2 \r\n");
}

TEST_F(TimingFileTest, FailureIsLoggedAndTheHistoryEmptied)
{
    program.store.params.SetParameter("WriteTimingInfo", "TRUE");
    // Without the SessionData folder the write fails, and the failure is logged with the file's
    // full path.
    std::filesystem::remove_all(dir / "SessionData");
    Sample(1.0f, 1, 1);
    WriteTimingFile();
    EXPECT_EQ(history().TimingCount, 0);
    EXPECT_NE(EventLogText().find("Unable to write timing file " + File().string() + " timing information not stored."),
              std::string::npos)
        << EventLogText();

    // At diagnostic level 0 the same failure logs nothing, yet the history is still emptied.
    program.store.log.DiagnosticLevel = 0;
    std::filesystem::remove(dir / "events.log");
    Sample(1.0f, 1, 1);
    WriteTimingFile();
    EXPECT_EQ(EventLogText(), "");
}

TEST_F(TimingFileTest, TheSessionLogWriterWritesTheTimingOfTheQuestionJustStopped)
{
    program.store.params.SetParameter("WriteTimingInfo", "TRUE");
    Sample(0.25f, 1, 1);
    EndQuestionGivingUpWebVotes(program.store, program.base.questionEnd, program.store.tables.PolledQuestion());
    EXPECT_EQ(ReadBytes(File()), " .25  ,   1    ,    1 \r\n");
    // Ending the question writes question 3's file and leaves the question number at 4.
    EXPECT_EQ(program.store.tables.NextQuestionNumber, 4);
}

TEST_F(TimingFileTest, AFullHistoryPrintsEveryRow)
{
    // 2999 rows at most (the tick keeps its latest sample in the last one).
    auto& h = history();
    h.TimingCount = TimingHistory::kLast;
    for (int i = 1; i <= TimingHistory::kLast; ++i) {
        h.TimingTime[static_cast<size_t>(i)] = 36000.0f + static_cast<float>(i);
        h.TimingVotes[static_cast<size_t>(i)] = 1;
    }
    const std::string bytes = BuildTimingFile(h);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), TimingHistory::kLast);
    const std::string last = " 2999  ,   1    ,    0 \r\n";
    // The new votes were never set, so they print 0. Row kLast's time is 36000 + kLast - 36000,
    // which gives " 2999 ".
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
}
