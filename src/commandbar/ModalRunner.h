#pragma once
// How a window is shown modally. The program runs the dialog's own event
// loop (exec), which returns once the dialog hides; tests install a runner
// that shows the dialog and plays the user's part without blocking.
#include <QDialog>

#include <functional>

namespace quibbo {

using ModalRunner = std::function<void(QDialog&)>;

inline void RunModal(const ModalRunner& runner, QDialog& dialog)
{
    if (runner)
        runner(dialog);
    else
        dialog.exec();
}

} // namespace quibbo
