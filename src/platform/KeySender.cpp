/*
 * Sends arrow key strokes to the focused window through XTest. The display is opened at the first
 * key, and only once. When opening fails, the reason is kept and every later key only writes it to
 * the log.
 */
#include "platform/KeySender.h"


#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace quibbo {

const char* ArrowKeyName(ArrowKey key) { return key == ArrowKey::Left ? "Left" : "Right"; }

XTestKeySender::XTestKeySender(std::function<void(const std::string&)> logEvent,
                               std::function<void()> serveEvents)
    : logEvent_(std::move(logEvent)), serveEvents_(std::move(serveEvents))
{
}

XTestKeySender::~XTestKeySender()
{
    if (display_)
        XCloseDisplay(static_cast<Display*>(display_));
}

// Tries to open at most once. tried_ makes a failed attempt final, so a missing display costs one
// attempt rather than one per key. failure_ keeps the reason for each later log line.
bool XTestKeySender::open()
{
    if (display_)
        return true;
    if (tried_)
        return false;
    tried_ = true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        failure_ = "no X display";
        return false;
    }
    Display* d = XOpenDisplay(name);
    if (!d) {
        failure_ = std::string("cannot open X display ") + name;
        return false;
    }
    // The event and error bases and the version are not used; only whether the extension exists
    // matters.
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        failure_ = std::string("X display ") + name + " has no XTest extension";
        return false;
    }
    display_ = d;
    return true;
}

void XTestKeySender::PressArrow(ArrowKey key)
{
    if (!open()) {
        logEvent_(std::string("Arrow key ") + ArrowKeyName(key) + " not sent: " + failure_);
        return;
    }
    auto* d = static_cast<Display*>(display_);
    const KeyCode code = XKeysymToKeycode(d, key == ArrowKey::Left ? XK_Left : XK_Right);
    // A keyboard map without that keysym gives code 0, which is no key to send.
    if (code == 0) {
        logEvent_(std::string("Arrow key ") + ArrowKeyName(key) + " not sent: no key code");
        return;
    }
    // Synced, not only flushed: the press has reached the server before the
    // window gets to handle it, and the release before the caller goes on.
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
    // With no serveEvents_ callback, the release follows the press directly.
    if (serveEvents_)
        serveEvents_();
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
}

} // namespace quibbo
