#pragma once
// Types text into a widget key by key, any character (QTest::keyClicks
// passes only Latin-1): each character as the key event a keyboard layout
// that has it would send. "\b" is Backspace.
#include "platform/CodePage.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>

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

// A question title goes into the session log and the answer key, which
// hold only the code page's characters: typed or pasted, the others never
// reach the title box. titleText is what the window gives as the title.
inline void ExpectTitleBoxKeepsToTheCodePage(QLineEdit* title, const std::function<std::string()>& titleText)
{
    const struct {
        const char *typed, *pasted, *title;  // UTF-8
    } cases[] = {
        {"Q\xD0\x9A" "1", nullptr, "Q1"},
        {nullptr, "\xE6\x97\xA5 Q2", ""},
        {"R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC", nullptr, "R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.pasted);
        title->clear();
        if (c.typed)
            TypeText(title, c.typed);
        if (c.pasted)
            title->insert(QString::fromUtf8(c.pasted));
        EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(titleText(), ToAnsi(QString::fromUtf8(c.title)));
    }
}

} // namespace quibbo::test
