#include "controls/WindowHelpers.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/Skip.h"

#include <cstdlib>
#include <string>

// After Qt's headers: Xlib defines names Qt uses.
#include <X11/Xlib.h>

using namespace quibbo;
using quibbo::test::TempDir;
using quibbo::test::WriteBytes;

namespace {

TEST(ScreenTest, ResolutionTextAndMinimum)
{
    struct Case {
        int w, h;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {1024, 768, "768X1024", true},
        {1280, 1024, "1024X1280", true},
        {1024, 600, "600X1024", false},
        {800, 600, "600X800", false},
        {1023, 1200, "1200X1023", false},
        {0, 0, "0X0", false},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        EXPECT_EQ(ScreenResolutionText(c.w, c.h, text), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(text, c.text);
    }
}

TEST(ScreenTest, CompactRuleOnlyAt1024x768AboveNormalDpi)
{
    EXPECT_TRUE(IsCompactScreen(1024, 768, 120));
    EXPECT_FALSE(IsCompactScreen(1024, 768, 96));
    EXPECT_FALSE(IsCompactScreen(1280, 1024, 120));
    EXPECT_FALSE(IsCompactScreen(800, 600, 120));
}

// A window that stays below the bar is centred on its room, and moved
// straight aside, as little as needed, where the centred place would put it
// under the bar and the room has a place beside the bar; else it goes where
// the bar covers the least of it. A window without such a place, even made as small as the room
// needs, is fitted to the part of the room beside the bar that leaves it
// largest, but made no smaller than the class can read: at that least size
// it goes where the bar covers the least of it, and where that is no less
// than at the size the room allows, it keeps that size. (Figures of the
// roll call and the bar with its clock.)
TEST(ScreenTest, AWindowIsCentredClearOfTheBarWhereTheRoomAllows)
{
    const struct {
        const char* name;
        QSize window;
        QRect room, bar;
        QPoint at;
        QRect fittedTo;
        // The pixels of the window, fitted and placed, that the bar covers.
        int covered;
    } cases[] = {
        {"the bar away from it", {994, 728}, {0, 30, 1280, 994}, {0, 0, 192, 61}, {143, 163}, {0, 30, 1280, 994}, 0},
        {"room right of the bar", {838, 614}, {0, 0, 1093, 614}, {0, 0, 192, 61}, {192, 0}, {0, 0, 1093, 614}, 0},
        {"room below the bar", {819, 507}, {0, 0, 819, 614}, {0, 0, 192, 61}, {0, 61}, {0, 0, 819, 614}, 0},
        {"room left of the bar", {838, 614}, {0, 0, 1093, 614}, {900, 300, 193, 61}, {62, 0}, {0, 0, 1093, 614}, 0},
        {"room above the bar", {819, 507}, {0, 0, 819, 614}, {300, 540, 192, 61}, {0, 33}, {0, 0, 819, 614}, 0},
        {"no room beside the bar", {838, 614}, {0, 0, 1093, 614}, {0, 0, 389, 122}, {255, 0}, {389, 0, 704, 614}, 0},
        {"no room beside the bar, taller than the room", {994, 728}, {0, 0, 1024, 768}, {0, 0, 192, 61}, {30, 40},
         {0, 61, 1024, 707}, 0},
        // Below the bar it would be too small to read: at its least, it goes
        // where the bar covers the least of it.
        {"larger than the room", {900, 700}, {0, 0, 819, 614}, {0, 0, 192, 61}, {0, 0}, {63, 26, 756, 588}, 129 * 35},
        {"the bar over the whole room", {994, 728}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {15, 20}, {0, 0, 1024, 768},
         994 * 728},
        // Made small enough to lie below or beside the bar, the window would
        // be half its size; at any size the class can read, the bar covers
        // the whole of itself: the window keeps its size.
        {"the bar in the middle", {994, 728}, {0, 0, 1024, 768}, {400, 333, 192, 61}, {15, 20}, {0, 0, 1024, 768},
         192 * 61},
        {"the large bar in the middle", {994, 728}, {0, 0, 1024, 768}, {317, 323, 389, 122}, {15, 20},
         {0, 0, 1024, 768}, 389 * 122},
        {"the bar in the middle of a scaled screen", {994, 728}, {0, 0, 1093, 614}, {450, 276, 192, 61}, {49, 0},
         {0, 0, 1093, 614}, 192 * 61},
        // Below the bar it would be a little too small: at its least, it
        // covers the bar's last few rows; at its full size, all of them.
        {"the bar a little below the top", {994, 728}, {0, 0, 1024, 768}, {400, 100, 192, 61}, {15, 20},
         {95, 156, 835, 612}, 192 * 5},
        {"the bar a little off the left edge", {994, 728}, {0, 0, 1024, 768}, {180, 300, 192, 61}, {15, 20},
         {189, 78, 835, 612}, 183 * 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = CentreInRoomClearOf(c.window, c.room, c.bar);
        EXPECT_EQ(at, c.at) << at.x() << "," << at.y();
        const QRect to = RoomClearOf(c.window, c.room, c.bar);
        EXPECT_EQ(to, c.fittedTo) << to.x() << "," << to.y() << " " << to.width() << "x" << to.height();
        // Fitted there, it lies where the bar covers so much of it.
        const QSize fitted = FittedSize(c.window, to.size());
        const QRect placed(CentreInRoomClearOf(fitted, c.room, c.bar), fitted);
        const QRect under = placed.intersected(c.bar);
        EXPECT_EQ(under.isEmpty() ? 0 : under.width() * under.height(), c.covered)
            << "at " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        EXPECT_TRUE(c.room.contains(placed) || placed.topLeft() == c.room.topLeft());
    }
}

TEST(ScreenTest, CapsAndResolutionComeFromThePrimaryScreen)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(GetScreenCaps(HORZRES), 0);
        EXPECT_GT(GetScreenCaps(VERTRES), 0);
        EXPECT_GT(GetScreenCaps(LOGPIXELSX), 0);
    }
    EXPECT_EQ(GetScreenCaps(12), 0);
    GraphicsState g;
    CheckScreenResolution(PrimaryScreenMode(), g);
    EXPECT_EQ(g.ScreenResolution,
              std::to_string(GetScreenCaps(VERTRES)) + "X" + std::to_string(GetScreenCaps(HORZRES)));
}

// A compositing manager announces itself by owning the screen's
// _NET_WM_CM_S<n> selection; a plain window manager (or none) leaves it
// unowned, and a window's opacity then does not show.
TEST(ScreenTest, ACompositorIsTheOwnerOfTheScreensCompositingSelection)
{
    const char* name = std::getenv("DISPLAY");
    Display* d = name && *name ? XOpenDisplay(name) : nullptr;
    if (!d)
        QUIBBO_SKIP("no X display");
    const Atom selection = XInternAtom(d, ("_NET_WM_CM_S" + std::to_string(DefaultScreen(d))).c_str(), False);
    if (XGetSelectionOwner(d, selection) == None) {
        EXPECT_FALSE(CompositorRunningOn(d));
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(d, selection, w, CurrentTime);
        XSync(d, False);
        EXPECT_TRUE(CompositorRunningOn(d));
        // The manager ends: its window, and with it the ownership, goes.
        XDestroyWindow(d, w);
        XSync(d, False);
        EXPECT_FALSE(CompositorRunningOn(d));
    } else {
        EXPECT_TRUE(CompositorRunningOn(d));
    }
    XCloseDisplay(d);
}

class ScrollingSpeedTest : public ::testing::Test {
protected:
    ScrollingSpeedTest() : store(clock, messages) { store.CourseFolder = dir.path(); }
    void WriteIni(const std::string& body) { WriteBytes(dir / "ROVEVEVUDUVU.INI", body); }
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Store store;
};

TEST_F(ScrollingSpeedTest, SessionThenCourseThenFive)
{
    struct Case {
        const char* ini;
        int speed;
    };
    const Case cases[] = {
        {"", 5},
        {"[frmRegister]\r\nScrollingSpeedSession=0\r\nScrollingSpeedCourse=12\r\n", 12},
        {"[FRMREGISTER]\r\nscrollingspeedsession=7\r\nScrollingSpeedCourse=12\r\n", 7},
        {"[frmRegister]\r\nScrollingSpeedSession=-3\r\nScrollingSpeedCourse=-1\r\n", 5},
        {"[frmCommand]\r\nScrollingSpeedSession=9\r\n", 5},
        {"[frmRegister]\r\nScrollingSpeedSession=40000\r\n", 32767},
    };
    for (const Case& c : cases) {
        WriteIni(c.ini);
        GraphicsState g;
        LoadScrollingSpeed(store, g);
        EXPECT_EQ(g.ScrollSpeed, c.speed) << c.ini;
    }
}

TEST(RectTest, PointInRectCountsEdgesInside)
{
    const Rect r{10, 20, 30, 40};
    struct Case {
        int x, y;
        bool in;
    };
    const Case cases[] = {{10, 20, true}, {30, 40, true}, {10, 40, true}, {20, 30, true},
                          {9, 30, false}, {31, 30, false}, {20, 19, false}, {20, 41, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PointInRect(c.x, c.y, r), c.in) << c.x << "," << c.y;
}

TEST(RectTest, PlaceShapeOnRectInTwips)
{
    QWidget parent;
    QWidget shape(&parent);
    PlaceShapeOnRect(Rect{150, 300, 1650, 750}, shape);
    EXPECT_EQ(shape.geometry(), QRect(10, 20, 100, 30));
}

TEST(WindowTest, TransparencyAcceptsOnlyAByte)
{
    ScriptedMessageBoxes messages;
    QWidget w;
    SetTransparency(w, 120, messages);
    EXPECT_NEAR(w.windowOpacity(), 120 / 255.0, 0.01);
    EXPECT_TRUE(messages.shown.empty());
    SetTransparency(w, 256, messages);
    SetTransparency(w, -1, messages);
    EXPECT_NEAR(w.windowOpacity(), 120 / 255.0, 0.01);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Overflow Source : Quibbo");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
}

TEST(WindowTest, TopMostKeepsAShownWindowShownInPlace)
{
    QWidget w(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    w.resize(100, 30);
    w.move(40, 50);
    w.show();
    EXPECT_NE(SetTopMost(w), 0);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), QPoint(40, 50));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
}

void SendMouse(QWidget& w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(w.mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(WindowTest, DragMovesTheWindowWithTheMouseUntilRelease)
{
    QWidget w(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    w.resize(100, 30);
    w.move(100, 100);
    w.show();
    bool done = false;
    DragForm(w, QPoint(110, 110), [&] { done = true; });
    EXPECT_TRUE(DragInProgress());
    SendMouse(w, QEvent::MouseMove, QPoint(150, 130), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w.pos(), QPoint(140, 120));
    EXPECT_FALSE(done);
    SendMouse(w, QEvent::MouseButtonRelease, QPoint(160, 90), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(w.pos(), QPoint(150, 80));
    EXPECT_TRUE(done);
    EXPECT_FALSE(DragInProgress());
    // After the release the mouse no longer moves it.
    SendMouse(w, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.pos(), QPoint(150, 80));
}

TEST(WindowTest, DragTopMostRaisesAfterTheDrag)
{
    QWidget w(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    w.resize(100, 30);
    w.show();
    DragFormTopMost(w, QPoint(5, 5));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    SendMouse(w, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(ColourTest, ProgramColoursHaveRedInTheLowByte)
{
    EXPECT_EQ(VbColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(VbColor(0xFF8080), QColor(0x80, 0x80, 0xFF));
    EXPECT_EQ(ToVbColor(QColor(0x55, 0xCC, 0x11)), 0x11CC55u);
}

} // namespace
