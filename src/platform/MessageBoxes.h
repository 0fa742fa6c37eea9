#pragma once
// Modal message boxes. The program shows them with QMessageBox; tests use
// ScriptedMessageBoxes, which records each box and answers as told.
#include <deque>
#include <string>
#include <vector>

namespace quibbo {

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
    MsgResult Show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                   const std::string& title) override;
};

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
    };

    MsgResult Show(const std::string& text, MsgButtons buttons, MsgIcon icon,
                   const std::string& title) override;

    // Answers given in order; when they run out the box's first button
    // (Ok, Yes or Retry) is the answer.
    std::deque<MsgResult> answers;
    std::vector<Shown> shown;
};

} // namespace quibbo
