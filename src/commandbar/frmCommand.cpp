/*
 * Builds and runs the command bar widget. The constructor creates the shapes, buttons, clock
 * labels and two timers, and wires their events to handlers; most handlers become signals for the
 * question cycle, the menu and roll call, or calls on BarWindows and BasePort. The layout lives in
 * layout_ as twips: ShrinkForm, GrowForm, ShowClock and FitLabel rewrite it, and ApplyLayout turns
 * it into pixels. The countdown's end runs as tmrStopFlash steps, each checked against the poll
 * that began them. TmrResize folds the clock line away, held back by questionEnding_ and foldHeld_
 * while a question's end is pending.
 */
#include "commandbar/frmCommand.h"

#include "base/BasePort.h"
#include "base/BaseSystem.h"
#include "commandbar/InstructorKeys.h"
#include "commandbar/QuestionCycle.h"
#include "commandbar/frmCommandMinimize.h"
#include "base/QuestionClock.h"
#include "controls/CustomButton.h"
#include "controls/LabelSizes.h"
#include "controls/ShapeControl.h"
#include "controls/WindowHelpers.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Screen.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace quibbo {

namespace {

// Colours are &HBBGGRR numbers, as SetClockColor and ShapeControl take them, turned into QColor by
// VbColor; so kRed has its red in the lowest byte.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr std::uint32_t kDarkGrey = 0x808080;
// The menu arrow: a downward arrow in the symbol font.
const QString kArrowCaption = QString(QChar(0xEA));
const QString kArrowFont = QStringLiteral("Wingdings");

// 0:00 flashes five times red and white, 100 ms each.
constexpr int kFlashSteps = 10;

// Makes one clock-line label: bold 21.75 pt black text on an opaque white background with no
// margins, so FitLabel's sizes are the text's own; ShowClock later resets the point size.
QLabel* MakeClockLabel(QWidget* parent, const char* name, const char* caption, Qt::Alignment align)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(ResolveFontFamily(QStringLiteral("Arial")));
    f.setPointSizeF(21.75);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, VbColor(kWhite));
    p.setColor(QPalette::WindowText, VbColor(0));
    l->setPalette(p);
    l->setMargin(0);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

// Each timer runs on the session's Clock given here and only gets its interval; the callers start
// and stop it.
Timer* MakeTimer(Clock& clock, QObject* parent, const char* name, int intervalMs)
{
    auto* t = new Timer(clock, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(intervalMs);
    return t;
}

} // namespace

