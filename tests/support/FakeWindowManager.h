#pragma once
// On the X display of the xcb runs (Xvfb, no window manager), the tests play
// the window manager's part themselves: maximising and restoring a window
// as a manager does (its _NET_WM_STATE, then its place and size), and
// raising a window of its own accord (a click on its title bar) with the
// stacking it then publishes. What the screen shows on top is read from the
// X server's own stacking, among the test's windows alone (other test
// programs may share the display). Off X these do nothing and OnX() is
// false.
#include <QAbstractNativeEventFilter>
#include <QRect>

#include <vector>

class QWidget;

namespace quibbo::test {

bool OnX();
enum class WindowState { Normal, Maximised, FullScreen };
// Sets the window's state (kept above the others, and normal, maximised or
// full screen) and then gives it `place` (screen pixels).
void ManageWindow(QWidget& window, WindowState state, const QRect& place);
// Raises `window` and publishes `bottomFirst` as the stacking
// (_NET_CLIENT_LIST_STACKING); ForgetStacking takes it away again.
void RaiseAsWindowManager(QWidget& window, const std::vector<const QWidget*>& bottomFirst);
void ForgetStacking();
// Whether the X server stacks `upper` above `lower` (both shown).
bool StackedOver(const QWidget& upper, const QWidget& lower);

// Serves the X display in `rounds` round trips: each sends the X server a
// marker and serves the event loop until the marker has come back, so that
// every event the server sent before it has been handled, and the events
// posted in answer to them too. What the program and a window manager do to
// each other in so many rounds is then counted, whatever the machine's
// speed: each request that answers an event takes one more round. False
// when a marker never came back (a display gone); nothing off X.
bool RoundTrips(int rounds);

// For as long as it lives, plays a window manager that keeps `top` above
// `under` (as one keeps a full-screen window above every other): at once,
// and whenever `under` is raised over `top`, `top` goes back over it and
// the stacking {under, top} is published. Counts the raises of `under`.
class ManagerKeepingAbove final : public QAbstractNativeEventFilter {
public:
    ManagerKeepingAbove(QWidget& top, QWidget& under);
    ~ManagerKeepingAbove() override;
    int Raises() const { return raises_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QWidget& top_;
    QWidget& under_;
    int raises_ = 0;
};

} // namespace quibbo::test
