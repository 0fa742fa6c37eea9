#pragma once
// What a widget drew, read from its pixels: where its text's ink lies, and
// how tall a line's letters are when nothing cuts them.
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace quibbo::test {

// Where `area` of `image` shows ink: the pixels clearly unlike `paper`.
inline QRect InkIn(const QImage& image, const QRect& area, const QColor& paper)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int unlike =
                std::abs(c.red() - paper.red()) + std::abs(c.green() - paper.green()) + std::abs(c.blue() - paper.blue());
            if (unlike > 120)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The height of a line's letters, accents included, in `font`, drawn
// where nothing cuts them.
inline int InkHeight(const QString& line, const QFont& font)
{
    const QFontMetrics metrics(font);
    QImage canvas(metrics.horizontalAdvance(line) + 40, 3 * metrics.height(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(20, metrics.height() * 2, line);
    p.end();
    return InkIn(canvas, canvas.rect(), Qt::white).height();
}

// Whether a frame drawn around `frame` (a place in the window's own pixels)
// shows all four sides in `image`, the window drawn at the image's device
// pixel ratio: ink at the middle of each side, within its first two pixels.
inline bool FrameWhole(const QImage& image, const QRect& frame, const QColor& paper)
{
    const double ratio = image.devicePixelRatio();
    const int left = static_cast<int>(std::floor(frame.left() * ratio));
    const int top = static_cast<int>(std::floor(frame.top() * ratio));
    const int right = static_cast<int>(std::ceil((frame.right() + 1) * ratio)) - 1;
    const int bottom = static_cast<int>(std::ceil((frame.bottom() + 1) * ratio)) - 1;
    const int middleX = (left + right) / 2;
    const int middleY = (top + bottom) / 2;
    const auto inked = [&](const QRect& area) { return InkIn(image, area, paper).isValid(); };
    return inked(QRect(left, middleY, 2, 1)) && inked(QRect(right - 1, middleY, 2, 1)) &&
           inked(QRect(middleX, top, 1, 2)) && inked(QRect(middleX, bottom - 1, 1, 2));
}

} // namespace quibbo::test
