// The instructor's remote without windows: A starts and stops questions as
// START does, the web service told of each, B
// shows and hides the results and tells the bar, C and D step the
// presentation, E adds time to a running poll's countdown or steps the last
// question's correct answer. Through the real windows: InstructorKeysWindowsTest.
#include "CycleLogicFixture.h"

#include "commandbar/InstructorKeys.h"
#include "support/Fakes.h"

#include <functional>
#include <vector>

namespace quibbo::test {
namespace {

class InstructorKeysTest : public CycleLogicFixture {
protected:
    // InstructorCommand takes a 16-bit code; 1 to 5 are keys A to E, and 6 is the login key.
    void Key(int k) { keys.InstructorCommand(static_cast<std::int16_t>(k)); }
    // One question asked and stopped, its chart in view.
    void AskedAndStopped()
    {
        // E acts only when the results chart shows the last question asked, so the chart is shown
        // and checked to be on the polled question.
        AskOneQuestion();
        chart.shown = true;
        ASSERT_EQ(chart.question, store.tables.PolledQuestion());
    }

    // Records the arrow keys that C and D send.
    RecordingKeySender arrows;
    // Declared after arrows, so arrows is already built when it is handed to the keys.
    InstructorKeys keys{parts.session, chart, bar, cycle, arrows};
};

TEST_F(InstructorKeysTest, KeyAStartsAndStopsAndReportsThemAsStartDoes)
{
    Key(1);
    EXPECT_EQ(bar.caption, "STOP");
    EXPECT_EQ(Record(1).Title, "Question 1");
    // The web service hears of the start just as it would from START.
    EXPECT_EQ(web.reports, std::vector<std::string>{"start"});
    Tick();
    Key(1);
    EXPECT_EQ(bar.caption, "START");
    EXPECT_TRUE(base.state.StopRequest);
    EXPECT_EQ(bar.clockText, "Done");
    EXPECT_EQ(web.reports, (std::vector<std::string>{"start", "end"}));
    // The closing tick lets the base finish stopping before the fixture ends.
    Tick();
}

TEST_F(InstructorKeysTest, KeyBShowsAndHidesTheResultsAndTellsTheBar)
{
    Key(2);
    EXPECT_TRUE(chart.shown);
    Key(2);
    EXPECT_FALSE(chart.shown);
    // The bar is told of each change, in order.
    EXPECT_EQ(bar.resultsShown, (std::vector<bool>{true, false}));
}

TEST_F(InstructorKeysTest, KeysCAndDStepThePresentationAndLoginDoesNothing)
{
    Key(3);
    Key(4);
    Key(6);
    // C sends Right, D sends Left, and the login key sends nothing and changes nothing else.
    EXPECT_EQ(arrows.keys, (std::vector<ArrowKey>{ArrowKey::Right, ArrowKey::Left}));
    EXPECT_EQ(store.tables.NextQuestionNumber, 1);
    EXPECT_FALSE(chart.shown);
    EXPECT_TRUE(bar.resultsShown.empty());
}

TEST_F(InstructorKeysTest, KeyEAddsTimeWhilePollingOnly)
{
    Key(5);
    // With no poll running there is nothing to add time to, and the chart is not shown, so no
    // answer is stepped either.
    EXPECT_EQ(bar.countdownAdds, 0) << "no poll runs";
    ClickStart();
    Tick();
    ASSERT_TRUE(parts.session.baseActivity.Polling);
    Key(5);
    EXPECT_EQ(bar.countdownAdds, 1);
    EXPECT_EQ(Record(store.tables.PolledQuestion()).CorrectAnswer, 0) << "no answer step while polling";
    ClickStart();
    Tick();
}

TEST_F(InstructorKeysTest, KeyEStepsTheCorrectAnswerOfTheLastQuestion)
{
    AskedAndStopped();
    // Each E press moves the answer one step, from 1 up to 5, and then wraps back to 0; the step
    // is stored both in the question's record and under its title.
    const int expected[] = {1, 2, 3, 4, 5, 0};
    for (int answer : expected) {
        Key(5);
        EXPECT_EQ(Record(1).CorrectAnswer, answer);
        EXPECT_EQ(store.answers.GetCorrectAnswer("Question 1"), answer);
    }
    // The chart is redrawn once for each of the six steps.
    EXPECT_EQ(chart.redraws, 6) << "the chart shows each step";
    EXPECT_EQ(bar.countdownAdds, 0);
}

TEST_F(InstructorKeysTest, KeyEDoesNothingUnlessTheChartShowsTheLastOrdinaryQuestion)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case breaks exactly one of the conditions that E needs.
    const Case cases[] = {
        {"anonymous", [this] { Record(1).Anonymous = true; }},
        {"results hidden", [this] { chart.shown = false; }},
        {"an older question shown", [this] { chart.question = 0; }},
        {"a bar picked on the chart", [this] { Record(1).ChartState = 13; }},
    };
    AskedAndStopped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The conditions are restored before each case, so only the case's own change can stop the
        // step.
        Record(1).Anonymous = false;
        Record(1).ChartState = 1;
        Record(1).CorrectAnswer = 2;
        chart.shown = true;
        chart.question = 1;
        c.arrange();
        // Taken before the press, so the check shows that this press drew nothing.
        const int redraws = chart.redraws;
        Key(5);
        EXPECT_EQ(Record(1).CorrectAnswer, 2);
        EXPECT_EQ(chart.redraws, redraws);
    }
}

TEST_F(InstructorKeysTest, KeyEBeforeAnyQuestionDoesNothing)
{
    // Question 0 means that no question has been asked yet; E must change neither the record nor
    // the answer stored under an empty title.
    chart.shown = true;
    chart.question = 0;
    Key(5);
    EXPECT_EQ(Record(0).CorrectAnswer, 0);
    EXPECT_EQ(store.answers.GetCorrectAnswer(""), 0);
}

} // namespace
} // namespace quibbo::test
