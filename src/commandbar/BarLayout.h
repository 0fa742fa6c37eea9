#pragma once
// Where the command bar's controls go in its SMALL and LARGE layouts and
// with its clock shown, in twips of the bar. Pure arithmetic: the window
// applies the result to its widgets.
#include <QRect>

namespace quibbo {

struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect&) const = default;
};

struct BarLayout {
    double width = 0;   // the bar's width and height
    double height = 0;
    TwipsRect cmdStart, cmdDisplay, cmdLoan, CmdQuit, cmdMin;
    TwipsRect cmdAddTime, cmdSubtractTime;
    TwipsRect shpBackground, shpGrayBar;
    TwipsRect lblTimer, lblCount;
    // Caption font sizes in points.
    float cmdStartFont = 8.25f, cmdDisplayFont = 8.25f, cmdLoanFont = 8.25f;
    float CmdQuitFont = 8.25f, cmdMinFont = 8.25f;
    float lblTimerFont = 21.75f, lblCountFont = 21.75f;
};

// The bar as designed, before any layout.
BarLayout DesignBarLayout();
// SMALL: bar 2880 x 435. Only CmdQuit's top and the clock labels keep their
// values from `previous`.
BarLayout SmallBarLayout(const BarLayout& previous);
// LARGE: bar 5840 x 870. cmdStart's left, CmdQuit's top and the clock
// labels keep their values from `previous`.
BarLayout LargeBarLayout(const BarLayout& previous);

// The bar grown for the clock: 915 (SMALL) or 1830 (LARGE) high, the clock
// labels placed by their auto-sized sizes at the clock's font size (22 or
// 44 points), the minimise button moved below the labels' top.
BarLayout ClockBarLayout(const BarLayout& previous, bool small, double timerWidth,
                         double timerHeight, double countWidth, double countHeight);
// The clock's font size and the bar's height with the clock shown.
inline float ClockFontSize(bool small) { return small ? 22.0f : 44.0f; }
inline double ClockBarHeight(bool small) { return small ? 915.0 : 1830.0; }

// The bar's top-left corner moved, as little as needed, so that the whole
// bar lies in `available` (screen pixels); a bar larger than the area keeps
// its top-left corner inside it.
QPoint ClampBarPlace(const QRect& bar, const QRect& available);

} // namespace quibbo
