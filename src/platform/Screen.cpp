#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

// After Qt's headers: Xlib defines names Qt uses.
#include <X11/Xlib.h>

namespace quibbo {

ScreenMode Screen::Mode() const { return set_ ? *set_ : PrimaryScreenMode(); }

bool Screen::Compositing() const { return compositing_ ? *compositing_ : CompositorRunning(); }

ScreenMode PrimaryScreenMode()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {};
    const double ratio = s->devicePixelRatio();
    const QRect room = s->availableGeometry();
    return {static_cast<int>(std::lround(s->geometry().width() * ratio)),
            static_cast<int>(std::lround(s->geometry().height() * ratio)),
            static_cast<int>(std::lround(s->logicalDotsPerInchX() * ratio)),
            room.width(),
            room.height(),
            room.left(),
            room.top()};
}

QPoint KeepInRoom(const QRect& window, const QRect& room)
{
    int left = std::min(window.left(), room.left() + room.width() - window.width());
    int top = std::min(window.top(), room.top() + room.height() - window.height());
    left = std::max(left, room.left());
    top = std::max(top, room.top());
    return QPoint(left, top);
}

QPoint CentreInRoom(const QSize& window, const QRect& room)
{
    const QPoint centre = room.topLeft() + QPoint(room.width() / 2, room.height() / 2);
    return KeepInRoom(QRect(centre - QPoint(window.width() / 2, window.height() / 2), window), room);
}

namespace {

// The pixels of `window` that `keepClear` covers.
qint64 Covered(const QRect& window, const QRect& keepClear)
{
    const QRect both = window.intersected(keepClear);
    return both.isEmpty() ? 0 : static_cast<qint64>(both.width()) * both.height();
}

// Where in the room keepClear covers the least of the window, as near the
// centred place as that allows. Along either side the part covered is a
// rise, a level and a fall, so over the room it is least at one end or the
// other, or the same all along; the window's part covered is the product of
// the two sides'.
QPoint LeastCovered(const QSize& window, const QRect& room, const QRect& keepClear, QPoint centred)
{
    const int xs[] = {centred.x(), room.left(), std::max(room.left(), room.left() + room.width() - window.width())};
    const int ys[] = {centred.y(), room.top(), std::max(room.top(), room.top() + room.height() - window.height())};
    QPoint best = centred;
    qint64 least = Covered(QRect(centred, window), keepClear);
    for (const int x : xs) {
        for (const int y : ys) {
            const QPoint p(x, y);
            const qint64 covered = Covered(QRect(p, window), keepClear);
            if (covered < least ||
                (covered == least && (p - centred).manhattanLength() < (best - centred).manhattanLength())) {
                best = p;
                least = covered;
            }
        }
    }
    return best;
}

} // namespace

QPoint CentreInRoomClearOf(const QSize& window, const QRect& room, const QRect& keepClear)
{
    const QPoint centred = CentreInRoom(window, room);
    if (keepClear.isEmpty() || !QRect(centred, window).intersects(keepClear))
        return centred;
    // The four places beside it nearest to the centred one; those that leave
    // the room are no place.
    const int roomRight = room.left() + room.width();
    const int roomBottom = room.top() + room.height();
    const QPoint aside[] = {
        {std::max(centred.x(), keepClear.left() + keepClear.width()), centred.y()},
        {std::min(centred.x(), keepClear.left() - window.width()), centred.y()},
        {centred.x(), std::max(centred.y(), keepClear.top() + keepClear.height())},
        {centred.x(), std::min(centred.y(), keepClear.top() - window.height())},
    };
    std::optional<QPoint> best;
    for (const QPoint& p : aside) {
        const bool inRoom = p.x() >= room.left() && p.y() >= room.top() && p.x() + window.width() <= roomRight &&
                            p.y() + window.height() <= roomBottom;
        if (inRoom && (!best || (p - centred).manhattanLength() < (*best - centred).manhattanLength()))
            best = p;
    }
    return best ? *best : LeastCovered(window, room, keepClear, centred);
}

double FitFactor(const QSize& window, const QSize& room)
{
    if (room.isEmpty() || window.isEmpty())
        return 1.0;
    return std::min({1.0, static_cast<double>(room.width()) / window.width(),
                     static_cast<double>(room.height()) / window.height()});
}

QSize FittedSize(const QSize& window, const QSize& room)
{
    const double scale = FitFactor(window, room);
    if (scale >= 1.0)
        return window;
    return {std::min(room.width(), static_cast<int>(std::lround(window.width() * scale))),
            std::min(room.height(), static_cast<int>(std::lround(window.height() * scale)))};
}

QRect RoomClearOf(const QSize& window, const QRect& room, const QRect& keepClear)
{
    const QSize whole = FittedSize(window, room.size());
    if (room.isEmpty() || keepClear.isEmpty() ||
        !QRect(CentreInRoomClearOf(whole, room, keepClear), whole).intersects(keepClear))
        return room;
    const int roomRight = room.left() + room.width();
    const int roomBottom = room.top() + room.height();
    const int clearRight = keepClear.left() + keepClear.width();
    const int clearBottom = keepClear.top() + keepClear.height();
    const QRect beside[] = {
        {room.left(), clearBottom, room.width(), roomBottom - clearBottom},
        {clearRight, room.top(), roomRight - clearRight, room.height()},
        {room.left(), room.top(), room.width(), keepClear.top() - room.top()},
        {room.left(), room.top(), keepClear.left() - room.left(), room.height()},
    };
    std::optional<QRect> best;
    for (const QRect& part : beside) {
        if (part.isEmpty())
            continue;
        if (!best || FitFactor(window, part.size()) > FitFactor(window, best->size()))
            best = part;
    }
    const double least = std::min(kLeastClearFit, FitFactor(window, room.size()));
    if (!best || FitFactor(window, best->size()) >= least)
        return best.value_or(room);
    // Clear of it, the window would be too small to read. At its least it
    // goes where keepClear covers the least of it; where keepClear covers as
    // much of it at the size the room allows, it keeps that size.
    const QSize smallest(static_cast<int>(std::lround(window.width() * least)),
                         static_cast<int>(std::lround(window.height() * least)));
    const QRect small(CentreInRoomClearOf(smallest, room, keepClear), smallest);
    const QRect large(CentreInRoomClearOf(whole, room, keepClear), whole);
    return Covered(small, keepClear) < Covered(large, keepClear) ? small : room;
}

bool CompositorRunning()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    const auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return true;
    return CompositorRunningOn(x11->display());
}

bool CompositorRunningOn(void* xDisplay)
{
    auto* d = static_cast<Display*>(xDisplay);
    if (!d)
        return true;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
    const Atom selection = XInternAtom(d, name.c_str(), False);
    return XGetSelectionOwner(d, selection) != None;
}

} // namespace quibbo
