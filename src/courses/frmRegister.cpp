/*
 * Shows the roll-call board on a frameless window and keeps it in step with a RollCallBoard. The
 * constructor builds every control from a design measured in twips, loads the board, optionally
 * rearranges for the compact layout, scales the window to its screen and then renders. Three
 * timers (scroll, blink, name increment) each change the board and call Render, which copies the
 * board's rows, boxes and status onto the labels. Closing goes through cmdClose_Click, then
 * close(), closeEvent and Form_Unload, which runs once, stops the timers and emits unloaded. A
 * left press on the form or on its filtered children drags the window.
 */
#include "courses/frmRegister.h"

#include "platform/Clock.h"
#include "base/BaseSystem.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "controls/CaptionFit.h"
#include "controls/FormResizer.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"
#include "store/Ini.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quibbo {

namespace {

// Intervals in milliseconds of the three timers the constructor creates.
constexpr int kScrollMs = 10;
constexpr int kBlinkMs = 200;
constexpr int kClearPromptMs = 1500;
// Heights in twips of the step headings and of each name row.
constexpr int kHeadingHeight = 585;
constexpr int kRowHeight = 405;
// The pixels a letter box's widget has around the box it draws.
constexpr int kBoxRoom = 1;

// Converts a design rectangle from twips to pixels. Width and height are at least one pixel, so a
// size that rounds to zero still leaves the widget a geometry.
void placeTw(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), std::max(1, TwipsToPx(width)), std::max(1, TwipsToPx(height)));
}

// Shifts by a twip offset from the widget's current pixel position, so each call rounds only its
// own offset.
void moveTw(QWidget* w, double dLeft, double dTop)
{
    w->move(w->x() + TwipsToPx(dLeft), w->y() + TwipsToPx(dTop));
}

// All three palette groups get the colours, so a widget looks the same when the window is inactive
// or the widget is disabled. With `fill` false the parent's background shows through.
void setColors(QWidget* w, std::uint32_t fore, std::uint32_t back, bool fill)
{
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, VbColor(fore));
        p.setColor(group, QPalette::Window, VbColor(back));
    }
    w->setPalette(p);
    w->setAutoFillBackground(fill);
}

// The speed choices share the frame's row between its design margins, each
// as wide as its caption needs and with even gaps, so that all three show
// at the frame's font ("Medium" needs more than the design's equal slots
// give). Only a row too narrow for all three draws them in one smaller
// size, the same for the three.
void LayOutSpeedChoices(QGroupBox& frame, const std::array<QRadioButton*, 3>& options, double scale = 1.0)
{
    // Uses its own conversion with `scale`, so after the window shrinks the margins shrink with
    // it.
    const auto px = [scale](double twips) { return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel)); };
    const int left = px(120);
    const int room = frame.width() - 2 * left;
    const int top = px(330);
    const int height = px(375);
    constexpr int kLeastGap = 4;
    // Measures each button's size hint under a trial font, then restores its own font, so trying
    // fonts leaves the buttons unchanged until the chosen one is applied.
    auto needs = [&](const QFont& font) {
        std::array<int, 3> widths{};
        for (size_t i = 0; i < options.size(); ++i) {
            const QFont kept = options[i]->font();
            options[i]->setFont(font);
            widths[i] = options[i]->sizeHint().width();
            options[i]->setFont(kept);
        }
        return widths;
    };
    auto total = [](const std::array<int, 3>& w) { return std::accumulate(w.begin(), w.end(), 0); };
    // The test is whether the three measured widths plus two least gaps fit in the room.
    const QFont font = FittedFont(options[0]->font(), [&](const QFont& f) {
        return total(needs(f)) + 2 * kLeastGap <= room;
    });
    for (QRadioButton* o : options)
        o->setFont(font);
    const std::array<int, 3> widths = needs(font);
    // The leftover room is split into two gaps. For example, with room 200 and widths 50, 70 and
    // 50, the gap is 15 and the buttons start at left, left+65 and left+150. The last one ends
    // exactly at the right margin; an odd leftover leaves one pixel spare.
    const int gap = std::max(kLeastGap, (room - total(widths)) / 2);
    int x = left;
    for (size_t i = 0; i < options.size(); ++i) {
        options[i]->setGeometry(x, top, widths[i], height);
        x += widths[i] + gap;
    }
}

