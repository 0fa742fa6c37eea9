/*
 * Shows one page at a time of up to kCells coloured, captioned cells. Cells are numbered from 1 in
 * cells_, and slot 0 is the blank cell that SetUpGrid copies over the rest. Votes reach WriteCell
 * through SetCell or ShowVote; WriteCell records the change and asks for a repaint, and
 * CellChanged with AddChangedCells merges many changes into one region per repaint. A resize
 * recomputes rows and columns from the window size, and after a pause tmrChangeForm snaps the
 * window to the size that fits them. SnapInProgress_ and snapTarget_ keep the snap's own resize
 * from recomputing the counts.
 */
#include "display/frmGrid.h"

#include "base/VoteRecorder.h"
#include "store/RemoteId.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "controls/CaptionFit.h"
#include "controls/WindowHelpers.h"
#include "display/ChartWindow.h"
#include "display/DisplayStyle.h"
#include "display/DisplayWindows.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <limits>
#include <tuple>

namespace quibbo {

namespace {

// ClearGrid writes this colour into every cell; colours are kept to the low 24 bits.
constexpr std::uint32_t kWhite = 0xFFFFFF;
const QColor kLinkColour(51, 85, 221);
const QColor kTitleColour(0, 192, 0);
const QColor kPanelColour(224, 224, 224);
const QColor kFrameColour(192, 192, 192);
constexpr int kFramePixels = 5;
// Milliseconds that must pass after the last resize before tmrChangeForm_Timer snaps the window.
constexpr int kSnapDelayMs = 500;
// A caption keeps this many pixels clear of each side of its cell.
constexpr int kCaptionGap = 1;
// Captions are remote IDs (or the first characters of student IDs): a few
// thousand at most in a session.
constexpr qsizetype kMostFittedCaptions = 16384;

void SetTextColour(QLabel* label, const QColor& c)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, c);
    label->setPalette(pal);
}

QRect PixelRect(const grid::TwipsBox& b)
{
    const int left = display::TwipsToPixels(b.Left);
    const int top = display::TwipsToPixels(b.Top);
    // Each edge is converted on its own and the size is taken as their difference, so a cell's
    // pixel edges match those of any box whose edge falls on the same twip position.
    return {left, top, display::TwipsToPixels(b.Left + b.Width) - left, display::TwipsToPixels(b.Top + b.Height) - top};
}

QFont DesignCellFont() { return display::WindowsFont("Arial", 15.75); }

} // namespace

frmGrid::frmGrid(Shared& session, DisplayWindows& display)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session),
      display_(display),
      cells_(static_cast<size_t>(kCells) + 1),
      cellFont_(DesignCellFont()),
      captionFonts_{cellFont_}
{
    setObjectName(QString::fromLatin1(kFormName));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Remote Votes Recorded"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(1, 1);
    BuildControls();
    // Form_Load runs after BuildControls because it places the links and writes lblScreenNumber
    // and lblKey.
    Form_Load();
}

frmGrid::~frmGrid() = default;

