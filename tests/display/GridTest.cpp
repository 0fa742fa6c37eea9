// The votes grid: cells following the votes, the colour key, paging, the
// layout taken from the window's size and the snap, its remembered place.
#include "ResultsFixture.h"

#include "store/RemoteId.h"
#include "controls/WindowHelpers.h"
#include "display/GridLayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace quibbo;
using quibbo::test::ResultsFixture;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 192);  // A
const QColor kBlue(192, 255, 255);    // B
const QColor kPurple(192, 192, 255);  // C
const QColor kRed(255, 192, 192);     // D
const QColor kGreen(192, 255, 192);   // E, and a recorded vote
const QColor kRecordedBlue(192, 192, 255);

struct GridTest : ResultsFixture {
    // n remotes in slots 1..n, each voting `choice`.
    void Votes(int n, int choice = 1)
    {
        for (int i = 0; i < n; ++i)
            Vote(choice, 0x100000 + i);
    }
    // The window on screen at its design size, its first layout taken.
    frmGrid& Shown()
    {
        frmGrid& g = grid();
        g.show();
        QCoreApplication::processEvents();
        return g;
    }
    void Snap()
    {
        clock.Advance(501);
        grid().tmrChangeForm_Timer();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(GridLayoutTest, CountsFromTheWindowSize)
{
    struct Case {
        int width, height, columns, rows;
    };
    const Case cases[] = {
        {10200, 6045, 6, 9},    // the design size: 5545 / 390 -> 14, less 5; 9800 / 1590 -> 6
        {100, 100, 1, 1},       // smaller than one cell
        {400 + 1590 * 13 / 2, 6045, 6, 9},  // 6.5 columns: halves to even
        {400 + 1590 * 15 / 2, 6045, 8, 9},  // 7.5 columns
        {10200, 500 + 390 * 6, 6, 1},
        {2000000, 2000000, 1258, 3},  // a page never holds more cells than exist
        {10000000, 2000000, 4000, 1},
        {40000, 2000000, 25, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const grid::Layout l = grid::LayoutForWindow(c.width, c.height);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_LE(l.PageSize(), grid::kCells);
    }
    EXPECT_EQ(grid::SnapWidth({6, 9}), 10086);
    EXPECT_EQ(grid::SnapHeight({6, 9}, 360), 1000 + 8 * 390 + 375 + 250 + 360 + 500);
    EXPECT_EQ(grid::LayoutPages({6, 5}), 134);
    EXPECT_EQ(grid::PagesInUse({6, 5}, 0), 1);
    EXPECT_EQ(grid::PagesInUse({6, 5}, 30), 1);
    EXPECT_EQ(grid::PagesInUse({6, 5}, 31), 2);
    const grid::TwipsBox c38 = grid::CellPlace({6, 5}, 38);  // page 2, row 2, column 2
    EXPECT_EQ(c38.Left, 200 + 1590);
    EXPECT_EQ(c38.Top, 1000 + 390);
}

TEST_F(GridTest, LoadsHiddenCentredWithTheKeyOfTheSetting)
{
    struct Case {
        const char* setting;
        bool anonymous;
        const char* key;
    };
    const Case cases[] = {
        {"TRUE", false, frmGrid::kVotesKey},
        {" true ", false, frmGrid::kVotesKey},
        {"FALSE", false, frmGrid::kRecordedKey},
        // Cells of a blank setting use the recorded colours; so does the key.
        {"", false, frmGrid::kRecordedKey},
        {"TRUE", true, frmGrid::kRecordedKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.setting + "'" + (c.anonymous ? " anonymous" : ""));
        program.store.settings.SHOWGRIDVOTES = c.setting;
        program.gridFlags.GridVotesHidden = c.anonymous;
        frmGrid& g = grid();
        EXPECT_FALSE(g.isVisible());
        EXPECT_EQ(g.windowTitle(), "Remote Votes Recorded");
        EXPECT_EQ(g.lblKey->text().toStdString(), c.key);
        EXPECT_EQ(g.lblScreenNumber->text(), "1 / 1");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const display::TwipsRect place = display::WindowTwips(g);
        EXPECT_NEAR(place.Left, (screen.width() * 15 - 10200) / 2, 15);
        EXPECT_NEAR(place.Top, (screen.height() * 15 - 6045) / 2, 15);
        display().UnloadGrid();
        display().GridLocationLeft = display().GridLocationTop = -1;
    }
    // An anonymous question switches the key and back.
    program.store.settings.SHOWGRIDVOTES = "TRUE";
    program.gridFlags.GridVotesHidden = true;
    display().FireLoadAgain();
    EXPECT_EQ(grid().lblKey->text().toStdString(), frmGrid::kRecordedKey);
    program.gridFlags.GridVotesHidden = false;
    display().FireLoadAgain();
    EXPECT_EQ(grid().lblKey->text().toStdString(), frmGrid::kVotesKey);
}

TEST_F(GridTest, CellsTakeTheColourOfEachAnswer)
{
    StartQuestion();
    Shown();
    for (int choice = 1; choice <= 5; ++choice)
        Vote(choice, 0x12AB30 + choice);
    const QColor expected[] = {kYellow, kBlue, kPurple, kRed, kGreen};
    for (int slot = 1; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(grid().CellCaption(slot), FormatRemoteID(0x12AB30 + slot));
        EXPECT_EQ(CellPixel(slot), expected[slot - 1]);
    }
    EXPECT_EQ(CellPixel(6), kWhite);
    // A change of mind recolours the cell.
    Vote(5, 0x12AB31);
    EXPECT_EQ(CellPixel(1), kGreen);

    // The next question paints every cell white and keeps the captions.
    StartQuestion();
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(CellPixel(slot), kWhite) << slot;
        EXPECT_EQ(grid().CellCaption(slot), FormatRemoteID(0x12AB30 + slot));
    }
}

// A cell's caption is painted centred at the cell's top, and a new caption
// is painted in place of the old one.
TEST_F(GridTest, CaptionsArePaintedCentredAtTheCellsTop)
{
    StartQuestion();
    Shown();
    Vote(1, 0x12AB31);
    // The box around the dark (text) pixels of a cell.
    auto ink = [this](int cell) {
        const QImage shot = grid().grab().toImage();
        const QRect r = grid().CellRect(cell);
        QRect box;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shot.pixelColor(x, y).lightness() < 128)
                    box |= QRect(x, y, 1, 1);
        return std::pair{box, shot.copy(r)};
    };
    const auto [box, before] = ink(1);
    const QRect cell = grid().CellRect(1);
    ASSERT_FALSE(box.isEmpty()) << "the caption is painted";
    EXPECT_NEAR(box.center().x(), cell.center().x(), 2);
    EXPECT_LT(box.top() - cell.top(), cell.height() / 2);
    EXPECT_TRUE(ink(2).first.isEmpty()) << "a cell without caption";

    ASSERT_TRUE(grid().SetCell(1, "WWWWWWWW", 0xC0FFFF));
    const auto [wider, after] = ink(1);
    EXPECT_NE(after, before);
    EXPECT_GT(wider.width(), box.width());
    EXPECT_NEAR(wider.center().x(), cell.center().x(), 2);
}

// Students look for their own remote's ID: every caption is drawn whole
// inside its cell, a pixel clear of each side. One wider than the cell at
// the cells' font is drawn in a smaller size of it; one that fits keeps
// the font. A cell that takes a wider caption later is fitted again.
TEST_F(GridTest, EveryCaptionIsDrawnWholeInsideItsCell)
{
    StartQuestion();
    Shown();
    struct Case {
        const char* caption;
        bool keepsFont;
    };
    const Case cases[] = {
        {"12AB31", true},   {"11111111", true},  {"1A1DDCDE", false},
        {"1A0CCCDA", false}, {"DDDDDDDD", false}, {"WWWWWWWW", false},  // a name's first characters
    };
    const int n = static_cast<int>(std::size(cases));
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(grid().SetCell(i + 1, "12AB31", 0xFFFFFF));
    QCoreApplication::processEvents();
    const QFont design = grid().CellFont(1);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(grid().SetCell(i + 1, cases[i].caption, 0xC0FFFF));
    QCoreApplication::processEvents();
    const QImage shot = grid().grab().toImage();
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.caption);
        const int cell = i + 1;
        const QRect r = grid().CellRect(cell);
        const QFont font = grid().CellFont(cell);
        EXPECT_EQ(font == design, c.keepsFont);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(QString::fromLatin1(c.caption)), r.width() - 2);
        QRect ink;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shot.pixelColor(x, y).lightness() < 160)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.left(), r.left()) << "cut at the left";
        EXPECT_LT(ink.right(), r.right()) << "cut at the right";
        EXPECT_NEAR(ink.center().x(), r.center().x(), 2);
    }
}