// Labels are created unfilled, so they show the row area's background.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font, std::uint32_t fore)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    setColors(l, fore, kRollBackground, false);
    return l;
}

} // namespace

// The board is constructed before build() runs, because build reads board.ClearPrompt for the
// bottom bar's label.
frmRegister::frmRegister(Shared& session, BaseSystem& base, bool compact, const QRect& keepClear, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), board(session.store, session.clock), session_(session),
      base_(base), compact_(compact)
{
    setObjectName(QStringLiteral("frmRegister"));
    // With deletion on close turned off, close() only ends the window's showing; the object lives
    // until its owner lets it go after unloaded.
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();

    // The timers are created after build, because their handlers call Render, which uses the
    // controls.
    tmrScroll = new Timer(session_.clock, this);
    tmrScroll->setInterval(kScrollMs);
    connect(tmrScroll, &Timer::timeout, this, &frmRegister::tmrScroll_Timer);
    tmrblink = new Timer(session_.clock, this);
    tmrblink->setInterval(kBlinkMs);
    connect(tmrblink, &Timer::timeout, this, &frmRegister::tmrblink_Timer);
    tmrbutton = new Timer(session_.clock, this);
    tmrbutton->setInterval(kClearPromptMs);
    connect(tmrbutton, &Timer::timeout, this, &frmRegister::tmrbutton_Timer);

    // The load.
    tmrblink->start();
    tmrbutton->start();
    // Raises the names and boxes above their sibling labels in Picture1, so the instruction texts
    // never cover a row.
    for (int i = 0; i < RollCallBoard::kRows; ++i) {
        Label1[i]->raise();
        label3[i]->raise();
        Label2[i]->raise();
    }
    // A provisional speed; Form_Activate replaces it with the stored choice when the window shows.
    session_.graphics.ScrollSpeed = 5;
    board.Load();
    // These texts come from the board, so they are read only after Load.
    lblMsg->setText(FromAnsi(board.Texts.Msg));
    lblStep2->setText(FromAnsi(board.Texts.Step2));
    lblStep3->setText(FromAnsi(board.Texts.Step3));
    // UseCompactBand runs before arrangeCompact changes the column lefts. Render comes last, so
    // rows are placed at the final scale.
    if (compact_) {
        board.UseCompactBand();
        arrangeCompact();
    }
    fitToScreen(keepClear);
    Render();
}

frmRegister::~frmRegister() = default;

