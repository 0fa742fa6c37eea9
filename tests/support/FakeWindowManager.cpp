/*
 * Plays a window manager's part on the X display by sending Xlib requests over the display
 * connection Qt itself uses, each batch ended with XSync so the server has carried it out before
 * the call returns. Whether one window is on top is read back with XQueryTree from the root's
 * children. RoundTrips counts rounds with a marker on a hidden window of its own, seen by a native
 * event filter. ManagerKeepingAbove watches ConfigureNotify events of `under` and raises `top`
 * again. Off X the display is null and each call returns at once.
 */
#include "support/FakeWindowManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

// After Qt's headers: Xlib defines names Qt uses.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quibbo::test {

namespace {

Display* XDisplay()
{
    // Checked first because the X11 native interface exists only on the xcb platform; a null
    // display makes every caller below return without doing anything.
    if (!OnX())
        return nullptr;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

::Window XWindow(const QWidget& w) { return static_cast<::Window>(w.winId()); }

// A native event as the X event `Event` when it is one of `kind`, else null.
template <class Event>
const Event* XEventOf(const QByteArray& type, void* message, int kind)
{
    if (type != QByteArrayLiteral("xcb_generic_event_t"))
        return nullptr;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks events sent with SendEvent; masking it lets those match
    // `kind` as well.
    return (e->response_type & 0x7f) == kind ? reinterpret_cast<const Event*>(e) : nullptr;
}

} // namespace

bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void ManageWindow(QWidget& window, WindowState placement, const QRect& place)
{
    Display* d = XDisplay();
    if (!d)
        return;
    // ABOVE is always in the list, and PropModeReplace swaps the whole list, so Normal also takes
    // away any earlier maximised or full-screen state.
    std::vector<Atom> state = {XInternAtom(d, "_NET_WM_STATE_ABOVE", False)};
    if (placement == WindowState::Maximised) {
        state.push_back(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        state.push_back(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    } else if (placement == WindowState::FullScreen) {
        state.push_back(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
    }
    XChangeProperty(d, XWindow(window), XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state.data()), static_cast<int>(state.size()));
    XMoveResizeWindow(d, XWindow(window), place.x(), place.y(), static_cast<unsigned>(place.width()),
                      static_cast<unsigned>(place.height()));
    // Waits until the server has handled both the state and the move, so a query right after sees
    // them.
    XSync(d, False);
}

void RaiseAsWindowManager(QWidget& window, const std::vector<const QWidget*>& bottomFirst)
{
    Display* d = XDisplay();
    if (!d)
        return;
    XRaiseWindow(d, XWindow(window));
    std::vector<::Window> order;
    for (const QWidget* w : bottomFirst)
        order.push_back(XWindow(*w));
    // The list goes on the root window as given, bottom first, and replaces any earlier one; only
    // `window` is actually restacked.
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(order.data()),
                    static_cast<int>(order.size()));
    XSync(d, False);
}

void ForgetStacking()
{
    if (Display* d = XDisplay()) {
        XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False));
        XSync(d, False);
    }
}

bool StackedOver(const QWidget& upper, const QWidget& lower)
{
    Display* d = XDisplay();
    if (!d)
        return false;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // The root's children come back in stacking order; a window that is not a direct child of the
    // root is not found, and the answer is then false.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return false;
    // The root's children, the bottom one first.
    const std::vector<::Window> order(children, children + count);
    // Freed only after the copy; `order` owns the list from here on.
    if (children)
        XFree(children);
    const auto up = std::find(order.begin(), order.end(), XWindow(upper));
    const auto low = std::find(order.begin(), order.end(), XWindow(lower));
    return up != order.end() && low != order.end() && up > low;
}

namespace {

// Sees the marker of RoundTrips come back: a property change on a window of
// its own, which no other program watches.
class RoundTripMarker final : public QAbstractNativeEventFilter {
public:
    // A 1x1 window that is never mapped; selecting PropertyChangeMask makes the server report each
    // change to the marker property.
    explicit RoundTripMarker(Display* d)
        : d_(d), window_(XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)),
          atom_(XInternAtom(d, "QUIBBO_TEST_ROUND_TRIP", False))
    {
        XSelectInput(d, window_, PropertyChangeMask);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~RoundTripMarker() override
    {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        XDestroyWindow(d_, window_);
        XFlush(d_);
    }

    // Sends the marker after every request made so far, and serves the
    // event loop until it came back. (The time limit only keeps a display
    // that is gone from holding the test; it decides nothing else.)
    bool Send()
    {
        back_ = false;
        // Each round writes the next count as the property's value.
        const long round = ++sent_;
        XChangeProperty(d_, window_, atom_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&round), 1);
        XFlush(d_);
        const QDeadlineTimer hung(30000);
        // Waits in slices of at most 100 ms, so the loop checks `back_` and the deadline after
        // each one.
        while (!back_ && !hung.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        // What the events posted in answer (queued calls among them).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return back_;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* p = XEventOf<xcb_property_notify_event_t>(type, message, XCB_PROPERTY_NOTIFY);
        if (p && p->window == window_ && p->atom == atom_)
            back_ = true;
        // Returns false so Qt still handles every event it sees.
        return false;
    }

private:
    Display* d_;
    ::Window window_;
    Atom atom_;
    long sent_ = 0;
    bool back_ = false;
};

} // namespace

bool RoundTrips(int rounds)
{
    Display* d = XDisplay();
    // Off X there is nothing to wait for, so this counts as success.
    if (!d)
        return true;
    RoundTripMarker marker(d);
    for (int i = 0; i < rounds; ++i)
        if (!marker.Send())
            return false;
    return true;
}

ManagerKeepingAbove::ManagerKeepingAbove(QWidget& top, QWidget& under) : top_(top), under_(under)
{
    // Installed before the first raise, so configure events caused by that raise are already
    // watched.
    QCoreApplication::instance()->installNativeEventFilter(this);
    RaiseAsWindowManager(top_, {&under_, &top_});
}

ManagerKeepingAbove::~ManagerKeepingAbove()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    // Removes the published stacking so later tests do not read this one.
    ForgetStacking();
}

bool ManagerKeepingAbove::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    const auto* c = XEventOf<xcb_configure_notify_event_t>(type, message, XCB_CONFIGURE_NOTIFY);
    // Events for any other window, `top` among them, are ignored, so raising `top` does not set
    // off this handler again.
    if (!c || c->window != XWindow(under_) || !StackedOver(under_, top_))
        return false;
    ++raises_;
    RaiseAsWindowManager(top_, {&under_, &top_});
    return false;
}

} // namespace quibbo::test
