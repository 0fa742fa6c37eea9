/*
 * Holds the fill and border as packed colour numbers, converts them with VbColor at each paint,
 * and repaints on every setter.
 */
#include "controls/ShapeControl.h"

#include "controls/WindowHelpers.h"

#include <QPainter>

namespace quibbo {

ShapeControl::ShapeControl(QWidget* parent, const QString& objectName, std::uint32_t fillColor,
                           std::uint32_t borderColor)
    : QWidget(parent), fill_(fillColor), border_(borderColor)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::SetFillColor(std::uint32_t c)
{
    fill_ = c;
    update();
}

void ShapeControl::SetBorderColor(std::uint32_t c)
{
    border_ = c;
    update();
}

void ShapeControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), VbColor(fill_));
    p.setPen(VbColor(border_));
    p.setBrush(Qt::NoBrush);
    // Shrunk by one on the right and bottom so the one-pixel pen stays inside: a 20 by 10 widget
    // gets its border on columns 0 and 19.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quibbo
