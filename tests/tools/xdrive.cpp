// Drives the real program on an X display for the smoke run, as an
// instructor would: finds its windows, clicks and types through XTest, and
// tells whether a window is painted (what the screen shows over it is not
// all one colour). Reads the screen's own pixels (GetImage of the root).
// Under a window manager the program's windows sit inside the manager's
// frames: they are found below the frames, placed where the screen shows
// them.
//
//   xdrive wait <WxH> [seconds]          waits for a shown window of that size
//   xdrive wait-title <title> [seconds]   waits for a shown window of that title
//   xdrive wait-gone <WxH|title> [seconds] waits until no such window is shown
//   xdrive count <WxH|title>              prints how many such windows are shown
//   xdrive painted <WxH|title>            exit 0 when painted, 1 when one colour
//   xdrive pixels <WxH|title>             prints a checksum of what the screen
//                                         shows over the window
//   xdrive click <WxH|title> <x> <y>      clicks at x,y inside the window
//   xdrive key <keysym name> [modifier]   presses and releases a key (with
//                                         e.g. Alt_L held)
//   xdrive close <WxH|title>              asks the window to close, as a window
//                                         manager does (WM_DELETE_WINDOW)
//   xdrive list                           prints the shown windows (size, title)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Found {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;
};

std::string nameOf(Display* d, Window w)
{
    char* name = nullptr;
    std::string text;
    if (XFetchName(d, w, &name) && name)
        text = name;
    if (name)
        XFree(name);
    return text;
}

bool matches(const Found& f, const std::string& what)
{
    const auto cross = what.find('x');
    if (cross != std::string::npos && std::isdigit(static_cast<unsigned char>(what[0]))) {
        const int width = std::atoi(what.c_str());
        const int height = std::atoi(what.c_str() + cross + 1);
        return f.width == width && f.height == height;
    }
    return f.name == what;
}

// Every shown window, the top of the stack first: the root's children and,
// inside each, the windows below it (a window manager's frame holds the
// program's window).
void shown(Display* d, Window parent, std::vector<Found>& out, int depth = 0)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count))
        return;
    for (int i = static_cast<int>(count) - 1; i >= 0; --i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable || a.c_class == InputOnly)
            continue;
        Found f;
        f.window = children[i];
        f.width = a.width;
        f.height = a.height;
        f.name = nameOf(d, children[i]);
        Window child = 0;
        XTranslateCoordinates(d, children[i], DefaultRootWindow(d), 0, 0, &f.x, &f.y, &child);
        out.push_back(f);
        if (depth < 3)
            shown(d, children[i], out, depth + 1);
    }
    if (children)
        XFree(children);
}

std::vector<Found> findAll(Display* d, const std::string& what)
{
    std::vector<Found> all, hits;
    shown(d, DefaultRootWindow(d), all);
    for (const Found& f : all) {
        if (!matches(f, what))
            continue;
        // A manager's frame of the same place and size is the same window.
        bool same = false;
        for (const Found& h : hits)
            same = same || (h.x == f.x && h.y == f.y && h.width == f.width && h.height == f.height);
        if (!same)
            hits.push_back(f);
    }
    return hits;
}

Found find(Display* d, const std::string& what)
{
    const std::vector<Found> hits = findAll(d, what);
    return hits.empty() ? Found{} : hits.front();
}

bool waitUntil(double seconds, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

Found waitFor(Display* d, const std::string& what, double seconds)
{
    Found f;
    waitUntil(seconds, [&] {
        f = find(d, what);
        return f.window != 0;
    });
    return f;
}

// What the screen shows over the window (the parts of it on the screen).
XImage* grab(Display* d, const Found& f)
{
    const int sw = DisplayWidth(d, DefaultScreen(d));
    const int sh = DisplayHeight(d, DefaultScreen(d));
    const int x0 = std::max(0, f.x), y0 = std::max(0, f.y);
    const int x1 = std::min(sw, f.x + f.width), y1 = std::min(sh, f.y + f.height);
    if (x1 <= x0 || y1 <= y0)
        return nullptr;
    return XGetImage(d, DefaultRootWindow(d), x0, y0, static_cast<unsigned>(x1 - x0),
                     static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
}

bool painted(Display* d, const Found& f)
{
    XImage* image = grab(d, f);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < image->height && !varied; ++y)
        for (int x = 0; x < image->width && !varied; ++x)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

// FNV-1a over the pixels.
std::uint64_t pixels(Display* d, const Found& f)
{
    XImage* image = grab(d, f);
    if (!image)
        return 0;
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            h ^= XGetPixel(image, x, y);
            h *= 1099511628211ull;
        }
    XDestroyImage(image);
    return h;
}

bool takesProtocols(Display* d, Window w)
{
    Atom* protocols = nullptr;
    int n = 0;
    const bool has = XGetWMProtocols(d, w, &protocols, &n) != 0;
    if (protocols)
        XFree(protocols);
    return has;
}

// The window that takes WM_PROTOCOLS: the one found, or, when that is a
// manager's frame, the window inside it; 0 when there is none.
Window client(Display* d, Window w)
{
    if (takesProtocols(d, w))
        return w;
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &up, &children, &count))
        for (unsigned int i = 0; i < count && !found; ++i)
            found = client(d, children[i]);
    if (children)
        XFree(children);
    return found;
}