// A vote that leaves its cell as it was (the same answer again) paints
// nothing; every cell the votes of a packet change, in whatever order they
// come, is painted again.
TEST_F(GridTest, OnlyACellThatChangesIsPaintedAgain)
{
    StartQuestion();
    Shown();
    for (const int remote : {0x4711, 0x4712, 0x4713, 0x4714})
        Vote(2, remote);  // slots 1..4
    QCoreApplication::processEvents();
    struct Paints : QObject {
        int n = 0;
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                ++n;
                painted += static_cast<QPaintEvent*>(e)->region();
            }
            return false;
        }
    } paints;
    grid().installEventFilter(&paints);
    Vote(2, 0x4711);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.n, 0);
    Vote(4, 0x4714);
    Vote(4, 0x4711);
    Vote(3, 0x4713);
    QCoreApplication::processEvents();
    EXPECT_GE(paints.n, 1);
    for (const int cell : {1, 3, 4})
        EXPECT_TRUE(paints.painted.contains(grid().CellRect(cell))) << "cell " << cell;
    EXPECT_EQ(CellPixel(1), kRed);
    grid().removeEventFilter(&paints);
}

TEST_F(GridTest, RecordedModeFlipsGreenAndBlueOnEveryVote)
{
    program.store.settings.SHOWGRIDVOTES = "FALSE";
    StartQuestion();
    Shown();
    Vote(3, 0x4711);
    EXPECT_EQ(CellPixel(1), kGreen);
    Vote(3, 0x4711);  // the same answer again
    EXPECT_EQ(CellPixel(1), kRecordedBlue);
    Vote(1, 0x4711);
    EXPECT_EQ(CellPixel(1), kGreen);
    // An anonymous question in a course that shows answers: recorded colours.
    program.store.settings.SHOWGRIDVOTES = "TRUE";
    program.gridFlags.GridVotesHidden = true;
    Vote(1, 0x4712);
    EXPECT_EQ(CellPixel(2), kGreen);
}