void frmGrid::BuildControls()
{
    lblResults = new QLabel(QStringLiteral("Your Results"), this);
    lblResults->setObjectName("lblResults");
    lblResults->setFont(display::WindowsFont("Arial", 18, true));
    SetTextColour(lblResults, kTitleColour);
    lblResults->adjustSize();
    lblResults->move(display::TwipsToPixels(200), display::TwipsToPixels(120));

    lblKey = new QLabel(QString::fromLatin1(kVotesKey), this);
    lblKey->setObjectName("lblKey");
    lblKey->setFont(display::WindowsFont("Arial", 12, true));
    SetTextColour(lblKey, kLinkColour);
    lblKey->move(display::TwipsToPixels(200), display::TwipsToPixels(600));

    // Both links get the same font, colour and cursor; adjustSize gives the widths and heights
    // that PlaceLinks and lblScreenNumber rely on.
    for (auto [link, name, text] : {std::tuple{&cmdPrev, "cmdPrev", "< Previous"}, std::tuple{&cmdNext, "cmdNext", "Next >"}}) {
        *link = new display::ClickLabel(QString::fromLatin1(text), this);
        (*link)->setObjectName(QString::fromLatin1(name));
        (*link)->setFont(display::WindowsFont("Arial", 15.75, true));
        SetTextColour(*link, kLinkColour);
        (*link)->setCursor(Qt::PointingHandCursor);
        (*link)->adjustSize();
    }
    connect(cmdPrev, &display::ClickLabel::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdNext, &display::ClickLabel::clicked, this, [this] { cmdNext_Click(); });

    lblScreenNumber = new QLabel(QStringLiteral("1 / 1"), this);
    lblScreenNumber->setObjectName("lblScreenNumber");
    lblScreenNumber->setFont(display::WindowsFont("Verdana", 14.25));
    lblScreenNumber->setAlignment(Qt::AlignCenter);
    // The page label takes cmdPrev's height, so it must be sized after the links; the three share
    // one row under the cells.
    lblScreenNumber->resize(display::TwipsToPixels(1215), cmdPrev->height());

    tmrChangeForm = new Timer(session_.clock, this);
    tmrChangeForm->setObjectName("tmrChangeForm");
    // The timer polls every millisecond; the real wait is measured from LastResizeTime_ in
    // tmrChangeForm_Timer, so each new resize puts off the snap.
    tmrChangeForm->setInterval(1);
    connect(tmrChangeForm, &Timer::timeout, this, [this] { tmrChangeForm_Timer(); });
}

// ------------------------------------------------------------------ load

void frmGrid::Form_Load()
{
    NVertical = 5;
    NHorizontal = 6;
    CurrentPage_ = 1;
    display::ResizeTwips(*this, grid::kDesignWidth, grid::kDesignHeight);
    const display::TwipsRect size = display::WindowTwips(*this);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the width and height are 0, and centring uses 0 in their place.
    const int screenWidth = screen ? display::PixelsToTwips(screen->geometry().width()) : 0;
    const int screenHeight = screen ? display::PixelsToTwips(screen->geometry().height()) : 0;
    // -1 marks a position never saved, and the window is then centred on the primary screen;
    // otherwise the values Form_QueryUnload saved are passed to display::Remembered.
    const int left = display_.GridLocationLeft == -1
                         ? (screenWidth - size.Width) / 2
                         : display::Remembered(display_.GridLocationLeft, display_.GridLeftTwips);
    const int top = display_.GridLocationTop == -1
                        ? (screenHeight - size.Height) / 2
                        : display::Remembered(display_.GridLocationTop, display_.GridTopTwips);
    display::MoveTwips(*this, left, top);
    // SetUpGrid blanks every cell before UpdateValues writes the student captions.
    SetUpGrid(NHorizontal, NVertical);
    UpdateValues();
    FireLoadAgain();
}

void frmGrid::FireLoadAgain()
{
    lblKey->setText(QString::fromLatin1(session_.GridShowsVotes() ? kVotesKey : kRecordedKey));
    lblKey->adjustSize();
}

// --------------------------------------------------------------- placing

void frmGrid::PlaceCells(std::int16_t columns, std::int16_t rows)
{
    // At least 1 each, so PageSize is never 0 for the divisions in LayoutPages and PagesInUse.
    const grid::Layout layout{std::max<int>(1, columns), std::max<int>(1, rows)};
    LayoutPages_ = static_cast<std::int16_t>(grid::LayoutPages(layout));
    // Example: 6 by 5 makes 30 cells a page and 134 layout pages; with 70 students 3 pages are in
    // use, so page 5 becomes page 3.
    CurrentPage_ = static_cast<std::int16_t>(
        std::clamp<int>(CurrentPage_, 1, std::min<int>(LayoutPages_, grid::PagesInUse(layout, session_.store.tables.StudentCount))));
    RefreshPageText();
    update();
}

void frmGrid::SetUpGrid(std::int16_t& columns, std::int16_t& rows)
{
    // Copying slot 0 drops every colour, caption and prepared text.
    for (size_t i = 1; i < cells_.size(); ++i)
        cells_[i] = cells_[0];
    PlaceCells(columns, rows);
}

