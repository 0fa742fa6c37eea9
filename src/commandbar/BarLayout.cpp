#include "commandbar/BarLayout.h"

#include "platform/Screen.h"

#include <algorithm>

namespace quibbo {

namespace {
// The minimise button's top in the LARGE layout.
constexpr double kLargeMinTop = 480;
} // namespace

BarLayout DesignBarLayout()
{
    BarLayout b;
    b.width = 5840;
    b.height = 870;
    b.cmdStart = {120, 180, 1950, 510};
    b.cmdDisplay = {2400, 180, 2430, 510};
    b.cmdLoan = {5040, 180, 370, 510};
    b.CmdQuit = {5530, 60, 260, 260};
    b.cmdMin = {5530, 480, 260, 260};
    b.cmdAddTime = {0, 1500, 200, 200};
    b.cmdSubtractTime = {0, 1000, 200, 200};
    b.shpBackground = {0, 0, 5840, 870};
    b.shpGrayBar = {5480, 0, 360, 870};
    b.lblTimer = {350, 760, 900, 495};
    b.lblCount = {2500, 760, 300, 495};
    return b;
}

BarLayout SmallBarLayout(const BarLayout& previous)
{
    BarLayout b = previous;
    // The bar's small size; the Start, Display and menu buttons take the small
    // font and sit side by side.
    b.height = 435;
    b.width = 4680;
    b.cmdStartFont = b.cmdDisplayFont = b.cmdLoanFont = 8.25f;
    b.cmdStart.width = 975;
    b.cmdStart.height = 255;
    b.cmdDisplay.width = 1215;
    b.cmdDisplay.height = 255;
    b.cmdLoan.width = 1815;
    b.cmdLoan.height = 255;
    b.cmdStart.left = 120;
    b.cmdDisplay.left = 1200;
    b.cmdLoan.left = 2520;
    // The background keeps the bar's width before it narrows.
    b.shpBackground = {0, 0, b.width, b.height};
    // A narrower strip at the background's right edge, the quit and minimise
    // buttons shrunk and centred on it.
    b.shpGrayBar.width = 180;
    b.CmdQuit.width = b.CmdQuit.height = 130;
    b.cmdMin.width = b.CmdQuit.width;
    b.cmdMin.height = b.CmdQuit.height;
    b.shpGrayBar.left = b.shpBackground.width - b.shpGrayBar.width;
    b.shpGrayBar.top = 0;
    b.shpGrayBar.height = b.height;
    b.CmdQuit.left = b.shpGrayBar.width / 2 - b.CmdQuit.width / 2 + b.shpGrayBar.left;
    b.cmdMin.left = b.CmdQuit.left;
    // The menu button narrows to its arrow.
    b.cmdLoan.width = 185;
    b.cmdLoan.left -= 20;
    b.cmdLoanFont = 8.5f;
    // The minimise button under the quit button.
    b.cmdMinFont = 8.5f;
    b.cmdMin.left = b.CmdQuit.left;
    b.cmdMin.top = 280;
    // The quit and minimise buttons and the strip move left, to the end of the
    // narrowed bar.
    b.CmdQuit.left = 2710;
    b.cmdMin.left = b.CmdQuit.left;
    b.shpGrayBar.left = b.CmdQuit.left;
    // The bar narrows to end at the strip.
    b.width -= 1800;
    // The add- and subtract-time buttons' small places; the Start, Display and
    // menu buttons in a row near the top.
    b.cmdSubtractTime.top = 645;
    b.cmdAddTime.top = 435;
    b.cmdStart.top = 90;
    b.cmdDisplay.top = b.cmdStart.top;
    b.cmdLoan.top = b.cmdStart.top;
    // The quit button's small font.
    b.CmdQuitFont = 6.0f;
    return b;
}

BarLayout LargeBarLayout(const BarLayout& previous)
{
    BarLayout b = previous;
    // The Start and Display buttons at their large size and font.
    b.cmdStartFont = 16.0f;
    b.cmdStart.width = 1950;
    b.cmdStart.height = 510;
    b.cmdDisplayFont = 16.0f;
    b.cmdDisplay.width = 2430;
    b.cmdDisplay.height = 510;
    b.cmdDisplay.left = 2400;
    // The bar's large size; a wider strip and larger quit button.
    b.height = 870;
    b.width = 9360;
    b.shpGrayBar.width = 360;
    b.CmdQuit.width = b.CmdQuit.height = 260;
    b.CmdQuitFont = 16.0f;
    // The menu button at its large size and place.
    b.cmdLoanFont = 16.0f;
    b.cmdLoan.width = 370;
    b.cmdLoan.left = 5040;
    b.cmdLoan.height = 510;
    // The minimise button as large as the quit button, under it.
    b.cmdMin.width = b.CmdQuit.width;
    b.cmdMin.height = b.CmdQuit.height;
    b.cmdMinFont = 16.0f;
    b.cmdMin.left = b.CmdQuit.left;
    b.cmdMin.top = kLargeMinTop;
    // The quit and minimise buttons and the strip where the small layout put
    // them, until the bar's width is known.
    b.CmdQuit.left = 2710;
    b.cmdMin.left = b.CmdQuit.left;
    b.shpGrayBar.left = b.CmdQuit.left;
    // The bar ends 800 past the menu button's left; the background fills it.
    b.width = b.cmdLoan.left + 800;
    b.shpBackground = {0, 0, b.width, b.height};
    // The strip at the background's right edge, the quit and minimise buttons
    // centred on it.
    b.shpGrayBar = {b.shpBackground.width - 360, 0, 360, b.height};
    b.CmdQuit.left = b.shpGrayBar.width / 2 - b.CmdQuit.width / 2 + b.shpGrayBar.left;
    b.cmdMin.left = b.shpGrayBar.width / 2 - b.CmdQuit.width / 2 + b.shpGrayBar.left;
    // The Start, Display and menu buttons in a row; the add- and subtract-time
    // buttons back at their large places.
    b.cmdStart.top = 180;
    b.cmdDisplay.top = b.cmdStart.top;
    b.cmdLoan.top = b.cmdStart.top;
    b.cmdSubtractTime.top = 1000;
    b.cmdAddTime.top = 1500;
    return b;
}

BarLayout ClockBarLayout(const BarLayout& previous, bool small, double timerWidth,
                         double timerHeight, double countWidth, double countHeight)
{
    BarLayout b = previous;
    b.height = ClockBarHeight(small);
    b.shpBackground = {0, 0, b.width, b.height};
    const float font = ClockFontSize(small);
    b.lblTimerFont = b.lblCountFont = font;
    if (small) {
        b.lblTimer = {405, 360, timerWidth, timerHeight};
        b.lblCount = {b.lblTimer.left + b.lblTimer.width + 500, b.lblTimer.top, countWidth, countHeight};
        b.cmdMin.top = b.lblTimer.top + 350;
    } else {
        b.lblTimer = {350, 760, timerWidth, timerHeight};
        b.lblCount = {b.lblTimer.left + b.lblTimer.width + 1200, b.lblTimer.top, countWidth, countHeight};
        // 1000 below its place in the LARGE layout, however often the clock
        // is shown before the bar is laid out again (a question started
        // within 5 s of the last stop), so it never drops below the bar.
        b.cmdMin.top = kLargeMinTop + 1000;
    }
    b.shpGrayBar = {b.shpBackground.width - b.shpGrayBar.width, 0, b.shpGrayBar.width, b.height};
    return b;
}

QPoint ClampBarPlace(const QRect& bar, const QRect& available) { return KeepInRoom(bar, available); }

} // namespace quibbo
