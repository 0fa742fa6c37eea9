/*
 * Shows help for one control in a balloon window painted by hand. BalloonWindow sizes itself from
 * its title, icon and text, and draws a rounded body with a tail, or a plain rectangle.
 * ClsXpToolTip keeps the settings in the program's code page and builds that window in
 * CreateToolTip. Unless the tip is on demand, it watches the control's events: each pointer move
 * restarts a single-shot delay timer, and when the delay runs out the balloon is placed and shown.
 * A second timer hides the balloon after the visible time. Style and on-demand must be set before
 * CreateToolTip, which reads them once.
 */
#include "controls/ClsXpToolTip.h"

#include "platform/Clock.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

namespace quibbo {

namespace {

constexpr int kMargin = 8;
constexpr int kIconSize = 16;
// The balloon style adds kTail pixels above the body for the tail; the plain style has none.
constexpr int kTail = 10;       // the balloon's pointer towards the control
constexpr int kMaxTextWidth = 720;

QIcon iconFor(int icon)
{
    QStyle* style = QApplication::style();
    switch (icon) {
    case ClsXpToolTip::IconInfo:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case ClsXpToolTip::IconWarning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case ClsXpToolTip::IconError:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return {};
    }
}

QFont titleFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    return f;
}

} // namespace

// ------------------------------------------------------------ the window

BalloonWindow::BalloonWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("tooltips_class32"));
    // The translucent background lets the corners outside the rounded outline show what lies
    // behind. Mouse events pass through, so the balloon never takes the pointer away from the
    // control beneath it.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BalloonWindow::SetContent(const QString& title, int icon, const QString& text)
{
    title_ = title;
    icon_ = icon;
    text_ = text;
    resize(sizeHint());
    update();
}

void BalloonWindow::SetColors(std::uint32_t back, std::uint32_t fore)
{
    back_ = back;
    fore_ = fore;
    update();
}

QColor BalloonWindow::backColor() const
{
    // A stored colour of 0 means the palette's tooltip colour, so 0 cannot select black.
    return back_ ? VbColor(back_) : palette().color(QPalette::ToolTipBase);
}

QColor BalloonWindow::textColor() const
{
    return fore_ ? VbColor(fore_) : palette().color(QPalette::ToolTipText);
}

QRect BalloonWindow::textRect() const
{
    const QFontMetrics fm(font());
    QRect r = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::AlignLeft | Qt::TextWordWrap, text_);
    // An empty text is given a null rectangle, so it adds neither width nor height.
    if (text_.isEmpty())
        r = QRect();
    return r;
}

QSize BalloonWindow::sizeHint() const
{
    const QFontMetrics tfm(titleFont(font()));
    int width = 0;
    int height = 0;
    const bool hasTitle = !title_.isEmpty() || icon_ != 0;
    if (hasTitle) {
        width = (icon_ ? kIconSize + 6 : 0) + tfm.horizontalAdvance(title_);
        height = std::max(kIconSize, tfm.height()) + 4;
    }
    const QRect t = textRect();
    width = std::max(width, t.width());
    height += t.height();
    // Example: an icon, a title 12 px wide with a 15 px line and a 100x30 text give
    // (max(34,100)+16+1, 20+30+16+10+1) = 117x77. The extra pixel holds the half-pixel-offset
    // outline.
    return {width + 2 * kMargin + 1, height + 2 * kMargin + (balloon_ ? kTail : 0) + 1};
}

QPainterPath BalloonWindow::outline() const
{
    const int top = balloon_ ? kTail : 0;
    // The body is offset by half a pixel so the 1-pixel outline falls on whole pixels.
    const QRectF body(0.5, top + 0.5, width() - 1.0, height() - top - 1.0);
    QPainterPath path;
    if (balloon_) {
        path.addRoundedRect(body, 8, 8);
        QPainterPath tail;
        // The tail is a triangle on the body's top edge from x 14 to 30, with its tip at x 18 at
        // the window's top. It is united with the body so the stroke does not cross where the two
        // join.
        tail.moveTo(14, top + 1);
        tail.lineTo(18, 0.5);
        tail.lineTo(30, top + 1);
        tail.closeSubpath();
        path = path.united(tail);
    } else {
        path.addRect(body);
    }
    return path;
}

void BalloonWindow::SetShaped(bool shaped)
{
    if (shaped_ == shaped)
        return;
    shaped_ = shaped;
    updateMask();
    update();
}

