#pragma once
// Helpers of the masked answer boxes (the question box, the on-the-fly
// question window): every character shown as "*", and the character a key
// press types, as a box's key filter sees it.
#include <memory>

class QKeyEvent;
class QStyle;

namespace quibbo {

// A style that draws every character of a password-mode line edit as "*",
// at once. The box must go before the style.
std::unique_ptr<QStyle> MakeStarMaskStyle();

// The character a key press types in the program's code page: 8 for
// backspace, 9 for tab, 13 for enter, 0 for keys that type nothing.
char TypedChar(const QKeyEvent* e);

} // namespace quibbo
