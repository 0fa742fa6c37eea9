/*
 * Draws a flat button from a Parts record of twips rectangles and colours, then reports mouse
 * input as Click, DblClick and MouseDown, MouseMove and MouseUp signals. The button codes and
 * shift codes in those signals are bit values, and coordinates are in twips. Setters store a
 * property, then either rerun LayoutPass, which rebuilds the geometry and most colours, or just
 * schedule a repaint. UpdateFont must run before LayoutPass, because the caption's height is
 * measured from the caption font.
 */
#include "controls/CustomButton.h"

#include "controls/CaptionFit.h"
#include "controls/WindowHelpers.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quibbo {

namespace {

// Used when no font name is set.
constexpr const char* kDesignFont = "Trebuchet MS";

bool IsWingdings(const QString& name)
{
    return name.trimmed().compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
}

// The symbol font's arrows drawn with their Unicode twins.
QChar WingdingsGlyph(QChar c)
{
    switch (c.unicode()) {
    case 0xE7: return QChar(0x2B05);  // left
    case 0xE8: return QChar(0x2B95);  // right
    case 0xE9: return QChar(0x2B06);  // up
    case 0xEA: return QChar(0x2B07);  // down
    default: return c;
    }
}

// Every held button goes into one bit set, for move events; left and right held give 3.
int VbButtons(Qt::MouseButtons bs)
{
    int r = 0;
    if (bs & Qt::LeftButton)
        r |= CustomButton::LeftButton;
    if (bs & Qt::RightButton)
        r |= CustomButton::RightButton;
    if (bs & Qt::MiddleButton)
        r |= CustomButton::MiddleButton;
    return r;
}

// Shift with Alt gives 5.
int VbShift(Qt::KeyboardModifiers m)
{
    int r = 0;
    if (m & Qt::ShiftModifier)
        r |= CustomButton::ShiftMask;
    if (m & Qt::ControlModifier)
        r |= CustomButton::CtrlMask;
    if (m & Qt::AltModifier)
        r |= CustomButton::AltMask;
    return r;
}

} // namespace

int VbButton(Qt::MouseButton b)
{
    // Any other button gives 0, so it raises MouseDown and MouseUp with button 0 and never Click.
    switch (b) {
    case Qt::LeftButton: return CustomButton::LeftButton;
    case Qt::RightButton: return CustomButton::RightButton;
    case Qt::MiddleButton: return CustomButton::MiddleButton;
    default: return 0;
    }
}

CustomButton::CustomButton(QWidget* parent, const QString& objectName) : QWidget(parent)
{
    if (!objectName.isEmpty())
        setObjectName(objectName);
    // Move events arrive with no button held too, so MouseMove fires on hover with button 0.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // A press on a disabled button must not fall through to the window
    // below it (which would start dragging the bar).
    setAttribute(Qt::WA_NoMousePropagation);
    // This is allowed because paintEvent fills the whole rectangle with the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Design look of the parts until the first layout pass.
    parts_.background = VbColor(0xFFFFFF);
    parts_.outlineFill = VbColor(0xFFFFFF);
    parts_.outlineBorder = VbColor(0x000000);
    parts_.circleBorder = VbColor(0x000000);
    parts_.circleFill = VbColor(0x000000);
    parts_.captionColor = VbColor(0x000000);
    // The caption font must exist before the first LayoutPass measures the caption's height.
    UpdateFont();
}

QString CustomButton::DisplayedText() const
{
    if (!IsWingdings(fontName_))
        return caption_;
    QString s = caption_;
    for (QChar& c : s)
        c = WingdingsGlyph(c);
    return s;
}

void CustomButton::UpdateFont()
{
    QFont f = font();
    f.setFamily(ResolveFontFamily(fontName_.isEmpty() ? QString::fromLatin1(kDesignFont) : fontName_));
    // Qt takes no point size of 0 or less, so such a size falls back to 1 point.
    f.setPointSizeF(fontSize_ > 0 ? fontSize_ : 1.0);
    captionFont_ = f;
}

QFont CustomButton::DrawnCaptionFont() const
{
    // The glyphs themselves keep clear of the caption's ends.
    const double room = parts_.caption.width() / kTwipsPerPixel - 2 * kButtonTextGap;
    const QString text = DisplayedText();
    return FittedFont(captionFont_,
                      [&](const QFont& f) { return QFontMetricsF(f).tightBoundingRect(text).width() <= room; });
}

