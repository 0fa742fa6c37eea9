#include "commandbar/QuestionCycle.h"

#include "base/BaseSystem.h"
#include "commandbar/InstructorKeys.h"
#include "commandbar/QuestionBox.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmCommandMinimize.h"
#include "commandbar/frmNewQuestion.h"
#include "commandbar/frmWarnBaseCode.h"
#include "controls/CustomButton.h"
#include "display/DisplayWindows.h"
#include "display/frmHistogram.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Modals.h"
#include "store/Session.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>

namespace quibbo {

namespace {

OnTheFlyWindow gNoOnTheFly;
WebPollReports gNoWeb;

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

bool IsStopText(const std::string& caption) { return caption == "STOP" || caption == "STOP (*)"; }
bool IsStartText(const std::string& caption) { return caption == "START" || caption == "START (*)"; }

// Clears a flag when the scope ends, however it ends.
struct FlagGuard {
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
    bool& flag;
};

} // namespace

QuestionCycle::QuestionCycle(Session& session, BaseSystem& base, DisplayWindows& display, CycleBarView& bar)
    : onTheFly(&gNoOnTheFly), web(&gNoWeb), session_(session), base_(base), display_(display), bar_(bar)
{
}

QuestionCycle::~QuestionCycle() = default;

frmNewQuestion& QuestionCycle::QuestionBox()
{
    if (!box_)
        box_ = std::make_unique<frmNewQuestion>(session_, display_);
    return *box_;
}

bool QuestionCycle::QuestionBoxVisible() const { return box_ && box_->isVisible(); }

bool QuestionCycle::IsStartCaption() const
{
    return IsStartText(bar_.StartCaption());
}

bool QuestionCycle::StartPending() const
{
    return IsStopText(bar_.StartCaption()) && !session_.bar.Polling;
}

void QuestionCycle::HoldGridVotes()
{
    Store& store = session_.store;
    if (session_.flags.GridVotesHidden)
        return;
    SavedShowGridVotes = store.settings.SHOWGRIDVOTES;
    session_.flags.GridVotesHidden = true;
    Call(hooks.FireLoadAgain);
}

void QuestionCycle::RestoreGridVotes()
{
    Store& store = session_.store;
    if (!session_.flags.GridVotesHidden)
        return;
    session_.flags.GridVotesHidden = false;
    SavedShowGridVotes.clear();
    Call(hooks.FireLoadAgain);
}

void QuestionCycle::cmdStart_Click()
{
    // A click while a start is still being set up or served, or while the
    // last poll is being closed, starts nothing and reports nothing.
    if (preparing_ || StartPending() || base_.state.StopRequest)
        return;
    refused_ = false;
    Toggle_Polling();
    if (refused_)
        return;
    if (IsStopText(bar_.StartCaption()))
        web->PollStarted();
    else
        web->PollEnded();
}

void QuestionCycle::ShowFrequencyAlert()
{
    const bool hideOnTheFly = onTheFly->Visible();
    if (hideOnTheFly)
        onTheFly->Hide();
    {
        frmWarnBaseCode alert(session_);
        session_.modals.Run(alert);
    }
    if (hideOnTheFly)
        onTheFly->Show();
    session_.clock.ServeEvents();
    session_.clock.ServeEvents();
}

void QuestionCycle::Toggle_Polling()
{
    Store& store = session_.store;
    CommandBarState& state = session_.bar;
    // The remote's key A reaches here without the button: the same rules.
    if (preparing_ || StartPending() || base_.state.StopRequest || !bar_.StartEnabled()) {
        if (store.log.Above(8))
            store.log.LogEvent("frmCommand:TogglePolling ignored: a start or stop is under way");
        return;
    }
    const bool starting = IsStartCaption();
    if (starting && !state.Polling && !SessionTables::ValidQuestion(store.session.NextQuestionNumber)) {
        refused_ = true;
        store.messages.Show(kSessionFullMessage, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    FlagGuard guard(preparing_);

    bar_.UnloadMenu();
    state.ShowQuestionBox = Upper(Trim(store.settings.SHOWQUESTIONBOX)) == "TRUE";
    frmHistogram& chart = display_.Histogram();
    if (starting) {
        if (store.session.AnonymousQuestion)
            HoldGridVotes();
        chart.cmdType->setEnabled(false);
        if (FrequencyAlertDue(store.settings, state))
            ShowFrequencyAlert();
    } else {
        chart.cmdType->setEnabled(true);
    }

    if (starting) {
        chart.RestoreColor();
        bar_.SetMenuArrowEnabled(false);
        // A start given up in the question box folds the last clock away as
        // planned.
        resizeWasOn_ = bar_.HoldClockFold();
    } else {
        RestoreGridVotes();
        bar_.SetMenuArrowEnabled(true);
    }
    if (store.log.Above(8))
        store.log.LogEvent(std::string("frmCommand:TogglePolling. Polling = ") + (state.Polling ? "True" : "False"));

    if (state.Polling) {
        if (onTheFly->Visible() && display_.HistogramVisible())
            chart.SearchCorrectAnswer();
        bar_.SetMinimiseEnabled(true);
        StopPolling();
        // Every stop gives the grid its course setting back.
        RestoreGridVotes();
        return;
    }

    bar_.SetMinimiseEnabled(false);
    if (onTheFly->Visible() || !state.ShowQuestionBox) {
        SetNewQuestion();
        base_.tick.StartVoting();
        return;
    }
    if (AskQuestionBox())
        base_.tick.StartVoting();
}

bool QuestionCycle::AskQuestionBox()
{
    frmNewQuestion& box = QuestionBox();
    const QPoint barWas = bar_.Place();
    box.move(bar_.MakeRoomBelow(box.height()));
    box.LoginSucceeded = false;
    session_.modals.Run(box);
    if (box.isVisible())
        box.hide();
    if (box.LoginSucceeded)
        return true;

    // Cancelled: the bar as it was before the click.
    bar_.SetMenuArrowEnabled(true);
    bar_.SetMinimiseEnabled(true);
    display_.Histogram().cmdType->setEnabled(true);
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
    session_.bar.Polling = false;
    base_.tick.RequestStop();
    const int q = store.session.PolledQuestion();
    if (q >= 1 && SessionTables::ValidQuestion(q))
        store.session.Question(q).StopTime = TimeOfDayText(session_.clock.Now());
    bar_.ShowPollStopped();
}

void QuestionCycle::toggle_polling_noprompt()
{
    bar_.UnloadMenu();
    if (!session_.bar.Polling) {
        // Nothing runs to stop: the countdown's poll was stopped by hand
        // meanwhile. Starting voting again here would reopen the same record.
        if (session_.store.log.Above(8))
            session_.store.log.LogEvent("frmCommand:toggle_polling_noprompt with no poll running");
        return;
    }
    StopPolling();
    bar_.SetMinimiseEnabled(true);
    bar_.SetMenuArrowEnabled(true);
    display_.Histogram().cmdType->setEnabled(true);
    RestoreGridVotes();
}

void QuestionCycle::SetNewQuestion()
{
    Store& store = session_.store;
    SessionTables& session = store.session;
    const int q = session.NextQuestionNumber;
    if (!SessionTables::ValidQuestion(q) || q < 1)
        return;
    const bool onTheFlyOpen = onTheFly->Visible();
    QuestionRecord& rec = session.Question(q);

    const std::string flyTitle = Trim(onTheFly->TitleText());
    rec.Title = onTheFlyOpen && !flyTitle.empty() ? flyTitle : "Question " + std::to_string(q);
    const double any = Val(store.settings.PERFORMANCEANYCHOICE);
    for (int k = 1; k <= 5; ++k)
        rec.Points[static_cast<size_t>(k)] = any > 0 ? any : 0;
    rec.Anonymous = session.AnonymousQuestion;
    if (onTheFlyOpen) {
        // Row q of the predefined questions describes question q, unless a
        // question of the title list already shows that row.
        const bool ownRow =
            PredefinedQuestionTable::ValidRow(q) && !QuestionRowShown(store.questionTitles, q);
        const std::string answer = rec.Anonymous ? std::string() : Trim(onTheFly->AnswerText());
        if (ownRow) {
            store.predefined.Row(q).Title = rec.Title;
            store.predefined.Row(q).Answer = answer;
        }
        rec.CorrectAnswer = rec.Anonymous ? 0 : AnswerNumber(answer);
    } else {
        rec.CorrectAnswer = 0;
    }
    rec.StartTime = TimeOfDayText(session_.clock.Now());

    frmHistogram& chart = display_.Histogram();
    chart.SetGraphHeader(rec.Title);
    chart.MyQuestion = static_cast<std::int16_t>(q);
    rec.ChartState = store.settings.CHARTTYPE == "2" ? 2 : 1;
    if (rec.Anonymous)
        rec.CorrectAnswer = 0;
    session.NextQuestionNumber = static_cast<std::int16_t>(q + 1);

    const std::string next = "Question " + std::to_string(q + 1);
    if (!store.questionTitles.empty())
        store.questionTitles.back().Title = next;
    if (box_) {
        box_->ShowNextTitle(next);
    }
    if (onTheFlyOpen && Trim(onTheFly->TitleText()).empty())
        onTheFly->SetTitleText("Question " + std::to_string(q));
    chart.cmdPrev->setEnabled(true);
    chart.cmdNext->setEnabled(false);

    const std::string titleBox = Trim(onTheFly->TitleText());
    if (!session.AnonymousQuestion && !titleBox.empty()) {
        const std::int16_t letter = AnswerNumber(onTheFly->AnswerText());
        if (letter > 0)
            store.answers.SetCorrectAnswer(titleBox, letter);
    }
}

void ConnectQuestionCycle(BaseSystem& base, frmCommand& bar, QuestionCycle& cycle, InstructorKeys& keys)
{
    bar.hooks.StartClick = [&cycle] { cycle.cmdStart_Click(); };
    bar.hooks.StopPollNoPrompt = [&cycle] { cycle.toggle_polling_noprompt(); };
    base.hooks.instructor = &keys;
}

} // namespace quibbo
