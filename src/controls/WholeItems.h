#pragma once
// Whole texts of the instructor's own (course names, students' names). A
// list of them (the course list, the student list) shows each item whole
// whatever its length: a text too long for the list's width goes on over
// more lines, broken at a blank or, in a word too long for a line,
// anywhere; the list never scrolls sideways; and each line keeps room for
// the accents of its capitals (AccentRoom) and for its descenders. A
// caption of that kind (WholeText) is broken in the same way, and drawn
// smaller where it would not fit its room.
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QWidget>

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

// A caption of the instructor's own, word-wrapped at the top left of its
// room, in its font or, where the whole text would not fit the room, the
// largest smaller size that fits (FittedFont). Its lines end where an
// area it must keep clear of begins (a picture reaching into a corner of
// the room).
class WholeText final : public QWidget {
public:
    explicit WholeText(QWidget* parent);

    QString text() const { return text_; }
    void setText(const QString& text);
    void clear() { setText(QString()); }
    // In the widget's own coordinates; none at first.
    void SetKeepClear(const QPainterPath& area);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The width of a line whose band (accent room included) starts at
    // `top` and is `height` high: up to the area kept clear, if it reaches
    // into the band.
    int LineWidth(int top, int height) const;
    // Whether the whole text, every line within its width, fits the
    // widget's height in `font`.
    bool Fits(const QFont& font) const;
    // Chooses the shown font once for the present text, room and font.
    void Refit();

    QString text_;
    QPainterPath keepClear_;
    QFont shown_;
    bool fitted_ = false;
};

} // namespace quibbo
