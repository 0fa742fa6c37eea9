#pragma once
// Text boxes whose text goes into a course file take, typed or pasted, only
// the characters the files' code page holds: what is stored is what the box
// shows, never a "?" in place of a character.
#include <QSet>
#include <QString>
#include <QValidator>

#include <functional>

class QComboBox;
class QLineEdit;

namespace quibbo {

// An edit of a box: what it puts in (typed, pasted or dropped) and the
// box's text it keeps on either side.
struct BoxEdit {
    QString before;
    QString inserted;
    QString after;
};

class CodePageValidator : public QValidator {
public:
    // `storable`, when given, is the box's own further rule on the whole
    // text: an edit that breaks it is refused too.
    explicit CodePageValidator(QObject* parent, std::function<bool(const QString&)> storable = {});
    // `takes` judges each edit of the box by what it puts in; the text the
    // box held before is not judged again, so a stored text the rule would
    // not let one type can still be edited. A text the box has held (an
    // undo, a redo) is taken back.
    CodePageValidator(QLineEdit& box, std::function<bool(const BoxEdit&)> takes);
    State validate(QString& input, int& pos) const override;

private:
    std::function<bool(const QString&)> storable_;
    std::function<bool(const BoxEdit&)> takes_;
    QString shown_;
    QSet<QString> held_;
};

// Installs a CodePageValidator on the box (or an editable list's box).
void KeepToCodePage(QLineEdit& box);
void KeepToCodePage(QComboBox& box);

} // namespace quibbo
