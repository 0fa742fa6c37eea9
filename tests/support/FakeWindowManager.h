#pragma once
// On the X display of the xcb runs (Xvfb, no window manager), the tests play
// the window manager's part themselves: maximising and restoring a window
// as a manager does (its _NET_WM_STATE, then its place and size), and
// raising a window of its own accord (a click on its title bar) with the
// stacking it then publishes. What the screen shows on top is read from the
// X server's own stacking, among the test's windows alone (other test
// programs may share the display). Off X these do nothing and OnX() is
// false.
#include <QRect>

#include <vector>

class QWidget;

namespace quibbo::test {

bool OnX();
// Sets the window's state (maximised or not, kept above the others) and
// then gives it `place` (screen pixels).
void ManageWindow(QWidget& window, bool maximised, const QRect& place);
// Raises `window` and publishes `bottomFirst` as the stacking
// (_NET_CLIENT_LIST_STACKING); ForgetStacking takes it away again.
void RaiseAsWindowManager(QWidget& window, const std::vector<const QWidget*>& bottomFirst);
void ForgetStacking();
// Whether the X server stacks `upper` above `lower` (both shown).
bool StackedOver(const QWidget& upper, const QWidget& lower);

} // namespace quibbo::test
