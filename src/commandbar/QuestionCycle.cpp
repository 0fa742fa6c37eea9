#include "commandbar/QuestionCycle.h"

#include "base/BaseSystem.h"
#include "base/BarView.h"
#include "commandbar/CycleDialogs.h"
#include "commandbar/QuestionBox.h"
#include "display/CycleChartView.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Modals.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <optional>

namespace quibbo {

namespace {

// Clears a flag when the scope ends, however it ends.
struct FlagGuard {
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
    bool& flag;
};

// A start being set up: the cycle is back at Ready when the scope ends
// without the start going out (the alert ended by a quit, the box cancelled).
struct PreparingGuard {
    explicit PreparingGuard(QuestionPhase& p) : phase(p) { phase = QuestionPhase::Preparing; }
    ~PreparingGuard()
    {
        if (phase == QuestionPhase::Preparing)
            phase = QuestionPhase::Ready;
    }
    QuestionPhase& phase;
};

} // namespace

bool FrequencyAlertDue(const CourseSettings& settings, const BaseChannel& channel)
{
    return settings.FREQUENCYALERT != "4" && channel.WarnBaseCode &&
           (Upper(Trim(settings.FREQUENCY1)) != "A" || Upper(Trim(settings.FREQUENCY2)) != "A");
}

QuestionCycle::QuestionCycle(Shared& session, BaseSystem& base, CycleChartView& chart, BarView& bar,
                             CycleDialogs& dialogs, OnTheFlyWindow& onTheFly, WebPollReports& web)
    : session_(session), base_(base), chart_(chart), bar_(bar), dialogs_(dialogs), onTheFly_(onTheFly), web_(web)
{
}

QuestionCycle::~QuestionCycle() = default;

bool QuestionCycle::QuestionBoxVisible() const { return dialogs_.QuestionBoxVisible(); }

void QuestionCycle::PressQuestionBoxOk() { dialogs_.PressQuestionBoxOk(); }

QuestionPhase QuestionCycle::Phase() const { return base_.state.Phase; }

bool QuestionCycle::NoQuestionAsked() const
{
    const QuestionPhase phase = Phase();
    return phase == QuestionPhase::Ready || phase == QuestionPhase::Preparing || phase == QuestionPhase::Stopping;
}

bool QuestionCycle::StartPending() const
{
    // The request, not the poll flag: roll call may have the base polling
    // already.
    return Phase() == QuestionPhase::Asked && base_.state.StartRequest;
}

void QuestionCycle::HoldGridVotes()
{
    Store& store = session_.store;
    if (session_.gridFlags.GridVotesHidden)
        return;
    SavedShowGridVotes = store.settings.SHOWGRIDVOTES;
    session_.gridFlags.GridVotesHidden = true;
    chart_.FireLoadAgain();
}

void QuestionCycle::RestoreGridVotes()
{
    if (!session_.gridFlags.GridVotesHidden)
        return;
    session_.gridFlags.GridVotesHidden = false;
    SavedShowGridVotes.clear();
    chart_.FireLoadAgain();
}

bool QuestionCycle::ShowFrequencyAlert()
{
    const bool hideOnTheFly = onTheFly_.Visible();
    if (hideOnTheFly)
        onTheFly_.Hide();
    dialogs_.RunFrequencyAlert();
    // A quit request (a logout) ended the alert: the program is ending.
    if (session_.modals.Ending())
        return false;
    if (hideOnTheFly)
        onTheFly_.Show();
    session_.clock.ServeEvents();
    session_.clock.ServeEvents();
    // The quit may come while the events are served, too.
    return !session_.modals.Ending();
}

bool QuestionCycle::PressDropped() const
{
    // START on the bar and the instructor's key A alike: a press while a
    // start is still being set up or served, or while the class waits for
    // the end of the last question, starts nothing and reports nothing. Nor
    // does anything start once a quit request is ending the program.
    if (!toggling_ && !StartPending() && Phase() != QuestionPhase::Stopping && bar_.StartEnabled() &&
        !(NoQuestionAsked() && session_.modals.Ending()))
        return false;
    if (session_.store.log.Above(8))
        session_.store.log.LogEvent("frmCommand:TogglePolling ignored: a start or stop is under way");
    return true;
}

void QuestionCycle::PressStart()
{
    // Whether the press counts is decided as it is made; what it does, once
    // no tick runs (Toggle_Polling decides again then).
    if (PressDropped())
        return;
    base_.tick.OutsideTheTick(presses_, [this] { Toggle_Polling(); });
}

void QuestionCycle::Toggle_Polling()
{
    Store& store = session_.store;
    if (PressDropped())
        return;
    // Whether a question is asked decides, not whether the base polls: roll
    // call has it poll with no question asked.
    const bool starting = NoQuestionAsked();
    if (starting && !VoteTables::ValidQuestion(store.tables.NextQuestionNumber)) {
        store.messages.Show(kSessionFullMessage, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    FlagGuard guard(toggling_);
    std::optional<PreparingGuard> preparing;
    if (starting)
        preparing.emplace(base_.state.Phase);

    bar_.UnloadMenu();
    ShowQuestionBox = store.settings.QuestionBoxShown();
    if (starting) {
        if (store.tables.AnonymousQuestion)
            HoldGridVotes();
        chart_.SetCompareEnabled(false);
        if (FrequencyAlertDue(store.settings, session_.channel) && !ShowFrequencyAlert()) {
            // The program ends: nothing starts, the bar stays as it was, and
            // the start given up is told as the end of the poll.
            chart_.SetCompareEnabled(true);
            RestoreGridVotes();
            web_.PollEnded();
            return;
        }
    } else {
        chart_.SetCompareEnabled(true);
    }

    if (starting) {
        chart_.ClearAnswerMarks();
        bar_.SetMenuArrowEnabled(false);
        // A start given up in the question box folds the last clock away as
        // planned.
        resizeWasOn_ = bar_.HoldClockFold();
    } else {
        RestoreGridVotes();
        bar_.SetMenuArrowEnabled(true);
    }
    if (store.log.Above(8))
        store.log.LogEvent(std::string("frmCommand:TogglePolling. Polling = ") +
                           (session_.baseActivity.Polling ? "True" : "False"));

    if (!starting) {
        if (onTheFly_.Visible() && chart_.ResultsShown())
            chart_.MarkStoredAnswer();
        bar_.SetMinimiseEnabled(true);
        StopPolling();
        // Every stop gives the grid its course setting back.
        RestoreGridVotes();
        return;
    }

    bar_.SetMinimiseEnabled(false);
    if (onTheFly_.Visible() || !ShowQuestionBox) {
        SetNewQuestion();
    } else if (!AskQuestionBox()) {
        // A start given up in the box is told as the end of the poll.
        web_.PollEnded();
        return;
    }
    base_.tick.StartVoting();
    web_.PollStarted();
}

bool QuestionCycle::AskQuestionBox()
{
    const int boxHeight = dialogs_.QuestionBoxHeight();
    const QPoint barWas = bar_.Place();
    if (dialogs_.AskQuestion(bar_.MakeRoomBelow(boxHeight)))
        return true;

    // Cancelled: the bar as it was before the click.
    bar_.SetMenuArrowEnabled(true);
    bar_.SetMinimiseEnabled(true);
    chart_.SetCompareEnabled(true);
    RestoreGridVotes();
    if (bar_.Place() != barWas)
        bar_.MoveTo(barWas);
    if (resizeWasOn_)
        bar_.FoldClockLater();
    return false;
}

void QuestionCycle::StopPolling()
{
    Store& store = session_.store;
    session_.baseActivity.Polling = false;
    base_.state.StopRequest = true;
    base_.state.Phase = QuestionPhase::Stopping;
    StampStopTime(store, store.tables.PolledQuestion());
    bar_.ShowPollStopped();
    web_.PollEnded();
}

void QuestionCycle::toggle_polling_noprompt()
{
    bar_.UnloadMenu();
    if (Phase() != QuestionPhase::Asked) {
        // Nothing runs to stop: the countdown's poll was stopped by hand
        // meanwhile (roll call may have the base polling since). Starting
        // voting again here would reopen the same record.
        if (session_.store.log.Above(8))
            session_.store.log.LogEvent("frmCommand:toggle_polling_noprompt with no poll running");
        return;
    }
    StopPolling();
    bar_.SetMinimiseEnabled(true);
    bar_.SetMenuArrowEnabled(true);
    chart_.SetCompareEnabled(true);
    RestoreGridVotes();
}

void QuestionCycle::SetNewQuestion()
{
    Store& store = session_.store;
    VoteTables& session = store.tables;
    const int q = session.NextQuestionNumber;
    if (!VoteTables::ValidQuestion(q) || q < 1)
        return;
    const bool onTheFlyOpen = onTheFly_.Visible();
    QuestionRecord& rec = session.Question(q);

    const std::string flyTitle = Trim(onTheFly_.TitleText());
    rec.Title = onTheFlyOpen && !flyTitle.empty() ? flyTitle : "Question " + std::to_string(q);
    SetAnyChoicePoints(rec, store.settings);
    rec.Anonymous = session.AnonymousQuestion;
    if (onTheFlyOpen) {
        // Row q of the predefined questions describes question q, unless a
        // question of the title list already shows that row.
        const bool ownRow =
            PredefinedQuestionTable::ValidRow(q) && !QuestionRowShown(store.questionTitles, q);
        const std::string answer = rec.Anonymous ? std::string() : Trim(onTheFly_.AnswerText());
        if (ownRow) {
            store.predefined.Row(q).Title = rec.Title;
            store.predefined.Row(q).Answer = answer;
        }
        rec.CorrectAnswer = rec.Anonymous ? 0 : AnswerNumber(answer);
    } else {
        rec.CorrectAnswer = 0;
    }
    rec.StartTime = TimeOfDayText(session_.clock.Now());

    chart_.ShowAskedQuestion(q, rec.Title);
    rec.ChartState = store.settings.CHARTTYPE == "2" ? 2 : 1;
    if (rec.Anonymous)
        rec.CorrectAnswer = 0;

    dialogs_.ShowNextTitle(AdvanceToNextQuestion(store, q));
    if (onTheFlyOpen && Trim(onTheFly_.TitleText()).empty())
        onTheFly_.SetTitleText("Question " + std::to_string(q));

    const std::string titleBox = Trim(onTheFly_.TitleText());
    if (!session.AnonymousQuestion && !titleBox.empty()) {
        const std::int16_t letter = AnswerNumber(onTheFly_.AnswerText());
        if (letter > 0)
            store.answers.SetCorrectAnswer(titleBox, letter);
    }
}

} // namespace quibbo