void frmRegister::build()
{
    // The window takes its design size and is centred on the primary screen; fitToScreen may place
    // it again later.
    resize(TwipsToPx(14910), TwipsToPx(10920));
    setColors(this, kRollBlack, kRollBackground, true);
    setFont(TrebuchetFont(8.25));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    // The two frames cover the whole window, one inside the other; arrangeCompact resizes both to
    // follow the window.
    Frame1_0 = new QWidget(this);
    Frame1_0->setObjectName(QStringLiteral("Frame1_0"));
    Frame1_0->setGeometry(rect());
    Frame3_0 = new QWidget(Frame1_0);
    Frame3_0->setObjectName(QStringLiteral("Frame3_0"));
    Frame3_0->setGeometry(Frame1_0->rect());

    Picture2 = new QLabel(Frame3_0);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    placeTw(Picture2, 375, 45, 4650, 675);
    Picture2->setFont(TrebuchetFont(24, true));
    Picture2->setText(QStringLiteral("Quibbo Roll Call"));
    setColors(Picture2, 0xAA0000, kRollBackground, true);

    Frame4 = new QGroupBox(QStringLiteral("Scrolling Speed"), Frame3_0);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    placeTw(Frame4, 10920, 45, 3705, 765);
    Frame4->setFont(TrebuchetFont(12, true));
    setColors(Frame4, 0xFF8080, kRollBackground, false);
    const char* speeds[] = {"Slow", "Medium", "Fast"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(speeds[i]), Frame4);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setFont(TrebuchetFont(12, true));
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // Laid out at design scale here; fitToScreen lays the choices out again if the window shrinks.
    LayOutSpeedChoices(*Frame4, Option1);

    // The row area. Each row starts at its design top, and Render then moves it to the board's
    // current position.
    Picture1 = new QWidget(Frame3_0);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTw(Picture1, 360, 840, 14250, 10500);
    setColors(Picture1, kRollBlack, kRollBackground, true);

    Label5 = makeLabel(Picture1, "Label5", "Step One:", TrebuchetFont(24, true), 0x0000AA);
    placeTw(Label5, 75, 120, 5000, kHeadingHeight);
    lblRegister = makeLabel(Picture1, "lblRegister", "Step Two:", TrebuchetFont(24, true), 0xAA0000);
    placeTw(lblRegister, 75, 3105, 5000, kHeadingHeight);
    Label4 = makeLabel(Picture1, "Label4", "Step Three:", TrebuchetFont(24, true), 0x00AA00);
    placeTw(Label4, 75, 5760, 5000, kHeadingHeight);
    lblMsg = makeLabel(Picture1, "lblMsg", "", ResolvedFont(QStringLiteral("Arial"), 15.75), 0x808080);
    placeTw(lblMsg, 75, 840, 5300, 1800);
    lblStep2 = makeLabel(Picture1, "lblStep2", "", TrebuchetFont(15.75), 0x808080);
    placeTw(lblStep2, 75, 3870, 5300, 1800);
    lblStep3 = makeLabel(Picture1, "lblStep3", "", TrebuchetFont(15.75), 0x808080);
    placeTw(lblStep3, 75, 6585, 5300, 2400);
    for (QLabel* l : {lblMsg, lblStep2, lblStep3}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Label1 has 22 slots so that index 21 can hold the status label; slots the loop doesn't fill
    // stay null.
    Label1.assign(22, nullptr);
    label3.assign(RollCallBoard::kRows, nullptr);
    Label2.assign(RollCallBoard::kRows, nullptr);
    const QFont rowFont = TrebuchetFont(15.75);
    const QFont boxFont = TrebuchetFont(15.75, true);
    for (int i = 0; i < RollCallBoard::kRows; ++i) {
        Label1[i] = makeLabel(Picture1, QStringLiteral("Label1_%1").arg(i), " ", rowFont, 0x808080);
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTw(Label1[i], nameLeft_, RollCallBoard::kDesignTops[i], 5895, kRowHeight);
        // Each pass creates one letter box. The vector pointer chooses whether it goes into label3
        // (first letter) or Label2 (second letter), at that column's left.
        for (auto [list, name, left] : {std::tuple{&label3, "label3_%1", firstLeft_}, std::tuple{&Label2, "Label2_%1", secondLeft_}}) {
            auto* box = new QLabel(Picture1);
            box->setObjectName(QString::fromLatin1(name).arg(i));
            box->setFont(boxFont);
            box->setFrameStyle(QFrame::Box | QFrame::Plain);
            box->setAlignment(Qt::AlignCenter);
            placeTw(box, left, RollCallBoard::kDesignTops[i], 405, 405);
            // The box is drawn a pixel inside its widget: on a screen scaled
            // by a fraction (120 dots per inch), a border on the widget's
            // very edge can fall outside what the widget paints.
            box->setGeometry(box->geometry().adjusted(-kBoxRoom, -kBoxRoom, kBoxRoom, kBoxRoom));
            // The frame shrinks back by the same margin, so the drawn box keeps its design
            // 405-twip square.
            box->setFrameRect(box->rect().adjusted(kBoxRoom, kBoxRoom, -kBoxRoom, -kBoxRoom));
            (*list)[i] = box;
        }
    }

    // The bottom bar hides the rows that scroll on under it.
    Frame5 = new QWidget(Frame3_0);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    placeTw(Frame5, 345, 10140, 14295, 825);
    setColors(Frame5, kRollBlack, kRollBackground, true);
    auto* Line2 = new QWidget(Frame5);
    Line2->setObjectName(QStringLiteral("Line2"));
    placeTw(Line2, 0, 0, 14295, 75);
    setColors(Line2, 0xB0B0B0, 0xB0B0B0, true);
    // The initial text only; Render sets it again on every call.
    Label10 = makeLabel(Frame5, "Label10", FromAnsi(board.ClearPrompt), TrebuchetFont(15.75), 0x404040);
    placeTw(Label10, 0, 240, 7900, 480);
    Label1[21] = makeLabel(Frame5, "Label1_21", "", TrebuchetFont(14.25), 0x606060);
    Label1[21]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTw(Label1[21], 7950, 240, 3465, 480);

    // The one visible Close button, raised so it sits above the frames it overlaps.
    CmdCloseNew = new QPushButton(QStringLiteral("Close"), this);
    CmdCloseNew->setObjectName(QStringLiteral("CmdCloseNew"));
    CmdCloseNew->setFont(TrebuchetFont(9.75, true));
    placeTw(CmdCloseNew, 13608, 10368, 1032, 408);
    CmdCloseNew->raise();
    connect(CmdCloseNew, &QPushButton::clicked, this, &frmRegister::CmdCloseNew_Click);

    // Hidden controls that keep state: cmdClose is still connected to the close procedure,
    // cmdStart gets its text from StopScrollingForPoll, and RegStatusText reads lblRegStatus.
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, &frmRegister::cmdClose_Click);
    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->hide();
    lblLastAction = new QLabel(this);
    lblLastAction->setObjectName(QStringLiteral("lblLastAction"));
    lblLastAction->hide();
    lblRegStatus = new QLabel(QStringLiteral("Reg Status"), this);
    lblRegStatus->setObjectName(QStringLiteral("lblRegStatus"));
    lblRegStatus->hide();

    // Left presses on these children reach eventFilter, which drags the window.
    for (QWidget* w : {static_cast<QWidget*>(Frame3_0), Picture1, static_cast<QWidget*>(Picture2)})
        w->installEventFilter(this);
}

