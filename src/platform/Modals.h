#pragma once
// The one way the program runs a modal window: the window shows, takes the
// input of the whole program, and the call returns when it is done or hidden.
// No window may hide itself inside its own showing: its native window would
// stay, modal and dead. A quit request ends every modal window that runs,
// shown or hidden, and the program opens no new one after it.
#include <functional>
#include <vector>

class QDialog;
class QEventLoop;

namespace quibbo {

class Modals {
public:
    Modals() = default;
    Modals(const Modals&) = delete;
    Modals& operator=(const Modals&) = delete;

    // Shows `dialog` modally and returns its result (QDialog::Accepted,
    // Rejected or the code it was done with).
    int Run(QDialog& dialog);
    // Ends every running modal window (each is rejected, as a close by the
    // window manager would) and refuses the new ones from now on.
    void EndAll();
    bool Ending() const { return ending_; }
    // The modal windows now running, the innermost last.
    int Depth() const { return static_cast<int>(running_.size()); }
    QDialog* Innermost() const;

    // Called inside the window's own event loop once it shows: tests play
    // the user's part there.
    std::function<void(QDialog&)> onShown;

private:
    struct Frame {
        QDialog* dialog;
        QEventLoop* loop;
    };
    std::vector<Frame*> running_;
    bool ending_ = false;
};

} // namespace quibbo
