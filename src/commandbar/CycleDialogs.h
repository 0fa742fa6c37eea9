#pragma once
// The windows the question cycle opens before a question: the frequency
// alert and the question box. CycleDialogWindows plays them with the real
// windows; the cycle decides when, the windows ask.
#include <QPoint>

#include <string>

namespace quibbo {

class CycleDialogs {
public:
    virtual ~CycleDialogs() = default;

    // Shows the frequency alert modally; returns when it is closed.
    virtual void RunFrequencyAlert() = 0;

    // The question box's height in pixels (the box is loaded at first use).
    virtual int QuestionBoxHeight() = 0;
    // Shows the question box modally at `topLeft`; true when it was left by
    // "Ok", which filled the next question's record and advanced the
    // counter; false when it was cancelled. The box is hidden afterwards.
    virtual bool AskQuestion(QPoint topLeft) = 0;
    virtual bool QuestionBoxVisible() const = 0;
    // "Ok" in the showing question box, as the instructor's remote presses it.
    virtual void PressQuestionBoxOk() = 0;
    // A question started without the box: a loaded box offers `title` next.
    virtual void ShowNextTitle(const std::string& title) = 0;
};

} // namespace quibbo