TEST_F(GridTest, WithoutShowGridTheCellsStayBlankAndTheWindowHidden)
{
    program.store.settings.SHOWGRID = "FALSE";
    program.gridFlags.ShowGrid = false;
    StartQuestion();
    Vote(2, 0x4711);
    ASSERT_TRUE(display().GridLoaded());
    EXPECT_FALSE(grid().isVisible());
    EXPECT_EQ(grid().CellCaption(1), "");
    std::uint32_t colour = 0;
    ASSERT_TRUE(results.GridCellColor(1, colour));
    EXPECT_EQ(colour, 0xFFFFFFu);

    program.gridFlags.ShowGrid = true;
    StartQuestion();
    EXPECT_TRUE(grid().isVisible());
}

TEST_F(GridTest, CellsOutsideOneTo4000DoNotExist)
{
    std::uint32_t colour = 0;
    for (int cell : {0, -1, 4001}) {
        EXPECT_FALSE(results.SetGridCell(cell, "X", 0xC0FFFF)) << cell;
        EXPECT_FALSE(results.GridCellColor(cell, colour)) << cell;
    }
    EXPECT_TRUE(results.SetGridCell(4000, "LAST", 0xC0FFFF));
    ASSERT_TRUE(results.GridCellColor(4000, colour));
    EXPECT_EQ(colour, 0xC0FFFFu);
    EXPECT_EQ(grid().CellCaption(4000), "LAST");
}

TEST_F(GridTest, PagesFollowTheSlotsInUse)
{
    StartQuestion();
    frmGrid& g = grid();  // hidden: the load's 6 x 5 cells a page
    ASSERT_EQ(g.CurrentLayout().PageSize(), 30);
    g.cmdNext_Click();
    EXPECT_EQ(g.CurrentPage(), 1);
    EXPECT_EQ(g.lblScreenNumber->text(), "1 / 1");

    Votes(30);
    g.cmdNext_Click();
    EXPECT_EQ(g.CurrentPage(), 1);
    EXPECT_EQ(g.lblScreenNumber->text(), "1 / 1");

    Vote(4, 0x200000);  // the 31st slot
    EXPECT_EQ(g.lblScreenNumber->text(), "1 / 2");
    EXPECT_TRUE(g.CellShown(30));
    EXPECT_FALSE(g.CellShown(31));
    QTest::mouseClick(g.cmdNext, Qt::LeftButton);
    EXPECT_EQ(g.CurrentPage(), 2);
    EXPECT_EQ(g.lblScreenNumber->text(), "2 / 2");
    EXPECT_TRUE(g.CellShown(31));
    EXPECT_TRUE(g.CellShown(60));
    EXPECT_FALSE(g.CellShown(30));
    // Cell 31 sits where cell 1 sat.
    EXPECT_EQ(g.CellRect(31), g.CellRect(1));
    g.show();
    QCoreApplication::processEvents();
    // Showing took the counts of the design size: page 1 of 54 cells now.
    EXPECT_EQ(g.CurrentLayout().PageSize(), 54);
    EXPECT_EQ(g.CurrentPage(), 1);
    EXPECT_EQ(g.lblScreenNumber->text(), "1 / 1");
    EXPECT_EQ(CellPixel(31), kRed);

    g.cmdPrev_Click();
    EXPECT_EQ(g.CurrentPage(), 1);
}

