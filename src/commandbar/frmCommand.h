#pragma once
// The command bar: a small borderless window that floats above the
// presentation, with START / STOP, DISPLAY / HIDE, the menu arrow, quit and
// minimise on a grey strip, and, while a question runs, the clock, the vote
// count and the "+" / "-" time buttons. It lays itself out SMALL or LARGE,
// is dragged by its body and can be swapped for the tiny minimised bar.
#include "commandbar/BarLayout.h"
#include "commandbar/BarWindows.h"
#include "base/BarView.h"
#include "commandbar/frmCommandMinimize.h"
#include "controls/LabelSizes.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLabel;

namespace quibbo {

class Timer;

class BasePort;
class BaseSystem;
class CustomButton;
class InstructorKeys;
class QuestionCycle;
struct Shared;
class ShapeControl;

class frmCommand : public QWidget, public BarView {
    Q_OBJECT

public:
    frmCommand(Shared& session, BasePort& base, BarWindows& windows, QWidget* parent = nullptr);
    ~frmCommand() override;

    // The pop-up menu was opened by the arrow and not yet closed by the bar;
    // the menu's commands clear it.
    bool MenuIsOpen = false;

    // Controls (object names as here).
    ShapeControl* shpBackground = nullptr;
    ShapeControl* shpGrayBar = nullptr;
    CustomButton* cmdStart = nullptr;
    CustomButton* cmdDisplay = nullptr;
    CustomButton* cmdLoan = nullptr;
    CustomButton* CmdQuit = nullptr;
    CustomButton* cmdMin = nullptr;
    CustomButton* cmdAddTime = nullptr;
    CustomButton* cmdSubtractTime = nullptr;
    CustomButton* cmdRoster = nullptr;  // never in view
    QLabel* lblTimer = nullptr;
    QLabel* lblCount = nullptr;

    // Timers of the clock. TmrResize folds the clock away 5 s after a poll,
    // or 5 s after the end of the question when the class waited for it
    // longer; the stop of a poll starts it and the start of one stops it.
    Timer* TmrResize = nullptr;
    // Steps the red and white flashes of a countdown's end.
    Timer* tmrStopFlash = nullptr;

    // ---- Start-up's pieces -------------------------------------------------
    // The buttons' captions and fixed looks before the first layout.
    void SetUpButtons();
    // "Trebuchet MS" on every button but the menu arrow.
    void ApplyButtonFont();

    // ---- Layout ------------------------------------------------------------
    void ShrinkForm();
    void GrowForm();
    // ShrinkForm or GrowForm by COMMANDBARSIZE.
    void ApplyBarSize();
    // Moves the bar back onto its screen's available area, leaving room
    // for the clock.
    void KeepBarOnScreen();
    // The part of the screen the bar takes, with the room the clock grows
    // it by while a question runs.
    QRect AreaWithClock() const;
    bool IsSmallBar() const;
    const BarLayout& Layout() const { return layout_; }
    // The bar's place on the screen in twips.
    double TopTwips() const;
    double LeftTwips() const;
    void MoveTwips(double top, double left);

    // ---- Clock -------------------------------------------------------------
    // The countdown from TIMER; called at the start of every poll.
    void TStop_Set() override;
    void Tstop_Increment();
    void Tstop_Decrement();
    void ShowClock() override;
    void HideClock();
    void TmrResize_Timer();
    void tmrStopFlash_Timer();
    // True from a countdown's 0:00 until its flashes end.
    bool CountdownEnding() const override { return flashStep_ >= 0; }
    // lblTimer's caption and back colour (&HBBGGRR); the label keeps its
    // size fitted to the text.
    void SetTimerCaption(const QString& text);
    // While a request to the web polling service runs, a shown clock line
    // reads "Wait"; its caption comes back after.
    void ShowBusy(bool busy);
    void SetClockColor(std::uint32_t bgr) override;
    std::uint32_t TimerBackColor() const;
    // lblCount's caption, size fitted to the text.
    void SetCountCaption(const QString& text);
    void SetVoteCount(const std::string& text) override;
    // Brings the vote count into view.
    void ShowVoteCountAndRoster() override;

