#include "commandbar/InstructorKeys.h"

#include "platform/Clock.h"
#include "commandbar/QuestionCycle.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmCommandMinimize.h"
#include "commandbar/frmNewQuestion.h"
#include "controls/CustomButton.h"
#include "controls/WindowHelpers.h"
#include "display/DisplayWindows.h"
#include "display/frmHistogram.h"
#include "platform/KeySender.h"
#include "store/Session.h"
#include "store/Store.h"

#include <QLabel>

namespace quibbo {

InstructorKeys::InstructorKeys(Session& session, DisplayWindows& display, frmCommand& bar, QuestionCycle& cycle,
                               KeySender& keys)
    : session_(session), display_(display), bar_(bar), cycle_(cycle), keys_(keys)
{
}

void InstructorKeys::InstructorCommand(std::int16_t key)
{
    switch (key) {
    case 1:
        if (cycle_.QuestionBoxVisible())
            cycle_.QuestionBox().cmdOK_Click();
        else
            cycle_.Toggle_Polling();
        break;
    case 2:
        ToggleResults();
        break;
    case 3:
        keys_.PressArrow(ArrowKey::Right);
        break;
    case 4:
        keys_.PressArrow(ArrowKey::Left);
        break;
    case 5:
        if (session_.bar.Polling)
            bar_.Tstop_Increment();
        else
            StepCorrectAnswer();
        break;
    default:
        break;  // the login key does nothing
    }
}

void InstructorKeys::ToggleResults()
{
    DisplayWindows& display = display_;
    if (display.HistogramVisible())
        display.Histogram().hide();
    else
        display.Histogram().show();
    const bool shown = display.HistogramVisible();
    bar_.ShowResultsShown(shown);
    if (!shown)
        display.UnloadAnswer();
}

void InstructorKeys::StepCorrectAnswer()
{
    SessionTables& session = session_.store.session;
    const int q = session.PolledQuestion();
    if (q < 1 || !SessionTables::ValidQuestion(q))
        return;
    DisplayWindows& display = display_;
    if (!display.HistogramVisible() || display.histogramVars.MyQuestion != q)
        return;
    QuestionRecord& rec = session.Question(q);
    if (rec.Anonymous || rec.ChartState >= 10)
        return;
    rec.CorrectAnswer = static_cast<std::int16_t>(rec.CorrectAnswer + 1 > 5 ? 0 : rec.CorrectAnswer + 1);
    session_.store.answers.SetCorrectAnswer(rec.Title, rec.CorrectAnswer);
    frmHistogram& chart = display.Histogram();
    chart.TestData();
    chart.SearchCorrectAnswer();
}

} // namespace quibbo
