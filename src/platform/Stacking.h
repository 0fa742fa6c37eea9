#pragma once
// How the window manager stacks the program's windows. Windows that stay on
// top share one layer, where the last one raised covers the others, and a
// window manager raises a window of its own accord (a click on its title
// bar) without the program learning of it. On X the manager publishes its
// stacking on the root window (_NET_CLIENT_LIST_STACKING): this reads it,
// and calls back whenever it changes. Elsewhere (no window manager, the
// offscreen platform, Wayland) nothing is known and nothing is called.
#include <QObject>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quibbo {

// Whether the window manager stacks `upper` above `lower` (top-level
// windows, both shown); nothing when it does not say.
std::optional<bool> StackedAbove(const QWindow& upper, const QWindow& lower);

// The window manager's stacking of its windows other than `left` (their
// native ids, the bottom one first); nothing when it does not say.
std::optional<std::vector<WId>> StackingWithout(const QWindow& left);

// Calls `restacked` from the event loop after every change of the window
// manager's stacking, for as long as the returned object lives.
std::unique_ptr<QObject> WatchStacking(std::function<void()> restacked);

} // namespace quibbo
