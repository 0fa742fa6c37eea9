// The instructor's remote through the real windows: A presses Ok of the open
// question box, B shows and hides the results window with the bar's DISPLAY /
// HIDE to match, E adds time to the bar's countdown. The keys' rules without
// windows are in InstructorKeysTest.
#include "CycleFixture.h"

namespace quibbo::test {
namespace {

class InstructorKeysWindowsTest : public CycleFixture {
protected:
    void Key(int k) { instructorKeys->InstructorCommand(static_cast<std::int16_t>(k)); }
};

TEST_F(InstructorKeysWindowsTest, KeyAStartsAndStopsAndReportsThemAsStartDoes)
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
    EXPECT_EQ(web.reports, (std::vector<std::string>{"start", "end"}));

    // With the question box on, A opens it; A again presses its Ok, and the
    // start is reported once the box has closed and the question starts.
    store.settings.SHOWQUESTIONBOX = "TRUE";
    ScriptBox([this](frmNewQuestion& box) {
        EXPECT_TRUE(cycle->QuestionBoxVisible());
        Key(1);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(web.reports.size(), 2u) << "not reported while the box is open";
    });
    Key(1);
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmNewQuestion"});
    EXPECT_EQ(Record(2).Title, "Question 2");
    EXPECT_EQ(Caption(), "STOP");
    EXPECT_EQ(store.tables.NextQuestionNumber, 3);
    EXPECT_EQ(web.reports, (std::vector<std::string>{"start", "end", "start"}));
}

TEST_F(InstructorKeysWindowsTest, KeyBShowsAndHidesTheResults)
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

TEST_F(InstructorKeysWindowsTest, KeyEAddsTimeToARunningCountdownOnly)
{
    for (auto [timer, before, after] : {std::tuple{"4", 60, 80}, std::tuple{"0", 0, 0}}) {
        SCOPED_TRACE(timer);
        store.settings.TIMER = timer;
        ClickStart();
        Tick();
        ASSERT_TRUE(program.baseActivity.Polling);
        EXPECT_EQ(program.questionClock.CountdownSeconds, before);
        Key(5);
        EXPECT_EQ(program.questionClock.CountdownSeconds, after);
        EXPECT_EQ(Record(store.tables.PolledQuestion()).CorrectAnswer, 0) << "no answer step while polling";
        ClickStart();
        Tick();
    }
}

} // namespace
} // namespace quibbo::test
