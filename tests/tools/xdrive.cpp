// Drives the real program on an X display for the smoke run, as an
// instructor would: finds its windows, clicks and types through XTest, and
// tells whether a window is painted (what the screen shows over it is not
// all one colour). Reads the screen's own pixels (GetImage of the root).
//
//   xdrive wait <WxH> [seconds]          waits for a shown window of that size
//   xdrive wait-title <title> [seconds]   waits for a shown window of that title
//   xdrive painted <WxH|title>            exit 0 when painted, 1 when one colour
//   xdrive click <WxH|title> <x> <y>      clicks at x,y inside the window
//   xdrive key <keysym name>              presses and releases a key
//   xdrive list                           prints the shown windows (size, title)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Found {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

bool matches(Display* d, Window w, const XWindowAttributes& a, const std::string& what)
{
    const auto cross = what.find('x');
    if (cross != std::string::npos && std::isdigit(static_cast<unsigned char>(what[0]))) {
        const int width = std::atoi(what.c_str());
        const int height = std::atoi(what.c_str() + cross + 1);
        return a.width == width && a.height == height;
    }
    char* name = nullptr;
    const bool ok = XFetchName(d, w, &name) && name && what == name;
    if (name)
        XFree(name);
    return ok;
}

Found find(Display* d, const std::string& what)
{
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Found found;
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return found;
    // Top of the stack first.
    for (int i = static_cast<int>(count) - 1; i >= 0 && !found.window; --i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            matches(d, children[i], a, what))
            found = {children[i], a.x, a.y, a.width, a.height};
    }
    if (children)
        XFree(children);
    return found;
}

Found waitFor(Display* d, const std::string& what, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const Found f = find(d, what);
        if (f.window)
            return f;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

bool painted(Display* d, const Found& f)
{
    XImage* image = XGetImage(d, DefaultRootWindow(d), f.x, f.y, static_cast<unsigned>(f.width),
                              static_cast<unsigned>(f.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < f.height && !varied; ++y)
        for (int x = 0; x < f.width && !varied; ++x)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

void list(Display* d)
{
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        char* name = nullptr;
        XFetchName(d, children[i], &name);
        std::printf("%dx%d at %d,%d \"%s\"\n", a.width, a.height, a.x, a.y, name ? name : "");
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "xdrive: wait|wait-title|painted|click|key ...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xdrive: no X display\n");
        return 2;
    }
    const std::string verb = argv[1];
    int result = 2;
    if ((verb == "wait" || verb == "wait-title") && argc >= 3) {
        const Found f = waitFor(d, argv[2], argc >= 4 ? std::atof(argv[3]) : 20);
        result = f.window ? 0 : 1;
        if (!f.window)
            std::fprintf(stderr, "xdrive: no window %s\n", argv[2]);
    } else if (verb == "painted" && argc >= 3) {
        const Found f = waitFor(d, argv[2], 5);
        result = f.window && painted(d, f) ? 0 : 1;
    } else if (verb == "click" && argc >= 5) {
        const Found f = waitFor(d, argv[2], 5);
        if (f.window) {
            XTestFakeMotionEvent(d, -1, f.x + std::atoi(argv[3]), f.y + std::atoi(argv[4]), CurrentTime);
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
            result = 0;
        } else {
            std::fprintf(stderr, "xdrive: no window %s to click\n", argv[2]);
            result = 1;
        }
    } else if (verb == "list") {
        list(d);
        result = 0;
    } else if (verb == "key" && argc >= 3) {
        const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[2]));
        if (code) {
            XTestFakeKeyEvent(d, code, True, CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
            result = 0;
        }
    }
    XSync(d, False);
    XCloseDisplay(d);
    return result;
}
