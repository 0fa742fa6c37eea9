/*
 * Keeps a line's end points in parent coordinates and sizes the widget to their bounding box, so
 * painting shifts the points by the widget's own position.
 */
#include "controls/LineControl.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace quibbo {

LineControl::LineControl(QWidget* parent, const QString& objectName, int x1, int y1, int x2, int y2, QColor color)
    : QWidget(parent), x1_(x1), y1_(y1), x2_(x2), y2_(y2), color_(color)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    SetPoints(x1, y1, x2, y2);
}

void LineControl::SetPoints(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // One pixel is added on each axis so a flat line still has area: (10,5) to (40,5) gives a 31
    // by 1 box at (10,5).
    setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(color_);
    const QPoint origin = pos();
    p.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
}

} // namespace quibbo