// The layout starts from DesignBarLayout and the constructor ends with ApplyLayout, so the bar has
// a size before SetUpButtons or ApplyBarSize run; being frameless, it is dragged by its body
// through mousePressEvent.
frmCommand::frmCommand(Shared& session, BasePort& base, BarWindows& windows, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), session_(session), base_(base), windows_(windows),
      layout_(DesignBarLayout())
{
    setObjectName(QStringLiteral("frmCommand"));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VbColor(0xFF8080));
    setPalette(pal);
    QFont formFont(ResolveFontFamily(QStringLiteral("Trebuchet MS")));
    formFont.setPointSizeF(14.25);
    setFont(formFont);

    shpBackground = new ShapeControl(this, QStringLiteral("shpBackground"), kWhite, kGrey);
    shpGrayBar = new ShapeControl(this, QStringLiteral("shpGrayBar"), kGrey, kGrey);

    cmdStart = new CustomButton(this, QStringLiteral("cmdStart"));
    cmdDisplay = new CustomButton(this, QStringLiteral("cmdDisplay"));
    cmdLoan = new CustomButton(this, QStringLiteral("cmdLoan"));
    CmdQuit = new CustomButton(this, QStringLiteral("CmdQuit"));
    cmdMin = new CustomButton(this, QStringLiteral("cmdMin"));
    cmdAddTime = new CustomButton(this, QStringLiteral("cmdAddTime"));
    cmdSubtractTime = new CustomButton(this, QStringLiteral("cmdSubtractTime"));
    cmdRoster = new CustomButton(this, QStringLiteral("cmdRoster"));
    // cmdRoster stays hidden, yet its click and right-press are still wired below and
    // SetSessionButtonsEnabled still switches it.
    cmdRoster->SetText(QStringLiteral("Register"));
    cmdRoster->hide();
    CmdQuit->setToolTip(QStringLiteral("Exit"));
    cmdMin->setToolTip(QStringLiteral("Minimize"));
    // The menu arrow and minimise do nothing while a question runs, and
    // minimise nothing while the session log is written; START nothing while
    // the base comes up and while the class waits for the end of a
    // question: they look it. Quit always acts.
    for (CustomButton* b : {cmdStart, cmdLoan, cmdMin})
        b->SetShowDisabled(true);

    lblTimer = MakeClockLabel(this, "lblTimer", "0:00", Qt::AlignHCenter);
    lblCount = MakeClockLabel(this, "lblCount", "0", Qt::AlignRight);
    // The event filter sends presses on the count to lblCount_MouseDown, where left drags the bar
    // and right asks for roll call.
    lblCount->installEventFilter(this);

    // TmrResize waits 5 s before folding the clock line; tmrStopFlash's 100 ms step times
    // kFlashSteps gives the one-second flash at 0:00.
    TmrResize = MakeTimer(session_.clock, this, "TmrResize", 5000);
    tmrStopFlash = MakeTimer(session_.clock, this, "tmrStopFlash", 100);
    connect(TmrResize, &Timer::timeout, this, &frmCommand::TmrResize_Timer);
    connect(tmrStopFlash, &Timer::timeout, this, &frmCommand::tmrStopFlash_Timer);

    connect(cmdStart, &CustomButton::Click, this, &frmCommand::cmdStart_Click);
    connect(CmdQuit, &CustomButton::Click, this, &frmCommand::CmdQuit_Click);
    connect(cmdLoan, &CustomButton::Click, this, &frmCommand::cmdLoan_Click);
    connect(cmdDisplay, &CustomButton::Click, this, &frmCommand::cmdDisplay_Click);
    connect(cmdMin, &CustomButton::Click, this, &frmCommand::cmdMin_Click);
    connect(cmdAddTime, &CustomButton::Click, this, &frmCommand::cmdAddTime_Click);
    connect(cmdSubtractTime, &CustomButton::Click, this, &frmCommand::cmdSubtractTime_Click);
    connect(cmdRoster, &CustomButton::Click, this, &frmCommand::cmdRoster_Click);
    // The lambdas drop the signals' extra arguments; only the roster's press keeps its button
    // number.
    connect(cmdRoster, &CustomButton::MouseDown, this,
            [this](int button, int, float, float) { cmdRoster_MouseDown(button); });
    connect(cmdStart, &CustomButton::MouseMove, this, [this](int, int, float, float) { cmdStart_MouseMove(); });
    connect(cmdDisplay, &CustomButton::MouseMove, this,
            [this](int, int, float, float) { cmdDisplay_MouseMove(); });

    // Stacking: background, strip, then the controls above them.
    shpBackground->lower();
    // The strip goes directly under cmdStart; the controls made after cmdStart stack above it, so
    // the strip sits between the background and every control.
    shpGrayBar->stackUnder(cmdStart);
    ApplyLayout();
}

// minimized_ is a QPointer, so it reads null once the minimised bar is gone; that bar is made
// without a parent, so it is deleted here if it still lives.
frmCommand::~frmCommand()
{
    if (minimized_)
        delete minimized_.data();
}

// ---- Start-up's pieces -------------------------------------------------------

void frmCommand::SetUpButtons()
{
    // DISPLAY and the arrow get light grey captions; the arrow's text is replaced by the symbol in
    // StyleArrowAndMinimise.
    cmdDisplay->SetTextColor(0xC0C0C0);
    cmdDisplay->SetText(QStringLiteral("DISPLAY"));

    cmdLoan->SetTextColor(0xC0C0C0);
    cmdLoan->SetText(QStringLiteral("LOAN/REGISTER"));

    CmdQuit->SetFontSize(6);
    CmdQuit->SetTextColor(kDarkGrey);
    CmdQuit->SetShowCircle(false);
    CmdQuit->SetText(QStringLiteral("X"));
    CmdQuit->SetShape(CustomButton::Rectangle);
    CmdQuit->SetTextAlign(CustomButton::AlignCentre);

    // "+" and "-" get 200 x 200 twips both in layout_ and on the buttons, so a later ApplyLayout
    // keeps that size; their left and top come from the layout as it stands.
    for (auto [button, caption, place] : {std::tuple{cmdAddTime, "+", &layout_.cmdAddTime},
                                          std::tuple{cmdSubtractTime, "-", &layout_.cmdSubtractTime}}) {
        button->SetShape(CustomButton::Rectangle);
        button->SetTextColor(0);
        button->SetShowCircle(false);
        button->SetFontSize(14);
        button->SetText(QString::fromLatin1(caption));
        place->width = 200;
        place->height = 200;
        button->SetTwipsGeometry(place->left, place->top, place->width, place->height);
        button->SetTextAlign(CustomButton::AlignCentre);
    }
}

