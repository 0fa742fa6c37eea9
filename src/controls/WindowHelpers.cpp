/*
 * Window helpers: a window-manager close rerouted to a queued act, twips placement, staying on
 * top, dragging a window from a press on any widget, watching it come up, centring, opacity,
 * screen measures and scroll speed. One drag runs at a time through g_drag; DragForm finishes any
 * running one first.
 */
#include "controls/WindowHelpers.h"

#include "platform/MessageBoxes.h"
#include "store/Ini.h"
#include "store/Store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quibbo {

bool AnswerWindowManagerClose(QWidget& window, QCloseEvent& e, std::function<void()> act)
{
    // A close sent by code is left alone and false returned; only a spontaneous close is refused
    // here and handed to act.
    if (!e.spontaneous())
        return false;
    e.ignore();
    // Not from inside the close event: the act may open a modal window.
    if (act)
        QMetaObject::invokeMethod(&window, std::move(act), Qt::QueuedConnection);
    return true;
}

void PlaceTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

std::int16_t SetTopMost(QWidget& form)
{
    QWidget* w = form.window();
    if (!w)
        return 0;
    if (!(w->windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Changing the flags of a shown window hides it; show it again where
        // it was.
        const bool wasVisible = w->isVisible();
        const QPoint place = w->pos();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (wasVisible) {
            w->move(place);
            w->show();
        }
    }
    // Headless platforms have no stacking order to change.
    const QString platform = QGuiApplication::platformName();
    if (w->isVisible() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        w->raise();
    // Returns 1 whether the flag was already set or just set, and 0 only without a top-level
    // window.
    return 1;
}

namespace {

// Follows the mouse for one drag, application-wide, so the drag goes on
// whichever widget took the press.
class DragFollower final : public QObject {
public:
    // Each move puts the window at start_ plus the mouse's travel since the press: with the press
    // at (500,300) and the mouse at (520,310), a window at (100,100) goes to (120,110).
    DragFollower(QWidget& form, QPoint pressGlobal, std::function<void()> onDone)
        : form_(&form), press_(pressGlobal), start_(form.pos()), onDone_(std::move(onDone))
    {
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            // A move with the left button up means the release went unseen, so the drag ends
            // without moving.
            if (!(me->buttons() & Qt::LeftButton)) {
                Finish();
                return false;
            }
            if (form_)
                form_->move(start_ + (me->globalPosition().toPoint() - press_));
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton) {
                if (form_)
                    form_->move(start_ + (me->globalPosition().toPoint() - press_));
                Finish();
            }
        }
        return false;
    }

    void Finish();

private:
    QPointer<QWidget> form_;
    QPoint press_;
    QPoint start_;
    std::function<void()> onDone_;
};

DragFollower* g_drag = nullptr;

void DragFollower::Finish()
{
    // Runs at most once: afterwards g_drag no longer points here, so a later call returns before
    // onDone.
    if (g_drag != this)
        return;
    g_drag = nullptr;
    qApp->removeEventFilter(this);
    auto done = std::move(onDone_);
    const bool alive = !form_.isNull();
    // Deleted later because Finish runs inside this object's own eventFilter; onDone is skipped if
    // the window went away mid-drag.
    deleteLater();
    if (done && alive)
        done();
}

} // namespace

void DragForm(QWidget& form, QPoint pressGlobal, std::function<void()> onDone)
{
    if (!qApp)
        return;
    if (g_drag)
        g_drag->Finish();
    QWidget* w = form.window();
    // Installed on the application so moves over any widget reach it; it moves the top-level
    // window, not the pressed widget.
    g_drag = new DragFollower(*w, pressGlobal, std::move(onDone));
    qApp->installEventFilter(g_drag);
}

