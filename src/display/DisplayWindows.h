#pragma once
// The results display's windows and the state that outlives them: one
// default instance of each window kind, made hidden on first use (running
// its load), and forgotten when it closes, while its variables stay here.
#include "display/ChartWindow.h"
#include "display/CycleChartView.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <string>

namespace quibbo {

struct Shared;
class frmHistogram;
class frmHistogram_second;
class frmAnswer;
class frmGrid;

class DisplayWindows final : public QObject, public CycleChartView {
    Q_OBJECT

public:
    explicit DisplayWindows(Shared& session);
    ~DisplayWindows() override;
    DisplayWindows(const DisplayWindows&) = delete;
    DisplayWindows& operator=(const DisplayWindows&) = delete;

    // The default instances; a window not loaded is loaded, hidden.
    frmHistogram& Histogram();
    frmHistogram_second& HistogramSecond();
    frmAnswer& Answer();
    frmGrid& Grid();

    bool HistogramLoaded() const { return !histogram_.isNull(); }
    bool HistogramSecondLoaded() const { return !second_.isNull(); }
    bool AnswerLoaded() const { return !answer_.isNull(); }
    bool GridLoaded() const { return !grid_.isNull(); }
    // The grid when it is loaded, else null; loads nothing.
    const frmGrid* LoadedGrid() const;
    // Visible without loading.
    bool HistogramVisible() const;
    bool HistogramSecondVisible() const;

    // Close (unload) a window; nothing when it is not loaded.
    void UnloadHistogram();
    void UnloadHistogramSecond();
    void UnloadAnswer();
    void UnloadGrid();
    // HIDE, minimising the bar and the menu commands: both chart windows and
    // the picker.
    void UnloadChartWindows();

    // The start-up preparation of both chart windows: loaded hidden, flags
    // cleared, multicolour, the shown question loaded.
    void PrepareChartWindows();

    // True from a pick in the correct-answer picker until the pointer moves
    // over the results window's own background.
    bool AnswerPicked = false;

    // The results window's and the votes grid's places when they last
    // closed, in 16-bit twips (limited, not wrapped). -1 for none.
    std::int16_t HistogramLeft = -1;
    std::int16_t HistogramTop = -1;
    std::int16_t GridLocationLeft = -1;
    std::int16_t GridLocationTop = -1;
    // The same places in full, kept beside the 16-bit copies: a place on a
    // second monitor may lie beyond 32767 twips. -1 for none.
    int HistogramLeftTwips = -1;
    int HistogramTopTwips = -1;
    // The same for the votes grid.
    int GridLeftTwips = -1;
    int GridTopTwips = -1;

    ChartWindowVars histogramVars;
    ChartWindowVars secondVars;

    // The results window as the question cycle sees it.
    bool ResultsShown() const override;
    bool ToggleResults() override;
    int ShownQuestion() const override;
    void SetCompareEnabled(bool enabled) override;
    void ClearAnswerMarks() override;
    void ShowAskedQuestion(int q, const std::string& title) override;
    void MarkStoredAnswer() override;
    void RedrawWithStoredAnswer() override;
    // frmGrid.FireLoadAgain; the grid is loaded (hidden) by the first call.
    void FireLoadAgain() override;

    // Called by a window's close: the registry lets it go.
    void Forget(QWidget* window);
    // A window of the display that closed and waits for its deletion: it is
    // no longer loaded.
    bool Closed(const QWidget* window) const;

signals:
    // The command bar's display button caption: the results window gives
    // "DISPLAY" when it closes.
    void displayCaptionChanged(const std::string& caption);
    // A chart window came up over the other windows (shown, activated,
    // maximised, pressed): every window that stays on top does, and the last
    // one raised covers the others, so the command bar raises itself again
    // to stay within the instructor's reach.
    void resultsRaised();

private:
    Shared& session_;
    QPointer<frmHistogram> histogram_;
    QPointer<frmHistogram_second> second_;
    QPointer<frmAnswer> answer_;
    [[gnu::noinline, gnu::cold]] void MakeGrid();
    QPointer<frmGrid> grid_;
    // Closed windows waiting for their deferred deletion.
    std::vector<QPointer<QWidget>> closed_;
};

namespace display {

// The command bar keeps a window's place in 16 bits; a place that does not
// fit is limited there, and the full value stays with the display.
std::int16_t Fit16(int v);
// The remembered place: the full value when the bar's copy is still the one
// the window left there, else the bar's value.
int Remembered(std::int16_t barValue, int fullValue);

} // namespace display

} // namespace quibbo