TEST_F(GridTest, ResizeTakesTheCountsAndSnapsToWholeCells)
{
    frmGrid& g = Shown();
    EXPECT_EQ(g.NVertical, 9);
    EXPECT_EQ(g.NHorizontal, 6);
    EXPECT_TRUE(g.tmrChangeForm->isActive());
    // The snap waits for half a second of quiet.
    clock.Advance(400);
    g.tmrChangeForm_Timer();
    EXPECT_TRUE(g.tmrChangeForm->isActive());
    Snap();
    EXPECT_FALSE(g.tmrChangeForm->isActive());
    const display::TwipsRect snapped = display::WindowTwips(g);
    EXPECT_NEAR(snapped.Width, 10086, 15);
    EXPECT_NEAR(snapped.Height, g.SnapHeight(), 15);
    // The snap's own size change keeps the counts.
    EXPECT_EQ(g.NVertical, 9);
    EXPECT_EQ(g.NHorizontal, 6);
    // The links sit under the last row, the frame along the client area.
    const QRect last = g.CellRect(54);
    EXPECT_EQ(g.cmdPrev->y(), display::TwipsToPixels(1000 + 8 * 390 + 375 + 70));
    EXPECT_GT(g.cmdPrev->y(), last.bottom());
    EXPECT_EQ(g.cmdPrev->x(), 40);
    EXPECT_EQ(g.cmdNext->geometry().right() + 1, display::TwipsToPixels(g.width() * 15 - 400));
    EXPECT_EQ(g.InnerBorder().Width, g.width() * 15 - 300);

    // Made smaller than a cell: one cell a page.
    g.resize(20, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.NVertical, 1);
    EXPECT_EQ(g.NHorizontal, 1);
    Snap();
    EXPECT_NEAR(display::WindowTwips(g).Width, 1591 + 540, 15);
    EXPECT_EQ(g.NHorizontal, 1);
}

TEST_F(GridTest, MaximisedWindowIsNotSnapped)
{
    frmGrid& g = Shown();
    g.setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    const QSize before = g.size();
    Snap();
    EXPECT_FALSE(g.tmrChangeForm->isActive());
    EXPECT_EQ(g.size(), before);
}

TEST_F(GridTest, ClosingRemembersThePlaceAndTheNextLoadRefillsCaptions)
{
    StartQuestion();
    Vote(2, 0x4711);
    Vote(3, 0x4712);
    frmGrid& g = Shown();
    g.move(300, 200);
    QCoreApplication::processEvents();
    const display::TwipsRect at = display::WindowTwips(g);
    g.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(display().GridLoaded());
    EXPECT_EQ(display().GridLocationLeft, at.Left);
    EXPECT_EQ(display().GridLocationTop, at.Top);

    frmGrid& again = grid();
    const display::TwipsRect reopened = display::WindowTwips(again);
    EXPECT_EQ(reopened.Left, at.Left);
    EXPECT_EQ(reopened.Top, at.Top);
    EXPECT_EQ(again.CellCaption(1), FormatRemoteID(0x4711));
    EXPECT_EQ(again.CellCaption(2), FormatRemoteID(0x4712));
    std::uint32_t colour = 0;
    ASSERT_TRUE(again.CellColor(1, colour));
    EXPECT_EQ(colour, 0xFFFFFFu);
}

TEST_F(GridTest, PlaceBeyondSixteenBitsIsKeptWhole)
{
    frmGrid& g = grid();
    g.move(2500, 10);  // 37500 twips: more than the bar's 16 bits hold
    g.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(display().GridLocationLeft, 32767);
    EXPECT_EQ(display::WindowTwips(grid()).Left, 37500);
}

TEST_F(GridTest, APressOnTheBodyDragsTheWindowButNotOnACell)
{
    frmGrid& g = Shown();
    const QPoint onCell = g.CellRect(1).center();
    QTest::mousePress(&g, Qt::LeftButton, {}, onCell);
    EXPECT_FALSE(DragInProgress());
    QTest::mouseRelease(&g, Qt::LeftButton, {}, onCell);

    const QPoint before = g.pos();
    const QPoint onPanel(g.width() / 2, 30);
    QTest::mousePress(&g, Qt::LeftButton, {}, onPanel);
    ASSERT_TRUE(DragInProgress());
    const QPoint pressed = g.mapToGlobal(onPanel);
    QMouseEvent move(QEvent::MouseMove, QPointF(onPanel), QPointF(pressed + QPoint(40, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&g, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(onPanel), QPointF(pressed + QPoint(40, 25)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&g, &release);
    EXPECT_FALSE(DragInProgress());
    EXPECT_EQ(g.pos(), before + QPoint(40, 25));
}
