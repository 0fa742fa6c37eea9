/*
 * Builds and runs the command bar's pop-up menu: a frameless, always-on-top window with three
 * entry buttons and a check box laid out in twips, and a gaming-mode button placed below the
 * visible area. Each click only emits a signal for the owner to handle. Showing the window runs
 * Load and then Form_Activate, which fills the check box and starts the five-second close timer.
 * Unload stops the timer, hides the window and resets both flags, so the next showing loads
 * afresh.
 */
#include "commandbar/FrmMenu.h"

#include "controls/WindowHelpers.h"
#include "platform/Clock.h"
#include "store/Shared.h"
#include "store/Store.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

namespace quibbo {

namespace {

// Entries stack from top 30, so the check box's row starts at 30 + 3 * 495 = 1515 twips.
constexpr int kEntryHeight = 495;

// Black on white; white on &H808000 while the mouse is over it.
const char* const kEntryStyle = "QPushButton, QCheckBox { color: black; background: white; border: none; }"
                                "QPushButton:hover, QCheckBox:hover { color: white; background: #008080; }"
                                "QPushButton:disabled { color: #808080; }";

// An entry sits 30 twips in from the left and is the menu's width less 60. It takes no focus and
// is never auto-default, so a keypress never triggers it.
QPushButton* MakeEntry(QWidget* parent, const char* name, const char* caption, int top)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(TwipsToPx(30), TwipsToPx(top), TwipsToPx(FrmMenu::kWidthTwips - 60), TwipsToPx(kEntryHeight));
    return b;
}

} // namespace