double CustomButton::CaptionHeightTwips() const
{
    // This uses the set caption font, not the fitted one, so the caption rectangle keeps its
    // height when the drawn font shrinks.
    return PxToTwips(QFontMetricsF(captionFont_).height());
}

void CustomButton::LayoutPass()
{
    const float W = static_cast<float>(PxToTwips(width()));
    const float H = static_cast<float>(PxToTwips(height()));

    // The outline, and the circle (60 % of the height, a tenth of the width in).
    parts_.outline = QRectF(0, 0, W, H);
    // The circle is a square with sides of six tenths of the height. Its top is at two tenths, so
    // it is centred vertically. With W 1200 and H 375, ch is 225, cl is 120 and ct is 75.
    const float ch = H - (H / 10.0f) * 4.0f;
    const float cl = W / 10.0f;
    const float ct = (H / 10.0f) * 2.0f;
    parts_.circle = QRectF(cl, ct, ch, ch);
    parts_.circleVisible = showCircle_;

    // The caption keeps its own height and is centred on the button; a
    // width that would be negative is left as it was.
    const float capH = static_cast<float>(CaptionHeightTwips());
    const float capTop = H / 2.0f - capH / 2.0f;
    float capLeft = 0;
    float capWidth = W;
    if (showCircle_) {
        // The caption starts 50 twips right of the circle: 120 + 225 + 50 = 395, leaving 805 of
        // 1200.
        capLeft = cl + ch + 50.0f;
        capWidth = W - (cl + ch + 50.0f);
    }
    // On a narrow button, W 300 and H 375 give a width of 300 − 305 = −5, so the previous width is
    // kept.
    const double oldWidth = parts_.caption.width();
    parts_.caption = QRectF(capLeft, capTop, capWidth >= 0 ? capWidth : oldWidth, capH);

    // The region and the colours of the background, circle, caption and outline.
    parts_.region = QRectF(0, 0, W, H);
    parts_.background = VbColor(backColor_);
    parts_.circleBorder = VbColor(circleColor_);
    parts_.circleFill = VbColor(circleColor_);
    // The caption is made black again at every layout pass.
    parts_.captionColor = VbColor(0x000000);
    parts_.outlineBorder = VbColor(borderColor_);
    update();
}

void CustomButton::SetBackColor(std::uint32_t c)
{
    backColor_ = c;
    // BackColor fills the outline's inside. The next layout pass also paints the background with
    // it.
    parts_.outlineFill = VbColor(c);
    update();
}

void CustomButton::SetABSBackColor(std::uint32_t c)
{
    absBackColor_ = c;
    // The next LayoutPass sets the background from backColor_ again.
    parts_.background = VbColor(c);
    update();
}

void CustomButton::SetTextColor(std::uint32_t)
{
    circleColor_ = 0;
    parts_.circleBorder = VbColor(0);
    parts_.circleFill = VbColor(0);
    parts_.captionColor = VbColor(0);
    update();
}

void CustomButton::SetBorderColor(std::uint32_t c)
{
    borderColor_ = c;
    parts_.outlineBorder = VbColor(c);
    update();
}

void CustomButton::SetText(const QString& text)
{
    caption_ = text;
    LayoutPass();
}

void CustomButton::SetFontSize(float points)
{
    fontSize_ = points;
    // The font is updated first, because LayoutPass measures the caption height from it.
    UpdateFont();
    LayoutPass();
}

void CustomButton::SetShowCircle(bool show)
{
    showCircle_ = show;
    LayoutPass();
}

void CustomButton::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    LayoutPass();
}

void CustomButton::SetShowDisabled(bool show)
{
    showDisabled_ = show;
    // Greying is decided at paint time, so a repaint is enough.
    update();
}

void CustomButton::SetShape(int code)
{
    // The shape code is kept as a 16-bit value. Any code outside ShapeCode is drawn as a rounded
    // shape.
    shape_ = static_cast<std::int16_t>(code);
    LayoutPass();
}

void CustomButton::SetTextAlign(int align)
{
    align_ = static_cast<std::int16_t>(align);
    update();
}

void CustomButton::SetFontName(const QString& name)
{
    fontName_ = name;
    UpdateFont();
    LayoutPass();
}

