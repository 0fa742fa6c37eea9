#include "display/DisplayResults.h"

#include "app/Program.h"
#include "display/DisplayWindows.h"
#include "display/TimingFile.h"
#include "display/frmGrid.h"
#include "display/frmHistogram.h"

namespace quibbo {

DisplayResults::DisplayResults(Program& program) : captures(program), program_(program) {}

frmGrid& DisplayResults::Grid() { return Display(program_).Grid(); }

void DisplayResults::SetMyQuestion(int q) { Display(program_).Histogram().MyQuestion = static_cast<std::int16_t>(q); }

void DisplayResults::TestData() { Display(program_).Histogram().TestData(); }

bool DisplayResults::GridCellColor(int slot, std::uint32_t& color) { return Grid().CellColor(slot, color); }

bool DisplayResults::SetGridCell(int slot, const std::string& caption, std::uint32_t color)
{
    return Grid().SetCell(slot, caption, color);
}

void DisplayResults::ClearGrid() { Grid().ClearGrid(); }

void DisplayResults::SetGridVisible(bool visible) { Grid().setVisible(visible); }

void DisplayResults::FireLoadAgain() { Grid().FireLoadAgain(); }

void DisplayResults::Capt_Screen() { captures.Capt_Screen(); }

void DisplayResults::SaveChartImage() { captures.SaveChartImage(); }

void DisplayResults::WriteTimingFile() { quibbo::WriteTimingFile(program_.store, program_.base.state.timing); }

} // namespace quibbo
