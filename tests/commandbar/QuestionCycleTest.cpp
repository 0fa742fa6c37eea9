// START and STOP without a window: the steps of a start in their order, the
// records and captions, the stop served by the next tick, the grid of an
// anonymous question, Cancel in the question box, a second START while a
// start is pending, a session whose tables are full, and what the question
// box's Ok fills.
#include "CycleLogicFixture.h"

#include "base/VoteRecorder.h"

namespace quibbo::test {
namespace {

// Remote identifier used for the simulated votes and to find that remote's grid slot.
constexpr std::int32_t kRemote = 0x12AB3C;

class QuestionCycleTest : public CycleLogicFixture {};

// Each case runs one question through START, the tick that starts polling, three more ticks, STOP
// and the tick that serves it. q follows the question number, so each case reads the next record.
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
        store.tables.AnonymousQuestion = c.anonymous;
        // The caption is set by hand alongside the flag, since nothing here sets it when the flag
        // changes.
        bar.caption = c.anonymous ? "START (*)" : "START";
        // The start time is read from the fixture clock before the click, so it must match the
        // record exactly.
        const std::string startTime = TimeOfDayText(parts.clock.Now());
        const int marksCleared = chart.marksCleared;

        ClickStart();
        // Nothing asks for the question box here, so START opens no dialog.
        EXPECT_TRUE(dialogs.opened.empty());
        EXPECT_EQ(bar.caption, c.stopCaption);
        EXPECT_TRUE(bar.startEnabled);
        const QuestionRecord& r = Record(q);
        EXPECT_EQ(r.Title, "Question " + std::to_string(q));
        EXPECT_EQ(r.Anonymous, c.anonymous);
        EXPECT_EQ(r.ChartState, c.chartState);
        EXPECT_EQ(r.CorrectAnswer, 0);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(r.Points[static_cast<size_t>(k)], c.points);
        EXPECT_EQ(r.StartTime, startTime);
        // The counter moves to q + 1, and the last title entry is renamed to the next default
        // title.
        EXPECT_EQ(store.tables.NextQuestionNumber, q + 1);
        EXPECT_EQ(store.questionTitles.back().Title, "Question " + std::to_string(q + 1));
        EXPECT_TRUE(base.state.StartRequest);
        // Polling stays off until the next tick serves the start request. The clock shows "Wait"
        // meanwhile.
        EXPECT_FALSE(parts.baseActivity.Polling);
        EXPECT_EQ(bar.clockText, "Wait");
        EXPECT_EQ(chart.question, q);
        EXPECT_EQ(chart.header, r.Title);
        EXPECT_TRUE(chart.backEnabled);
        EXPECT_FALSE(chart.forwardEnabled);
        EXPECT_EQ(chart.marksCleared, marksCleared + 1) << "a new question shows no answer marked";
        EXPECT_FALSE(chart.compareEnabled) << "no comparing during a poll";
        EXPECT_FALSE(bar.minimiseEnabled);
        // While a question runs, the bar's minimise button and menu arrow are disabled, and the
        // chart's compare is off.
        EXPECT_FALSE(bar.menuArrowEnabled);
        EXPECT_EQ(web.reports, std::vector<std::string>{"start"});

        // The first tick turns the pending start request into polling on the base and the
        // simulator.
        Tick();
        EXPECT_TRUE(parts.baseActivity.Polling);
        EXPECT_FALSE(base.state.StartRequest);
        EXPECT_TRUE(sim.Polling());
        Tick(3);

        const std::string stopTime = TimeOfDayText(parts.clock.Now());
        // STOP sets the caption back to START and disables the button until the base has stopped.
        // It sets the stop request, records the stop time, shows "Done" and marks the clock to
        // fold. It also re-enables the controls and sends the "end" report.
        ClickStart();
        EXPECT_EQ(bar.caption, "START");
        EXPECT_FALSE(bar.startEnabled) << "until the base has stopped";
        EXPECT_TRUE(base.state.StopRequest);
        EXPECT_FALSE(parts.baseActivity.Polling);
        EXPECT_EQ(Record(q).StopTime, stopTime);
        EXPECT_EQ(bar.clockText, "Done");
        EXPECT_EQ(bar.clockColor, 0x0000FFu);
        EXPECT_TRUE(bar.foldDue);
        EXPECT_TRUE(bar.menuArrowEnabled);
        EXPECT_TRUE(bar.minimiseEnabled);
        EXPECT_TRUE(chart.compareEnabled);
        EXPECT_EQ(web.reports, (std::vector<std::string>{"start", "end"}));