void frmGrid::SetUpGrid2(std::int16_t& columns, std::int16_t& rows)
{
    // Unlike SetUpGrid this keeps the cells' contents; it records the snap size for the new counts
    // and starts the snap timer.
    PlaceCells(columns, rows);
    const grid::Layout layout{columns, rows};
    SnapWidth_ = grid::SnapWidth(layout);
    // Example: 6 columns snap to 6 * 1591 + 540 = 10086 twips wide; with 5 rows the last cell ends
    // at 1000 + 4 * 390 + 375 = 2935, so the height is 3685 plus the link height.
    SnapHeight_ = grid::SnapHeight(layout, display::PixelsToTwips(cmdPrev->height()));
    tmrChangeForm->start();
}

void frmGrid::ClearGrid()
{
    // Only colours are reset; captions stay.
    for (size_t i = 1; i < cells_.size(); ++i)
        cells_[i].color = kWhite;
    update();
}

void frmGrid::UpdateValues()
{
    const VoteTables& session = session_.store.tables;
    // Students past kCells get no cell; students are read 1-based, matching the cell numbers.
    const int count = std::clamp<int>(session.StudentCount, 0, kCells);
    for (int i = 1; i <= count; ++i)
        SetCaption(cells_[static_cast<size_t>(i)], FormatRemoteID(session.Students.Get(i).RemoteID));
    RefreshPageText();
    update();
}

// ----------------------------------------------------------------- cells

bool frmGrid::SetCell(int cell, const std::string& caption, std::uint32_t color)
{
    if (!ValidCell(cell))
        return false;
    // Bits above 24 are dropped: 0x12FFFFFF is stored as 0xFFFFFF.
    WriteCell(cell, caption, color & 0xFFFFFF);
    return true;
}

bool frmGrid::ShowVote(int cell, const std::string& caption, int choice, bool showVotes)
{
    if (!ValidCell(cell))
        return false;
    // The new colour comes from NextGridColor, given the cell's present colour, the choice and
    // showVotes.
    WriteCell(cell, caption, NextGridColor(cells_[static_cast<size_t>(cell)].color, choice, showVotes));
    return true;
}

// Called for every vote: the cell's own work only. The repaint is merely
// asked for, and only for a cell on the page shown; a cell painted as it
// stays is not painted again.
inline void frmGrid::WriteCell(int cell, const std::string& caption, std::uint32_t color)
{
    Cell& c = cells_[static_cast<size_t>(cell)];
    // A repaint is asked only when the colour or the caption actually differs.
    bool changed = c.color != color;
    c.color = color;
    if (c.caption != caption) [[unlikely]] {
        SetCaption(c, caption);
        RefreshPageText();
        changed = true;
    }
    if (changed && CellShown(cell))
        CellChanged(cell);
}

// The first cell changed since the last repaint asks for the repaint; the
// others join it in one step as the repaint begins (AddChangedCells): a
// region grown one cell at a time in vote order costs more than the vote.
void frmGrid::CellChanged(int cell)
{
    // A hidden window asks for nothing, and its Hide event has already emptied the pending list.
    if (!isVisible())
        return;  // showing the window paints every cell
    if (!repaintAsked_) {
        repaintAsked_ = true;
        // This single-cell update schedules the UpdateRequest at which AddChangedCells adds the
        // cells changed after it.
        update(CellRect(cell));
        return;
    }
    // The list keeps duplicates, so one cell voted on often can fill it; past kCells entries the
    // whole window is repainted instead.
    if (changedCells_.size() >= static_cast<size_t>(kCells)) {
        // Far more than a page: the whole window, once.
        changedCells_.clear();
        update();
        return;
    }
    changedCells_.push_back(cell);
}

void frmGrid::AddChangedCells()
{
    repaintAsked_ = false;
    if (changedCells_.empty())
        return;
    // Cells are numbered row by row across a page, so sorted numbers give the row-by-row order the
    // region is built in; unique drops the repeats.
    std::sort(changedCells_.begin(), changedCells_.end());
    changedCells_.erase(std::unique(changedCells_.begin(), changedCells_.end()), changedCells_.end());
    // Row by row, left to right: each cell's rectangle extends the region
    // at its end.
    QRegion region;
    for (const int cell : changedCells_)
        if (CellShown(cell))
            region += CellRect(cell);
    changedCells_.clear();
    update(region);
}

