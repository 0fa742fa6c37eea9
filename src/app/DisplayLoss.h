#pragma once
// The X display going away under the running program (the X server ends, the
// connection breaks): Qt's X platform says so ("The X11 connection broke")
// and ends the process with exit(1) at once, on the program's own thread,
// from inside the event loop. The guard hears that message and calls its
// save first, while every object of the program is still there.
#include <QString>

#include <functional>

namespace quibbo {

class DisplayLossGuard {
public:
    // `save` runs once, on the program's thread, when the display is lost.
    explicit DisplayLossGuard(std::function<void()> save);
    ~DisplayLossGuard();
    DisplayLossGuard(const DisplayLossGuard&) = delete;
    DisplayLossGuard& operator=(const DisplayLossGuard&) = delete;

    // Whether a message of Qt's says that the connection to the X server broke.
    static bool SaysDisplayLost(const QString& message);
};

} // namespace quibbo
