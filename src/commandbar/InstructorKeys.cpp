/*
 * Dispatches each instructor key to the question cycle, the results chart, the key sender or the
 * bar. Key E chooses between adding countdown time and stepping the answer by the polling flag
 * alone.
 */
#include "commandbar/InstructorKeys.h"

#include "base/BaseSystem.h"
#include "commandbar/QuestionCycle.h"
#include "base/BarView.h"
#include "display/CycleChartView.h"
#include "platform/KeySender.h"
#include "store/Shared.h"
#include "store/Store.h"

namespace quibbo {

InstructorKeys::InstructorKeys(Shared& session, CycleChartView& chart, BarView& bar, QuestionCycle& cycle,
                               KeySender& keys)
    : session_(session), chart_(chart), bar_(bar), cycle_(cycle), keys_(keys)
{
}

void InstructorKeys::InstructorCommand(std::int16_t key)
{
    switch (key) {
    case 1:
        // What START does, whoever opened the box: its Ok while it shows.
        if (cycle_.QuestionBoxVisible())
            cycle_.PressQuestionBoxOk();
        else
            cycle_.PressStart();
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
        if (session_.baseActivity.Polling)
            bar_.AddTimeToCountdown();
        else
            StepCorrectAnswer();
        break;
    default:
        break;  // the login key does nothing
    }
}

void InstructorKeys::ToggleResults()
{
    // The chart returns whether results now show, and the bar's display button is set to match.
    bar_.ShowResultsShown(chart_.ToggleResults());
}

void InstructorKeys::StepCorrectAnswer()
{
    VoteTables& session = session_.store.tables;
    const int q = session.PolledQuestion();
    // Steps only for a valid question that has been polled and whose results are on screen, when
    // it is not anonymous and its ChartState is below 10.
    if (q < 1 || !VoteTables::ValidQuestion(q))
        return;
    if (!chart_.ResultsShown() || chart_.ShownQuestion() != q)
        return;
    QuestionRecord& rec = session.Question(q);
    if (rec.Anonymous || rec.ChartState >= 10)
        return;
    // Cycles through 0..5: 3 becomes 4, and 5 wraps to 0.
    rec.CorrectAnswer = static_cast<std::int16_t>(rec.CorrectAnswer + 1 > 5 ? 0 : rec.CorrectAnswer + 1);
    // The answer is also stored under the question's title, and the chart is then redrawn from
    // that stored answer.
    session_.store.answers.SetCorrectAnswer(rec.Title, rec.CorrectAnswer);
    chart_.RedrawWithStoredAnswer();
}

} // namespace quibbo
