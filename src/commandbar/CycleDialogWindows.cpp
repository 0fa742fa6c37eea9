/*
 * Plays the question cycle's dialogs with real windows. The frequency alert is built fresh for
 * each showing and run modally. The question box is made on first need and kept, so every later
 * call reaches the same window.
 */
#include "commandbar/CycleDialogWindows.h"

#include "commandbar/frmNewQuestion.h"
#include "commandbar/frmWarnBaseCode.h"
#include "platform/Modals.h"
#include "store/Shared.h"

namespace quibbo {

CycleDialogWindows::CycleDialogWindows(Shared& session, CycleChartView& chart) : session_(session), chart_(chart) {}

CycleDialogWindows::~CycleDialogWindows() = default;

frmNewQuestion& CycleDialogWindows::QuestionBox()
{
    if (!box_)
        box_ = std::make_unique<frmNewQuestion>(session_, chart_);
    return *box_;
}

void CycleDialogWindows::RunFrequencyAlert()
{
    frmWarnBaseCode alert(session_);
    session_.modals.Run(alert);
}

int CycleDialogWindows::QuestionBoxHeight() { return QuestionBox().height(); }

bool CycleDialogWindows::AskQuestion(QPoint topLeft)
{
    frmNewQuestion& box = QuestionBox();
    box.move(topLeft);
    // Cleared before the modal run, so a box closed any way but Ok returns false rather than an
    // earlier question's result.
    box.LoginSucceeded = false;
    session_.modals.Run(box);
    if (box.isVisible())
        box.hide();
    return box.LoginSucceeded;
}

bool CycleDialogWindows::QuestionBoxVisible() const { return box_ && box_->isVisible(); }

void CycleDialogWindows::PressQuestionBoxOk()
{
    if (QuestionBoxVisible())
        box_->cmdOK_Click();
}

void CycleDialogWindows::ShowNextTitle(const std::string& title)
{
    if (box_)
        box_->ShowNextTitle(title);
}

} // namespace quibbo
