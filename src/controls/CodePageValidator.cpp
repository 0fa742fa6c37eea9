/*
 * Checks each proposed text of a line edit or combo box: any character outside the code page, or a
 * text the `storable` rule rejects, makes it Invalid. With `takes`, only the new part of an edit
 * is judged, worked out against the last shown text; texts the box has already shown skip that
 * check.
 */
#include "controls/CodePageValidator.h"

#include "platform/CodePage.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace quibbo {

namespace {

// The edit that turns `was` into `now`: the longest common start, then the
// longest common end of what is left.
BoxEdit editBetween(const QString& was, const QString& now)
{
    // The common start stops at the shorter length, so `was[start]` and `now[start]` stay in
    // range.
    const qsizetype shorter = std::min(was.size(), now.size());
    qsizetype start = 0;
    while (start < shorter && was[start] == now[start])
        ++start;
    qsizetype end = 0;
    // The end is bounded by what the start left, so both ends never overlap: "aa" to "aaa" gives
    // start 2, end 0 and inserted "a"; "abc" to "abXc" gives "ab", "X" and "c".
    while (end < shorter - start && was[was.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    return {now.left(start), now.mid(start, now.size() - start - end), now.right(end)};
}

} // namespace

CodePageValidator::CodePageValidator(QObject* parent, std::function<bool(const QString&)> storable)
    : QValidator(parent), storable_(std::move(storable))
{
}

CodePageValidator::CodePageValidator(QLineEdit& box, std::function<bool(const BoxEdit&)> takes)
    : QValidator(&box), takes_(std::move(takes)), shown_(box.text())
{
    // The starting text counts as held, so undoing back to it is never refused.
    held_.insert(shown_);
    connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) {
        shown_ = text;
        held_.insert(text);
    });
}

QValidator::State CodePageValidator::validate(QString& input, int&) const
{
    if (!OutsideCodePage(input).isEmpty())
        return Invalid;
    if (storable_ && !storable_(input))
        return Invalid;
    // Texts already held skip `takes_`, so undo and redo always go through.
    if (takes_ && !held_.contains(input) && !takes_(editBetween(shown_, input)))
        return Invalid;
    return Acceptable;
}

void KeepToCodePage(QLineEdit& box) { box.setValidator(new CodePageValidator(&box)); }

void KeepToCodePage(QComboBox& box) { box.setValidator(new CodePageValidator(&box)); }

} // namespace quibbo
