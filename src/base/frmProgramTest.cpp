/*
 * Builds the USB test bench and ties its buttons to the base link. One button reads a single
 * report and shows it as two 32-byte halves. Others send typed or fixed commands through the
 * confirmed send, or run the statistics loop in place, inside the click. The loop and the window
 * share running_, inLoop_ and the alive_ pointer, so a second click, a close or the window's
 * destruction ends the loop at its next try. The public Show methods are the read-outs the link
 * writes into.
 */
#include "base/frmProgramTest.h"

#include "base/BaseSystem.h"
#include "controls/WindowHelpers.h"
#include "platform/BaseProtocol.h"
#include "platform/MessageBoxes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace quibbo {

using namespace baseproto;

// Every character is checked as an ASCII digit before toUInt, so a sign, a hex prefix or an inner
// blank is refused and not half-read. For example, " 21 " gives 21, while "+5" and "2 1" give
// nullopt. "256" passes the digit check and fails the range, and a digit string too long for uint
// fails ok.
std::optional<std::uint8_t> ParseCommandByte(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const uint v = t.toUInt(&ok);
    if (!ok || v > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

namespace {

// Positions and sizes are in twips and become pixels through TwipsToPx. The default height of 255
// twips is the label height used all over the form, and the parent takes ownership of the label.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                  int height = 255)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
    return l;
}

// Buttons all have a height of 375 twips, and the width defaults to 1455.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int left, int top, int width = 1455)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(375));
    return b;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
                     int height)
{
    auto* g = new QGroupBox(QString::fromLatin1(caption), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
    return g;
}

} // namespace

// test_ is a shared_ptr so that RunStatisticsTest can hold its own reference to the test while a
// try runs.
frmProgramTest::frmProgramTest(BaseSystem& base, QWidget* parent)
    : QWidget(parent, Qt::Window), base_(base), test_(std::make_shared<BaseStatisticsTest>(base))
{
    setObjectName(QStringLiteral("frmProgramTest"));
    setWindowTitle(QStringLiteral("Quibbo Tester"));
    QFont f(ResolveFontFamily(QStringLiteral("MS Sans Serif")));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(TwipsToPx(8325), TwipsToPx(8475));

    cmdReadUSB = MakeButton(this, "cmdReadUSB", "ReadUSB", 120, 120);
    connect(cmdReadUSB, &QPushButton::clicked, this, [this] { cmdReadUSB_Click(); });

    Frame1 = MakeFrame(this, "Frame1", "Custom Send", 1800, 60, 6300, 1095);
    static const char* const defaults[kTypedBytes] = {"01", "21", "00", "00", "00"};
    // The five byte columns sit 1000 twips apart, each with its name label at top 240 and its edit
    // box at top 540.
    for (int i = 0; i < kTypedBytes; ++i) {
        const auto k = static_cast<size_t>(i);
        lblByteName[k] = MakeLabel(Frame1, QStringLiteral("lblByteName_%1").arg(i),
                                   QStringLiteral("Byte %1").arg(i + 1), 120 + i * 1000, 240, 900);
        auto* t = new QLineEdit(QString::fromLatin1(defaults[i]), Frame1);
        t->setObjectName(QStringLiteral("txtByte_%1").arg(i));
        t->setGeometry(TwipsToPx(120 + i * 1000), TwipsToPx(540), TwipsToPx(855), TwipsToPx(315));
        txtByte[k] = t;
    }
    cmdSend = MakeButton(Frame1, "cmdSend", "Send", 5160, 510, 1000);
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });

    cmdStart = MakeButton(this, "cmdStart", "Send Poll Start", 120, 600);
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    cmdStop = MakeButton(this, "cmdStop", "Send Poll Stop", 120, 1080);
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });

    Frame2 = MakeFrame(this, "Frame2", "Sent Bytes", 120, 1320, 8040, 660);
    for (int i = 0; i < kSentLabels; ++i)
        lblsend[static_cast<size_t>(i)] =
            MakeLabel(Frame2, QStringLiteral("lblsend_%1").arg(i), QStringLiteral("Label1"), 120 + i * 960, 300, 900);

    Frame3 = MakeFrame(this, "Frame3", "Received Bytes", 120, 2100, 8040, 1500);
    // The 32 received-byte labels form four rows of eight. For example, i = 9 gives column 1 and
    // row 1, so the label sits at left 1080 and top 585.
    for (int i = 0; i < kReceivedLabels; ++i)
        lblByte[static_cast<size_t>(i)] = MakeLabel(Frame3, QStringLiteral("lblByte_%1").arg(i),
                                                    QStringLiteral("Label1"), 120 + (i % 8) * 960,
                                                    300 + (i / 8) * 285, 900);

    Frame4 = MakeFrame(this, "Frame4", "Byte 2 Key", 120, 3720, 3000, 1380);
    static const char* const keys[4] = {"17=PollStart", "18=Poll Stop", "16=Configure", "21=Base Status"};
    for (int i = 0; i < 4; ++i)
        Label3[static_cast<size_t>(i)] = MakeLabel(Frame4, QStringLiteral("Label3_%1").arg(i),
                                                   QString::fromLatin1(keys[i]), 120, 300 + i * 255, 2700);

    lblNtry = MakeLabel(this, QStringLiteral("lblNtry"), QStringLiteral("ntry"), 3360, 3840, 1200);
    cmdTestUSB = MakeButton(this, "cmdTestUSB", "StartTest", 120, 5280);
    connect(cmdTestUSB, &QPushButton::clicked, this, [this] { cmdTestUSB_Click(); });
    lblTry = MakeLabel(this, QStringLiteral("lblTry"), QStringLiteral("0"), 1800, 5340, 900);
    lblTime = MakeLabel(this, QStringLiteral("lblTime"), QStringLiteral("0"), 2820, 5340, 900);
    lblFail = MakeLabel(this, QStringLiteral("lblFail"), QStringLiteral("0"), 3840, 5340, 900);
    lblStatus = MakeLabel(this, QStringLiteral("lblStatus"), QStringLiteral("Label4"), 4860, 5340, 900);
    lblReplied = MakeLabel(this, QStringLiteral("lblReplied"), QStringLiteral("Reply"), 5880, 5340, 900);
    lblVote = MakeLabel(this, QStringLiteral("lblVote"), QStringLiteral(" -"), 120, 6000, 900);
    lblID = MakeLabel(this, QStringLiteral("lblID"), QStringLiteral("None"), 1140, 6000, 2400);

    Form_Load();
    // The window is centred on the primary screen, and stays where Qt put it when there is none.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

