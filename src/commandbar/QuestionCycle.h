#pragma once
// One question from START to STOP: the frequency alert and the question box
// before it, the next question's record, the start request that the polling
// tick serves, and the stop by the button, the instructor's remote or the
// end of a countdown.
#include "base/BaseState.h"

#include <QObject>

#include <string>

namespace quibbo {

struct Shared;
struct BaseChannel;
struct CourseSettings;
class BaseSystem;
class BarView;
class CycleChartView;
class CycleDialogs;

// True when the frequency alert is to be shown before the next question:
// the bar asks for it, the course has not switched it off ("4") and the code
// is not AA.
bool FrequencyAlertDue(const CourseSettings& settings, const BaseChannel& channel);

// The on-the-fly question window (the menu's frmNewOnTheFlyQuestion). A
// window never opened is not visible and its boxes are empty.
class OnTheFlyWindow {
public:
    virtual ~OnTheFlyWindow() = default;
    virtual bool Visible() const = 0;
    virtual void Hide() = 0;
    // Shows it again, not modal.
    virtual void Show() = 0;
    // The title box TxtTitle and the answer box txtPassword, in the
    // program's code page.
    virtual std::string TitleText() const = 0;
    virtual void SetTitleText(const std::string& text) = 0;
    virtual std::string AnswerText() const = 0;
};

// The web polling service's reports of a poll's start and end, made by the
// start and the stop themselves, whatever asked for them.
class WebPollReports {
public:
    virtual ~WebPollReports() = default;
    // The poll of the polled question (VoteTables::PolledQuestion) started.
    virtual void PollStarted() = 0;
    // The poll ended (also reported when a start was given up, and by a quit).
    virtual void PollEnded() = 0;
};

class QuestionCycle {
public:
    QuestionCycle(Shared& session, BaseSystem& base, CycleChartView& chart, BarView& bar,
                  CycleDialogs& dialogs, OnTheFlyWindow& onTheFly, WebPollReports& web);
    ~QuestionCycle();
    QuestionCycle(const QuestionCycle&) = delete;
    QuestionCycle& operator=(const QuestionCycle&) = delete;

    // The course's SHOWGRIDVOTES while an anonymous question keeps the grid
    // from showing answers; "" when nothing is held apart. The setting itself
    // is never changed (see GridFlags::GridVotesHidden).
    std::string SavedShowGridVotes;

    // A press of START / STOP on the bar (a click or a key) or of the
    // instructor's key A. One the cycle cannot take now (a start or a stop is
    // under way, the class waiting for the end of the last question
    // included) is dropped, never kept for later. Otherwise Toggle_Polling
    // runs: now, or once the polling tick is over when the press came while
    // it ran (key A's always does), so that the tick reads the base on while
    // the frequency alert and the question box are open.
    void PressStart();
    // Starts a question (alert, question box, record, start request) when
    // none is polled, stops the polled one otherwise. The start reports the
    // poll's start to the web service, the stop its end; a start given up
    // (in the question box, or by a quit) reports the end of the poll.
    void Toggle_Polling();
    // The end of a countdown: stops the poll without asking, reporting its
    // end as every stop does.
    void toggle_polling_noprompt();
    // Fills the next question's record when no question box is used, and
    // advances the counter.
    void SetNewQuestion();

    bool QuestionBoxVisible() const;
    // "Ok" in the showing question box (the instructor's remote's key A).
    void PressQuestionBoxOk();

    // Where the cycle stands (BaseState::Phase).
    QuestionPhase Phase() const;
    // True between a start and the tick that starts the base: a click then
    // is not a second start.
    bool StartPending() const;

    // No question is asked (START on the button): the next click starts one.
    bool NoQuestionAsked() const;

    // The question box is shown at a start: the course's setting as the
    // last click read it.
    bool ShowQuestionBox = false;

private:
    // A press now starts or stops nothing (logged).
    bool PressDropped() const;
    void HoldGridVotes();
    void RestoreGridVotes();
    // False when a quit request ended the alert: the start goes no further.
    bool ShowFrequencyAlert();
    bool AskQuestionBox();
    // Every stop of a question: the stop request, the stop time, "Done" on
    // the clock, and the end of the poll told to the web service.
    void StopPolling();

    Shared& session_;
    BaseSystem& base_;
    CycleChartView& chart_;
    BarView& bar_;
    CycleDialogs& dialogs_;
    OnTheFlyWindow& onTheFly_;
    WebPollReports& web_;
    // Toggle_Polling runs (a start's alert or question box may be open): a
    // click meanwhile starts or stops nothing.
    bool toggling_ = false;
    // The re-layout timer was folding the last clock away when this start
    // switched it off.
    bool resizeWasOn_ = false;
    // The presses put off until the polling tick is over go with the cycle.
    QObject presses_;
};

} // namespace quibbo
