/*
 * Keeps one instance of each results window behind a QPointer, made hidden on first request and
 * dropped from the registry when its close calls Forget. Closed windows wait in closed_, and the
 * destructor deletes whatever remains. Also answers the question cycle's view of the results
 * window by forwarding to frmHistogram.
 */
#include "display/DisplayWindows.h"

#include "display/frmAnswer.h"
#include "display/frmGrid.h"
#include "display/frmHistogram.h"
#include "display/frmHistogram_second.h"

#include <algorithm>
#include <limits>

namespace quibbo {

DisplayWindows::DisplayWindows(Shared& session) : session_(session) {}

DisplayWindows::~DisplayWindows()
{
    // The windows go without their closing steps: the program is ending and
    // they must not outlive the variables they show.
    delete grid_.data();
    delete answer_.data();
    delete second_.data();
    delete histogram_.data();
    for (auto& w : closed_)
        delete w.data();
}

frmHistogram& DisplayWindows::Histogram()
{
    if (histogram_.isNull())
        histogram_ = new frmHistogram(session_, *this);
    return *histogram_;
}

frmHistogram_second& DisplayWindows::HistogramSecond()
{
    if (second_.isNull())
        second_ = new frmHistogram_second(session_, *this);
    return *second_;
}

frmAnswer& DisplayWindows::Answer()
{
    if (answer_.isNull())
        answer_ = new frmAnswer(session_, *this);
    return *answer_;
}

frmGrid& DisplayWindows::Grid()
{
    // Asked at every vote: the making of the window stays out of the way.
    if (grid_.isNull()) [[unlikely]]
        MakeGrid();
    return *grid_;
}

const frmGrid* DisplayWindows::LoadedGrid() const { return grid_.data(); }

void DisplayWindows::MakeGrid() { grid_ = new frmGrid(session_, *this); }

bool DisplayWindows::HistogramVisible() const
{
    return !histogram_.isNull() && histogram_->isVisible();
}

bool DisplayWindows::HistogramSecondVisible() const
{
    return !second_.isNull() && second_->isVisible();
}

bool DisplayWindows::ResultsShown() const { return HistogramVisible(); }

// Visibility is read again after show or hide rather than assumed. When the window ends up hidden,
// the answer picker is closed too.
bool DisplayWindows::ToggleResults()
{
    if (HistogramVisible())
        Histogram().hide();
    else
        Histogram().show();
    const bool shown = HistogramVisible();
    if (!shown)
        UnloadAnswer();
    return shown;
}

// Reads the kept variables, not the window, so it loads nothing and answers while the window is
// closed.
int DisplayWindows::ShownQuestion() const { return histogramVars.MyQuestion; }

void DisplayWindows::SetCompareEnabled(bool enabled) { Histogram().SetCompareEnabled(enabled); }

void DisplayWindows::ClearAnswerMarks() { Histogram().RestoreColor(); }

void DisplayWindows::ShowAskedQuestion(int q, const std::string& title) { Histogram().ShowAskedQuestion(q, title); }

void DisplayWindows::MarkStoredAnswer() { Histogram().SearchCorrectAnswer(); }

void DisplayWindows::FireLoadAgain() { Grid().FireLoadAgain(); }

// TestData reloads and redraws the shown question first, so the stored answer is marked on that
// fresh drawing.
void DisplayWindows::RedrawWithStoredAnswer()
{
    frmHistogram& chart = Histogram();
    chart.TestData();
    chart.SearchCorrectAnswer();
}

void DisplayWindows::UnloadHistogram()
{
    if (!histogram_.isNull())
        histogram_->close();
}

void DisplayWindows::UnloadHistogramSecond()
{
    if (!second_.isNull())
        second_->close();
}

void DisplayWindows::UnloadAnswer()
{
    if (!answer_.isNull())
        answer_->close();
}

void DisplayWindows::UnloadGrid()
{
    if (!grid_.isNull())
        grid_->close();
}

void DisplayWindows::UnloadChartWindows()
{
    UnloadHistogram();
    UnloadHistogramSecond();
    UnloadAnswer();
}

// Each accessor loads its window if needed. The window is hidden again after TestData, so
// preparation leaves both windows loaded but unseen.
void DisplayWindows::PrepareChartWindows()
{
    for (ChartWindow* w : {static_cast<ChartWindow*>(&Histogram()), static_cast<ChartWindow*>(&HistogramSecond())}) {
        w->bDataIsSet = false;
        w->bGraphDisplayed = false;
        w->SetBarColors(ChartColors::MultiFill);
        w->SetBorderColors(ChartColors::MultiDepth);
        w->TestData();
        w->hide();
    }
}

bool DisplayWindows::Closed(const QWidget* window) const
{
    // Entries already deleted are null in their QPointer, so they never match a live window.
    return std::any_of(closed_.begin(), closed_.end(), [window](const QPointer<QWidget>& p) { return p == window; });
}

void DisplayWindows::Forget(QWidget* window)
{
    // A window the registry does not hold returns here and is not recorded as closed. Clearing its
    // pointer makes the next accessor build a fresh window.
    if (window == histogram_.data())
        histogram_ = nullptr;
    else if (window == second_.data())
        second_ = nullptr;
    else if (window == answer_.data())
        answer_ = nullptr;
    else if (window == grid_.data())
        grid_ = nullptr;
    else
        return;
    // Entries whose windows are already deleted are pruned before the new one is added, so the
    // list does not grow with each close.
    closed_.erase(std::remove_if(closed_.begin(), closed_.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }),
                  closed_.end());
    closed_.emplace_back(window);
}

namespace display {

std::int16_t Fit16(int v)
{
    // Limits rather than wraps: 40000 gives 32767, and -40000 gives -32768.
    return static_cast<std::int16_t>(
        std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

int Remembered(std::int16_t barValue, int fullValue)
{
    // With a full value of 40000 and a bar value of 32767, the bar still holds the clamped copy,
    // so 40000 comes back. A bar value of 1200 wins instead, and -1 means there is no full value.
    if (fullValue != -1 && Fit16(fullValue) == barValue)
        return fullValue;
    return barValue;
}

} // namespace display

} // namespace quibbo