        const int writes = logWriter.writes;
        // The tick after STOP serves the stop, re-enables START and writes the log exactly once.
        // That write resets the anonymous flag, and the log then holds the quoted title.
        Tick();
        EXPECT_FALSE(base.state.StopRequest);
        EXPECT_FALSE(sim.Polling());
        EXPECT_TRUE(bar.startEnabled);
        EXPECT_EQ(logWriter.writes, writes + 1);
        EXPECT_FALSE(store.tables.AnonymousQuestion) << "the log write ends the anonymous choice";
        EXPECT_NE(LogText().find("\"Question " + std::to_string(q) + "\""), std::string::npos);
    }
}

// The alert comes before the question box when three things hold: the frequencies differ after
// trimming and case folding, WarnBaseCode is on, and FREQUENCYALERT is anything but exactly "4".
// SHOWQUESTIONBOX " true " shows that this setting is also read trimmed and without case.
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
        parts.channel.WarnBaseCode = c.warn;
        dialogs.opened.clear();
        // The alert is scripted only where it is expected. Passing true closes it with the warning
        // left on, so WarnBaseCode stays set for later cases.
        if (c.shown)
            dialogs.ScriptAlertClose(true);
        dialogs.ScriptBoxOk();
        ClickStart();
        EXPECT_TRUE(cycle.ShowQuestionBox);
        const std::vector<std::string> expected =
            c.shown ? std::vector<std::string>{"frmWarnBaseCode", "frmNewQuestion"}
                    : std::vector<std::string>{"frmNewQuestion"};
        EXPECT_EQ(dialogs.opened, expected);
        EXPECT_EQ(bar.caption, "STOP");
        // The tick, STOP and tick finish the poll, so the next case starts from a stopped base.
        Tick();
        ClickStart();
        Tick();
    }
}

// Closing the alert with false turns WarnBaseCode off, so the second question gets no alert. The
// on-the-fly window is hidden and shown once around the alert, and its title feeds both records.
TEST_F(QuestionCycleTest, AlertUncheckedIsNotShownAgainAndHidesTheOnTheFlyWindowMeanwhile)
{
    store.settings.FREQUENCY1 = "C";
    store.settings.FREQUENCYALERT = "0";
    parts.channel.WarnBaseCode = true;
    onTheFly.visible = true;
    onTheFly.title = "Fly";
    dialogs.ScriptAlertClose(false);
    ClickStart();
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"frmWarnBaseCode"});
    EXPECT_EQ(onTheFly.hides, 1);
    EXPECT_EQ(onTheFly.shows, 1);
    EXPECT_FALSE(parts.channel.WarnBaseCode);
    EXPECT_EQ(Record(1).Title, "Fly");
    Tick();
    ClickStart();
    Tick();
    ClickStart();
    EXPECT_EQ(dialogs.opened.size(), 1u) << "no alert before the second question";
    EXPECT_EQ(Record(2).Title, "Fly") << "the title box keeps its text";
}

// A second START click, or Toggle_Polling, before the tick has served the start does nothing. No
// number, record or report is added, and the pending start request stays.
TEST_F(QuestionCycleTest, SecondStartWhileTheStartIsPendingDoesNothing)
{
    ClickStart();
    ClickStart();
    cycle.Toggle_Polling();  // START's toggle called directly
    EXPECT_EQ(store.tables.NextQuestionNumber, 2) << "no skipped question number";
    EXPECT_TRUE(Record(2).Title.empty()) << "no empty record";
    EXPECT_EQ(bar.caption, "STOP");
    EXPECT_EQ(web.reports, std::vector<std::string>{"start"});
    EXPECT_TRUE(base.state.StartRequest);
    Tick();
    EXPECT_TRUE(parts.baseActivity.Polling);
    ClickStart();
    EXPECT_TRUE(base.state.StopRequest);
    EXPECT_EQ(web.reports, (std::vector<std::string>{"start", "end"}));
}

