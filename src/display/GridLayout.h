#pragma once
// The arithmetic of the votes grid: where each of its 4000 cells sits in
// twips, how many cells a page holds for a window size, the size the window
// snaps to, and the paging. No widgets here.
#include <cstdint>
#include <string>

namespace quibbo::grid {

constexpr int kCells = 4000;
// Cell size and pitch in twips.
constexpr int kCellWidth = 1575;
constexpr int kCellHeight = 375;
constexpr int kPitchX = 1590;
constexpr int kPitchY = 390;
constexpr int kFirstLeft = 200;
constexpr int kFirstTop = 1000;
// The window's designed outer size in twips.
constexpr int kDesignWidth = 10200;
constexpr int kDesignHeight = 6045;

struct Layout {
    int columns = 6;
    int rows = 5;
    int PageSize() const { return columns * rows; }
};

struct TwipsBox {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The page (from 1) that holds cell `cell` (1..kCells).
inline int PageOfCell(const Layout& layout, int cell) { return (cell - 1) / layout.PageSize() + 1; }
// The place of cell `cell` on its page, in twips of the client area.
TwipsBox CellPlace(const Layout& layout, int cell);
// The place of the last cell of a page (the bottom right one).
TwipsBox LastCellOfPage(const Layout& layout);
// The page that holds the last cell: the bound of "Next >".
int LayoutPages(const Layout& layout);
// The pages that hold the slots in use: at least 1.
int PagesInUse(const Layout& layout, int studentCount);

// The counts for a window of this outer size in twips: rows from the height
// (390 twips each, less 5), columns from the width (1590 each, halves to
// even), each at least 1. A page never asks for more cells than exist.
Layout LayoutForWindow(int windowWidthTwips, int windowHeightTwips);

// The outer size that fits the layout; `linkHeightTwips` is the height of
// the paging links.
int SnapWidth(const Layout& layout);
int SnapHeight(const Layout& layout, int linkHeightTwips);

// "2 / 3".
std::string PageText(int currentPage, int pages);

} // namespace quibbo::grid