void frmCommand::ApplyButtonFont()
{
    // Names are compared trimmed and upper-cased, so cmdLoan is skipped whatever its case and
    // keeps the symbol font that StyleArrowAndMinimise gives it.
    for (CustomButton* b : findChildren<CustomButton*>()) {
        if (Upper(Trim(b->objectName().toStdString())) != "CMDLOAN")
            b->SetFontName(QStringLiteral("Trebuchet MS"));
    }
}

// ---- Layout --------------------------------------------------------------------

bool frmCommand::IsSmallBar() const
{
    // True selects the SMALL layout in ApplyBarSize and the small clock sizes in ShowClock and
    // AreaWithClock.
    return session_.store.settings.SmallBar();
}

void frmCommand::ApplyLayout()
{
    const BarLayout& b = layout_;
    // The fixed size pins the window to the layout's twips; each edge of each rectangle is
    // converted on its own.
    setFixedSize(TwipsToPx(b.width), TwipsToPx(b.height));
    auto place = [](QWidget* w, const TwipsRect& r) {
        w->setGeometry(TwipsToPx(r.left), TwipsToPx(r.top), TwipsToPx(r.width), TwipsToPx(r.height));
    };
    place(shpBackground, b.shpBackground);
    place(shpGrayBar, b.shpGrayBar);
    const std::pair<CustomButton*, std::pair<const TwipsRect*, float>> buttons[] = {
        {cmdStart, {&b.cmdStart, b.cmdStartFont}},       {cmdDisplay, {&b.cmdDisplay, b.cmdDisplayFont}},
        {cmdLoan, {&b.cmdLoan, b.cmdLoanFont}},          {CmdQuit, {&b.CmdQuit, b.CmdQuitFont}},
        {cmdMin, {&b.cmdMin, b.cmdMinFont}},
    };
    for (const auto& [button, what] : buttons) {
        // The font size is set only when it differs, so repeated layouts leave an unchanged button
        // font alone.
        if (button->FontSize() != what.second)
            button->SetFontSize(what.second);
        place(button, *what.first);
    }
    place(cmdAddTime, b.cmdAddTime);
    place(cmdSubtractTime, b.cmdSubtractTime);
    place(lblTimer, b.lblTimer);
    place(lblCount, b.lblCount);
}

// Shared by both sizes: the arrow becomes the centred symbol without a circle, and minimise
// becomes a grey-bordered "=" rectangle.
void frmCommand::StyleArrowAndMinimise()
{
    cmdLoan->SetShowCircle(false);
    cmdLoan->SetFontName(kArrowFont);
    cmdLoan->SetText(kArrowCaption);
    cmdLoan->SetTextAlign(CustomButton::AlignCentre);

    cmdMin->SetBorderColor(kGrey);
    cmdMin->SetTextColor(kDarkGrey);
    cmdMin->SetShowCircle(false);
    cmdMin->SetText(QStringLiteral("="));
    cmdMin->SetShape(CustomButton::Rectangle);
    cmdMin->SetTextAlign(CustomButton::AlignCentre);
}

void frmCommand::ShrinkForm()
{
    layout_ = SmallBarLayout(layout_);
    StyleArrowAndMinimise();

    // SMALL hides the clock line, the count and both time buttons; GrowForm does not show them
    // again, only ShowClock does.
    for (QWidget* w : std::initializer_list<QWidget*>{lblCount, lblTimer, cmdAddTime, cmdSubtractTime})
        w->hide();

    CmdQuit->SetBorderColor(kGrey);
    CmdQuit->SetTextColor(kDarkGrey);
    CmdQuit->SetShowCircle(false);
    CmdQuit->SetText(QStringLiteral("X"));
    CmdQuit->SetShape(CustomButton::Rectangle);
    CmdQuit->SetTextAlign(CustomButton::AlignCentre);

    ApplyLayout();
    // Re-asserted after each relayout so the resized bar stays above other windows.
    SetTopMost(*this);
}

