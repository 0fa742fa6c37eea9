/*
 * Converts between twips and pixels at 15 twips per pixel, and places top-level windows in twips
 * with a fixed frame counted around the client area.
 */
#include "display/DisplayStyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace quibbo::display {

int TwipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

TwipsRect WindowTwips(const QWidget& window)
{
    const QRect r = window.frameGeometry();
    // The size comes from the client area plus the fixed frame, not from the real frame. A 400 by
    // 300 client gives 6120 by 4890 twips, and ResizeTwips turns that back into 400 by 300.
    return {PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(window.width() + kFramePixelsX),
            PixelsToTwips(window.height() + kFramePixelsY)};
}

void ResizeTwips(QWidget& window, int widthTwips, int heightTwips)
{
    window.resize(TwipsToPixels(widthTwips) - kFramePixelsX, TwipsToPixels(heightTwips) - kFramePixelsY);
}

void MoveTwips(QWidget& window, int leftTwips, int topTwips)
{
    window.move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

int PrimaryScreenWidthTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().width()) : 0;
}

int DesktopRightTwips(const QWidget& window)
{
    const QScreen* s = window.screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return 0;
    const QRect desk = s->virtualGeometry();
    return PixelsToTwips(desk.x() + desk.width());
}

} // namespace quibbo::display
