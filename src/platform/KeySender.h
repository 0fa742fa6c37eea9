#pragma once
// Key strokes sent to whichever window has the keyboard focus: the
// instructor's remote steps the presentation program with the arrow keys.
// The program sends them through the X server's XTest extension; tests use
// a recording fake.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quibbo {

enum class ArrowKey { Left, Right };

class KeySender {
public:
    virtual ~KeySender() = default;
    // Presses and releases the key; pending window events are handled
    // between the press and the release.
    virtual void PressArrow(ArrowKey key) = 0;
};

// XTest on the display named by $DISPLAY, opened at the first key. Without
// a display (or without the XTest extension) each key writes one line to
// the event log and sends nothing.
class XTestKeySender final : public KeySender {
public:
    // `logEvent` writes one line to the event log.
    XTestKeySender(std::function<void(const std::string&)> logEvent, std::function<void()> serveEvents);
    ~XTestKeySender() override;
    XTestKeySender(const XTestKeySender&) = delete;
    XTestKeySender& operator=(const XTestKeySender&) = delete;

    void PressArrow(ArrowKey key) override;

private:
    bool open();

    std::function<void(const std::string&)> logEvent_;
    std::function<void()> serveEvents_;
    void* display_ = nullptr;  // Display*
    bool tried_ = false;
    std::string failure_;
};

// The name of a key as the event log writes it: "Left" or "Right".
const char* ArrowKeyName(ArrowKey key);

} // namespace quibbo
