#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace quibbo {

ScreenMode Screen::Mode() const { return set_ ? *set_ : PrimaryScreenMode(); }

ScreenMode PrimaryScreenMode()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {};
    const double ratio = s->devicePixelRatio();
    return {static_cast<int>(std::lround(s->geometry().width() * ratio)),
            static_cast<int>(std::lround(s->geometry().height() * ratio)),
            static_cast<int>(std::lround(s->logicalDotsPerInchX() * ratio))};
}

} // namespace quibbo
