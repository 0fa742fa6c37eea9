// Arrow keys through XTest reach the focused X window. Runs only where an X
// display answers (scripts/test runs the tests under Xvfb); skipped elsewhere.
#include "platform/Clock.h"
#include "platform/KeySender.h"
#include "store/EventLog.h"
#include "support/Skip.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace quibbo::test {
namespace {

TEST(KeySenderX, ArrowKeysReachTheFocusedWindow)
{
    const char* name = std::getenv("DISPLAY");
    Display* d = name && *name ? XOpenDisplay(name) : nullptr;
    if (!d)
        QUIBBO_SKIP("no X display");
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
    XSelectInput(d, w, KeyPressMask | KeyReleaseMask | ExposureMask);
    XMapWindow(d, w);
    XSync(d, False);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);

    TempDir dir;
    FakeClock clock;
    EventLog log(clock);
    log.EventLogFile = dir / "events.log";
    int between = 0;
    XTestKeySender keys([&](const std::string& line) { log.LogEvent(line); }, [&] { ++between; });
    keys.PressArrow(ArrowKey::Right);
    keys.PressArrow(ArrowKey::Left);

    // The server hands the faked keys on by its own input queue: read until
    // the four have come (the bound only keeps a broken run from hanging).
    std::vector<std::pair<int, KeySym>> got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (got.size() < 4 && std::chrono::steady_clock::now() < end) {
        XSync(d, False);
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == KeyPress || e.type == KeyRelease)
                got.emplace_back(e.type, XLookupKeysym(&e.xkey, 0));
        }
        if (got.size() < 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    EXPECT_EQ(got, (std::vector<std::pair<int, KeySym>>{
                       {KeyPress, XK_Right}, {KeyRelease, XK_Right}, {KeyPress, XK_Left}, {KeyRelease, XK_Left}}));
    EXPECT_EQ(between, 2) << "window events handled between press and release";
    EXPECT_TRUE(ReadBytes(dir / "events.log").empty());
}

} // namespace
} // namespace quibbo::test
