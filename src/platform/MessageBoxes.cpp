/*
 * Maps the program's button and icon choices onto a QMessageBox kept above other windows. It runs
 * the box through Modals once one is given, then maps the clicked standard button back to a
 * MsgResult.
 */
#include "platform/MessageBoxes.h"

#include "platform/CodePage.h"
#include "platform/Modals.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

namespace quibbo {

MsgResult QtMessageBoxes::Show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                               const std::string& title)
{
    QMessageBox box;
    // Texts arrive in the single-byte code page and go through FromAnsi before Qt sees them.
    box.setWindowTitle(FromAnsi(title));
    box.setText(FromAnsi(text));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    }
    // Before UseModals the box runs its own exec(). Modals does not track it then, so EndAll
    // cannot end it.
    if (modals_)
        modals_->Run(box);
    else
        box.exec();
    // A box ended by the program (a quit request) has no button clicked: it
    // answers as its Escape button would.
    QAbstractButton* clicked = box.clickedButton();
    // For example, a YesNo box ended by EndAll has no clicked button and answers No. An OkCancel
    // or RetryCancel box answers Cancel.
    const QMessageBox::StandardButton answer = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    switch (answer) {
    case QMessageBox::NoButton:
        switch (buttons) {
        case MsgButtons::Ok: return MsgResult::Ok;
        case MsgButtons::YesNo: return MsgResult::No;
        default: return MsgResult::Cancel;
        }
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    // Ok, and any other standard button, answers Ok.
    default: return MsgResult::Ok;
    }
}

} // namespace quibbo