FrmMenu::FrmMenu(Shared& session, MenuOwner& owner, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), session_(session),
      owner_(owner)
{
    setObjectName(QStringLiteral("FrmMenu"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VbColor(0xFFFFFF));
    setPalette(pal);
    QFont f(ResolveFontFamily(QStringLiteral("Trebuchet MS")));
    f.setPointSizeF(11.25);
    setFont(f);
    setFixedSize(TwipsToPx(kWidthTwips), TwipsToPx(kHeightTwips));
    setStyleSheet(QString::fromLatin1(kEntryStyle));

    CmdRegister = MakeEntry(this, "CmdRegister", "Loan/Register Quibbos", 30);
    CmdOnTheFly = MakeEntry(this, "CmdOnTheFly", "Question On The Fly", 30 + kEntryHeight);
    CmdSP = MakeEntry(this, "CmdSP", "Settings And Preferences", 30 + 2 * kEntryHeight);
    chkAnonymousVoting = new QCheckBox(QStringLiteral(" Anonymous Question"), this);
    chkAnonymousVoting->setObjectName(QStringLiteral("chkAnonymousVoting"));
    chkAnonymousVoting->setFocusPolicy(Qt::NoFocus);
    chkAnonymousVoting->setGeometry(TwipsToPx(300), TwipsToPx(30 + 3 * kEntryHeight),
                                    TwipsToPx(kWidthTwips - 330), TwipsToPx(kEntryHeight));

    fraGamingMode = new QFrame(this);
    fraGamingMode->setObjectName(QStringLiteral("fraGamingMode"));
    // Its top lies 100 twips below the window's fixed height, so the frame is clipped out of view.
    fraGamingMode->setGeometry(0, TwipsToPx(kHeightTwips + 100), TwipsToPx(kWidthTwips), TwipsToPx(kEntryHeight));
    cmdGamingMode = new QPushButton(QStringLiteral("Gaming Mode"), fraGamingMode);
    cmdGamingMode->setObjectName(QStringLiteral("cmdGamingMode"));
    cmdGamingMode->setAutoDefault(false);
    cmdGamingMode->setGeometry(0, 0, TwipsToPx(kWidthTwips), TwipsToPx(kEntryHeight));
    cmdGamingMode->setEnabled(false);

    TmrKill = new Timer(session_.clock, this);
    TmrKill->setObjectName(QStringLiteral("TmrKill"));
    TmrKill->setInterval(kKillMs);

    connect(CmdRegister, &QPushButton::clicked, this, &FrmMenu::CmdRegister_Click);
    connect(CmdOnTheFly, &QPushButton::clicked, this, &FrmMenu::CmdOnTheFly_Click);
    connect(CmdSP, &QPushButton::clicked, this, &FrmMenu::CmdSP_Click);
    // Every change of the box, also one made by the program, reaches its
    // handler; the loading flag tells the two apart.
    connect(chkAnonymousVoting, &QCheckBox::toggled, this, &FrmMenu::chkAnonymousVoting_Click);
    connect(cmdGamingMode, &QPushButton::clicked, this, &FrmMenu::cmdGamingMode_Click);
    connect(TmrKill, &Timer::timeout, this, &FrmMenu::TmrKill_Timer);
    // Hover tracking plus this window's filter make mouse moves over the three entries reach
    // ButtonHover.
    for (QPushButton* b : {CmdRegister, CmdOnTheFly, CmdSP}) {
        b->setAttribute(Qt::WA_Hover);
        b->installEventFilter(this);
    }
}

void FrmMenu::Load()
{
    // Returns early once loaded, so showings after the first skip the load steps and the entry
    // reset.
    if (loaded_)
        return;
    loaded_ = true;
    // A fresh load: the entries as designed.
    cmdGamingMode->setEnabled(false);
    chkAnonymousVoting->setEnabled(true);
    Form_Load();
}

void FrmMenu::EnableEntries(bool gamingMode)
{
    // Gaming Mode is only enabled here, never disabled; Load disables it again after an unload.
    if (gamingMode)
        cmdGamingMode->setEnabled(true);
    CmdOnTheFly->setEnabled(true);
}

void FrmMenu::Unload()
{
    TmrKill->stop();
    hide();
    loaded_ = false;
    loading_ = false;
}

void FrmMenu::Form_Load()
{
    loading_ = true;
    SetTopMost(*this);
}

void FrmMenu::Form_Activate()
{
    // setChecked emits toggled only when the value changes; the handler's loading check decides
    // whether that change counts as the user's choice.
    chkAnonymousVoting->setChecked(session_.store.tables.AnonymousQuestion);
    chkAnonymousVoting->setEnabled(owner_.AnonymousChoiceOpen());
    // Started once per opening: nothing the user does keeps the menu open.
    if (!TmrKill->isActive())
        TmrKill->start();
    loading_ = false;
}

void FrmMenu::TmrKill_Timer()
{
    // The timer is stopped here and Unload then hides the menu, so it fires once per opening.
    TmrKill->stop();
    Unload();
}

void FrmMenu::CmdRegister_Click() { emit Register(); }
void FrmMenu::CmdOnTheFly_Click() { emit OnTheFly(); }

void FrmMenu::CmdSP_Click()
{
    // The mark is cleared before the signal, so the settings screens it leads to start unmarked.
    owner_.ClearPreferencesCancelled();
    emit SettingsAndPreferences();
}

void FrmMenu::chkAnonymousVoting_Click()
{
    if (loading_)
        return;
    // The stored choice follows the box; the AnonymousVoting signal lets the owner update the
    // START caption.
    session_.store.tables.AnonymousQuestion = chkAnonymousVoting->isChecked();
    emit AnonymousVoting();
}

void FrmMenu::cmdGamingMode_Click() { emit GamingMode(); }

void FrmMenu::ButtonHover(const QString& /*name*/) {}

void FrmMenu::showEvent(QShowEvent* e)
{
    // Load runs after the base show event and activation follows, so each showing refreshes the
    // box and restarts a stopped timer.
    QWidget::showEvent(e);
    Load();
    Form_Activate();
}

bool FrmMenu::eventFilter(QObject* watched, QEvent* e)
{
    // Only hover and mouse moves are reported, and every event still passes on unchanged to the
    // base filter.
    if (e->type() == QEvent::HoverMove || e->type() == QEvent::MouseMove)
        ButtonHover(watched->objectName());
    return QWidget::eventFilter(watched, e);
}

void FrmMenu::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    // The fixed single border.
    QPainter p(this);
    // A one-pixel gray outline; the adjustment keeps its right and bottom edges inside the widget.
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quibbo
