/*
 * Forwards the results calls to the display: chart calls go to the results window, grid calls to
 * the votes grid, captures to the Captures member, and the timing file to WriteTimingFile. Windows
 * are reached through DisplayWindows, which loads a missing one hidden.
 */
#include "display/DisplayResults.h"

#include "base/BaseSystem.h"
#include "store/Shared.h"
#include "display/DisplayWindows.h"
#include "display/TimingFile.h"
#include "display/frmGrid.h"
#include "display/frmHistogram.h"

namespace quibbo {

DisplayResults::DisplayResults(Shared& session, BaseSystem& base, DisplayWindows& display)
    : captures(session, display), session_(session), base_(base), display_(display)
{
}

frmGrid& DisplayResults::Grid() { return display_.Grid(); }

// The question number is narrowed to the window's 16-bit variable. That variable lives in the
// display state, so it holds while the window is closed.
void DisplayResults::SetMyQuestion(int q) { display_.Histogram().MyQuestion = static_cast<std::int16_t>(q); }

void DisplayResults::TestData() { display_.Histogram().TestData(); }

void DisplayResults::RedrawChart() { display_.RedrawWithStoredAnswer(); }

bool DisplayResults::GridCellColor(int slot, std::uint32_t& color) { return Grid().CellColor(slot, color); }

bool DisplayResults::SetGridCell(int slot, const std::string& caption, std::uint32_t color)
{
    return Grid().SetCell(slot, caption, color);
}

bool DisplayResults::ShowGridVote(int slot, const std::string& caption, int choice, bool showVotes)
{
    return Grid().ShowVote(slot, caption, choice, showVotes);
}

void DisplayResults::PrefetchGridCells(const int* cells, int count) const
{
    // Goes through LoadedGrid, so a prefetch never loads the grid: with no grid loaded it does
    // nothing.
    if (const frmGrid* grid = display_.LoadedGrid())
        grid->PrefetchCells(cells, count);
}

void DisplayResults::ClearGrid() { Grid().ClearGrid(); }

void DisplayResults::SetGridVisible(bool visible) { Grid().setVisible(visible); }


void DisplayResults::Capt_Screen() { captures.Capt_Screen(); }

void DisplayResults::SaveChartImage() { captures.SaveChartImage(); }

void DisplayResults::WriteTimingFile(int question)
{
    quibbo::WriteTimingFile(session_.store, base_.state.timing, question);
}

} // namespace quibbo
