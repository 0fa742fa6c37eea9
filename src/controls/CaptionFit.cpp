/*
 * Shrinks the caption font of labels and buttons until the caption fits its control, and brings
 * back the given font once it fits again. InstallCaptionFitting puts one CaptionFitter on the
 * application; on every paint of a label or button it runs FitCaption. FitCaption asks FittedFont
 * for a size, and FittedFont tests each size through CaptionFitsIn, which measures labels with
 * LabelFits and buttons with ButtonFits. Each control keeps its state in three dynamic properties:
 * the given font, the fitted font and a key of what was last measured. That key lets repeated
 * paints of an unchanged control skip all measuring.
 */
#include "controls/CaptionFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace quibbo {

namespace {

// Where a fitted control keeps the font it was given and the one it shows,
// and what it last looked like when its caption was measured.
constexpr const char* kDesignFontProperty = "quibboCaptionDesignFont";
constexpr const char* kFittedFontProperty = "quibboCaptionFittedFont";
constexpr const char* kMeasuredProperty = "quibboCaptionMeasured";

// Only labels and buttons have a caption here; any other widget yields an empty string, which
// callers treat as nothing to fit.
QString CaptionOf(const QWidget& w)
{
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        return b->text();
    return {};
}

bool LabelFits(const QLabel& l, const QFont& font)
{
    const QString text = l.text();
    // The room is the contents rectangle less the label's margin on every side, and less its
    // indent when the text is aligned to a side.
    QRect room = l.contentsRect();
    const int m = l.margin();
    room.adjust(m, m, -m, -m);
    int indent = l.indent();
    // A negative indent is measured as half the width of an 'x' in the trial font when the label
    // has a frame, and as none without one.
    if (indent < 0)
        indent = l.frameWidth() > 0 ? QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (l.alignment() & (Qt::AlignLeft | Qt::AlignRight))
        room.setWidth(room.width() - indent);
    // A label with no room left fits nothing, not even a smaller font.
    if (room.width() <= 0 || room.height() <= 0)
        return false;

    QSizeF need;
    const bool rich =
        l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (l.wordWrap())
            doc.setTextWidth(room.width());
        need = QSizeF(doc.idealWidth(), doc.size().height());
    } else {
        const QFontMetrics fm(font);
        int flags = Qt::TextExpandTabs;
        // A label shows an ampersand as one unless it stands for a buddy's key.
        if (l.buddy())
            flags |= Qt::TextShowMnemonic;
        if (l.wordWrap())
            need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags | Qt::TextWordWrap, text).size();
        else
            need = fm.size(flags, text);
    }
    return need.width() <= room.width() && need.height() <= room.height();
}