void frmRegister::arrangeCompact()
{
    // The window shrinks by 500 by 2000 twips, and the parts are moved to fit.
    resize(width() - TwipsToPx(500), height() - TwipsToPx(2000));
    Frame1_0->setGeometry(rect());
    Frame3_0->setGeometry(Frame1_0->rect());
    moveTw(Frame5, -100, -2000);
    moveTw(Frame4, -2900, 0);
    CmdCloseNew->move(TwipsToPx(10608), Frame5->y() + TwipsToPx(200));
    moveTw(lblRegister, 0, -700);
    // bottom() is the heading's last pixel row, so +1 is the row just below it, and then 10 twips
    // of space.
    lblStep2->move(lblStep2->x(), lblRegister->geometry().bottom() + 1 + TwipsToPx(10));
    moveTw(Label4, 0, -1300);
    lblStep3->move(lblStep3->x(), Label4->geometry().bottom() + 1 + TwipsToPx(10));
    // Only the stored lefts change here; Render moves the rows to them.
    nameLeft_ -= 1200;
    firstLeft_ -= 2200;
    secondLeft_ -= 2200;
    // The letter boxes move further left than the names, and the names into
    // the instructions' column: a name ends short of its row's first letter,
    // and the instructions short of the names.
    constexpr int kApart = 60;
    // With the compact lefts (names 4290, first box 9350), each name is 9350 - 4290 - 60 = 5000
    // twips wide.
    for (int i = 0; i < RollCallBoard::kRows; ++i)
        Label1[i]->resize(TwipsToPx(firstLeft_ - nameLeft_ - kApart), Label1[i]->height());
    for (QLabel* l : {lblMsg, lblStep2, lblStep3})
        l->resize(TwipsToPx(nameLeft_ - kApart) - l->x(), l->height());
    Picture1->resize(Picture1->width(), Picture1->height() - TwipsToPx(1000));
    moveTw(Picture1, -100, 0);
    moveTw(Picture2, -100, 0);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmRegister::fitToScreen(const QRect& keepClear)
{
    // Even the compact arrangement is wider than a 1024-pixel screen at 120
    // dots per inch: the class would miss both ends of every text. At
    // 1024 x 768 the whole window has no place beside the bar and its clock:
    // it is made smaller to the room below them. With the bar away from the
    // screen's edges no size the class can read has such a place: the bar
    // then covers what it must, as little of the window as it can.
    const QRect room = session_.screen.Mode().Room();
    // scale_ is the shrink factor ShrinkFormToFit applied, taken against the room left clear of
    // keepClear.
    scale_ = ShrinkFormToFit(*this, RoomClearOf(size(), room, keepClear).size());
    // The speed choices are laid out again only when the window shrank, with their margins scaled
    // the same way.
    if (scale_ < 1.0)
        LayOutSpeedChoices(*Frame4, Option1, scale_);
    // With no known room, the window stays where build or arrangeCompact centred it.
    if (!room.isEmpty())
        CentreWindow(*this, room, keepClear);
}

// Board tops and column lefts are design twips, so the row positions follow the window's scale.
int frmRegister::px(double twips) const { return static_cast<int>(std::lround(twips * scale_ / kTwipsPerPixel)); }

void frmRegister::StartScrolling() { tmrScroll->start(); }

void frmRegister::StopScrollingForPoll()
{
    tmrScroll->stop();
    // Resets the hidden start button's caption when a poll takes over.
    cmdStart->setText(QStringLiteral("Start"));
}

std::string frmRegister::RegStatusText() const { return ToAnsi(lblRegStatus->text()); }

// Rows are moved and named on every call because scrolling changes their tops. A box's caption,
// colours, enabled state and visibility are applied only when they differ from the cached Shown
// copy. The first call, with valid false, applies everything.
void frmRegister::Render()
{
    for (int i = 0; i < RollCallBoard::kRows; ++i) {
        const RollCallRow& r = board.rows[i];
        const int top = px(r.Top);
        Label1[i]->move(px(nameLeft_), top);
        Label1[i]->setText(FromAnsi(r.Name));
        const std::pair<QLabel*, const LetterBox*> boxes[] = {{label3[i], &r.First}, {Label2[i], &r.Second}};
        Shown* shown[] = {&shownFirst_[i], &shownSecond_[i]};
        const int lefts[] = {firstLeft_, secondLeft_};
        for (int k = 0; k < 2; ++k) {
            QLabel* w = boxes[k].first;
            const LetterBox& b = *boxes[k].second;
            Shown& s = *shown[k];
            // The minus kBoxRoom offsets the widened widget, so the drawn box lands at the
            // column's left.
            w->move(px(lefts[k]) - kBoxRoom, top - kBoxRoom);
            if (!s.valid || s.box.Caption != b.Caption)
                w->setText(FromAnsi(b.Caption));
            if (!s.valid || s.box.BackColor != b.BackColor || s.box.ForeColor != b.ForeColor)
                setColors(w, b.ForeColor, b.BackColor, true);
            if (!s.valid || s.box.Enabled != b.Enabled)
                w->setEnabled(b.Enabled);
            if (!s.valid || s.box.Visible != b.Visible)
                w->setVisible(b.Visible);
            s.valid = true;
            s.box = b;
        }
    }
    Label1[21]->setText(FromAnsi(board.StatusText));
    // The cache starts at 0xFFFFFFFF, so the first Render sets the colour unless the board's
    // colour equals that value.
    if (shownStatusColor_ != board.StatusColor) {
        setColors(Label1[21], board.StatusColor, kRollBackground, false);
        shownStatusColor_ = board.StatusColor;
    }
    Label10->setText(FromAnsi(board.ClearPrompt));
    lblLastAction->setText(FromAnsi(board.LastAction));
}

void frmRegister::tmrScroll_Timer()
{
    board.Scroll_Names(session_.graphics.ScrollSpeed);
    Render();
}

void frmRegister::tmrblink_Timer()
{
    board.Blink();
    Render();
}

// Every 1.5 seconds, advances the board's names and shows the result.
void frmRegister::tmrbutton_Timer()
{
    board.Increment_Names();
    Render();
}

// Renders at once, so a registration appears before the next timer tick.
void frmRegister::RegisterStudent(std::int16_t vote, std::int32_t remoteNumber)
{
    board.RegisterStudent(vote, remoteNumber);
    Render();
}

void frmRegister::Option1_Click(int index)
{
    // An index outside 0..2 changes nothing.
    if (index < 0 || index > 2)
        return;
    // Checks the button when the call comes from Form_Activate rather than a click.
    if (!Option1[index]->isChecked())
        Option1[index]->setChecked(true);
    // Choices 0, 1 and 2 give speeds 10, 20 and 30; the stored value is 1, 2 or 3.
    session_.graphics.ScrollSpeed = static_cast<std::int16_t>(10 * (index + 1));
    WriteIniValue(session_.store, "frmRegister", "ScrollingSpeed", std::to_string(index + 1));
}

// Runs on every show and every activation, and does nothing once unloaded or while hidden.
void frmRegister::Form_Activate()
{
    if (!isVisible() || unloaded_)
        return;
    const int stored = ReadIniInt(session_.store, "frmRegister", "ScrollingSpeed");
    // A stored 2 or 3 picks Medium or Fast; anything else, a missing value included, picks Slow.
    // For example, a stored 3 gives index 2 and speed 30, and the choice is written back by
    // Option1_Click.
    const int index = (stored == 2 || stored == 3) ? stored - 1 : 0;
    Option1_Click(index);
}

void frmRegister::CmdCloseNew_Click() { cmdClose_Click(); }

void frmRegister::cmdClose_Click()
{
    // After unloading, a second close does nothing.
    if (unloaded_)
        return;
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked()) {
            WriteIniValue(session_.store, "FRMREGISTER", "ScrollingSpeed", std::to_string(i + 1));
            break;
        }
    tmrScroll->stop();
    base_.state.StopRequest = true;
    session_.store.registrations.WriteRemoteIDFile();
    // Marks the registrations as written, so Form_Unload does not write them again.
    savedByClose_ = true;
    // Leads to closeEvent and Form_Unload. The registering flag is cleared only after close()
    // returns.
    close();
    session_.remotes.Registering = false;
}