void CustomButton::SetTwipsGeometry(double left, double top, double width, double height)
{
    setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

QSize CustomButton::sizeHint() const
{
    // The default size is 1200 × 375 twips.
    return QSize(TwipsToPx(1200), TwipsToPx(375));
}

void CustomButton::resizeEvent(QResizeEvent*)
{
    LayoutPass();
}

void CustomButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Parts are in twips. `px` scales each rectangle to the widget's pixels for drawing.
    const double k = 1.0 / kTwipsPerPixel;
    auto px = [k](const QRectF& r) {
        return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k);
    };

    // The whole widget is filled, as WA_OpaquePaintEvent requires.
    p.fillRect(rect(), parts_.background);
    // A disabled button that shows it: everything drawn on its fill grey.
    const bool greyed = showDisabled_ && !isEnabled();
    const QColor grey(192, 192, 192);

    // Outline: one pixel of border inside the rectangle.
    const QRectF o = px(parts_.outline).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(greyed ? grey : parts_.outlineBorder, 1));
    p.setBrush(parts_.outlineFill);
    QRectF sq = o;
    // Square shapes use the largest centred square. An 80 × 25 outline gives a 25 × 25 square,
    // from x 27.5.
    if (shape_ == Square || shape_ == Circle || shape_ == RoundedSquare) {
        const double side = std::min(o.width(), o.height());
        sq = QRectF(o.center().x() - side / 2, o.center().y() - side / 2, side, side);
    }
    switch (shape_) {
    case Rectangle:
    case Square:
        // Without antialiasing, a straight rectangle draws crisp one-pixel lines.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawRect(sq.adjusted(0, 0, -0.5, -0.5));
        p.setRenderHint(QPainter::Antialiasing, true);
        break;
    case Oval:
    case Circle:
        p.drawEllipse(sq);
        break;
    default: {
        // The corner radius is a quarter of the shorter side: 6.25 px for a 25 px high outline.
        const double r = std::min(sq.width(), sq.height()) / 4.0;
        p.drawRoundedRect(sq, r, r);
        break;
    }
    }

    if (parts_.circleVisible) {
        p.setPen(QPen(greyed ? grey : parts_.circleBorder, 1));
        p.setBrush(greyed ? grey : parts_.circleFill);
        p.drawEllipse(px(parts_.circle).adjusted(0.5, 0.5, -0.5, -0.5));
    }

    const QRectF cap = px(parts_.caption);
    // A caption with no width or height is not drawn, and fitting is not attempted.
    if (cap.width() > 0 && cap.height() > 0) {
        p.setFont(DrawnCaptionFont());
        p.setPen(greyed ? grey : parts_.captionColor);
        // The clip keeps glyphs that overhang the caption rectangle from drawing over the circle
        // or outline.
        p.setClipRect(cap);
        Qt::Alignment a = Qt::AlignVCenter;
        // Any alignment code other than right or centre draws left-aligned.
        a |= align_ == AlignRight ? Qt::AlignRight : align_ == AlignCentre ? Qt::AlignHCenter : Qt::AlignLeft;
        p.drawText(cap, a | Qt::TextSingleLine, DisplayedText());
    }
}

void CustomButton::mousePressEvent(QMouseEvent* e)
{
    const int button = VbButton(e->button());
    const float x = static_cast<float>(PxToTwips(e->position().x()));
    const float y = static_cast<float>(PxToTwips(e->position().y()));
    // The click belongs to the press, before the press's own event.
    if (button == LeftButton)
        emit Click();
    emit MouseDown(button, VbShift(e->modifiers()), x, y);
    // The press is accepted, so it never reaches the parent window.
    e->accept();
}

void CustomButton::mouseMoveEvent(QMouseEvent* e)
{
    // The bit set of all held buttons is sent here, not the single button that a press or release
    // reports.
    emit MouseMove(VbButtons(e->buttons()), VbShift(e->modifiers()),
                   static_cast<float>(PxToTwips(e->position().x())),
                   static_cast<float>(PxToTwips(e->position().y())));
    e->accept();
}

void CustomButton::mouseReleaseEvent(QMouseEvent* e)
{
    emit MouseUp(VbButton(e->button()), VbShift(e->modifiers()),
                 static_cast<float>(PxToTwips(e->position().x())),
                 static_cast<float>(PxToTwips(e->position().y())));
    e->accept();
}

void CustomButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click raises only this.
    emit DblClick();
    e->accept();
}

} // namespace quibbo
