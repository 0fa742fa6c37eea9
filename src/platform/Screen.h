#pragma once
// The screen the windows are laid out for: its width and height in pixels
// and its horizontal pixels per inch, and whether a compositing manager
// draws it. One service for the whole program: the primary screen's
// measures and the display's compositor, unless a test sets others.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace quibbo {

struct ScreenMode {
    int width = 0;
    int height = 0;
    int dpi = 0;
    // The part of the screen a window may take (the screen less its panels),
    // in the windows' own pixels (which a scaled screen makes fewer than its
    // device pixels); 0 when not known.
    int roomWidth = 0;
    int roomHeight = 0;
    // Where that part begins (below or beside a panel).
    int roomLeft = 0;
    int roomTop = 0;
    // The room as a rectangle; empty when not known.
    QRect Room() const { return {roomLeft, roomTop, roomWidth, roomHeight}; }
    // 1024 x 768 with more than 96 pixels per inch: the layouts for large
    // fonts on a small screen.
    bool Compact() const { return width == 1024 && height == 768 && dpi > 96; }
};

class Screen {
public:
    ScreenMode Mode() const;
    void Set(ScreenMode mode) { set_ = mode; }
    // Whether a window's opacity and a translucent background show: only
    // where a compositing manager draws the windows. Asked of the display at
    // each call, unless a test has set it.
    bool Compositing() const;
    void SetCompositing(bool on) { compositing_ = on; }
    void Reset()
    {
        set_.reset();
        compositing_.reset();
    }

private:
    std::optional<ScreenMode> set_;
    std::optional<bool> compositing_;
};

// The primary screen's measures in device pixels, and the room it gives
// windows; all 0 without a screen.
ScreenMode PrimaryScreenMode();

// Where a window whose outer rectangle (its frame included) is `window`
// goes to lie within `room`: moved as little as needed; a window larger
// than the room keeps its top-left corner inside it.
QPoint KeepInRoom(const QRect& window, const QRect& room);
// The same for a window centred on the room.
QPoint CentreInRoom(const QSize& window, const QRect& room);
// Centred on the room too, but clear of `keepClear` (a window that stays
// above it) where the room allows: when the centred place meets it, the
// window moves straight aside (right, left, down or up), as little as
// needed, to the nearest place within the room that leaves it clear. Where
// none does, it goes where keepClear covers the least of it, as near the
// centred place as that allows (centred where it covers as much anywhere).
QPoint CentreInRoomClearOf(const QSize& window, const QRect& room, const QRect& keepClear);

// The factor a window of size `window` is made smaller by to fit in `room`:
// 1 where it fits, or where the room is not known (empty).
double FitFactor(const QSize& window, const QSize& room);
// The window's size made smaller by that factor, and within the room.
QSize FittedSize(const QSize& window, const QSize& room);
// A window is made no smaller than this to lie clear of another: smaller,
// the texts laid out for the design fonts no longer all fit whole, and the
// class can no longer read the roll call's names from its seats.
inline constexpr double kLeastClearFit = 0.84;
// The part of `room` a window is fitted to (FittedSize) so as to lie clear
// of `keepClear`, or as little under it as it can: the whole room where the
// window, fitted to it, has a place clear of keepClear (CentreInRoomClearOf);
// else the part of the room below, right of, above or left of keepClear
// that leaves the window largest, where that leaves it kLeastClearFit of its
// size or more (or as large as the room allows). Else the window is made
// that small (or as the room allows), where that puts less of it under
// keepClear than fitted to the whole room: the place it then takes. Else,
// and where nothing is left beside keepClear, the whole room.
QRect RoomClearOf(const QSize& window, const QRect& room, const QRect& keepClear);

// Whether a compositing manager runs on the program's display. On X that is
// whether the _NET_WM_CM_S<screen> selection has an owner (a plain window
// manager, or none, leaves it unowned); elsewhere (Wayland, where the
// compositor is the display server, or no screen to see) true.
bool CompositorRunning();
// The same question asked of an X display (an Xlib Display*) for its
// default screen.
bool CompositorRunningOn(void* xDisplay);

} // namespace quibbo