void frmCommand::GrowForm()
{
    layout_ = LargeBarLayout(layout_);
    StyleArrowAndMinimise();

    ApplyLayout();
    SetTopMost(*this);
}

void frmCommand::ApplyBarSize()
{
    if (IsSmallBar())
        ShrinkForm();
    else
        GrowForm();
}

void frmCommand::KeepBarOnScreen()
{
    // The resolution check runs first; then the screen under the bar's centre is used, or the
    // primary one, and with no screen at all the bar stays put.
    CheckScreenResolution(session_.screen.Mode(), session_.graphics);
    QScreen* s = QGuiApplication::screenAt(frameGeometry().center());
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The clock's area, not just the bar, is clamped, so a clock line that appears later still
    // fits on screen; the bar moves only when the clamped place differs.
    const QPoint to = ClampBarPlace(AreaWithClock(), s->availableGeometry());
    if (to != pos())
        move(to);
}

QRect frmCommand::AreaWithClock() const
{
    // The clock grows the bar downwards.
    const int tallest = std::max(height(), TwipsToPx(ClockBarHeight(IsSmallBar())));
    return QRect(pos(), QSize(width(), tallest));
}

// Twips views of the widget's pixel position, used for the menu's place in cmdLoan_Click.
double frmCommand::TopTwips() const { return PxToTwips(y()); }
double frmCommand::LeftTwips() const { return PxToTwips(x()); }
void frmCommand::MoveTwips(double top, double left) { move(TwipsToPx(left), TwipsToPx(top)); }

// ---- Clock -----------------------------------------------------------------------

void frmCommand::FitLabel(QLabel* label, TwipsRect& place)
{
    // LabelSizes gives the size for the current text; writing it back to layout_ in twips lets the
    // next ApplyLayout keep it instead of restoring an older size.
    const QSize s = labelSizes_.For(*label);
    place.width = PxToTwips(s.width());
    place.height = PxToTwips(s.height());
    label->resize(s);
}

void frmCommand::SetTimerCaption(const QString& text)
{
    lblTimer->setText(text);
    FitLabel(lblTimer, layout_.lblTimer);
}

void frmCommand::ShowBusy(bool busy)
{
    if (busy) {
        // Wait is shown once per request and only on a visible clock, saving the caption it
        // covers.
        if (busyShown_ || !lblTimer->isVisible())
            return;
        busyShown_ = true;
        busyCaption_ = lblTimer->text();
        SetTimerCaption(QStringLiteral("Wait"));
        return;
    }
    if (!busyShown_)
        return;
    busyShown_ = false;
    // The saved caption returns only if Wait is still shown, so a caption set during the request,
    // such as Done, is kept.
    if (lblTimer->text() == QLatin1String("Wait"))
        SetTimerCaption(busyCaption_);
}

void frmCommand::SetCountCaption(const QString& text)
{
    lblCount->setText(text);
    FitLabel(lblCount, layout_.lblCount);
}

// Text arrives in the program's ANSI code page; FromAnsi converts it for the label.
void frmCommand::SetVoteCount(const std::string& text) { SetCountCaption(FromAnsi(text)); }

void frmCommand::SetClockColor(std::uint32_t bgr)
{
    QPalette p = lblTimer->palette();
    p.setColor(QPalette::Window, VbColor(bgr));
    lblTimer->setPalette(p);
}

// The reverse of SetClockColor: the label's background as an &HBBGGRR number.
std::uint32_t frmCommand::TimerBackColor() const
{
    return ToVbColor(lblTimer->palette().color(QPalette::Window));
}

void frmCommand::SetClockCaption(const std::string& text) { SetTimerCaption(FromAnsi(text)); }

void frmCommand::StartCountdownEnd()
{
    // The flashes are timer steps, so votes, clicks and the base's poll go
    // on meanwhile; the poll is stopped after them only if it is still the
    // one that ran out.
    SetTimerCaption(QStringLiteral("STOP"));
    flashStep_ = 0;
    // The question number and the start second identify the poll; every flash step compares them.
    flashQuestion_ = session_.store.tables.NextQuestionNumber;
    flashStart_ = base_.QuestionStartSecond();
    SetClockColor(kRed);
    tmrStopFlash->start();
}

void frmCommand::EndCountdownFlash()
{
    tmrStopFlash->stop();
    flashStep_ = -1;
}