bool frmGrid::event(QEvent* e)
{
    // The window's repaint is about to begin.
    if (e->type() == QEvent::UpdateRequest)
        AddChangedCells();
    // Showing the window again paints every cell.
    if (e->type() == QEvent::Hide) {
        // Clearing the flag makes the first change after the window is shown ask for a repaint
        // again.
        repaintAsked_ = false;
        changedCells_.clear();
    }
    return QWidget::event(e);
}

void frmGrid::SetCaption(Cell& cell, const std::string& caption)
{
    cell.caption = caption;
    // Marking the text stale makes PrepareText lay it out and fit it again the next time it is
    // painted or its font is asked for.
    cell.textReady = false;
}

void frmGrid::PrefetchCells(const int* cells, int count) const
{
    for (int i = 0; i < count; ++i)
        if (ValidCell(cells[i]))
            PrefetchWholeForWrite(cells_.data() + cells[i]);
}

bool frmGrid::CellColor(int cell, std::uint32_t& color) const
{
    if (!ValidCell(cell))
        return false;
    color = cells_[static_cast<size_t>(cell)].color;
    return true;
}

std::string frmGrid::CellCaption(int cell) const
{
    return ValidCell(cell) ? cells_[static_cast<size_t>(cell)].caption : std::string();
}

QFont frmGrid::CellFont(int cell)
{
    if (!ValidCell(cell))
        return cellFont_;
    Cell& c = cells_[static_cast<size_t>(cell)];
    if (c.caption.empty())
        return cellFont_;
    PrepareText(c);
    return captionFonts_[c.font];
}

std::uint8_t frmGrid::FittedFontIndex(const QString& caption)
{
    // Fits are cached by caption text, so a caption met before gets its font index without being
    // measured.
    const auto known = fittedCaptions_.constFind(caption);
    if (known != fittedCaptions_.constEnd())
        return *known;
    // Every cell has the same room: the cell's size, less the gap on each side.
    const int roomWidth = display::TwipsToPixels(grid::kCellWidth) - 2 * kCaptionGap;
    const int roomHeight = display::TwipsToPixels(grid::kCellHeight);
    const QFont fitted = FittedFont(cellFont_, [&](const QFont& f) {
        const QFontMetrics m(f);
        return m.horizontalAdvance(caption) <= roomWidth && m.height() <= roomHeight;
    });
    std::uint8_t index = 0;
    // Equal fonts share one index, so paintEvent changes the painter's font only where
    // neighbouring cells differ.
    while (index < captionFonts_.size() && captionFonts_[index] != fitted)
        ++index;
    // The sizes between the design's and six tenths of it: a handful.
    if (index == captionFonts_.size())
        captionFonts_.push_back(fitted);
    // Emptying the cache leaves the stored indices valid, because captionFonts_ is only ever added
    // to.
    if (fittedCaptions_.size() >= kMostFittedCaptions)
        fittedCaptions_.clear();
    fittedCaptions_.insert(caption, index);
    return index;
}

void frmGrid::PrepareText(Cell& c)
{
    if (c.textReady)
        return;
    // The caption bytes go through FromAnsi before they are measured and drawn.
    const QString text = FromAnsi(c.caption);
    c.font = FittedFontIndex(text);
    c.text.setTextFormat(Qt::PlainText);
    c.text.setText(text);
    // Prepared once with the fitted font, so drawStaticText in paintEvent does not lay the text
    // out again.
    c.text.prepare(QTransform(), captionFonts_[c.font]);
    c.textReady = true;
}

QRect frmGrid::CellRect(int cell) const
{
    if (!ValidCell(cell))
        return {};
    // CellPlace reduces the cell number modulo the page size, so this gives a place for a cell on
    // any page; callers check the page with CellShown or a page range.
    return PixelRect(grid::CellPlace(CurrentLayout(), cell));
}