// After STOP but before the stop is served, Toggle_Polling starts nothing. When the tick serves
// the stop, the 'B' vote lands as 2 in answer slot 1. Only after that does Toggle_Polling start
// question 2, moving the counter to 3.
TEST_F(QuestionCycleTest, TogglePollingWhileTheStopIsPendingStartsNothing)
{
    sim.AddVote(0, kRemote, 'B');
    ClickStart();
    Tick();
    ClickStart();
    cycle.Toggle_Polling();
    EXPECT_EQ(store.tables.NextQuestionNumber, 2);
    EXPECT_FALSE(base.state.StartRequest);
    Tick();
    EXPECT_EQ(store.tables.Students.Get(base.votes.FindSlot(kRemote)).Answer[1], 2)
        << "the last votes belong to the question they were given for";
    cycle.Toggle_Polling();
    EXPECT_EQ(store.tables.NextQuestionNumber, 3)
        << "once the base has stopped, Toggle_Polling starts the next question";
}

// During an anonymous question, the session's grid stops showing votes while the course setting
// stays "TRUE", and the setting is saved in SavedShowGridVotes. Each of the three ways of stopping
// must report "end", re-enable the controls, restore the display and empty the saved value.
TEST_F(QuestionCycleTest, AnonymousQuestionHoldsTheGridApartOnEveryStop)
{
    store.settings.SHOWGRID = "TRUE";
    store.settings.SHOWGRIDVOTES = "TRUE";
    sim.AddVote(0, kRemote, 'C');
    const std::function<void()> stops[] = {
        [this] { ClickStart(); },
        [this] { cycle.Toggle_Polling(); },
        [this] { cycle.toggle_polling_noprompt(); },
    };
    const char* names[] = {"START button", "Toggle_Polling", "countdown stop"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        gridKeyShowsVotes.clear();
        store.tables.AnonymousQuestion = true;
        bar.caption = "START (*)";
        ClickStart();
        Tick(3);
        EXPECT_EQ(store.settings.SHOWGRIDVOTES, "TRUE") << "the course's setting is never changed";
        EXPECT_FALSE(parts.session.GridShowsVotes());
        EXPECT_EQ(cycle.SavedShowGridVotes, "TRUE");
        const int slot = base.votes.FindSlot(kRemote);
        ASSERT_GT(slot, 0);
        // With votes hidden, the cell takes the colour NextGridColor gives for a vote when its
        // last argument is false.
        EXPECT_EQ(results.cells[slot], NextGridColor(kColorWhite, 3, false)) << "a vote, not its answer";

        web.reports.clear();
        stops[i]();
        EXPECT_EQ(web.reports, std::vector<std::string>{"end"}) << "every stop reports the end of the poll";
        EXPECT_TRUE(base.state.StopRequest);
        EXPECT_EQ(bar.clockText, "Done");
        EXPECT_TRUE(chart.compareEnabled);
        EXPECT_TRUE(bar.minimiseEnabled);
        EXPECT_TRUE(bar.menuArrowEnabled);
        EXPECT_TRUE(parts.session.GridShowsVotes()) << "back at the stop";
        EXPECT_TRUE(cycle.SavedShowGridVotes.empty());
        // The grid key was told false at the start and true at the stop, in that order.
        EXPECT_EQ(gridKeyShowsVotes, (std::vector<bool>{false, true}));
        Tick();

        // The next, ordinary question colours by answer.
        ClickStart();
        Tick(3);
        // The log write cleared the anonymous flag, so the same vote now colours with the last
        // argument true.
        EXPECT_EQ(results.cells[base.votes.FindSlot(kRemote)], NextGridColor(kColorWhite, 3, true));
        ClickStart();
        Tick();
    }
}

