#pragma once
// The votes grid "Remote Votes Recorded": one cell per remote slot of the
// session, page by page, coloured as each remote's vote arrives. The vote
// intake writes the cells; the instructor may move, resize (the window then
// snaps to whole cells), page and close it.
#include "display/GridLayout.h"
#include "platform/Prefetch.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QStaticText>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>


namespace quibbo {

class Timer;

struct Shared;
class DisplayWindows;

namespace display {
class ClickLabel;
}

class frmGrid : public QWidget {
    Q_OBJECT
public:
    frmGrid(Shared& session, DisplayWindows& display);
    ~frmGrid() override;

    static constexpr const char* kFormName = "frmGrid";
    static constexpr int kCells = grid::kCells;
    static constexpr const char* kVotesKey = "A = YELLOW     B = BLUE     C = PURPLE    D = RED    E = GREEN";
    static constexpr const char* kRecordedKey = "White = No Response   Green/Blue = Vote Recorded";

    // Public variables of the form: cells per row, rows per page.
    std::int16_t NHorizontal = 6;
    std::int16_t NVertical = 5;

    // Controls (objectName as the control's name). The cells lblbox(1..4000)
    // are drawn by the window itself; see Cell*.
    QLabel* lblResults = nullptr;
    QLabel* lblKey = nullptr;
    display::ClickLabel* cmdPrev = nullptr;
    display::ClickLabel* cmdNext = nullptr;
    QLabel* lblScreenNumber = nullptr;
    Timer* tmrChangeForm = nullptr;

    // The colour key again from whether the grid shows answers now.
    void FireLoadAgain();
    // Places cells 1..4000 for these counts (the first placing of a load).
    void SetUpGrid(std::int16_t& columns, std::int16_t& rows);
    // Places them again for these counts and the current page, computes the
    // snapped size and starts the snap timer.
    void SetUpGrid2(std::int16_t& columns, std::int16_t& rows);
    // Every cell white; captions stay.
    void ClearGrid();
    // Caption of cell i := the remote ID text of slot i, for the slots in use.
    void UpdateValues();

    // Cell i (1..4000): lblbox(i).Caption and .BackColor. False for a cell
    // that does not exist. A caption is in the program's code page.
    bool SetCell(int cell, const std::string& caption, std::uint32_t color);
    // A vote in cell i: the caption, and the colour NextGridColor gives.
    bool ShowVote(int cell, const std::string& caption, int choice, bool showVotes);
    bool CellColor(int cell, std::uint32_t& color) const;
    // A hint that votes for these cells come next (invalid ones skipped).
    void PrefetchCells(const int* cells, int count) const;
    std::string CellCaption(int cell) const;
    // The cell lies on the page shown.
    bool CellShown(int cell) const { return ValidCell(cell) && grid::PageOfCell(CurrentLayout(), cell) == CurrentPage_; }
    // The cell's rectangle in pixels of the client area.
    QRect CellRect(int cell) const;
    // The font the cell's caption is drawn in: the cells' font, or the
    // largest smaller size of it in which the caption fits the cell.
    QFont CellFont(int cell);

    int CurrentPage() const { return CurrentPage_; }
    int LayoutPages() const { return LayoutPages_; }
    int SnapWidth() const { return SnapWidth_; }
    int SnapHeight() const { return SnapHeight_; }
    grid::Layout CurrentLayout() const { return {NHorizontal, NVertical}; }
    // The inner panel and the outer frame, in twips of the client area.
    grid::TwipsBox InnerBorder() const { return inner_; }
    grid::TwipsBox OuterBorder() const { return outer_; }

    // Event handlers, callable directly.
    void Form_Load();
    void Form_Resize();
    void tmrChangeForm_Timer();
    void cmdNext_Click();
    void cmdPrev_Click();
    // Stores the window's place with the command bar (the close does it).
    void Form_QueryUnload();
    void RefreshPageText();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // A cache line each, so a vote reads one line of the grid.
    struct alignas(kCacheLine) Cell {
        std::string caption;
        std::uint32_t color = 0xFFFFFF;
        // The caption laid out for painting, once per caption, in the
        // font fitted to it (an index into captionFonts_).
        QStaticText text;
        bool textReady = false;
        std::uint8_t font = 0;
    };
    // Lays out the cell's caption in its fitted font, unless done already.
    void PrepareText(Cell& cell);
    // The index into captionFonts_ of the font this caption fits the cell in.
    std::uint8_t FittedFontIndex(const QString& caption);
    static void SetCaption(Cell& cell, const std::string& caption);
    // Cell `cell` (valid) takes this caption and colour.
    void WriteCell(int cell, const std::string& caption, std::uint32_t color);
    // A cell on the page shown is to be painted again.
    void CellChanged(int cell);
    void AddChangedCells();

    void BuildControls();
    void PlaceCells(std::int16_t columns, std::int16_t rows);
    void PlaceLinks();
    int PagesInUse() const;
    bool ValidCell(int cell) const { return cell >= 1 && cell <= kCells; }

    Shared& session_;
    DisplayWindows& display_;
    std::vector<Cell> cells_;  // 0..kCells; 0 is the never-shown template
    // The window's repaint is asked for; the cells changed since, to add to it.
    bool repaintAsked_ = false;
    std::vector<int> changedCells_;
    QFont cellFont_;
    // The cells' font (first) and the smaller sizes of it that captions were
    // fitted to, and which of them each caption met so far takes: a caption
    // is measured once, not at every paint of its cell.
    std::vector<QFont> captionFonts_;
    QHash<QString, std::uint8_t> fittedCaptions_;

    std::int16_t CurrentPage_ = 0;
    std::int16_t LayoutPages_ = 0;
    std::int32_t SnapWidth_ = 0;
    std::int32_t SnapHeight_ = 0;
    std::int64_t LastResizeTime_ = 0;  // the clock's milliseconds
    bool SnapInProgress_ = false;
    // The client size the last snap asked for: a resize that the window
    // system reports later for it is the snap's own, and takes no counts.
    QSize snapTarget_;
    bool layoutRunning_ = false;
    grid::TwipsBox inner_;
    grid::TwipsBox outer_;
};

} // namespace quibbo