// ------------------------------------------------------------ resizing

void frmGrid::PlaceLinks()
{
    const int clientWidth = display::PixelsToTwips(width());
    const grid::TwipsBox last = grid::LastCellOfPage(CurrentLayout());
    // The links sit 70 twips below the bottom of the page's last cell, so they move with the row
    // count.
    const int top = display::TwipsToPixels(last.Top + last.Height + 70);
    cmdPrev->move(display::TwipsToPixels(600), top);
    // cmdNext's right edge stays 400 twips inside the client area's right edge.
    cmdNext->move(display::TwipsToPixels(clientWidth - 400) - cmdNext->width(), top);
    lblScreenNumber->move(display::TwipsToPixels(clientWidth / 2.0), top);
}

void frmGrid::Form_Resize()
{
    // layoutRunning_ stops a resize raised while this one runs from starting a second layout.
    if (isMinimized() || layoutRunning_)
        return;
    layoutRunning_ = true;
    // Each resize resets the snap timer's start.
    LastResizeTime_ = session_.clock.TickMs();
    const int clientWidth = display::PixelsToTwips(width());
    const int clientHeight = display::PixelsToTwips(height());
    outer_ = {0, 0, clientWidth, clientHeight};
    // The panel is inset 150 twips on the left and right and 200 at the top and bottom.
    inner_ = {150, 200, clientWidth - 300, clientHeight - 400};
    PlaceLinks();
    // The snap's own size change, now or reported later by the window
    // system, moves the links but takes no counts.
    bool snapOwn = SnapInProgress_;
    if (!snapOwn && snapTarget_.isValid()) {
        // A size the window system reports later is matched once against the snap target and then
        // forgotten, so any later size is taken as the user's resize.
        snapOwn = size() == snapTarget_;
        snapTarget_ = QSize();
    }
    if (!snapOwn) {
        const display::TwipsRect outer = display::WindowTwips(*this);
        // Example: an outer size of 10200 by 6045 twips gives floor(5545 / 390) - 5 = 9 rows and
        // round(9800 / 1590) = 6 columns.
        const grid::Layout wanted = grid::LayoutForWindow(outer.Width, outer.Height);
        if (wanted.rows != NVertical || wanted.columns != NHorizontal) {
            NVertical = static_cast<std::int16_t>(wanted.rows);
            NHorizontal = static_cast<std::int16_t>(wanted.columns);
            // New counts keep the cells' contents and start the snap timer.
            SetUpGrid2(NHorizontal, NVertical);
            // The links go under the new last row at once, not only after the snap.
            PlaceLinks();
        }
    }
    update();
    layoutRunning_ = false;
}

void frmGrid::tmrChangeForm_Timer()
{
    // Too soon after a resize: the timer keeps running and checks again.
    if (session_.clock.TickMs() - LastResizeTime_ <= kSnapDelayMs)
        return;
    const Qt::WindowStates state = windowState();
    // Minimised, maximised or full screen: no snap, but the timer still stops below.
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        SnapInProgress_ = true;
        // The client size the snap should produce: the snapped outer size less the frame.
        snapTarget_ = QSize(display::TwipsToPixels(SnapWidth_) - display::kFramePixelsX,
                            display::TwipsToPixels(SnapHeight_) - display::kFramePixelsY);
        // SnapInProgress_ is set around the resize so a resize event raised at once is taken as
        // the snap's own.
        display::ResizeTwips(*this, SnapWidth_, SnapHeight_);
        // A hidden window hears of its new size only when shown: place the
        // links now.
        if (!isVisible())
            Form_Resize();
        SnapInProgress_ = false;
    }
    tmrChangeForm->stop();
    RefreshPageText();
}

// --------------------------------------------------------------- paging

int frmGrid::PagesInUse() const
{
    // Never below 1, even with no students.
    return grid::PagesInUse(CurrentLayout(), session_.store.tables.StudentCount);
}

void frmGrid::RefreshPageText()
{
    lblScreenNumber->setText(QString::fromStdString(grid::PageText(CurrentPage_, PagesInUse())));
}

