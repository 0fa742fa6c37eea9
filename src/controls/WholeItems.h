#pragma once
// Whole list items. A list of the instructor's own names (the course list)
// shows each item whole whatever its length: a text too long for the
// list's width goes on over more lines, broken at a blank or, in a word too
// long for a line, anywhere; the list never scrolls sideways; and each line
// keeps room for the accents of its capitals (AccentRoom).
#include <QStyledItemDelegate>

class QListWidget;

namespace quibbo {

class WholeItemDelegate final : public QStyledItemDelegate {
public:
    explicit WholeItemDelegate(QListWidget& list);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The text's room inside an item of the list's present width.
    int TextWidth() const;

    QListWidget& list_;
};

// Gives `list` a WholeItemDelegate and turns its sideways scrolling off.
void ShowItemsWhole(QListWidget& list);

} // namespace quibbo
