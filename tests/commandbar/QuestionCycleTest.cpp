// START and STOP on the command bar: the steps of a start in their order,
// the records and captions, the stop served by the next tick, the grid of an
// anonymous question, Cancel in the question box, a second START while a
// start is pending, and a session whose tables are full.
#include "CycleFixture.h"

#include "base/VoteRecorder.h"
#include "commandbar/QuestionBox.h"

namespace quibbo::test {
namespace {

constexpr std::int32_t kRemote = 0x12AB3C;

class QuestionCycleTest : public CycleFixture {};

TEST_F(QuestionCycleTest, StartAndStopCaptionsRecordsAndRequests)
{
    struct Case {
        const char* name;
        bool anonymous;
        const char* chartType;
        const char* anyChoice;
        const char* stopCaption;
        int chartState;
        double points;
    };
    const Case cases[] = {
        {"ordinary", false, "1", "0", "STOP", 1, 0},
        {"anonymous", true, "1", "0", "STOP (*)", 1, 0},
        {"one colour, points for any answer", false, "2", ".5", "STOP", 2, .5},
        {"chart type not exactly 2, negative points", false, " 2", "-1", "STOP", 1, 0},
    };
    int q = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++q;
        web.reports.clear();
        store.settings.CHARTTYPE = c.chartType;
        store.settings.PERFORMANCEANYCHOICE = c.anyChoice;
        store.session.AnonymousQuestion = c.anonymous;
        bar->cmdStart->SetText(c.anonymous ? "START (*)" : "START");
        const std::string startTime = TimeOfDayText(clock.Now());

        ClickStart();
        EXPECT_TRUE(modalShown.empty());
        EXPECT_EQ(Caption(), c.stopCaption);
        EXPECT_TRUE(bar->cmdStart->isEnabled());
        const QuestionRecord& r = Record(q);
        EXPECT_EQ(r.Title, "Question " + std::to_string(q));
        EXPECT_EQ(r.Anonymous, c.anonymous);
        EXPECT_EQ(r.ChartState, c.chartState);
        EXPECT_EQ(r.CorrectAnswer, 0);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(r.Points[static_cast<size_t>(k)], c.points);
        EXPECT_EQ(r.StartTime, startTime);
        EXPECT_EQ(store.session.NextQuestionNumber, q + 1);
        EXPECT_EQ(store.questionTitles.back().Title, "Question " + std::to_string(q + 1));
        EXPECT_TRUE(base.state.StartRequest);
        EXPECT_FALSE(program.bar.Polling);
        EXPECT_EQ(ClockText(), "Wait");
        EXPECT_EQ(Chart().MyQuestion, q);
        EXPECT_EQ(Chart().HeaderText(), r.Title);
        EXPECT_FALSE(Chart().cmdType->isEnabled()) << "no comparing during a poll";
        EXPECT_FALSE(bar->cmdMin->isEnabled());
        EXPECT_FALSE(bar->cmdLoan->isEnabled());
        EXPECT_EQ(web.reports, std::vector<std::string>{"start"});

        Tick();
        EXPECT_TRUE(program.bar.Polling);
        EXPECT_FALSE(base.state.StartRequest);
        EXPECT_TRUE(sim.Polling());
        EXPECT_EQ(ClockText(), "Go");
        Tick(3);

        const std::string stopTime = TimeOfDayText(clock.Now());
        ClickStart();
        EXPECT_EQ(Caption(), "START");
        EXPECT_FALSE(bar->cmdStart->isEnabled()) << "until the base has stopped";
        EXPECT_TRUE(base.state.StopRequest);
        EXPECT_FALSE(program.bar.Polling);
        EXPECT_EQ(Record(q).StopTime, stopTime);
        EXPECT_EQ(ClockText(), "Done");
        EXPECT_EQ(bar->TimerBackColor(), 0x0000FFu);
        EXPECT_TRUE(bar->TmrResize->isActive());
        EXPECT_TRUE(bar->cmdLoan->isEnabled());
        EXPECT_TRUE(bar->cmdMin->isEnabled());
        EXPECT_TRUE(Chart().cmdType->isEnabled());
        EXPECT_EQ(web.reports, (std::vector<std::string>{"start", "end"}));

        const int writes = logWriter.writes;
        Tick();
        EXPECT_FALSE(base.state.StopRequest);
        EXPECT_FALSE(sim.Polling());
        EXPECT_TRUE(bar->cmdStart->isEnabled());
        EXPECT_EQ(logWriter.writes, writes + 1);
        EXPECT_FALSE(store.session.AnonymousQuestion) << "the log write ends the anonymous choice";
        EXPECT_NE(LogText().find("\"Question " + std::to_string(q) + "\""), std::string::npos);
    }
}

TEST_F(QuestionCycleTest, FrequencyAlertComesBeforeTheQuestionBoxWhenDue)
{
    struct Case {
        const char* f1;
        const char* f2;
        const char* alert;
        bool warn;
        bool shown;
    };
    const Case cases[] = {
        {"B", "A", "0", true, true},   {"a", "c", "1", true, true},    {"A", "A", "0", true, false},
        {" a ", "a", "2", true, false}, {"B", "A", "4", true, false},  {"B", "A", "0", false, false},
        {"A", "D", " 4", true, true},  // only exactly "4" switches it off
    };
    store.settings.SHOWQUESTIONBOX = " true ";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.f1) + "/" + c.f2 + " alert " + c.alert + (c.warn ? " warn" : ""));
        store.settings.FREQUENCY1 = c.f1;
        store.settings.FREQUENCY2 = c.f2;
        store.settings.FREQUENCYALERT = c.alert;
        program.bar.WarnBaseCode = c.warn;
        modalShown.clear();
        if (c.shown)
            ScriptAlertClose(true);
        ScriptBoxOk();
        ClickStart();
        EXPECT_TRUE(program.bar.ShowQuestionBox);
        const std::vector<std::string> expected =
            c.shown ? std::vector<std::string>{"frmWarnBaseCode", "frmNewQuestion"}
                    : std::vector<std::string>{"frmNewQuestion"};
        EXPECT_EQ(modalShown, expected);
        EXPECT_EQ(Caption(), "STOP");
        Tick();
        ClickStart();
        Tick();
    }
}