// The bar starts at y 1000. Making room moves it up by kBoxHeight, and the box opens at (0, 1000 −
// kBoxHeight). Cancel then puts the bar back at (40, 1000) and restores its caption, buttons and
// grid display. Nothing is numbered or recorded and no start is requested, but the "end" report is
// sent.
TEST_F(QuestionCycleTest, CancelInTheQuestionBoxLeavesTheBarAsItWas)
{
    store.settings.SHOWQUESTIONBOX = "TRUE";
    store.settings.SHOWGRIDVOTES = "TRUE";
    store.tables.AnonymousQuestion = true;
    bar.caption = "START (*)";
    // Too low on the screen for the box: the bar moves up while it shows.
    bar.place = QPoint(40, 1000);
    dialogs.ScriptBoxCancel();
    ClickStart();
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"frmNewQuestion"});
    ASSERT_EQ(bar.roomMade, std::vector<int>{ScriptedDialogs::kBoxHeight});
    EXPECT_EQ(dialogs.boxPlaces[0], QPoint(0, 1000 - ScriptedDialogs::kBoxHeight)) << "below the moved bar";
    EXPECT_EQ(bar.caption, "START (*)");
    EXPECT_TRUE(bar.startEnabled);
    EXPECT_TRUE(bar.minimiseEnabled);
    EXPECT_TRUE(bar.menuArrowEnabled);
    EXPECT_TRUE(chart.compareEnabled);
    EXPECT_EQ(bar.place, QPoint(40, 1000));
    EXPECT_FALSE(bar.foldDue) << "no clock was folding";
    EXPECT_TRUE(parts.session.GridShowsVotes());
    EXPECT_EQ(store.tables.NextQuestionNumber, 1);
    EXPECT_TRUE(Record(1).Title.empty());
    EXPECT_FALSE(base.state.StartRequest);
    EXPECT_EQ(web.reports, std::vector<std::string>{"end"}) << "the end-of-poll button is pressed";
    EXPECT_EQ(store.questionTitles.size(), 1u);

    // The box opens again at the next START.
    dialogs.ScriptBoxOk();
    ClickStart();
    EXPECT_EQ(bar.caption, "STOP (*)");
    EXPECT_EQ(Record(1).Title, "Question 1");
    EXPECT_TRUE(Record(1).Anonymous);
}

// A START while the clock waits to fold leaves foldDue set if it is cancelled in the box, so the
// clock still folds. A start that goes ahead clears foldDue.
TEST_F(QuestionCycleTest, CancelSoonAfterAStopStillFoldsTheClockAway)
{
    store.settings.SHOWQUESTIONBOX = "FALSE";
    AskOneQuestion();
    ASSERT_TRUE(bar.foldDue);

    // START while the clock still waits to fold, then Cancel in the box.
    store.settings.SHOWQUESTIONBOX = "TRUE";
    dialogs.ScriptBoxCancel();
    ClickStart();
    EXPECT_EQ(bar.caption, "START");
    EXPECT_TRUE(bar.foldDue) << "the grown bar is still folded away";

    // A start that goes on keeps the clock.
    dialogs.ScriptBoxOk();
    ClickStart();
    EXPECT_FALSE(bar.foldDue);
}

// With the counter at 1000, question 1000 still starts and moves the counter to 1001. The next
// START shows kSessionFullMessage, opens no box, sends no report and leaves the caption, counter
// and minimise button as they were. Toggle_Polling refuses in the same way.
TEST_F(QuestionCycleTest, StartPastTheLastQuestionIsRefused)
{
    store.settings.SHOWQUESTIONBOX = "TRUE";
    store.tables.NextQuestionNumber = 1000;
    store.questionTitles.back().Title = "Question 1000";  // as a resume leaves it
    dialogs.ScriptBoxOk();
    ClickStart();
    EXPECT_EQ(Record(1000).Title, "Question 1000");
    EXPECT_EQ(store.tables.NextQuestionNumber, 1001);
    Tick();
    ClickStart();
    Tick();
    ASSERT_TRUE(bar.startEnabled);

    web.reports.clear();
    dialogs.opened.clear();
    ClickStart();
    ASSERT_EQ(parts.messages.shown.size(), 1u);
    EXPECT_EQ(parts.messages.shown[0].text, kSessionFullMessage);
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_EQ(store.tables.NextQuestionNumber, 1001);
    EXPECT_EQ(bar.caption, "START");
    EXPECT_FALSE(base.state.StartRequest);
    EXPECT_TRUE(web.reports.empty());
    EXPECT_TRUE(bar.minimiseEnabled);
    cycle.Toggle_Polling();
    EXPECT_EQ(parts.messages.shown.size(), 2u);
    EXPECT_FALSE(base.state.StartRequest);
}