bool ButtonFits(const QAbstractButton& b, const QFont& font)
{
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.fontMetrics = QFontMetrics(font);
    // A button's text is measured with mnemonics on, so an ampersand that marks a key takes no
    // width.
    QSize text = opt.fontMetrics.size(Qt::TextShowMnemonic, b.text());
    if (!b.icon().isNull()) {
        opt.icon = b.icon();
        opt.iconSize = b.iconSize();
        // An icon adds its width plus a 4-pixel gap in front of the text.
        text.rwidth() += b.iconSize().width() + 4;
    }
    const bool radio = qobject_cast<const QRadioButton*>(&b) != nullptr;
    if (radio || qobject_cast<const QCheckBox*>(&b)) {
        // The mark, the space after it and the caption, as the style lays them.
        const QSize need =
            b.style()->sizeFromContents(radio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox, &opt, text, &b);
        return need.width() <= b.width() && text.height() <= b.height();
    }
    const auto* push = qobject_cast<const QPushButton*>(&b);
    // Tool buttons and other button kinds count as fitting at any size, so their font is never
    // changed.
    if (!push)
        return true;  // tool buttons size themselves
    if (push->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    if (push->autoDefault() || push->isDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    // Inside the frame and any padding the button is styled with.
    const QRect room = b.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &b);
    // Example: for an 80-pixel push button whose contents rectangle is 70 wide, the text may be at
    // most min(70, 80 - 2*4) = 70 pixels wide.
    return text.width() <= std::min(room.width(), b.width() - 2 * kButtonTextEdge) && text.height() <= room.height();
}

// Fits the caption of one label or button as it is about to be drawn.
void FitCaption(QWidget& w)
{
    const QString caption = CaptionOf(w);
    if (caption.isEmpty())
        return;
    const QFont current = w.font();
    // Measured already as it is now: nothing to do.
    const QString look = caption + QChar(0x1F) + QString::number(w.width()) + QChar('x') +
                         QString::number(w.height()) + QChar(0x1F) + current.toString();
    if (w.property(kMeasuredProperty).toString() == look)
        return;
    w.setProperty(kMeasuredProperty, look);
    // The font shown is the one given, unless it is the size this fitting
    // chose: then the given one is the one kept aside.
    QFont design = current;
    const QVariant fitted = w.property(kFittedFontProperty);
    // If the current font is the one this code set, the font stored beside it is the given one. A
    // font set from outside differs from the fitted one and becomes the new given font.
    if (fitted.isValid() && fitted.value<QFont>() == current)
        design = w.property(kDesignFontProperty).value<QFont>();
    const QFont best = FittedFont(design, [&w](const QFont& f) { return CaptionFitsIn(w, f); });
    if (best == current)
        return;
    // When the given font fits again, both stored fonts are dropped, so the control is as it was
    // before any fitting.
    if (best == design) {
        w.setProperty(kFittedFontProperty, QVariant());
        w.setProperty(kDesignFontProperty, QVariant());
    } else {
        w.setProperty(kDesignFontProperty, design);
        w.setProperty(kFittedFontProperty, best);
    }
    w.setFont(best);
}

class CaptionFitter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The flag keeps a paint that arrives while a fitting runs from starting another one.
        // Returning false always lets the paint go ahead, now in the chosen font.
        if (event->type() != QEvent::Paint || fitting_ || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w))
            return false;
        fitting_ = true;
        FitCaption(*w);
        fitting_ = false;
        return false;
    }

private:
    bool fitting_ = false;
};

} // namespace

QFont FittedFont(const QFont& design, const std::function<bool(const QFont&)>& fits)
{
    if (fits(design))
        return design;
    QFont f = design;
    // Pixel fonts step down one pixel at a time. Example: 20 px gives smallest = max(6, 12) = 12;
    // 19 down to 13 are tested, and 12 is returned untested if none fits.
    if (design.pixelSize() > 0) {
        const int size = design.pixelSize();
        const int smallest = std::max(6, static_cast<int>(std::lround(size * 0.6)));
        // For 6 px and below, smallest is not below the size, so the design is kept even though it
        // does not fit.
        if (smallest >= size)
            return design;
        for (int px = size - 1; px > smallest; --px) {
            f.setPixelSize(px);
            if (fits(f))
                return f;
        }
        f.setPixelSize(smallest);
        return f;
    }
    const double size = design.pointSizeF();
    // Point fonts step by half a point. Example: 10 pt gives smallest = max(4.5, 6) = 6; 9.5 down
    // to 6.5 are tested, then 6 is returned.
    const double smallest = std::max(4.5, size * 0.6);
    if (size <= smallest)
        return design;
    for (double pt = size - 0.5; pt > smallest; pt -= 0.5) {
        f.setPointSizeF(pt);
        if (fits(f))
            return f;
    }
    f.setPointSizeF(smallest);
    return f;
}

bool CaptionFitsIn(const QWidget& control, const QFont& font)
{
    if (CaptionOf(control).isEmpty())
        return true;
    if (const auto* l = qobject_cast<const QLabel*>(&control))
        return LabelFits(*l, font);
    if (const auto* b = qobject_cast<const QAbstractButton*>(&control))
        return ButtonFits(*b, font);
    return true;
}

void InstallCaptionFitting()
{
    // The filter is parented to the application object, so it is deleted with it. The static
    // pointer makes every later call return at once.
    static CaptionFitter* fitter = nullptr;
    if (fitter || !qApp)
        return;
    fitter = new CaptionFitter(qApp);
    qApp->installEventFilter(fitter);
}

} // namespace quibbo