TEST_F(QuestionCycleTest, AlertUncheckedIsNotShownAgainAndHidesTheOnTheFlyWindowMeanwhile)
{
    store.settings.FREQUENCY1 = "C";
    store.settings.FREQUENCYALERT = "0";
    program.bar.WarnBaseCode = true;
    onTheFly.visible = true;
    onTheFly.title = "Fly";
    ScriptAlertClose(false);
    ClickStart();
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmWarnBaseCode"});
    EXPECT_EQ(onTheFly.hides, 1);
    EXPECT_EQ(onTheFly.shows, 1);
    EXPECT_FALSE(program.bar.WarnBaseCode);
    EXPECT_EQ(Record(1).Title, "Fly");
    Tick();
    ClickStart();
    Tick();
    ClickStart();
    EXPECT_EQ(modalShown.size(), 1u) << "no alert before the second question";
    EXPECT_EQ(Record(2).Title, "Fly") << "the title box keeps its text";
}

TEST_F(QuestionCycleTest, SecondStartWhileTheStartIsPendingDoesNothing)
{
    ClickStart();
    ClickStart();
    instructorKeys->InstructorCommand(1);
    EXPECT_EQ(store.session.NextQuestionNumber, 2) << "no skipped question number";
    EXPECT_TRUE(Record(2).Title.empty()) << "no empty record";
    EXPECT_EQ(Caption(), "STOP");
    EXPECT_EQ(web.reports, std::vector<std::string>{"start"});
    EXPECT_TRUE(base.state.StartRequest);
    Tick();
    EXPECT_TRUE(program.bar.Polling);
    ClickStart();
    EXPECT_TRUE(base.state.StopRequest);
    EXPECT_EQ(web.reports, (std::vector<std::string>{"start", "end"}));
}

TEST_F(QuestionCycleTest, KeyAWhileTheStopIsPendingStartsNothing)
{
    sim.AddVote(0, kRemote, 'B');
    ClickStart();
    Tick();
    ClickStart();
    instructorKeys->InstructorCommand(1);
    EXPECT_EQ(store.session.NextQuestionNumber, 2);
    EXPECT_FALSE(base.state.StartRequest);
    Tick();
    EXPECT_EQ(store.session.Students.Get(base.votes.FindSlot(kRemote)).Answer[1], 2)
        << "the last votes belong to the question they were given for";
    instructorKeys->InstructorCommand(1);
    EXPECT_EQ(store.session.NextQuestionNumber, 3) << "once the base has stopped, A starts the next question";
}