// toggle_polling_noprompt with no poll running neither starts nor stops anything.
TEST_F(QuestionCycleTest, CountdownStopWithNoPollRunningStartsNothing)
{
    cycle.toggle_polling_noprompt();
    EXPECT_FALSE(base.state.StartRequest);
    EXPECT_FALSE(base.state.StopRequest);
    EXPECT_EQ(store.tables.NextQuestionNumber, 1);
    EXPECT_EQ(bar.caption, "START");
}

// With the on-the-fly window visible, START takes the window's trimmed title and its answer. An
// empty title becomes the default one and is written back into the window. An anonymous question,
// or an answer outside A to E, stores 0.
TEST_F(QuestionCycleTest, OnTheFlyWindowGivesTitleAndCorrectAnswer)
{
    const auto list = dir / "QuestionList.csv";
    WriteBytes(list, "P1,A\r\nP2,B\r\n");
    // The title list is emptied so LoadQuestionList builds it from the file alone.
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
        store.tables.AnonymousQuestion = c.anonymous;
        bar.caption = c.anonymous ? "START (*)" : "START";
        ClickStart();
        EXPECT_TRUE(dialogs.opened.empty()) << "no question box while the window is open";
        EXPECT_EQ(Record(q).Title, c.recordTitle);
        EXPECT_EQ(Record(q).CorrectAnswer, c.correct);
        EXPECT_EQ(store.answers.GetCorrectAnswer(c.recordTitle), c.stored);
        // Only the empty-title case writes the default title back into the window.
        if (Trim(c.title).empty()) {
            EXPECT_EQ(onTheFly.title, "Question 1");
        }
        Tick();
        ClickStart();
        Tick();
    }
    EXPECT_EQ(store.predefined.Row(1).Title, "P1");
    EXPECT_EQ(store.predefined.Row(1).Answer, "A") << "a listed question keeps its answer";
    EXPECT_EQ(store.predefined.Row(2).Answer, "B");
    // Row 4 holds the fourth question's title even though no combo entry shows it.
    EXPECT_EQ(store.predefined.Row(4).Title, "Odd") << "a row no entry shows describes its question";
}

// On STOP with the on-the-fly window open, the stored correct answer is marked on the chart only
// when the chart is shown.
TEST_F(QuestionCycleTest, StoppingWithTheOnTheFlyWindowOpenMarksTheStoredAnswerOnAShownChart)
{
    onTheFly.visible = true;
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "results shown" : "results hidden");
        chart.shown = shown;
        const int marked = chart.storedAnswerMarked;
        ClickStart();
        Tick();
        ClickStart();
        EXPECT_EQ(chart.storedAnswerMarked, marked + (shown ? 1 : 0));
        Tick();
    }
}

// A START without the box gives the box a next title only once the box has been loaded. After one
// boxed question, the third question offers "Question 4".
TEST_F(QuestionCycleTest, QuestionStartedWithoutTheBoxOffersTheNextTitleInALoadedBox)
{
    store.settings.SHOWQUESTIONBOX = "FALSE";
    AskOneQuestion();
    EXPECT_TRUE(dialogs.nextTitle.empty()) << "a box never loaded is left alone";

    store.settings.SHOWQUESTIONBOX = "TRUE";
    dialogs.ScriptBoxOk();
    AskOneQuestion();
    store.settings.SHOWQUESTIONBOX = "FALSE";
    AskOneQuestion();
    EXPECT_EQ(Record(3).Title, "Question 3");
    EXPECT_EQ(dialogs.nextTitle, "Question 4");
}

// ---- The question box's Ok, without the box ----------------------------------

class QuestionBoxOkTest : public CycleLogicFixture {
protected:
    void LoadQuestions(const std::string& csv) { LoadQuestionFile(dir.path(), store, csv); }
    // Ok for the next question with the box's controls as given.
    std::string Ok(const std::string& title, const std::string& answer, int selected, int& lastPicked)
    {
        const int q = store.tables.NextQuestionNumber;
        // q is read before the call because TakeQuestionFromBox advances the counter. The start
        // time is fixed so records compare exactly.
        return TakeQuestionFromBox(store, q, QuestionBoxInput{title, answer, selected}, "10:15:00 AM", lastPicked);
    }
};

