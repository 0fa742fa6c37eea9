#pragma once
// Small helpers of the results windows: twips, fonts and the window's place
// on the screen. Keeping a window on top and its translucency are the shared
// ones of controls/WindowHelpers.h.
#include <QFont>

class QWidget;

namespace quibbo::display {

constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(double twips);
inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// A Windows font by name and point size at 96 dpi, mapped to the installed
// fonts (Trebuchet MS, Arial and MS Sans Serif fall back to Liberation Sans).
QFont WindowsFont(const char* family, double points, bool bold = false);
// The window's own default font, in which the chart measures its labels.
QFont DefaultWindowFont();

// The outer place and size of a top-level window in twips. The size counts
// a fixed frame around the client area (4-pixel borders and a caption, as
// the window-place file has always held it), so that a stored size gives
// the same client area, and the same chart, whatever the window manager
// draws around it. The place is the frame's true top-left corner.
constexpr int kFramePixelsX = 8;
constexpr int kFramePixelsY = 26;
struct TwipsRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
TwipsRect WindowTwips(const QWidget& window);
void ResizeTwips(QWidget& window, int widthTwips, int heightTwips);
void MoveTwips(QWidget& window, int leftTwips, int topTwips);
// Width of the primary screen, and the right edge of the desktop the window
// is on (all monitors), in twips.
int PrimaryScreenWidthTwips();
int DesktopRightTwips(const QWidget& window);

} // namespace quibbo::display
