/*
 * Reads the window manager's stacking of its windows from the X root window and watches it for
 * changes. XDisplay yields the Xlib display only when the GUI application runs on the xcb
 * platform; every public function answers nothing, or hands back an inert QObject, when that
 * display is null. StackingList fetches the _NET_CLIENT_LIST_STACKING property as a list of window
 * ids with the bottom one first, and StackedAbove and StackingWithout only search or filter that
 * list. WatchStacking builds a StackingWatcher, which adds property-change events to the root's
 * event mask, filters the native xcb events for changes to that one property, and folds each burst
 * of them into one queued callback.
 */
#include "platform/Stacking.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <vector>

#include <xcb/xcb.h>

// After Qt's headers: Xlib defines names Qt uses.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quibbo {

namespace {

// The program's X display, or null off X.
Display* XDisplay()
{
    // qobject_cast gives null for a plain QCoreApplication, so a program without a GUI gets a null
    // display here as well.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

Atom StackingAtom(Display* d) { return XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False); }

// The managed windows, the bottom one first; empty without a window manager
// that says.
std::vector<unsigned long> StackingList(Display* d)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // Asks for up to 1 << 16 = 65536 32-bit items from offset 0 and leaves the property in place;
    // a failed request leaves `out` empty.
    if (XGetWindowProperty(d, DefaultRootWindow(d), StackingAtom(d), 0, 1L << 16, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) != Success)
        return out;
    // Xlib hands back format-32 data as an array of C longs, which is why it is read as unsigned
    // long; any other type or format gives an empty list.
    if (data && type == XA_WINDOW && format == 32) {
        const auto* windows = reinterpret_cast<const unsigned long*>(data);
        out.assign(windows, windows + count);
    }
    // The buffer is freed even when its type or format was not the expected one.
    if (data)
        XFree(data);
    return out;
}

class StackingWatcher final : public QObject, public QAbstractNativeEventFilter {
public:
    StackingWatcher(Display* d, std::function<void()> restacked)
        : restacked_(std::move(restacked)), root_(DefaultRootWindow(d)), atom_(StackingAtom(d))
    {
        // The root's property changes, added to what the toolkit already
        // asks of the root.
        XWindowAttributes a;
        // XSelectInput replaces this client's whole mask on the root, so the mask already selected
        // (your_event_mask) is ORed in to keep the toolkit's own root events.
        if (XGetWindowAttributes(d, root_, &a))
            XSelectInput(d, root_, a.your_event_mask | PropertyChangeMask);
        XFlush(d);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~StackingWatcher() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks an event sent by another client, so masking it with
        // 0x7f lets those notifications count too.
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        // While a call is still queued, further changes are ignored: the queued call reads the
        // stacking as it stands when it runs.
        if (p->window != root_ || p->atom != atom_ || pending_)
            return false;
        // Once for a burst of changes, from the event loop.
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                restacked_();
            },
            Qt::QueuedConnection);
        // Returning false always lets Qt go on handling the event.
        return false;
    }

private:
    std::function<void()> restacked_;
    unsigned long root_;
    unsigned long atom_;
    bool pending_ = false;
};

} // namespace

std::optional<bool> StackedAbove(const QWindow& upper, const QWindow& lower)
{
    Display* d = XDisplay();
    if (!d)
        return std::nullopt;
    const std::vector<unsigned long> order = StackingList(d);
    const auto up = std::find(order.begin(), order.end(), static_cast<unsigned long>(upper.winId()));
    const auto low = std::find(order.begin(), order.end(), static_cast<unsigned long>(lower.winId()));
    if (up == order.end() || low == order.end())
        return std::nullopt;
    // The list runs bottom first, so a later position means higher; with order {10, 20, 30}, upper
    // 30 and lower 10 give true.
    return up > low;
}

std::optional<std::vector<WId>> StackingWithout(const QWindow& left)
{
    Display* d = XDisplay();
    if (!d)
        return std::nullopt;
    const std::vector<unsigned long> order = StackingList(d);
    // An empty list means no manager reports a stacking; a list holding only `left` still returns
    // an empty vector, which counts as an answer.
    if (order.empty())
        return std::nullopt;
    std::vector<WId> others;
    for (const unsigned long w : order)
        if (w != static_cast<unsigned long>(left.winId()))
            others.push_back(static_cast<WId>(w));
    return others;
}

std::unique_ptr<QObject> WatchStacking(std::function<void()> restacked)
{
    Display* d = XDisplay();
    // Off X a plain QObject stands in, so the caller can hold the result the same way; the
    // callback is never called.
    if (!d)
        return std::make_unique<QObject>();
    return std::make_unique<StackingWatcher>(d, std::move(restacked));
}

} // namespace quibbo