void frmGrid::cmdNext_Click()
{
    const int pp = CurrentLayout().PageSize();
    // Example: 30 cells a page and 70 students on page 3: 70 > 90 fails, so the page stays.
    if (session_.store.tables.StudentCount > CurrentPage_ * pp && CurrentPage_ < LayoutPages_) {
        ++CurrentPage_;
        SetUpGrid2(NHorizontal, NVertical);
    }
    RefreshPageText();
}

void frmGrid::cmdPrev_Click()
{
    if (CurrentPage_ > 1) {
        --CurrentPage_;
        SetUpGrid2(NHorizontal, NVertical);
    }
    RefreshPageText();
}

// ---------------------------------------------------------------- events

void frmGrid::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // Clipping to the asked region keeps a single-cell repaint from redrawing the whole window.
    p.setClipRegion(e->region());
    // The grey frame along the client area's edge, and the panel behind the cells.
    const QRect outer = PixelRect(outer_);
    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), kFramePixels), kFrameColour);
    // QRect's bottom() and right() are the last pixel inside, hence the + 1 so each band ends at
    // the edge.
    p.fillRect(QRect(outer.left(), outer.bottom() - kFramePixels + 1, outer.width(), kFramePixels), kFrameColour);
    p.fillRect(QRect(outer.left(), outer.top(), kFramePixels, outer.height()), kFrameColour);
    p.fillRect(QRect(outer.right() - kFramePixels + 1, outer.top(), kFramePixels, outer.height()), kFrameColour);
    if (inner_.Width > 0 && inner_.Height > 0)
        p.fillRect(PixelRect(inner_), kPanelColour);

    const grid::Layout layout = CurrentLayout();
    const int pp = layout.PageSize();
    // Example: 30 cells a page on page 134 gives cells 3991..4000, the last capped at kCells.
    const int first = (CurrentPage_ - 1) * pp + 1;
    const int last = std::min(kCells, CurrentPage_ * pp);
    std::uint8_t painterFont = 0;
    p.setFont(captionFonts_[painterFont]);
    p.setPen(Qt::black);
    for (int i = first; i <= last; ++i) {
        const QRect r = CellRect(i);
        // Cells outside the region are skipped, so a batched repaint touches only the changed
        // ones.
        if (!e->region().intersects(r))
            continue;
        Cell& c = cells_[static_cast<size_t>(i)];
        p.fillRect(r, VbColor(c.color));
        if (c.caption.empty())
            continue;
        // The caption centred at the cell's top, in the size that fits
        // it; laid out once, as cells are painted again at every vote.
        PrepareText(c);
        if (c.font != painterFont) {
            painterFont = c.font;
            p.setFont(captionFonts_[painterFont]);
        }
        // Centred across the cell, top-aligned.
        p.drawStaticText(QPointF(r.left() + (r.width() - c.text.size().width()) / 2.0, r.top()), c.text);
    }
}

void frmGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmGrid::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    const grid::Layout layout = CurrentLayout();
    const int pp = layout.PageSize();
    // A press on any cell of the shown page does not drag the window.
    for (int i = (CurrentPage_ - 1) * pp + 1; i <= std::min(kCells, CurrentPage_ * pp); ++i)
        if (CellRect(i).contains(at))
            return;  // a cell takes the press
    e->accept();
    // A left press anywhere else drags the window.
    DragFormTopMost(*this, e->globalPosition().toPoint());
}

void frmGrid::Form_QueryUnload()
{
    const display::TwipsRect r = display::WindowTwips(*this);
    // The Fit16 values and the full twips values are both kept; Form_Load reads them through
    // display::Remembered unless the left or top value is -1.
    display_.GridLocationLeft = display::Fit16(r.Left);
    display_.GridLocationTop = display::Fit16(r.Top);
    display_.GridLeftTwips = r.Left;
    display_.GridTopTwips = r.Top;
}

void frmGrid::closeEvent(QCloseEvent* e)
{
    // Stopping the timer first means no snap can move the window after its position is saved.
    tmrChangeForm->stop();
    Form_QueryUnload();
    e->accept();
    display_.Forget(this);
}

} // namespace quibbo
