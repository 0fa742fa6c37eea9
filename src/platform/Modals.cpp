/*
 * Runs each modal dialog in its own nested event loop and keeps a stack of frames, innermost last,
 * so that EndAll can reject the dialogs and quit their loops from the inside out. A loop ends on
 * the dialog's finished signal or on any hide. Afterwards Run hides the dialog if it still shows
 * and restores its WA_ShowModal attribute.
 */
#include "platform/Modals.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

#include <algorithm>

namespace quibbo {

namespace {

// Ends the window's loop when the window hides, however it hides.
class HideWatch final : public QObject {
public:
    // The filter never consumes an event. The QPointer lets the destructor skip removing the
    // filter when the dialog is already deleted.
    HideWatch(QDialog& dialog, QEventLoop& loop) : dialog_(&dialog), loop_(loop) { dialog.installEventFilter(this); }
    ~HideWatch() override
    {
        if (dialog_)
            dialog_->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == dialog_ && e->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QPointer<QDialog> dialog_;
    QEventLoop& loop_;
};

} // namespace

QDialog* Modals::Innermost() const { return running_.empty() ? nullptr : running_.back()->dialog; }

int Modals::Run(QDialog& dialog)
{
    // After EndAll no dialog is shown at all; the call answers Rejected at once.
    if (ending_)
        return QDialog::Rejected;
    QPointer<QDialog> guard(&dialog);
    const bool wasShowModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    // The result starts as Rejected, so a dialog that hides without accept() or done() reads as
    // rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // The guard catches a dialog deleted during show().
    if (!guard)
        return QDialog::Rejected;
    // A dialog that is no longer visible after show() gets no loop, and its result is returned as
    // it stands.
    if (dialog.isVisible() && !ending_) {
        QEventLoop loop;
        Frame frame{&dialog, &loop};
        running_.push_back(&frame);
        HideWatch watch(dialog, loop);
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        if (onShown) {
            // The callback is copied, so a change to onShown during the loop does not affect this
            // call. The queued call runs only inside the loop, and only if the dialog still exists
            // and shows.
            auto shown = onShown;
            QMetaObject::invokeMethod(
                &loop,
                [guard, shown] {
                    if (guard && guard->isVisible())
                        shown(*guard);
                },
                Qt::QueuedConnection);
        }
        loop.exec(QEventLoop::DialogExec);
        // The frame lives on this call's stack, so it must leave running_ before Run returns.
        running_.erase(std::find(running_.begin(), running_.end(), &frame));
    }
    if (!guard)
        return QDialog::Rejected;
    if (guard->isVisible())
        guard->hide();
    guard->setAttribute(Qt::WA_ShowModal, wasShowModal);
    return guard->result();
}

void Modals::EndAll()
{
    ending_ = true;
    // Innermost first; a window's own reject() is its Cancel.
    const std::vector<Frame*> running = running_;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        QPointer<QDialog> dialog((*it)->dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
        // Only a frame still registered has its loop quit, even when its dialog is already hidden
        // or deleted.
        if (std::find(running_.begin(), running_.end(), *it) != running_.end())
            (*it)->loop->quit();
    }
}

} // namespace quibbo
