#pragma once
// The screen the windows are laid out for: its width and height in pixels
// and its horizontal pixels per inch. One service for the whole program: the
// primary screen's measures, unless a test sets others.
#include <optional>

namespace quibbo {

struct ScreenMode {
    int width = 0;
    int height = 0;
    int dpi = 0;
    // 1024 x 768 with more than 96 pixels per inch: the layouts for large
    // fonts on a small screen.
    bool Compact() const { return width == 1024 && height == 768 && dpi > 96; }
};

class Screen {
public:
    ScreenMode Mode() const;
    void Set(ScreenMode mode) { set_ = mode; }
    void Reset() { set_.reset(); }

private:
    std::optional<ScreenMode> set_;
};

// The primary screen's measures in device pixels; all 0 without a screen.
ScreenMode PrimaryScreenMode();

} // namespace quibbo
