#pragma once
// The results window as the question cycle, its question box and the
// instructor's remote see it: which question it shows, the question just
// asked, the compare button that a poll switches off, the stored correct
// answer marked on the chart and the votes grid's colour key. The display
// plays it (loading the results window, hidden, when an operation needs it);
// the cycle decides, the window shows.
#include <string>

namespace quibbo {

class CycleChartView {
public:
    virtual ~CycleChartView() = default;

    // The results window shows (a window not loaded does not).
    virtual bool ResultsShown() const = 0;
    // Shows the results window when it is hidden, hides it (and the answer
    // picker with it) when it shows; true when it shows now.
    virtual bool ToggleResults() = 0;
    // The question the chart pages to; kept while the window is closed.
    virtual int ShownQuestion() const = 0;

    // The "Compare" button: off while a question is set up or polled.
    virtual void SetCompareEnabled(bool enabled) = 0;
    // Every answer label back to black, as a new question starts.
    virtual void ClearAnswerMarks() = 0;
    // Question `q` titled `title` is the one asked now: the chart's header
    // and question, paging at the last question (back on, forward off).
    virtual void ShowAskedQuestion(int q, const std::string& title) = 0;
    // Marks the stored correct answer of the shown title on the chart.
    virtual void MarkStoredAnswer() = 0;
    // The shown question's chart again from the tables, then its stored
    // correct answer marked.
    virtual void RedrawWithStoredAnswer() = 0;
    // The votes grid's colour key again from the grid's current way of
    // showing votes (Shared::GridShowsVotes): an anonymous question hides
    // the answers and its end shows them again.
    virtual void FireLoadAgain() = 0;
};

} // namespace quibbo
