#pragma once
// Modal message boxes. The program shows them with QMessageBox, run like
// every other modal window of the program; tests use a scripted fake that
// records each box and answers as told.
#include <string>

namespace quibbo {

class Modals;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

inline const char* const kProgramTitle = "Quibbo";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Texts are in the program's single-byte code page.
    virtual MsgResult Show(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                           MsgIcon icon = MsgIcon::None,
                           const std::string& title = kProgramTitle) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    // Boxes run through `modals` once it is given (before that, for the
    // message that comes before the program exists, on their own).
    void UseModals(Modals* modals) { modals_ = modals; }
    MsgResult Show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                   const std::string& title) override;

private:
    Modals* modals_ = nullptr;
};

} // namespace quibbo
