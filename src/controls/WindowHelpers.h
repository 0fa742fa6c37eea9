#pragma once
// Small helpers every window uses: twips and the program's colour numbers,
// keeping a window above the others, dragging a borderless window by its
// body, translucency, the screen's measures and the roll-call scrolling step.
#include "controls/Fonts.h"
#include "platform/Screen.h"
#include "store/SharedState.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

class QCloseEvent;
class QWidget;
class QScreen;

namespace quibbo {

class Store;
class MessageBoxes;

// ---- Twips --------------------------------------------------------------
// Places and sizes are kept in twips, as the window-place file holds them;
// 15 twips make one pixel at 96 pixels per inch.
inline constexpr double kTwipsPerPixel = 15.0;
inline int TwipsToPx(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline double PxToTwips(double px) { return px * kTwipsPerPixel; }
// Places a control at a rectangle given in twips.
void PlaceTwips(QWidget* w, double left, double top, double width, double height);

// ---- Colours --------------------------------------------------------------
// The program writes colours as &HBBGGRR numbers: red in the low byte.
inline QColor VbColor(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}
inline std::uint32_t ToVbColor(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

// ---- Module state -----------------------------------------------------------
// ---- Windows --------------------------------------------------------------
// Keeps the window above all other windows, at its place and size. Nonzero
// when the window is there to raise.
std::int16_t SetTopMost(QWidget& form);

// Starts moving `form` with the mouse: the press was at `pressGlobal` (screen
// pixels); every move of the mouse until the left button is released moves
// the window by as much. Unlike a modal move loop this returns at once, so
// timers and the base's poll run on while the window moves. `onDone` runs
// after the release.
void DragForm(QWidget& form, QPoint pressGlobal, std::function<void()> onDone = {});
// The window manager's close (the title bar's X, Alt+F4, a logout's close
// of every window): true when `e` is one. The close is then refused and
// `act`, what the window's own close or Cancel control does, runs from the
// event loop. The program's own closes (false) go their usual way.
bool AnswerWindowManagerClose(QWidget& window, QCloseEvent& e, std::function<void()> act);

// Calls `cameUp` from the event loop each time `window` comes up over the
// other windows: shown, activated, maximised or restored, or pressed with
// the mouse (a press raises a window). For as long as the window lives.
void WatchComingUp(QWidget& window, std::function<void()> cameUp);

// Centres a window, its frame included, on `room`, the part of the screen
// the window may take (ScreenMode::Room); a window larger than the room
// keeps its top-left corner in it. Without a room, on the primary screen's
// free area. Clear of `keepClear` where the room allows
// (CentreInRoomClearOf).
void CentreWindow(QWidget& window, const QRect& room, const QRect& keepClear = {});

// DragForm, then SetTopMost once the drag has ended.
void DragFormTopMost(QWidget& form, QPoint pressGlobal);
// True while a drag started by DragForm waits for the release.
bool DragInProgress();

// Window opacity from 0 (clear) to 255 (opaque). A value outside 0..255
// shows a message box with the error and changes nothing. The opacity shows
// only where a compositor runs (Screen::Compositing); elsewhere the window
// stays opaque, and a window that must not hide what lies beneath has to
// do so some other way.
void SetTransparency(QWidget& form, int alpha, MessageBoxes& messages);

// ---- Screen -----------------------------------------------------------------
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;
// The primary screen's width (8) or height (10) in pixels, or its horizontal
// dots per inch (88); 0 for another index or without a screen.
int GetScreenCaps(int index);
// The compact arrangement is for a screen of exactly 1024 x 768 with text
// scaled above 96 dots per inch.
bool IsCompactScreen(int width, int height, int dotsPerInch);

// The resolution test on given numbers: sets `text` ("768X1024", height
// first) and returns whether the display is at least 1024 x 768.
bool ScreenResolutionText(int width, int height, std::string& text);
// Takes the display's mode (keeps the last one read when there is no
// screen), sets ScreenResolution and returns whether it meets 1024 x 768.
bool CheckScreenResolution(const ScreenMode& mode, GraphicsState& graphics);

// The roll-call scrolling step from ROVEVEVUDUVU.INI, section "frmRegister":
// "ScrollingSpeedSession", else "ScrollingSpeedCourse", else 5. A value too
// large for the step is capped at 32767.
void LoadScrollingSpeed(const Store& store, GraphicsState& graphics);

// ---- Rectangles ---------------------------------------------------------
struct Rect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// Edges count as inside.
inline bool PointInRect(std::int32_t x, std::int32_t y, const Rect& r)
{
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}
// Places a control on the rectangle, given in twips of its parent.
void PlaceShapeOnRect(const Rect& r, QWidget& shape);

} // namespace quibbo
