#pragma once
// Types text into a widget key by key, any character (QTest::keyClicks
// passes only Latin-1): each character as the key event a keyboard layout
// that has it would send. "\b" is Backspace.
#include <QString>
#include <QTest>
#include <QWidget>

namespace quibbo::test {

inline void TypeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\b')) {
            QTest::keyClick(widget, Qt::Key_Backspace);
            continue;
        }
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, units);
        i += units - 1;
        const auto key = c.size() == 1 && c[0].unicode() < 0x80 ? Qt::Key(c[0].toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, c, Qt::NoModifier);
    }
}

inline void TypeText(QWidget* widget, const char* utf8) { TypeText(widget, QString::fromUtf8(utf8)); }

} // namespace quibbo::test