void frmCommand::tmrStopFlash_Timer()
{
    // A negative step means EndCountdownFlash already ran, so a late tick only stops the timer.
    if (flashStep_ < 0) {
        tmrStopFlash->stop();
        return;
    }
    // The poll still counts as the same only if polling is on, for the same question number and
    // the same start second.
    const bool samePoll = session_.baseActivity.Polling &&
                          session_.store.tables.NextQuestionNumber == flashQuestion_ &&
                          base_.QuestionStartSecond() == flashStart_;
    if (!samePoll) {
        // Stopped by hand meanwhile: the stop has shown its own status.
        EndCountdownFlash();
        return;
    }
    // Steps 1 to 9 alternate white (odd) and red (even); on the tenth tick the step reaches 10,
    // the flash ends and countdownRanOut fires, about one second after 0:00.
    ++flashStep_;
    if (flashStep_ < kFlashSteps) {
        SetClockColor(flashStep_ % 2 == 0 ? kRed : kWhite);
        return;
    }
    EndCountdownFlash();
    emit countdownRanOut();
}

void frmCommand::TStop_Set()
{
    // A new poll: the end of an earlier countdown no longer applies.
    EndCountdownFlash();
    // A countdown of 0 means none; ShowClock reads it to keep "+" and "-" hidden.
    session_.questionClock.CountdownSeconds = CountdownFromSetting(session_.store.settings.TIMER);
}

void frmCommand::Tstop_Increment()
{
    AddCountdownTime(session_.questionClock);
}

void frmCommand::Tstop_Decrement()
{
    // Subtracting needs the current second since midnight and the question's start second, so the
    // helper can weigh the time already used.
    SubtractCountdownTime(session_.questionClock, session_.clock.SecondsSinceMidnight(),
                          base_.QuestionStartSecond());
}

void frmCommand::ShowClock()
{
    // Both labels take the clock font for this bar size before their size hints are read, so
    // ClockBarLayout gets the text's sizes at that font, in twips.
    const bool small = IsSmallBar();
    QFont f = lblTimer->font();
    f.setPointSizeF(ClockFontSize(small));
    lblTimer->setFont(f);
    lblCount->setFont(f);
    const QSize t = lblTimer->sizeHint();
    const QSize c = lblCount->sizeHint();
    layout_ = ClockBarLayout(layout_, small, PxToTwips(t.width()), PxToTwips(t.height()),
                             PxToTwips(c.width()), PxToTwips(c.height()));
    lblTimer->show();
    lblCount->show();
    // The time buttons appear only when a countdown is set.
    const bool countdown = session_.questionClock.CountdownSeconds != 0;
    cmdAddTime->setVisible(countdown);
    cmdSubtractTime->setVisible(countdown);
    ApplyLayout();
}

void frmCommand::HideClock()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblTimer, lblCount, cmdAddTime, cmdSubtractTime})
        w->hide();
}

void frmCommand::TmrResize_Timer()
{
    // Stopped first, so each start gives one fold.
    TmrResize->stop();
    if (questionEnding_) {
        // The class still waits for the end of the question: the clock line
        // stays and says so; it folds away after its delay once the end is
        // done.
        foldHeld_ = true;
        return;
    }
    // Folding hides both labels and relays the bar out by its size setting.
    lblTimer->hide();
    lblCount->hide();
    ApplyBarSize();
}

// ---- The question cycle's view ------------------------------------------------------

bool frmCommand::StartEnabled() const { return cmdStart->isEnabled(); }
void frmCommand::SetMenuArrowEnabled(bool enabled) { cmdLoan->SetEnabled(enabled); }
void frmCommand::SetMinimiseEnabled(bool enabled) { cmdMin->SetEnabled(enabled); }
void frmCommand::UnloadMenu() { emit menuUnloadAsked(); }

bool frmCommand::HoldClockFold()
{
    // Cancels a pending fold, running or held, and reports whether one was due, so the caller can
    // rearm it with FoldClockLater.
    const bool due = TmrResize->isActive() || foldHeld_;
    TmrResize->stop();
    foldHeld_ = false;
    return due;
}

void frmCommand::FoldClockLater() { TmrResize->start(); }

// START goes off and reads START, the clock turns red with Done, and the fold timer starts;
// questionEnding_ holds that fold until ShowQuestionEnded.
void frmCommand::ShowPollStopped()
{
    cmdStart->SetText(QStringLiteral("START"));
    cmdStart->SetEnabled(false);
    SetClockColor(kRed);
    SetTimerCaption(QStringLiteral("Done"));
    TmrResize->start();
    questionEnding_ = true;
}

