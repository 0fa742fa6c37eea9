/*
 * Supplies a proxy style whose line-edit password hints give '*' with no delay. Also maps a key
 * event to the one byte it types: fixed codes for editing keys, otherwise the first character of
 * its text through ToAnsi.
 */
#include "controls/MaskedTextBox.h"

#include "platform/CodePage.h"

#include <QKeyEvent>
#include <QProxyStyle>

namespace quibbo {

namespace {

class StarMaskStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        // A zero delay means a typed character is never shown in clear before it turns into '*'.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

std::unique_ptr<QStyle> MakeStarMaskStyle() { return std::make_unique<StarMaskStyle>(); }

char TypedChar(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace)
        return 8;
    if (e->key() == Qt::Key_Tab)
        return 9;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return 13;
    const QString t = e->text();
    // Keys carrying no text, and any key held with Control or Meta, give 0, so shortcuts type
    // nothing.
    if (t.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return 0;
    const std::string a = ToAnsi(t.left(1));
    return a.empty() ? 0 : a[0];
}

} // namespace quibbo