TEST_F(QuestionCycleTest, AnonymousQuestionHoldsTheGridApartOnEveryStop)
{
    store.settings.SHOWGRID = "TRUE";
    store.settings.SHOWGRIDVOTES = "TRUE";
    store.settings.TIMER = "1";
    sim.AddVote(0, kRemote, 'C');
    const std::function<void()> stops[] = {
        [this] { ClickStart(); },
        [this] { instructorKeys->InstructorCommand(1); },
        [this] { bar->hooks.StopPollNoPrompt(); },
        // The countdown of 0:15 running out, with its flashes on their own
        // timer.
        [this] {
            for (int i = 0; i < 400 && !bar->CountdownEnding(); ++i)
                Tick();
            ASSERT_TRUE(bar->CountdownEnding());
            for (int i = 0; i < 20 && bar->CountdownEnding(); ++i)
                clock.Advance(100);
        },
    };
    const char* names[] = {"button", "remote key A", "countdown stop", "countdown"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        gridKeyShowsVotes.clear();
        store.session.AnonymousQuestion = true;
        bar->cmdStart->SetText("START (*)");
        ClickStart();
        Tick(3);
        EXPECT_EQ(store.settings.SHOWGRIDVOTES, "TRUE") << "the course's setting is never changed";
        EXPECT_FALSE(program.session.GridShowsVotes());
        EXPECT_EQ(cycle->SavedShowGridVotes, "TRUE");
        const int slot = base.votes.FindSlot(kRemote);
        ASSERT_GT(slot, 0);
        EXPECT_EQ(results.cells[slot], NextGridColor(kColorWhite, 3, false)) << "a vote, not its answer";

        stops[i]();
        EXPECT_TRUE(base.state.StopRequest);
        EXPECT_EQ(ClockText(), "Done");
        EXPECT_TRUE(program.session.GridShowsVotes()) << "back at the stop";
        EXPECT_TRUE(cycle->SavedShowGridVotes.empty());
        EXPECT_EQ(gridKeyShowsVotes, (std::vector<bool>{false, true}));
        Tick();

        // The next, ordinary question colours by answer.
        ClickStart();
        Tick(3);
        EXPECT_EQ(results.cells[base.votes.FindSlot(kRemote)], NextGridColor(kColorWhite, 3, true));
        ClickStart();
        Tick();
    }
}

TEST_F(QuestionCycleTest, CancelInTheQuestionBoxLeavesTheBarAsItWas)
{
    store.settings.SHOWQUESTIONBOX = "TRUE";
    store.settings.SHOWGRIDVOTES = "TRUE";
    store.session.AnonymousQuestion = true;
    bar->cmdStart->SetText("START (*)");
    bar->move(40, 50);
    const QPoint place = bar->pos();
    ScriptBox([](frmNewQuestion& box) {
        box.TypeTitle("Typed");
        box.CmdCancel_Click();
    });
    ClickStart();
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmNewQuestion"});
    EXPECT_EQ(Caption(), "START (*)");
    EXPECT_TRUE(bar->cmdStart->isEnabled());
    EXPECT_TRUE(bar->cmdMin->isEnabled());
    EXPECT_TRUE(bar->cmdLoan->isEnabled());
    EXPECT_TRUE(Chart().cmdType->isEnabled());
    EXPECT_EQ(bar->pos(), place);
    EXPECT_TRUE(program.session.GridShowsVotes());
    EXPECT_EQ(store.session.NextQuestionNumber, 1);
    EXPECT_TRUE(Record(1).Title.empty());
    EXPECT_FALSE(base.state.StartRequest);
    EXPECT_EQ(web.reports, std::vector<std::string>{"end"}) << "the end-of-poll button is pressed";
    EXPECT_EQ(store.questionTitles.size(), 1u);

    // The box opens again at the next START.
    ScriptBoxOk();
    ClickStart();
    EXPECT_EQ(Caption(), "STOP (*)");
    EXPECT_EQ(Record(1).Title, "Question 1");
    EXPECT_TRUE(Record(1).Anonymous);
}

TEST_F(QuestionCycleTest, CancelSoonAfterAStopStillFoldsTheClockAway)
{
    for (const char* size : {"SMALL", "LARGE"}) {
        SCOPED_TRACE(size);
        store.settings.COMMANDBARSIZE = size;
        store.settings.SHOWQUESTIONBOX = "FALSE";
        bar->ApplyBarSize();
        const double folded = bar->Layout().height;
        ClickStart();
        Tick();
        ClickStart();
        Tick();
        ASSERT_TRUE(bar->TmrResize->isActive());
        ASSERT_GT(bar->Layout().height, folded);

        // START within the 5 s, then Cancel in the box.
        store.settings.SHOWQUESTIONBOX = "TRUE";
        ScriptBoxCancel();
        ClickStart();
        EXPECT_EQ(Caption(), "START");
        EXPECT_TRUE(bar->TmrResize->isActive()) << "the grown bar is still folded away";
        bar->TmrResize_Timer();
        EXPECT_EQ(bar->Layout().height, folded);
    }
}