// If the 5 s ran out while the end was pending, a fresh 5 s delay starts instead of an instant
// fold.
void frmCommand::ShowQuestionEnded()
{
    questionEnding_ = false;
    cmdStart->setEnabled(true);
    if (foldHeld_) {
        foldHeld_ = false;
        TmrResize->start();
    }
}

QPoint frmCommand::Place() const { return pos(); }
void frmCommand::MoveTo(QPoint topLeft) { move(topLeft); }

QPoint frmCommand::MakeRoomBelow(int below)
{
    // Example: screen 1080 px, bar at y 1000 and 40 high, below 100: 1140 > 1080, so y becomes
    // max(0, 1000 - 140) = 860 and (0, 900) is returned. With no screen nothing moves.
    HideClock();
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenHeight = s ? s->geometry().height() : 0;
    if (screenHeight > 0 && y() + height() + below > screenHeight)
        move(x(), std::max(0, y() - (height() + below)));
    return QPoint(0, y() + height());
}

void frmCommand::AddTimeToCountdown() { Tstop_Increment(); }

void frmCommand::ShowResultsShown(bool shown)
{
    // The bar is raised to the top before DISPLAY / HIDE changes.
    SetTopMost(*this);
    cmdDisplay->SetText(shown ? QStringLiteral("HIDE") : QStringLiteral("DISPLAY"));
    if (!shown && lblTimer->text() == QLatin1String("Done") && !TmrResize->isActive())
        TmrResize->start();
}

// ---- The program's view ------------------------------------------------------------

void frmCommand::SetStartCaption(const std::string& text) { cmdStart->SetText(FromAnsi(text)); }
void frmCommand::SetStartEnabled(bool enabled) { cmdStart->setEnabled(enabled); }
void frmCommand::SetDisplayCaption(const std::string& text) { cmdDisplay->SetText(FromAnsi(text)); }

// START is left alone; only DISPLAY / HIDE, the roster button and the menu arrow follow the
// session.
void frmCommand::SetSessionButtonsEnabled(bool enabled)
{
    cmdDisplay->setEnabled(enabled);
    cmdRoster->setEnabled(enabled);
    cmdLoan->setEnabled(enabled);
}

void frmCommand::ShowVoteCountAndRoster() { lblCount->show(); }

// ---- Handlers ----------------------------------------------------------------------

void frmCommand::cmdStart_Click() { emit startClicked(); }
void frmCommand::CmdQuit_Click() { emit quitClicked(); }

void frmCommand::closeEvent(QCloseEvent* e)
{
    // The quit handler is handed to the helper; when it reports the close as handled, the default
    // close does not run.
    if (AnswerWindowManagerClose(*this, *e, [this] { CmdQuit_Click(); }))
        return;
    QWidget::closeEvent(e);
}

void frmCommand::CloseMenuFromBar()
{
    emit menuCloseAsked();
    MenuIsOpen = false;
}

void frmCommand::cmdLoan_Click()
{
    // The bar is corrected onto the screen first, so the menu's place is taken from its final
    // position.
    KeepBarOnScreen();
    if (MenuIsOpen) {
        CloseMenuFromBar();
        return;
    }
    // Gaming mode is asked for only when the trimmed, upper-cased command line is exactly DEBUG.
    const bool gaming = Upper(Trim(session_.startUp.CommandLine)) == "DEBUG";
    // The menu's top-left corner 10 twips right of and below the arrow's
    // bottom-right corner.
    const QPoint at(TwipsToPx(LeftTwips() + layout_.cmdLoan.left + layout_.cmdLoan.width + 10),
                    TwipsToPx(TopTwips() + layout_.cmdLoan.top + layout_.cmdLoan.height + 10));
    emit menuOpenAsked(at, gaming);
    MenuIsOpen = true;
}

void frmCommand::cmdDisplay_Click()
{
    emit menuUnloadAsked();
    SetTopMost(*this);
    // The caption decides the direction, so it must stay DISPLAY or HIDE; any other text is
    // treated as HIDE.
    if (Upper(Trim(cmdDisplay->Text().toStdString())) == "DISPLAY") {
        cmdDisplay->SetText(QStringLiteral("HIDE"));
        windows_.ShowResults();
    } else {
        cmdDisplay->SetText(QStringLiteral("DISPLAY"));
        windows_.UnloadResults();
        // While the class waits for the end of the question, the clock line
        // stays to say so.
        if (lblTimer->text() == QLatin1String("Done") && !questionEnding_)
            HideClock();
    }
    // Either direction unloads the answer picker.
    windows_.UnloadAnswerPicker();
}