void sendClose(Display* d, Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
}

void list(Display* d)
{
    std::vector<Found> all;
    shown(d, DefaultRootWindow(d), all);
    for (const Found& f : all)
        std::printf("%dx%d at %d,%d \"%s\"\n", f.width, f.height, f.x, f.y, f.name.c_str());
}

} // namespace

// A window can go between the listing of the windows and the question about
// it (a window manager makes and drops frames all the time): such an error
// only means that the window is gone, not that the run failed.
int ignoreGoneWindows(Display*, XErrorEvent*) { return 0; }

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "xdrive: wait|wait-title|wait-gone|count|painted|pixels|click|key|close|list ...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xdrive: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreGoneWindows);
    const std::string verb = argv[1];
    int result = 2;
    if ((verb == "wait" || verb == "wait-title") && argc >= 3) {
        const Found f = waitFor(d, argv[2], argc >= 4 ? std::atof(argv[3]) : 20);
        result = f.window ? 0 : 1;
        if (!f.window)
            std::fprintf(stderr, "xdrive: no window %s\n", argv[2]);
    } else if (verb == "wait-gone" && argc >= 3) {
        result = waitUntil(argc >= 4 ? std::atof(argv[3]) : 20, [&] { return find(d, argv[2]).window == 0; }) ? 0 : 1;
        if (result)
            std::fprintf(stderr, "xdrive: window %s still shown\n", argv[2]);
    } else if (verb == "count" && argc >= 3) {
        std::printf("%zu\n", findAll(d, argv[2]).size());
        result = 0;
    } else if (verb == "painted" && argc >= 3) {
        const Found f = waitFor(d, argv[2], 5);
        result = f.window && painted(d, f) ? 0 : 1;
    } else if (verb == "pixels" && argc >= 3) {
        const Found f = waitFor(d, argv[2], 5);
        if (f.window) {
            std::printf("%016llx\n", static_cast<unsigned long long>(pixels(d, f)));
            result = 0;
        } else {
            std::fprintf(stderr, "xdrive: no window %s\n", argv[2]);
            result = 1;
        }
    } else if (verb == "click" && argc >= 5) {
        const Found f = waitFor(d, argv[2], 5);
        if (f.window) {
            XTestFakeMotionEvent(d, -1, f.x + std::atoi(argv[3]), f.y + std::atoi(argv[4]), CurrentTime);
            XSync(d, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
            result = 0;
        } else {
            std::fprintf(stderr, "xdrive: no window %s to click\n", argv[2]);
            result = 1;
        }
    } else if (verb == "close" && argc >= 3) {
        const Found f = waitFor(d, argv[2], 5);
        if (f.window) {
            const Window c = client(d, f.window);
            sendClose(d, c ? c : f.window);
            result = 0;
        } else {
            std::fprintf(stderr, "xdrive: no window %s to close\n", argv[2]);
            result = 1;
        }
    } else if (verb == "list") {
        list(d);
        result = 0;
    } else if (verb == "key" && argc >= 3) {
        const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[2]));
        const KeyCode held = argc >= 4 ? XKeysymToKeycode(d, XStringToKeysym(argv[3])) : 0;
        if (code) {
            if (held)
                XTestFakeKeyEvent(d, held, True, CurrentTime);
            XTestFakeKeyEvent(d, code, True, CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
            if (held)
                XTestFakeKeyEvent(d, held, False, CurrentTime);
            result = 0;
        }
    }
    XSync(d, False);
    XCloseDisplay(d);
    return result;
}