    // ---- BarView: the question cycle, the start-up and the quit -------------
    bool StartEnabled() const override;
    void SetMenuArrowEnabled(bool enabled) override;
    void SetMinimiseEnabled(bool enabled) override;
    void UnloadMenu() override;
    bool HoldClockFold() override;
    void FoldClockLater() override;
    void ShowPollStopped() override;
    void ShowQuestionEnded() override;
    QPoint Place() const override;
    void MoveTo(QPoint topLeft) override;
    QPoint MakeRoomBelow(int height) override;

    void SetStartCaption(const std::string& text) override;
    void SetStartEnabled(bool enabled) override;
    void SetDisplayCaption(const std::string& text) override;
    void SetSessionButtonsEnabled(bool enabled) override;

    // The instructor's remote adds time: Tstop_Increment.
    void AddTimeToCountdown() override;
    void SetClockCaption(const std::string& text) override;
    void StartCountdownEnd() override;
    // The results window was shown or hidden by the instructor's remote:
    // the bar on top, DISPLAY / HIDE to match, and once hidden, a clock that
    // shows "Done" folds away after its delay (a fold on its way keeps its
    // time).
    void ShowResultsShown(bool shown) override;

    // ---- Handlers ------------------------------------------------------------
    void cmdStart_Click();
    void CmdQuit_Click();
    void cmdLoan_Click();
    void cmdDisplay_Click();
    void cmdMin_Click();
    void cmdAddTime_Click();
    void cmdSubtractTime_Click();
    void cmdRoster_Click();
    void cmdRoster_MouseDown(int button);
    // A mouse move over START or DISPLAY.
    void cmdStart_MouseMove();
    void cmdDisplay_MouseMove();
    // A press on the bar's body (background, strip, clock); `global` is the
    // press in screen pixels.
    void Form_MouseDown(int button, QPoint global);
    void lblCount_MouseDown(int button, QPoint global);
    // The minimised bar, while shown.
    frmCommandMinimize* MinimizedBar() const { return minimized_; }
    // The minimised bar was closed by its restore button.
    void MinimizedBarRestored();

signals:
    // cmdStart's click: the question cycle's START / STOP.
    void startClicked();
    // CmdQuit's click (and the minimised bar's quit): the quit sequence.
    void quitClicked();
    // A countdown reached 0:00 while its poll still runs: the poll stops as
    // a STOP click would, without asking.
    void countdownRanOut();
    // The pop-up menu: load it, enable "Gaming Mode" when asked, enable
    // "Question On The Fly", and show it (not modal) with its top-left
    // corner at the given screen pixel.
    void menuOpenAsked(QPoint topLeft, bool gamingMode);
    // Hide and unload the menu window.
    void menuCloseAsked();
    // Unload the menu window (DISPLAY / HIDE does this without touching
    // MenuIsOpen).
    void menuUnloadAsked();
    // Make the roll-call window frmRegister visible.
    void rollCallAsked();
    // Show frmNewRemoteID modally.
    void newRemoteIDAsked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    // The window manager's close (Alt+F4) goes through the quit box, as the
    // bar's X does; the bar never just vanishes.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString busyCaption_;
    bool busyShown_ = false;
    void ApplyLayout();
    void StyleArrowAndMinimise();
    void FitLabel(QLabel* label, TwipsRect& place);
    void EndCountdownFlash();
    void CloseMenuFromBar();

    Shared& session_;
    BasePort& base_;
    BarWindows& windows_;
    BarLayout layout_;
    // The clock's and the count's sizes for their captions.
    LabelSizes labelSizes_;
    QPointer<frmCommandMinimize> minimized_;
    // Countdown end: the flash step (-1 when not flashing) and the poll it
    // belongs to.
    int flashStep_ = -1;
    int flashQuestion_ = 0;
    std::int32_t flashStart_ = 0;
    // From a poll's stop until its question's end is done (its log
    // written): START is off and the clock line does not fold away; a fold
    // that came due meanwhile is held.
    bool questionEnding_ = false;
    bool foldHeld_ = false;
};

// Connects the bar's START click and countdown stop and the base link's
// instructor's remote to the question cycle and the remote's keys, for as
// long as `keys` (made over that cycle) lives.
void ConnectQuestionCycle(BaseSystem& base, frmCommand& bar, QuestionCycle& cycle, InstructorKeys& keys);

} // namespace quibbo
