#pragma once
// The results display as the base link and the session log call it: the
// chart's shown question and redraw, the votes grid's cells, the screen and
// chart captures, and the vote timing file. The program gives one to the
// base link as its results and as the timing file of the end of a question.
#include "base/BaseHooks.h"
#include "display/Capture.h"
#include "store/StoreHooks.h"

namespace quibbo {

class BaseSystem;
class DisplayWindows;
struct Shared;
class frmGrid;

class DisplayResults final : public ResultsDisplay, public TimingFileWriter {
public:
    DisplayResults(Shared& session, BaseSystem& base, DisplayWindows& display);

    // frmHistogram.MyQuestion and TestData.
    void SetMyQuestion(int q) override;
    void TestData() override;
    // TestData then SearchCorrectAnswer on the chart shown.
    void RedrawChart() override;
    // frmGrid.lblbox(slot); the grid is loaded (hidden) by the first call.
    bool GridCellColor(int slot, std::uint32_t& color) override;
    bool SetGridCell(int slot, const std::string& caption, std::uint32_t color) override;
    bool ShowGridVote(int slot, const std::string& caption, int choice, bool showVotes) override;
    void PrefetchGridCells(const int* cells, int count) const override;
    void ClearGrid() override;
    void SetGridVisible(bool visible) override;
    // The captures.
    void Capt_Screen() override;
    void SaveChartImage() override;
    // The timing file of `question` (TimingFileWriter).
    void WriteTimingFile(int question) override;

    frmGrid& Grid();
    Captures captures;

private:
    Shared& session_;
    BaseSystem& base_;
    DisplayWindows& display_;
};

} // namespace quibbo