void frmCommand::cmdMin_Click()
{
    // While minimised a second click does nothing; the question box appears only with the results
    // visible, and any answer but Yes cancels.
    if (minimized_)
        return;
    if (windows_.ResultsVisible()) {
        const MsgResult r = session_.messages.Show(
            "Minimizing Command bar will Hide the Voting Results Screen, Are you sure?", MsgButtons::YesNo,
            MsgIcon::Question, "Confirm Minimise");
        if (r != MsgResult::Yes)
            return;
    }
    windows_.UnloadResults();
    // No votes are read and nothing goes to the base while minimised.
    base_.SetPollTimerEnabled(false);
    hide();

    // The parentless minimised bar sits at the top-left and is application-modal, so it alone
    // takes input until restored; its restore and quit come back through the connections below.
    auto* mini = new frmCommandMinimize(session_, base_);
    minimized_ = mini;
    mini->move(0, 0);
    SetTransparency(*mini, 120, session_.messages);
    connect(mini, &frmCommandMinimize::Restored, this, &frmCommand::MinimizedBarRestored);
    connect(mini, &frmCommandMinimize::QuitAsked, this, &frmCommand::CmdQuit_Click);
    mini->setWindowModality(Qt::ApplicationModal);
    mini->show();
}

void frmCommand::MinimizedBarRestored()
{
    if (minimized_) {
        // deleteLater lets the restore signal finish before the window is destroyed.
        minimized_->deleteLater();
        minimized_ = nullptr;
    }
    SetTopMost(*this);
    show();
}

void frmCommand::cmdAddTime_Click() { Tstop_Increment(); }
void frmCommand::cmdSubtractTime_Click() { Tstop_Decrement(); }
void frmCommand::cmdRoster_Click() { emit rollCallAsked(); }

void frmCommand::cmdRoster_MouseDown(int button)
{
    // Only the right button acts; a left press still gives the normal click.
    if (button == CustomButton::RightButton)
        emit newRemoteIDAsked();
}

void frmCommand::cmdStart_MouseMove()
{
    // Passing over START or DISPLAY closes a menu the bar opened and unloads the answer picker.
    if (MenuIsOpen)
        CloseMenuFromBar();
    windows_.UnloadAnswerPicker();
}

void frmCommand::cmdDisplay_MouseMove() { cmdStart_MouseMove(); }

void frmCommand::Form_MouseDown(int button, QPoint global)
{
    // Any press unloads the answer picker; only the left button drags, keeping the bar topmost.
    windows_.UnloadAnswerPicker();
    if (button == CustomButton::LeftButton)
        DragFormTopMost(*this, global);
}

void frmCommand::lblCount_MouseDown(int button, QPoint global)
{
    if (button == CustomButton::LeftButton)
        DragFormTopMost(*this, global);
    else if (button == CustomButton::RightButton)
        emit rollCallAsked();
}

void frmCommand::mousePressEvent(QMouseEvent* e)
{
    // VbButton maps Qt's button to CustomButton's numbering; accepting the event keeps it from the
    // parent.
    Form_MouseDown(VbButton(e->button()), e->globalPosition().toPoint());
    e->accept();
}

bool frmCommand::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblCount && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        lblCount_MouseDown(VbButton(me->button()), me->globalPosition().toPoint());
        // A press on the count is consumed here and never reaches the label; other events pass on.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void ConnectQuestionCycle(BaseSystem& base, frmCommand& bar, QuestionCycle& cycle, InstructorKeys& keys)
{
    // `keys` is the context, so these connections drop when it is destroyed; the lambdas hold
    // `cycle` by reference, so it must outlive `keys`.
    QObject::connect(&bar, &frmCommand::startClicked, &keys, [&cycle] { cycle.PressStart(); });
    QObject::connect(&bar, &frmCommand::countdownRanOut, &keys, [&cycle] { cycle.toggle_polling_noprompt(); });
    QObject::connect(&base.tick, &PollingTick::instructorKey, &keys, &InstructorKeys::InstructorCommand);
}

} // namespace quibbo
