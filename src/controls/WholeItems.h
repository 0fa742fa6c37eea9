#pragma once
// Whole texts of the instructor's own (course names, students' names). A
// list of them (the course list, the student list) shows each item whole
// whatever its length: a text too long for the list's width goes on over
// more lines, broken at a blank or, in a word too long for a line,
// anywhere; the list never scrolls sideways; and each line keeps room for
// the accents of its capitals (AccentRoom) and for its descenders.
#include <QStyledItemDelegate>

class QListView;

namespace quibbo {

class WholeItemDelegate final : public QStyledItemDelegate {
public:
    explicit WholeItemDelegate(QListView& list);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The text's room inside an item of the list's present width.
    int TextWidth() const;

    QListView& list_;
};

// Gives `list` a WholeItemDelegate and turns its sideways scrolling off.
void ShowItemsWhole(QListView& list);

// How wide `list` must be inside its frame for its widest item to show on
// one line.
int WidestItemWidth(const QListView& list);

} // namespace quibbo