void frmRegister::Form_Unload()
{
    if (unloaded_)
        return;
    // Set first, so the whole unload runs once, whichever path calls it.
    unloaded_ = true;
    if (!savedByClose_)
        session_.store.registrations.WriteRemoteIDFile();
    tmrblink->stop();
    tmrbutton->stop();
    tmrScroll->stop();
    // Emitted last, after every timer has stopped, so the owner can let the screen go.
    emit unloaded();
}

void frmRegister::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Reading the stored speed on showing sets the radio buttons and ScrollSpeed.
    Form_Activate();
}

void frmRegister::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Every time the window becomes active, the stored speed is read again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmRegister::closeEvent(QCloseEvent* e)
{
    // The window manager's close is the Close button: the base stops
    // registering and the registrations are written.
    if (!unloaded_ && AnswerWindowManagerClose(*this, *e, [this] { cmdClose_Click(); }))
        return;
    // Reached for every close the handler above doesn't take, and for every close once the screen
    // has unloaded; Form_Unload's guard makes repeats harmless.
    Form_Unload();
    e->accept();
}

void frmRegister::mousePressEvent(QMouseEvent* e)
{
    // Presses on the form's own background drag the window; the event still goes on to QWidget.
    if (e->button() == Qt::LeftButton)
        DragForm(*this, e->globalPosition().toPoint());
    QWidget::mousePressEvent(e);
}

// Left presses on the filtered children start a drag and are consumed; all other events pass on.
bool frmRegister::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            DragForm(*this, m->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace quibbo
