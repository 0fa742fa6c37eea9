#include "controls/TypingLimit.h"

#include <QLineEdit>
#include <QValidator>
#include <QVariant>

#include <algorithm>

namespace quibbo {

namespace {

const char* const kLimitProperty = "quibboTypingLimit";

int typingLimit(const QLineEdit& box)
{
    bool ok = false;
    const int limit = box.property(kLimitProperty).toInt(&ok);
    return ok ? limit : box.maxLength();
}

int length(const QString& text) { return static_cast<int>(text.size()); }

// The box's own limit follows the text down to the typing limit after an
// edit. Lowering it resets the caret, so caret and selection are put back.
void followEdit(QLineEdit& box)
{
    const int wanted = std::max(typingLimit(box), length(box.text()));
    if (wanted >= box.maxLength())
        return;
    const int cursor = box.cursorPosition();
    const int selectionStart = box.selectionStart();
    const int selectionLength = length(box.selectedText());
    box.setMaxLength(wanted);
    if (selectionStart >= 0 && selectionLength > 0) {
        // Keep the caret at the end it was on.
        if (cursor == selectionStart)
            box.setSelection(selectionStart + selectionLength, -selectionLength);
        else
            box.setSelection(selectionStart, selectionLength);
    } else {
        box.setCursorPosition(cursor);
    }
}

} // namespace

void LimitTyping(QLineEdit& box, int limit)
{
    box.setProperty(kLimitProperty, limit);
    box.setMaxLength(std::max(limit, length(box.text())));
    QObject::connect(&box, &QLineEdit::textEdited, &box, [b = &box] { followEdit(*b); });
}

void ShowWholeText(QLineEdit& box, const QString& text)
{
    // Never below the text in the box now nor the one to come, so neither
    // is cut; then down to what the new text needs.
    box.setMaxLength(std::max({box.maxLength(), length(text), length(box.text())}));
    // Judged, a text the rules refuse would leave the box taking any edit.
    const QValidator* rules = box.validator();
    box.setValidator(nullptr);
    box.setText(text);
    box.setValidator(rules);
    box.setMaxLength(std::max(typingLimit(box), length(text)));
}

} // namespace quibbo
