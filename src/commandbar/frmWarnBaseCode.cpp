/*
 * Builds and runs the frequency alert. The constructor lays out the labels, check box, Close
 * button and timer at fixed twip positions, then Form_Load places the background picture and
 * centres the window. Every showing goes through showEvent to Form_Activate, which fills the texts
 * from the course's frequency code, recolours the steps and arms the close timer. The button, the
 * timer and reject all end in CloseAlert, which hides the window, stops the timer and stores the
 * check box in the session's WarnBaseCode flag.
 */
#include "commandbar/frmWarnBaseCode.h"

#include "controls/CustomButton.h"
#include "controls/WindowHelpers.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace quibbo {

namespace {

constexpr std::uint32_t kTeal = 0x808000;
constexpr std::uint32_t kLightYellow = 0x80FFFF;
constexpr std::uint32_t kBlack = 0x000000;

// Builds a word-wrapped label with a see-through background, placed in twips, so the long steps
// wrap inside their fixed width over the picture.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
    return l;
}

// Sets all three text roles, so the colour holds however the widget draws its text.
void SetTextColor(QWidget* w, std::uint32_t bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, VbColor(bgr));
    p.setColor(QPalette::ButtonText, VbColor(bgr));
    p.setColor(QPalette::Text, VbColor(bgr));
    w->setPalette(p);
}

} // namespace

frmWarnBaseCode::frmWarnBaseCode(Shared& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      session_(session)
{
    setObjectName(QStringLiteral("frmWarnBaseCode"));
    setWindowTitle(QStringLiteral("Quibbo Frequency Warning"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VbColor(0xFFFFFF));
    setPalette(pal);
    setFont(TrebuchetFont(15.75, true));
    // The window is fixed at its design size, so the twip positions below always fit inside it.
    setFixedSize(TwipsToPx(9300), TwipsToPx(7740));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);

    Label1 = MakeLabel(this, "Label1", 240, 240, 8700, 1300);
    Label1->setFont(TrebuchetFont(24, true));
    SetTextColor(Label1, kTeal);
    Label3 = MakeLabel(this, "Label3", 480, 1800, 8400, 900);
    lblNewFreq = MakeLabel(this, "lblNewFreq", 480, 2820, 8400, 500);
    Label5 = MakeLabel(this, "Label5", 480, 3480, 8400, 1300);
    Label4 = MakeLabel(this, "Label4", 480, 4920, 8400, 500);

    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(TrebuchetFont(14.25, true));
    Check1->setAutoFillBackground(true);
    QPalette cp = Check1->palette();
    cp.setColor(QPalette::Window, VbColor(kLightYellow));
    cp.setColor(QPalette::WindowText, VbColor(kTeal));
    Check1->setPalette(cp);
    Check1->setChecked(true);
    Check1->setGeometry(TwipsToPx(480), TwipsToPx(5760), TwipsToPx(5400), TwipsToPx(500));

    cmdOK = new CustomButton(this, QStringLiteral("cmdOK"));
    cmdOK->SetTwipsGeometry(6600, 6480, 2160, 600);
    connect(cmdOK, &CustomButton::Click, this, &frmWarnBaseCode::cmdOK_Click);

    // The timer repeats, but its first timeout calls CloseAlert, which stops it, so it never fires
    // a second time.
    TmrKill = new Timer(session_.clock, this);
    TmrKill->setObjectName(QStringLiteral("TmrKill"));
    TmrKill->setSingleShot(false);
    connect(TmrKill, &Timer::timeout, this, &frmWarnBaseCode::TmrKill_Timer);

    Form_Load();
}

void frmWarnBaseCode::Form_Load()
{
    // The picture fills the window less 70 twips across and 380 down, and lower() keeps it behind
    // the labels and button created before it.
    Image1->setGeometry(0, 0, TwipsToPx(9300 - 70), TwipsToPx(7740 - 380));
    Image1->lower();
    // Centred on the whole primary screen; with no screen the window keeps its position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmWarnBaseCode::Form_Activate()
{
    const CourseSettings& s = session_.store.settings;
    // The code is the two settings joined, so FREQUENCY1 "A" and FREQUENCY2 "B" show "AB" in the
    // heading and in step 2.
    const std::string code = s.FREQUENCY1 + s.FREQUENCY2;
    Label1->setText(FromAnsi("Change Your Quibbo to Frequency " + code));
    lblNewFreq->setText(FromAnsi("2. Press \"" + code + "\""));
    // The steps break their lines where the design's window broke them.
    Label3->setText(QStringLiteral("1. Hold your On / Off button for 2 Seconds\n(the blue Power light will flash)."));
    Label5->setText(QStringLiteral("3. Your \"Vote Status\"will turn green after\nyou have entered this new code. "
                                   "Your\nfrequency has changed."));
    Label4->setText(QStringLiteral("4. You May Vote."));
    Check1->setText(QStringLiteral("Warn again on next question"));
    cmdOK->SetText(QStringLiteral("Close"));
    SetTextColor(Label3, kBlack);
    SetTextColor(Label4, kBlack);
    SetTextColor(lblNewFreq, kBlack);
    SetTextColor(Label5, kBlack);
    // Re-armed on every showing, so the countdown starts again each time the alert appears.
    ArmCloseTimer();
    SetTopMost(*this);
    // The pending window events are served by the modal loop the alert runs
    // in, once it is shown: served here, inside its showing, a quit request
    // would close the alert before its native window is mapped, and that
    // window would stay on the screen.
}

void frmWarnBaseCode::ArmCloseTimer()
{
    // Trimmed and upper-cased, so " 2 " and "2" both give 15 s; an empty or unknown value leaves
    // ms at 0 and the timer off.
    const std::string code = Upper(Trim(session_.store.settings.FREQUENCYALERT));
    int ms = 0;
    if (code == "1")
        ms = 5000;
    else if (code == "2")
        ms = 15000;
    else if (code == "3")
        ms = 30000;
    if (ms > 0) {
        TmrKill->setInterval(ms);
        TmrKill->start();
    }
}

void frmWarnBaseCode::CloseAlert()
{
    // The button, the timer and a window close can each call this; only the first call takes
    // effect, so WarnBaseCode is read just once.
    if (unloaded_)
        return;
    hide();
    TmrKill->stop();
    // A ticked box keeps the warning for the next question; an unticked one clears it.
    session_.channel.WarnBaseCode = Check1->isChecked();
    unloaded_ = true;
}

void frmWarnBaseCode::cmdOK_Click() { CloseAlert(); }
void frmWarnBaseCode::TmrKill_Timer() { CloseAlert(); }
void frmWarnBaseCode::reject() { CloseAlert(); }

// For example, code 3 gives 15000 and code 6 gives 30000, while 0 or 7 fall back to 15000.
int frmWarnBaseCode::AlertTimeForCode(int code) { return code >= 1 && code <= 6 ? 5000 * code : 15000; }

void frmWarnBaseCode::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

void frmWarnBaseCode::keyPressEvent(QKeyEvent* e)
{
    // Only the Close button (or the timer) closes the alert; Escape does not
    // skip the students' instructions.
    if (e->key() == Qt::Key_Escape) {
        // Accepting the key keeps it from QDialog, which would treat Escape as reject and close
        // the alert.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace quibbo