// When a loop is running, alive_ points at that loop's local flag. Clearing it makes the loop stop
// calling showTry and leave this object's members alone once it returns.
frmProgramTest::~frmProgramTest()
{
    running_ = false;
    if (alive_)
        *alive_ = false;
}

// lblsend has eight labels, so only report bytes 0..7 are shown.
void frmProgramTest::ShowSentReport(const BaseReport& report)
{
    for (size_t i = 0; i < lblsend.size(); ++i)
        lblsend[i]->setText(QString::number(report[i]));
}

void frmProgramTest::ShowReceivedReport(const BaseReport& report, int first)
{
    for (size_t i = 0; i < lblByte.size(); ++i) {
        const size_t at = static_cast<size_t>(first) + i;
        // Positions past the end of the report are blanked, so stale values from an earlier read
        // never stay on screen.
        lblByte[i]->setText(at < report.size() ? QString::number(report[at]) : QString());
    }
}

void frmProgramTest::ShowEchoPasses(int passes) { lblNtry->setText(QString::number(passes)); }

void frmProgramTest::ShowLastVote(const QString& letter, const QString& id)
{
    lblVote->setText(letter);
    lblID->setText(id);
}

void frmProgramTest::cmdReadUSB_Click()
{
    BaseReport r{};
    // A zero from ReadBaseReport means nothing was read, and the labels keep their old contents.
    if (base_.link.ReadBaseReport(r) == 0) {
        base_.messages.Show("USB is empty");
        return;
    }
    ShowReceivedReport(r, 0);
    base_.messages.Show("Show next 32 bytes");
    // Both halves go through the same 32 labels: bytes 0..31 are shown before the message, and
    // bytes 32..63 replace them after it.
    ShowReceivedReport(r, 32);
}

void frmProgramTest::cmdSend_Click()
{
    BasePayload payload;
    // All five boxes are parsed before anything is sent, and the payload keeps them in typed
    // order.
    for (int i = 0; i < kTypedBytes; ++i) {
        const auto b = ParseCommandByte(txtByte[static_cast<size_t>(i)]->text());
        if (!b) {
            // Nothing goes out when one byte cannot be read.
            base_.messages.Show("Byte " + std::to_string(i + 1) + " must be a whole number from 0 to 255",
                                MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        payload.push_back(*b);
    }
    base_.link.SendCommandConfirmed(payload);
}

// Each fixed button sends a two-byte command made of 1 and then the command code.
void frmProgramTest::cmdStart_Click() { base_.link.SendCommandConfirmed({1, kPollStart}); }
void frmProgramTest::cmdStop_Click() { base_.link.SendCommandConfirmed({1, kPollStopTest}); }

void frmProgramTest::cmdTestUSB_Click()
{
    const bool wasRunning = running_;
    running_ = !running_;
    // A loop starts only when none is in progress. For example, a stop click and then a start
    // click during one try just set running_ back to true, and the existing loop keeps going.
    if (!wasRunning && !inLoop_)
        RunStatisticsTest();
}

void frmProgramTest::showTry(const StatisticsTry& t)
{
    lblTry->setText(QString::number(t.Tries));
    // A negative SendMs leaves the time and failure labels as they were.
    if (t.SendMs >= 0) {
        lblTime->setText(QString::number(t.SendMs));
        lblFail->setText(QString::number(t.Failed));
    }
    // The status label shows passes only after the first pass, and the reply label is updated only
    // on a try that got no reply, showing the miss count.
    if (t.Passes > 0) {
        lblStatus->setText(QString::number(t.Passes));
        if (!t.Replied)
            lblReplied->setText(QString::number(t.Misses));
    }
}

void frmProgramTest::RunStatisticsTest()
{
    bool alive = true;
    alive_ = &alive;
    inLoop_ = true;
    // The local copy keeps the test object alive through RunOnce, even if the window is destroyed
    // during a try.
    const auto test = test_;
    test->Reset();
    // The loop ends on a cleared alive flag, a stop click or close, or the base's Terminated
    // state.
    while (alive && running_ && !base_.state.Terminated) {
        test->RunOnce([&](const StatisticsTry& t) {
            if (alive)
                showTry(t);
        });
    }
    // If the window was destroyed during the loop, alive is false and its members must not be
    // touched.
    if (alive) {
        inLoop_ = false;
        running_ = false;
        alive_ = nullptr;
    }
}

void frmProgramTest::closeEvent(QCloseEvent* e)
{
    // A closed test bench stops its loop at the next try.
    running_ = false;
    QWidget::closeEvent(e);
}

} // namespace quibbo
