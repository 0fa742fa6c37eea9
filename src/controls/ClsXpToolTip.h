#pragma once
// Balloon help: a white balloon with a bold title, an optional icon and a
// text of a few lines that pops up when the pointer rests on a control.
// One ClsXpToolTip belongs to one control. The balloon is our own small
// window; it watches the control's mouse events itself, so nothing else in
// the program relays pointer movements to it.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>


class QPainterPath;

namespace quibbo {

class Clock;
class Screen;
class Timer;

// The balloon window itself: paints the title line (with its icon) and the
// text, wrapped to the lines given.
class BalloonWindow : public QWidget {
public:
    explicit BalloonWindow(QWidget* owner);

    void SetContent(const QString& title, int icon, const QString& text);
    void SetColors(std::uint32_t back, std::uint32_t fore);  // 0: system colour
    void SetBalloon(bool balloon) { balloon_ = balloon; }
    // Without a compositor a translucent background shows black: the window
    // is then cut to the balloon's shape (a mask) and painted opaque.
    void SetShaped(bool shaped);

    QString title() const { return title_; }
    QString text() const { return text_; }
    int icon() const { return icon_; }
    QColor backColor() const;
    QColor textColor() const;
    bool isBalloon() const { return balloon_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QRect textRect() const;
    // The balloon's outline (with its tail) at the window's size.
    QPainterPath outline() const;
    void updateMask();

    QString title_;
    QString text_;
    int icon_ = 0;
    std::uint32_t back_ = 0;
    std::uint32_t fore_ = 0;
    bool balloon_ = true;
    bool shaped_ = false;
};

class ClsXpToolTip : public QObject {
    Q_OBJECT
public:
    // Title icons.
    enum { IconNone = 0, IconInfo = 1, IconWarning = 2, IconError = 3 };
    // Style 1 is a balloon; anything else a plain rectangular tip.
    enum { StyleBalloon = 1 };

    // `screen` tells whether a compositor runs when the balloon shows.
    ClsXpToolTip(Clock& clock, const Screen& screen);
    ~ClsXpToolTip() override;
    ClsXpToolTip(const ClsXpToolTip&) = delete;
    ClsXpToolTip& operator=(const ClsXpToolTip&) = delete;

    // Colours are &HBBGGRR numbers; 0 keeps the system colour.
    std::int32_t BackColor() const { return backColor_; }
    void SetBackColor(std::int32_t c);
    std::int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(std::int32_t c);
    // Texts in the program's single-byte code page.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    std::int32_t Icon() const { return icon_; }
    void SetIcon(std::int32_t icon);
    const std::string& TipText() const { return tipText_; }
    void SetTipText(const std::string& text);
    // These take effect at the next CreateToolTip.
    bool Centered() const { return centered_; }
    void SetCentered(bool c) { centered_ = c; }
    std::int32_t Style() const { return style_; }
    void SetStyle(std::int32_t s) { style_ = s; }
    std::int32_t VisibleTime() const { return visibleTime_; }
    void SetVisibleTime(std::int32_t ms) { visibleTime_ = ms; }
    std::int32_t DelayTime() const { return delayTime_; }
    void SetDelayTime(std::int32_t ms) { delayTime_ = ms; }
    bool PopupOnDemand() const { return popupOnDemand_; }
    void SetPopupOnDemand(bool p) { popupOnDemand_ = p; }

    // Builds the balloon for the control (an earlier one is destroyed
    // first). Always 0.
    std::int32_t CreateToolTip(QWidget* control);
    // Destroys the balloon; a second call does nothing.
    void Destroy();
    // A tip shown on demand only: at (x, y) in the control's pixels.
    void Show(int x, int y);

    // The balloon window (null before CreateToolTip and after Destroy) and
    // the control it belongs to.
    BalloonWindow* TipWindow() const { return tip_.data(); }
    QWidget* ParentWindow() const { return parent_.data(); }
    bool TipShown() const { return tip_ && tip_->isVisible(); }

    // The pointer has rested on the control for DelayTime: show the balloon.
    void tmrDelay_Timer();
    // VisibleTime has passed: hide it.
    void tmrVisible_Timer();
    Timer* DelayTimer() const { return delay_; }
    Timer* VisibleTimer() const { return visible_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTitle();
    void hideTip();
    void showAt(QPoint globalTopLeft);
    QPoint placeFor(QPoint globalCursor) const;

    const Screen& screen_;
    std::int32_t backColor_ = 0;
    std::string title_;
    std::int32_t foreColor_ = 0;
    std::int32_t icon_ = 0;
    bool centered_ = false;
    std::int32_t style_ = 0;
    std::string tipText_;
    std::int32_t visibleTime_ = 5000;
    std::int32_t delayTime_ = 500;
    bool popupOnDemand_ = false;
    QPointer<BalloonWindow> tip_;
    QPointer<QWidget> parent_;
    Timer* delay_ = nullptr;
    Timer* visible_ = nullptr;
    QPoint lastCursor_;
};

// The program's balloon look: a balloon with the icon and title, the text,
// shown when the pointer rests on the control, white, dark blue text
// RGB(0,0,150), staying up 31 s.
void SetupToolTip(ClsXpToolTip& tip, QWidget& control, const std::string& text, const std::string& title,
                  std::int32_t icon);

} // namespace quibbo
