#include "display/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace quibbo::grid {

TwipsBox CellPlace(const Layout& layout, int cell)
{
    const int k = (cell - 1) % layout.PageSize();
    const int row = k / layout.columns;
    const int column = k % layout.columns;
    return {kFirstLeft + column * kPitchX, kFirstTop + row * kPitchY, kCellWidth, kCellHeight};
}

TwipsBox LastCellOfPage(const Layout& layout)
{
    return CellPlace(layout, layout.PageSize());
}

int LayoutPages(const Layout& layout)
{
    return PageOfCell(layout, kCells);
}

int PagesInUse(const Layout& layout, int studentCount)
{
    const int pp = layout.PageSize();
    const int pages = studentCount <= 0 ? 0 : (studentCount + pp - 1) / pp;
    return std::max(1, pages);
}

Layout LayoutForWindow(int windowWidthTwips, int windowHeightTwips)
{
    Layout l;
    // Rows: the whole part, less 5 (the title and links above and below).
    const int rows = static_cast<int>(std::floor((windowHeightTwips - 500) / static_cast<double>(kPitchY))) - 5;
    // Columns: rounded, halves to the even number.
    const int columns = static_cast<int>(std::nearbyint((windowWidthTwips - 400) / static_cast<double>(kPitchX)));
    l.rows = std::max(1, rows);
    l.columns = std::clamp(columns, 1, kCells);
    // A window taller than the cells can fill keeps every page whole.
    l.rows = std::min(l.rows, kCells / l.columns);
    return l;
}

int SnapWidth(const Layout& layout)
{
    return layout.columns * 1591 + 540;
}

int SnapHeight(const Layout& layout, int linkHeightTwips)
{
    const TwipsBox last = LastCellOfPage(layout);
    return last.Top + last.Height + 250 + linkHeightTwips + 500;
}

std::string PageText(int currentPage, int pages)
{
    return std::to_string(currentPage) + " / " + std::to_string(pages);
}

} // namespace quibbo::grid
