#include "controls/WholeItems.h"

#include "controls/CaptionFit.h"
#include "controls/Fonts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quibbo {

namespace {

// Clear of the item's edges: as the style keeps an item's text from its
// sides, and a pixel above and below.
constexpr int kEdgeY = 1;

int EdgeX(const QWidget& list)
{
    return list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
}

// The text's lines, each with its accent room above it and as wide as
// `widthAt` gives for the band it takes (its top and height); returns the
// height they take, and tells in `fits` whether every line holds its part
// of the text within its width (a line narrower than one letter does not).
int LayOut(QTextLayout& layout, const std::function<int(int, int)>& widthAt, bool* fits = nullptr)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const int room = AccentRoom(layout.font());
    const int lineHeight = QFontMetrics(layout.font()).height();
    int y = 0;
    bool whole = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const int width = widthAt(y, room + lineHeight);
        line.setLineWidth(std::max(1, width));
        if (line.naturalTextWidth() > width + 0.5)
            whole = false;
        y += room;
        line.setPosition(QPointF(0, y));
        y += lineHeight;
    }
    layout.endLayout();
    if (fits)
        *fits = whole;
    return std::max(y, room + lineHeight);
}

int LayOut(QTextLayout& layout, int width)
{
    return LayOut(layout, [width](int, int) { return width; });
}

// Lays the list's items out again as soon as its width changes (a vertical
// scroll bar comes or goes), not after the view's usual delay: the items'
// heights depend on the width.
class RelayOutOnResize final : public QObject {
public:
    explicit RelayOutOnResize(QListView& list) : QObject(&list), list_(list) {}

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && !busy_) {
            busy_ = true;
            list_.doItemsLayout();
            busy_ = false;
        }
        return false;
    }

private:
    QListView& list_;
    bool busy_ = false;
};

} // namespace

WholeItemDelegate::WholeItemDelegate(QListView& list) : QStyledItemDelegate(&list), list_(list) {}

int WholeItemDelegate::TextWidth() const { return std::max(1, list_.viewport()->width() - 2 * EdgeX(list_)); }

QSize WholeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextLayout layout(opt.text, opt.font);
    const int height = LayOut(layout, TextWidth());
    return {TextWidth() + 2 * EdgeX(list_), height + 2 * kEdgeY};
}

void WholeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The item's background, selection and focus as the style draws them;
    // the text here.
    opt.text.clear();
    const QWidget* widget = opt.widget ? opt.widget : &list_;
    widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QTextLayout layout(text, opt.font);
    LayOut(layout, opt.rect.width() - 2 * EdgeX(list_));
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
    painter->setClipRect(opt.rect);
    layout.draw(painter, QPointF(opt.rect.left() + EdgeX(list_), opt.rect.top() + kEdgeY));
    painter->restore();
}

void ShowItemsWhole(QListView& list)
{
    list.setItemDelegate(new WholeItemDelegate(list));
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setTextElideMode(Qt::ElideNone);
    list.setUniformItemSizes(false);
    list.viewport()->installEventFilter(new RelayOutOnResize(list));
}

int WidestItemWidth(const QListView& list)
{
    const QAbstractItemModel* model = list.model();
    if (!model)
        return 0;
    int widest = 0;
    for (int row = 0; row < model->rowCount(list.rootIndex()); ++row) {
        const QModelIndex index = model->index(row, list.modelColumn(), list.rootIndex());
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : list.font());
        widest = std::max(widest, metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()));
    }
    return widest + 2 * EdgeX(list);
}

// ---------------------------------------------------------------- caption

namespace {

// A line keeps this far from the area it keeps clear of.
constexpr int kClearGap = 4;

} // namespace

WholeText::WholeText(QWidget* parent) : QWidget(parent) {}

void WholeText::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    fitted_ = false;
    update();
}

void WholeText::SetKeepClear(const QPainterPath& area)
{
    keepClear_ = area;
    fitted_ = false;
    update();
}

int WholeText::LineWidth(int top, int height) const
{
    QPainterPath band;
    band.addRect(QRectF(0, top, width(), height));
    const QPainterPath cut = keepClear_.intersected(band);
    if (cut.isEmpty())
        return width();
    return static_cast<int>(std::floor(cut.boundingRect().left())) - kClearGap;
}

bool WholeText::Fits(const QFont& font) const
{
    QTextLayout layout(text_, font);
    bool whole = true;
    const int height = LayOut(layout, [this](int top, int band) { return LineWidth(top, band); }, &whole);
    return whole && height <= this->height();
}

void WholeText::Refit()
{
    if (fitted_)
        return;
    fitted_ = true;
    shown_ = text_.isEmpty() ? font() : FittedFont(font(), [this](const QFont& f) { return Fits(f); });
}

void WholeText::paintEvent(QPaintEvent*)
{
    if (text_.isEmpty())
        return;
    Refit();
    QTextLayout layout(text_, shown_);
    LayOut(layout, [this](int top, int band) { return LineWidth(top, band); });
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setClipRect(rect());
    layout.draw(&p, QPointF(0, 0));
}

void WholeText::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        fitted_ = false;
        update();
    }
    QWidget::changeEvent(e);
}

void WholeText::resizeEvent(QResizeEvent* e)
{
    fitted_ = false;
    QWidget::resizeEvent(e);
}

} // namespace quibbo