TEST_F(QuestionCycleTest, QuestionBoxSitsBelowTheBar)
{
    store.settings.SHOWQUESTIONBOX = "TRUE";
    bar->move(30, 100);
    ScriptBox([this](frmNewQuestion& box) {
        EXPECT_EQ(box.pos(), QPoint(0, bar->y() + bar->height()));
        EXPECT_FALSE(bar->lblTimer->isVisible());
        box.cmdOK_Click();
    });
    ClickStart();
    EXPECT_EQ(Caption(), "STOP");
}

TEST_F(QuestionCycleTest, StartPastTheLastQuestionIsRefused)
{
    store.settings.SHOWQUESTIONBOX = "TRUE";
    store.session.NextQuestionNumber = 1000;
    store.questionTitles.back().Title = "Question 1000";  // as a resume leaves it
    ScriptBoxOk();
    ClickStart();
    EXPECT_EQ(Record(1000).Title, "Question 1000");
    EXPECT_EQ(store.session.NextQuestionNumber, 1001);
    Tick();
    ClickStart();
    Tick();
    ASSERT_TRUE(bar->cmdStart->isEnabled());

    web.reports.clear();
    modalShown.clear();
    ClickStart();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kSessionFullMessage);
    EXPECT_TRUE(modalShown.empty());
    EXPECT_EQ(store.session.NextQuestionNumber, 1001);
    EXPECT_EQ(Caption(), "START");
    EXPECT_FALSE(base.state.StartRequest);
    EXPECT_TRUE(web.reports.empty());
    EXPECT_TRUE(bar->cmdMin->isEnabled());
    instructorKeys->InstructorCommand(1);
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_FALSE(base.state.StartRequest);
}

TEST_F(QuestionCycleTest, CountdownStopWithNoPollRunningStartsNothing)
{
    bar->hooks.StopPollNoPrompt();
    EXPECT_FALSE(base.state.StartRequest);
    EXPECT_FALSE(base.state.StopRequest);
    EXPECT_EQ(store.session.NextQuestionNumber, 1);
    EXPECT_EQ(Caption(), "START");
}

TEST_F(QuestionCycleTest, OnTheFlyWindowGivesTitleAndCorrectAnswer)
{
    const auto list = dir / "QuestionList.csv";
    WriteBytes(list, "P1,A\r\nP2,B\r\n");
    store.questionTitles.clear();
    LoadQuestionList(list.string(), store.predefined, store.questionTitles);
    store.settings.SHOWQUESTIONBOX = "TRUE";

    struct Case {
        const char* title;
        const char* answer;
        bool anonymous;
        const char* recordTitle;
        int correct;
        int stored;
    };
    const Case cases[] = {
        {"", "b", false, "Question 1", 2, 2},
        {" Fly ", "D", false, "Fly", 4, 4},
        {"Secret", "C", true, "Secret", 0, 0},
        {"Odd", "F", false, "Odd", 0, 0},
    };
    int q = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordTitle);
        ++q;
        onTheFly.visible = true;
        onTheFly.title = c.title;
        onTheFly.answer = c.answer;
        store.session.AnonymousQuestion = c.anonymous;
        bar->cmdStart->SetText(c.anonymous ? "START (*)" : "START");
        ClickStart();
        EXPECT_TRUE(modalShown.empty()) << "no question box while the window is open";
        EXPECT_EQ(Record(q).Title, c.recordTitle);
        EXPECT_EQ(Record(q).CorrectAnswer, c.correct);
        EXPECT_EQ(store.answers.GetCorrectAnswer(c.recordTitle), c.stored);
        if (Trim(c.title).empty())
            EXPECT_EQ(onTheFly.title, "Question 1");
        Tick();
        ClickStart();
        Tick();
    }
    EXPECT_EQ(store.predefined.Row(1).Title, "P1");
    EXPECT_EQ(store.predefined.Row(1).Answer, "A") << "a listed question keeps its answer";
    EXPECT_EQ(store.predefined.Row(2).Answer, "B");
    EXPECT_EQ(store.predefined.Row(4).Title, "Odd") << "a row no entry shows describes its question";
}

} // namespace
} // namespace quibbo::test
