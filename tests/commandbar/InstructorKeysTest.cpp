// The instructor's remote: A starts and stops questions or presses Ok of an
// open question box, B shows and hides the results, C and D step the
// presentation, E adds time to a countdown or steps the last question's
// correct answer.
#include "CycleFixture.h"

namespace quibbo::test {
namespace {

class InstructorKeysTest : public CycleFixture {
protected:
    void Key(int k) { instructorKeys->InstructorCommand(static_cast<std::int16_t>(k)); }
    // One question asked and stopped, its chart in view.
    void AskedAndStopped()
    {
        ClickStart();
        Tick();
        ClickStart();
        Tick();
        Chart().show();
        ASSERT_EQ(Chart().MyQuestion, store.session.PolledQuestion());
    }
};

TEST_F(InstructorKeysTest, KeyAStartsAndStopsWithoutReportingToTheWebService)
{
    Key(1);
    EXPECT_EQ(Caption(), "STOP");
    EXPECT_EQ(Record(1).Title, "Question 1");
    Tick();
    Key(1);
    EXPECT_EQ(Caption(), "START");
    EXPECT_TRUE(base.state.StopRequest);
    EXPECT_EQ(ClockText(), "Done");
    Tick();
    EXPECT_TRUE(web.reports.empty());

    // With the question box on, A opens it; A again presses its Ok.
    store.settings.SHOWQUESTIONBOX = "TRUE";
    ScriptBox([this](frmNewQuestion& box) {
        EXPECT_TRUE(cycle->QuestionBoxVisible());
        Key(1);
        EXPECT_FALSE(box.isVisible());
    });
    Key(1);
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmNewQuestion"});
    EXPECT_EQ(Record(2).Title, "Question 2");
    EXPECT_EQ(Caption(), "STOP");
    EXPECT_EQ(store.session.NextQuestionNumber, 3);
}

TEST_F(InstructorKeysTest, KeyBShowsAndHidesTheResults)
{
    Key(2);
    EXPECT_TRUE(Display(program).HistogramVisible());
    EXPECT_EQ(bar->cmdDisplay->Text(), "HIDE");
    Display(program).Answer();
    Key(2);
    EXPECT_FALSE(Display(program).HistogramVisible());
    EXPECT_EQ(bar->cmdDisplay->Text(), "DISPLAY");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Display(program).AnswerLoaded()) << "the picker goes with the results";
    EXPECT_FALSE(bar->TmrResize->isActive()) << "the clock does not read Done";

    bar->SetTimerCaption("Done");
    Key(2);
    EXPECT_FALSE(bar->TmrResize->isActive());
    Key(2);
    EXPECT_TRUE(bar->TmrResize->isActive()) << "hidden while the clock reads Done: the bar folds";
}

TEST_F(InstructorKeysTest, KeysCAndDStepThePresentationAndLoginDoesNothing)
{
    Key(3);
    Key(4);
    Key(6);
    EXPECT_EQ(arrows.keys, (std::vector<ArrowKey>{ArrowKey::Right, ArrowKey::Left}));
    EXPECT_EQ(store.session.NextQuestionNumber, 1);
    EXPECT_FALSE(Display(program).HistogramVisible());
}

TEST_F(InstructorKeysTest, KeyEAddsTimeToARunningCountdownOnly)
{
    for (auto [timer, before, after] : {std::tuple{"4", 60, 80}, std::tuple{"0", 0, 0}}) {
        SCOPED_TRACE(timer);
        store.settings.TIMER = timer;
        ClickStart();
        Tick();
        ASSERT_TRUE(program.bar.Polling);
        EXPECT_EQ(program.questionClock.CountdownSeconds, before);
        Key(5);
        EXPECT_EQ(program.questionClock.CountdownSeconds, after);
        EXPECT_EQ(Record(store.session.PolledQuestion()).CorrectAnswer, 0) << "no answer step while polling";
        ClickStart();
        Tick();
    }
}

TEST_F(InstructorKeysTest, KeyEStepsTheCorrectAnswerOfTheLastQuestion)
{
    AskedAndStopped();
    const int expected[] = {1, 2, 3, 4, 5, 0};
    for (int answer : expected) {
        Key(5);
        EXPECT_EQ(Record(1).CorrectAnswer, answer);
        EXPECT_EQ(store.answers.GetCorrectAnswer("Question 1"), answer);
    }
}

TEST_F(InstructorKeysTest, KeyEDoesNothingUnlessTheChartShowsTheLastOrdinaryQuestion)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"anonymous", [this] { Record(1).Anonymous = true; }},
        {"results hidden", [this] { Chart().hide(); }},
        {"an older question shown", [this] { Chart().MyQuestion = 0; }},
        {"a bar picked on the chart", [this] { Record(1).ChartState = 13; }},
    };
    AskedAndStopped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record(1).Anonymous = false;
        Record(1).ChartState = 1;
        Record(1).CorrectAnswer = 2;
        Chart().show();
        Chart().MyQuestion = 1;
        c.arrange();
        Key(5);
        EXPECT_EQ(Record(1).CorrectAnswer, 2);
    }
}

TEST_F(InstructorKeysTest, KeyEBeforeAnyQuestionDoesNothing)
{
    Chart().show();
    Chart().MyQuestion = 0;
    Key(5);
    EXPECT_EQ(Record(0).CorrectAnswer, 0);
    EXPECT_EQ(store.answers.GetCorrectAnswer(""), 0);
}

} // namespace
} // namespace quibbo::test