namespace {

class ComingUpWatch final : public QObject {
public:
    ComingUpWatch(QWidget& window, std::function<void()> cameUp)
        : QObject(&window), window_(window), cameUp_(std::move(cameUp))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != &window_)
            return false;
        const QEvent::Type type = e->type();
        // Show, a state change, a press, or an activation that leaves the window active all count,
        // so one rise can queue cameUp more than once.
        const bool up = type == QEvent::Show || type == QEvent::WindowStateChange ||
                        type == QEvent::MouseButtonPress ||
                        (type == QEvent::ActivationChange && window_.isActiveWindow());
        // Once the window's own handlers (and the window manager) are done.
        if (up)
            QMetaObject::invokeMethod(this, cameUp_, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> cameUp_;
};

} // namespace

void WatchComingUp(QWidget& window, std::function<void()> cameUp) { new ComingUpWatch(window, std::move(cameUp)); }

void CentreWindow(QWidget& window, const QRect& room, const QRect& keepClear)
{
    QRect area = room;
    // An empty room falls back to the primary screen's available area; with no screen either, the
    // window stays put.
    if (area.isEmpty())
        if (const QScreen* s = QGuiApplication::primaryScreen())
            area = s->availableGeometry();
    if (!area.isEmpty())
        window.move(CentreInRoomClearOf(window.frameGeometry().size(), area, keepClear));
}

void DragFormTopMost(QWidget& form, QPoint pressGlobal)
{
    QPointer<QWidget> w(form.window());
    DragForm(form, pressGlobal, [w] {
        if (w)
            SetTopMost(*w);
    });
}

bool DragInProgress() { return g_drag != nullptr; }

void SetTransparency(QWidget& form, int alpha, MessageBoxes& messages)
{
    // Outside 0..255 a message is shown and the opacity is left unchanged; 128 gives about half
    // (128/255).
    if (alpha < 0 || alpha > 255) {
        // The alpha is a byte; a value that does not fit is refused.
        messages.Show(std::string("Overflow") + " Source : " + kProgramTitle, MsgButtons::Ok,
                      MsgIcon::None, kProgramTitle);
        return;
    }
    form.window()->setWindowOpacity(alpha / 255.0);
}

int GetScreenCaps(int index)
{
    const ScreenMode m = PrimaryScreenMode();
    switch (index) {
    case HORZRES: return m.width;
    case VERTRES: return m.height;
    case LOGPIXELSX: return m.dpi;
    default: return 0;
    }
}

bool IsCompactScreen(int width, int height, int dotsPerInch) { return ScreenMode{width, height, dotsPerInch}.Compact(); }

bool ScreenResolutionText(int width, int height, std::string& text)
{
    text = std::to_string(height) + "X" + std::to_string(width);
    // True only when both sides reach 1024 by 768; the text puts the height first, e.g.
    // "768X1024".
    return height >= 768 && width >= 1024;
}

bool CheckScreenResolution(const ScreenMode& mode, GraphicsState& graphics)
{
    // A mode with a zero or negative side keeps the size already held, so the last known mode is
    // judged.
    if (mode.width > 0 && mode.height > 0) {
        graphics.modeWidth = mode.width;
        graphics.modeHeight = mode.height;
    }
    return ScreenResolutionText(graphics.modeWidth, graphics.modeHeight, graphics.ScreenResolution);
}

void LoadScrollingSpeed(const Store& store, GraphicsState& graphics)
{
    // Session speed first, then course speed, then 5; a value of zero or below falls through to
    // the next.
    int speed = ReadIniInt(store, "frmRegister", "ScrollingSpeedSession");
    if (speed <= 0)
        speed = ReadIniInt(store, "frmRegister", "ScrollingSpeedCourse");
    if (speed <= 0)
        speed = 5;
    // Capped so it fits the 16-bit field.
    graphics.ScrollSpeed = static_cast<std::int16_t>(std::min(speed, 32767));
}

void PlaceShapeOnRect(const Rect& r, QWidget& shape)
{
    shape.setGeometry(TwipsToPx(r.Left), TwipsToPx(r.Top), TwipsToPx(double(r.Right) - r.Left),
                      TwipsToPx(double(r.Bottom) - r.Top));
}

} // namespace quibbo
