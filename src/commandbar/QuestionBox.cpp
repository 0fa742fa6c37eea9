/*
 * Applies the question box's rules: turning an answer text into a choice, filtering key presses,
 * and finding predefined-table rows no title-list entry shows. On "Ok", TakeQuestionFromBox fills
 * question q's record, the answer key and the title list, then advances the counter.
 * AcceptQuestionBox wraps it with the clock's time of day and the chart header. The caller's
 * `lastPicked` carries over between calls and places each typed title in the list.
 */
#include "commandbar/QuestionBox.h"

#include "display/CycleChartView.h"
#include "platform/Clock.h"
#include "store/CourseSettings.h"
#include "store/QuestionList.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace quibbo {

namespace {

std::string WithoutLeadingBlanks(const std::string& s)
{
    // Only spaces count as blanks, so "  Q1" gives "Q1" and an all-space text gives "".
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

} // namespace

std::int16_t AnswerChoiceFromKeys(const std::string& answer)
{
    static const char* const kKeys[] = {"xAa1", "xBb2", "xCc3", "xDd4", "xEe5"};
    for (int k = 0; k < 5; ++k) {
        const std::string key = kKeys[k];
        // Position 0 of each key text is skipped, so "x" matches nothing. With "1", "xAa1" holds
        // it at position 3, which gives choice 1.
        const auto at = key.find(answer);
        if (at != std::string::npos && at >= 1)
            return static_cast<std::int16_t>(k + 1);
    }
    return 0;
}

bool TitleKeyAllowed(const std::string& title, char key)
{
    if (key == 8 || key == 9 || key == 13)
        return true;
    // The trimmed length, as the box counts it.
    const auto first = title.find_first_not_of(' ');
    // For "  ab  ", first is 2 and the last non-blank is 3, so the length is 2.
    const size_t length = first == std::string::npos ? 0 : title.find_last_not_of(' ') - first + 1;
    return length < 30;
}

bool AnswerKeyAllowed(char key)
{
    if (key == 8 || key == 13)
        return true;
    // Lower-case letters are folded to upper case so "c" and "C" both pass.
    const char up = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
    return up >= 'A' && up <= 'E';
}

bool QuestionRowShown(const std::vector<TitleListItem>& titles, int row)
{
    return std::any_of(titles.begin(), titles.end(), [row](const TitleListItem& i) { return i.ItemData == row; });
}

int FreeQuestionRow(const std::vector<TitleListItem>& titles)
{
    // Rows are tried from 1 up, so the lowest unshown row wins.
    for (int row = 1; row <= PredefinedQuestionTable::kMaxRow; ++row) {
        if (!QuestionRowShown(titles, row))
            return row;
    }
    return -1;
}

void SetAnyChoicePoints(QuestionRecord& rec, const CourseSettings& settings)
{
    const double any = Val(settings.PERFORMANCEANYCHOICE);
    for (int k = 1; k <= 5; ++k)
        rec.Points[static_cast<size_t>(k)] = any > 0 ? any : 0;
}

std::string AdvanceToNextQuestion(Store& store, int q)
{
    store.tables.NextQuestionNumber = static_cast<std::int16_t>(q + 1);
    const std::string next = "Question " + std::to_string(q + 1);
    // The last title-list entry holds the next question's default title.
    if (!store.questionTitles.empty())
        store.questionTitles.back().Title = next;
    return next;
}

std::string TakeQuestionFromBox(Store& store, int q, const QuestionBoxInput& box, const std::string& startTime,
                                int& lastPicked)
{
    VoteTables& session = store.tables;
    QuestionRecord& rec = session.Question(q);
    rec.Anonymous = session.AnonymousQuestion;
    rec.Title = WithoutLeadingBlanks(box.title);
    const std::string chartType = store.params.GetParameter("ChartType", "1");
    // A non-numeric ChartType, such as "bar", falls back to chart type 1.
    rec.ChartState = static_cast<std::int16_t>(IsNumeric(chartType) ? ToInt16Or(chartType, 1) : 1);
    SetAnyChoicePoints(rec, store.settings);
    const std::int16_t named = AnswerChoiceFromKeys(WithoutLeadingBlanks(box.answer));
    // Anonymous questions keep no correct answer, even when the box names one.
    rec.CorrectAnswer = rec.Anonymous ? 0 : named;
    rec.StartTime = startTime;

    if (!Trim(box.title).empty() && !rec.Anonymous) {
        const std::int16_t letter = AnswerNumber(box.answer);
        if (letter > 0)
            store.answers.SetCorrectAnswer(Trim(box.title), letter);
    }

    // Remember the title in the list.
    std::vector<TitleListItem>& titles = store.questionTitles;
    // A negative selectedEntry means the title was typed or edited, not picked.
    if (box.selectedEntry < 0) {
        // A typed title gets a row of its own, so its answer never replaces
        // the answer of a predefined question.
        const int row = FreeQuestionRow(titles);
        // With every row shown, FreeQuestionRow gives -1. The title is still listed, with row -1,
        // and no predefined row is written.
        if (row > 0) {
            store.predefined.Row(row).Title = box.title;
            store.predefined.Row(row).Answer = box.answer;
        }
        // The typed title goes right after the last picked entry. With lastPicked 2 and five
        // entries, it goes in at 3, and lastPicked becomes 3.
        const size_t at = std::min(titles.size(), static_cast<size_t>(lastPicked + 1));
        titles.insert(titles.begin() + static_cast<std::ptrdiff_t>(at), TitleListItem{box.title, row});
        ++lastPicked;
    } else if (box.selectedEntry != static_cast<int>(titles.size()) - 1) {
        lastPicked = box.selectedEntry;
    }
    return AdvanceToNextQuestion(store, q);
}

std::string AcceptQuestionBox(Shared& session, CycleChartView& chart, const QuestionBoxInput& box, int& lastPicked)
{
    Store& store = session.store;
    const int q = store.tables.NextQuestionNumber;
    const std::string next = TakeQuestionFromBox(store, q, box, TimeOfDayText(session.clock.Now()), lastPicked);
    chart.ShowAskedQuestion(q, store.tables.Question(q).Title);
    // The chart header is set before the event is logged, so the log line follows the visible
    // change.
    if (store.log.Above(8))
        store.log.LogEvent("frmNewQuestion:GraphHeader Set" + std::to_string(q));
    return next;
}

} // namespace quibbo