void BalloonWindow::updateMask()
{
    if (!shaped_) {
        clearMask();
        return;
    }
    // Every pixel the outline and its fill touch, and no other.
    QBitmap shape(size());
    // color0 pixels are cut away and color1 pixels are kept; the outline is stroked as well as
    // filled so the border stays inside the mask.
    shape.fill(Qt::color0);
    QPainter p(&shape);
    p.setPen(QPen(Qt::color1, 1));
    p.setBrush(Qt::color1);
    p.drawPath(outline());
    p.end();
    setMask(shape);
}

void BalloonWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The outline depends on the size, so each resize builds the mask again.
    updateMask();
}

void BalloonWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Cut to its shape, the window shows every pixel it has as painted: no
    // pixel may stay transparent, not even along the smoothed edge.
    if (shaped_)
        p.fillRect(rect(), backColor());
    p.setRenderHint(QPainter::Antialiasing);
    const int top = balloon_ ? kTail : 0;
    const QPainterPath path = outline();
    p.fillPath(path, backColor());
    p.setPen(QPen(textColor().darker(150), 1));
    p.drawPath(path);

    // The title line has the same height and the same 4-pixel gap below it as sizeHint allowed, so
    // the text lands in the room reserved for it.
    int y = top + kMargin;
    const bool hasTitle = !title_.isEmpty() || icon_ != 0;
    if (hasTitle) {
        int x = kMargin;
        const QFontMetrics tfm(titleFont(font()));
        const int lineHeight = std::max(kIconSize, tfm.height());
        if (icon_) {
            iconFor(icon_).paint(&p, QRect(x, y + (lineHeight - kIconSize) / 2, kIconSize, kIconSize));
            x += kIconSize + 6;
        }
        p.setFont(titleFont(font()));
        p.setPen(textColor());
        p.drawText(QRect(x, y, width() - x - kMargin, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, title_);
        y += lineHeight + 4;
    }
    p.setFont(font());
    p.setPen(textColor());
    p.drawText(QRect(kMargin, y, width() - 2 * kMargin, height() - y - kMargin),
               Qt::AlignLeft | Qt::TextWordWrap, text_);
}

// ------------------------------------------------------------ the tip

ClsXpToolTip::ClsXpToolTip(Clock& clock, const Screen& screen) : screen_(screen)
{
    delay_ = new Timer(clock, this);
    // Both waits fire once per start; the filter and showAt start them again as needed.
    delay_->setSingleShot(true);
    connect(delay_, &Timer::timeout, this, &ClsXpToolTip::tmrDelay_Timer);
    visible_ = new Timer(clock, this);
    visible_->setSingleShot(true);
    connect(visible_, &Timer::timeout, this, &ClsXpToolTip::tmrVisible_Timer);
}

// The balloon is a child of the control's window rather than of this object, so it is deleted
// here.
ClsXpToolTip::~ClsXpToolTip() { Destroy(); }

void ClsXpToolTip::SetBackColor(std::int32_t c)
{
    backColor_ = c;
    // Colour changes reach a balloon that already exists at once; the signed values are passed on
    // bit for bit as unsigned.
    if (tip_)
        tip_->SetColors(static_cast<std::uint32_t>(backColor_), static_cast<std::uint32_t>(foreColor_));
}

void ClsXpToolTip::SetForeColor(std::int32_t c)
{
    foreColor_ = c;
    if (tip_)
        tip_->SetColors(static_cast<std::uint32_t>(backColor_), static_cast<std::uint32_t>(foreColor_));
}

void ClsXpToolTip::applyTitle()
{
    // A title reaches an existing balloon only together with an icon.
    if (tip_ && icon_ != 0 && !title_.empty())
        tip_->SetContent(FromAnsi(title_), icon_, tip_->text());
}

void ClsXpToolTip::SetTitle(const std::string& title)
{
    title_ = title;
    applyTitle();
}

void ClsXpToolTip::SetIcon(std::int32_t icon)
{
    icon_ = icon;
    applyTitle();
}

void ClsXpToolTip::SetTipText(const std::string& text)
{
    tipText_ = text;
    if (tip_)
        tip_->SetContent(tip_->title(), tip_->icon(), FromAnsi(tipText_));
}

