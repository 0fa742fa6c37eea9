#pragma once
// Text boxes whose text goes into a course file take, typed or pasted, only
// the characters the files' code page holds: what is stored is what the box
// shows, never a "?" in place of a character.
#include <QValidator>

#include <functional>

class QComboBox;
class QLineEdit;

namespace quibbo {

class CodePageValidator : public QValidator {
public:
    // `storable`, when given, is the box's own further rule on the whole
    // text: an edit that breaks it is refused too.
    explicit CodePageValidator(QObject* parent, std::function<bool(const QString&)> storable = {});
    State validate(QString& input, int& pos) const override;

private:
    std::function<bool(const QString&)> storable_;
};

// Installs a CodePageValidator on the box (or an editable list's box).
void KeepToCodePage(QLineEdit& box);
void KeepToCodePage(QComboBox& box);

} // namespace quibbo
