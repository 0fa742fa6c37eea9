#pragma once
// A text box's length limit that holds for what is typed or pasted, never
// for the text the program puts into it: a stored value longer than the
// box's limit is shown and read back whole. While such a text is in the box
// it can only get shorter, down to the limit.
#include <QString>

class QLineEdit;

namespace quibbo {

// Typing and pasting stop at `limit` characters in `box`.
void LimitTyping(QLineEdit& box, int limit);

// Puts `text` into a box whole, whatever its typing limit and whatever its
// validator would let one type: the rules judge what is typed or pasted
// after it.
void ShowWholeText(QLineEdit& box, const QString& text);

} // namespace quibbo