// TakeQuestionFromBox trims the title and maps the answer as the box does. For example, "3" gives
// 3 in the record but 0 in the key, and "E " gives 0 in the record but 5 in the key. An anonymous
// question stores nothing. Only ChartType "2" gives chart state 2, and choices 1 and 5 each get 2
// points. The call returns the next default title, which becomes the last entry.
TEST_F(QuestionBoxOkTest, FillsTheRecordAndTheAnswerKey)
{
    struct Case {
        const char* title;
        const char* answer;
        bool anonymous;
        const char* chartType;
        const char* recordTitle;
        int record;
        int stored;
        int chartState;
    };
    const Case cases[] = {
        {"T1", "b", false, "1", "T1", 2, 2, 1},
        {"  T2", " c", false, "2", "T2", 3, 3, 2},
        {"T3", "3", false, "x", "T3", 3, 0, 1},
        {"T4", "E ", false, "1", "T4", 0, 5, 1},
        {"T5", "A", true, "1", "T5", 0, 0, 1},
        {"T6", "", false, "1", "T6", 0, 0, 1},
    };
    store.settings.PERFORMANCEANYCHOICE = "2";
    int q = 0;
    int lastPicked = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordTitle);
        ++q;
        store.tables.AnonymousQuestion = c.anonymous;
        store.params.SetParameter("ChartType", c.chartType);
        // A selection of -1 means the title was typed rather than picked.
        const std::string next = Ok(c.title, c.answer, -1, lastPicked);
        const QuestionRecord& r = Record(q);
        EXPECT_EQ(r.Title, c.recordTitle);
        EXPECT_EQ(r.Anonymous, c.anonymous);
        EXPECT_EQ(r.CorrectAnswer, c.record);
        EXPECT_EQ(r.ChartState, c.chartState);
        EXPECT_EQ(r.StartTime, "10:15:00 AM");
        EXPECT_EQ(r.Points[1], 2);
        EXPECT_EQ(r.Points[5], 2);
        EXPECT_EQ(store.answers.GetCorrectAnswer(Trim(c.title)), c.stored);
        EXPECT_EQ(store.tables.NextQuestionNumber, q + 1);
        EXPECT_EQ(next, "Question " + std::to_string(q + 1));
        EXPECT_EQ(store.questionTitles.back().Title, next);
    }
}

// Taking entry 0 sets lastPicked to 0 and adds no entry. The typed title is inserted at index 1,
// after the entry last taken, and gets row 3, after the listed rows 1 and 2. It then becomes the
// last taken. Taking the default entry at index 3 leaves lastPicked at 1 and renames that entry to
// "Question 4".
TEST_F(QuestionBoxOkTest, TypedTitlesGetRowsOfTheirOwnAndPickedEntriesMoveOn)
{
    LoadQuestions("P1,C\r\nP2,E\r\n");
    ASSERT_EQ(store.questionTitles.size(), 3u);  // P1, P2 and the default title
    int lastPicked = -1;

    Ok("P1", "C", 0, lastPicked);
    EXPECT_EQ(lastPicked, 0);
    EXPECT_EQ(store.questionTitles.size(), 3u) << "taking a listed entry adds none";

    // A typed title goes after the entry last taken, into a free row.
    Ok("Typed", "D", -1, lastPicked);
    EXPECT_EQ(lastPicked, 1);
    ASSERT_EQ(store.questionTitles.size(), 4u);
    EXPECT_EQ(store.questionTitles[1].Title, "Typed");
    const int row = store.questionTitles[1].ItemData;
    EXPECT_EQ(row, 3);
    EXPECT_EQ(store.predefined.Row(row).Title, "Typed");
    EXPECT_EQ(store.predefined.Row(row).Answer, "D");
    EXPECT_EQ(store.predefined.Row(1).Answer, "C") << "a predefined answer is never replaced";
    EXPECT_EQ(store.questionTitles[2].Title, "P2") << "the next entry offered";

    // Taking the last entry (the default title) leaves the place as it was.
    Ok("Question 3", "", 3, lastPicked);
    EXPECT_EQ(lastPicked, 1);
    EXPECT_EQ(store.questionTitles.back().Title, "Question 4");
}

} // namespace
} // namespace quibbo::test