std::int32_t ClsXpToolTip::CreateToolTip(QWidget* control)
{
    // Any earlier balloon and its event filter are removed first, so one object never drives two
    // balloons.
    Destroy();
    parent_ = control;
    if (!control)
        return 0;
    tip_ = new BalloonWindow(control->window());
    tip_->SetBalloon(style_ == StyleBalloon);
    QString title;
    int icon = 0;
    // Title and icon are passed only when either is set; otherwise the balloon gets neither and
    // has no title line.
    if (!title_.empty() || icon_ != 0) {
        title = FromAnsi(title_);
        icon = icon_;
    }
    tip_->SetContent(title, icon, FromAnsi(tipText_));
    tip_->SetColors(static_cast<std::uint32_t>(backColor_), static_cast<std::uint32_t>(foreColor_));
    tip_->hide();
    if (!popupOnDemand_) {
        // Mouse tracking is needed so moves arrive without a button held. An on-demand tip gets no
        // filter and appears only through Show.
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    return 0;
}

void ClsXpToolTip::Destroy()
{
    // The timers stop first so no timeout can show or hide the balloon while it is torn down.
    delay_->stop();
    visible_->stop();
    if (parent_)
        parent_->removeEventFilter(this);
    if (tip_) {
        BalloonWindow* w = tip_.data();
        // The guarded pointer is cleared before the window is deleted, so TipShown and TipWindow
        // already report no balloon while deletion runs.
        tip_.clear();
        w->hide();
        delete w;
    }
    parent_.clear();
}

QPoint ClsXpToolTip::placeFor(QPoint globalCursor) const
{
    QPoint at;
    if (centered_ && parent_) {
        const QPoint below = parent_->mapToGlobal(QPoint(parent_->width() / 2, parent_->height()));
        // Moving 18 pixels left puts the tail's tip, at x 18, under the control's bottom centre;
        // at the cursor it sits 20 pixels below the pointer.
        at = QPoint(below.x() - 18, below.y());
    } else {
        at = globalCursor + QPoint(-18, 20);
    }
    // Keep the balloon on the control's screen.
    if (const QScreen* s = parent_ ? parent_->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        const QSize size = tip_ ? tip_->size() : QSize();
        // The std::max keeps the upper bound from falling below the lower one when the balloon is
        // wider or taller than the screen, so it then sits at the screen's left or top edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    return at;
}

void ClsXpToolTip::showAt(QPoint globalTopLeft)
{
    if (!tip_)
        return;
    // Shaping is chosen again at each show, so a compositor that starts or stops in between is
    // taken into account.
    tip_->SetShaped(!screen_.Compositing());
    tip_->move(globalTopLeft);
    tip_->show();
    tip_->raise();
    // A negative visible time is treated as 0.
    visible_->start(std::max(0, visibleTime_));
}

void ClsXpToolTip::hideTip()
{
    delay_->stop();
    visible_->stop();
    if (tip_)
        tip_->hide();
}

void ClsXpToolTip::tmrDelay_Timer()
{
    if (!tip_ || !parent_ || popupOnDemand_)
        return;
    // A null recorded position means no move has been seen yet, so the pointer's current position
    // is used.
    showAt(placeFor(lastCursor_.isNull() ? QCursor::pos() : lastCursor_));
}

void ClsXpToolTip::tmrVisible_Timer()
{
    if (tip_)
        tip_->hide();
}

void ClsXpToolTip::Show(int x, int y)
{
    if (!tip_ || !parent_)
        return;
    // (x, y) are in the control's pixels and become the balloon's top left corner, without the
    // clamping to the screen that placeFor applies.
    showAt(parent_->mapToGlobal(QPoint(x, y)));
}

bool ClsXpToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent_.data())
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        // Hover moves carry no position here; they only restart the wait.
        if (event->type() == QEvent::MouseMove)
            lastCursor_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        else if (event->type() == QEvent::Enter)
            lastCursor_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        // The pointer must rest: every move before the balloon shows
        // restarts the wait.
        if (!TipShown())
            delay_->start(std::max(0, delayTime_));
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // Leaving, clicking, hiding the control or deactivating its window hides the balloon and
        // stops both timers.
        hideTip();
        break;
    default:
        break;
    }
    // The filter never consumes an event, so the control still gets every one.
    return false;
}

void SetupToolTip(ClsXpToolTip& tip, QWidget& control, const std::string& text, const std::string& title,
                  std::int32_t icon)
{
    // The settings come before CreateToolTip because the style and the on-demand flag are read
    // only when the balloon is built.
    tip.SetStyle(ClsXpToolTip::StyleBalloon);
    tip.SetIcon(icon);
    tip.SetTitle(title);
    tip.SetTipText(text);
    tip.SetPopupOnDemand(false);
    tip.SetBackColor(0xFFFFFF);
    tip.SetForeColor(0x960000);
    tip.SetVisibleTime(31000);
    tip.CreateToolTip(&control);
}

} // namespace quibbo
