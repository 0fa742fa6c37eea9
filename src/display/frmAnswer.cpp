#include "display/frmAnswer.h"

#include "store/Shared.h"
#include "store/Store.h"
#include "display/ChartWindow.h"
#include "controls/WindowHelpers.h"
#include "display/DisplayStyle.h"
#include "display/DisplayWindows.h"
#include "display/frmHistogram.h"
#include "platform/Screen.h"

#include <QCloseEvent>
#include <QPainter>
#include <QRegion>

namespace quibbo {

namespace {

constexpr int kWidth = 289;   // 4335 twips
constexpr int kHeight = 77;   // 1155 twips
constexpr int kCellW = 33;    // 495 twips
constexpr int kCellH = 29;    // 435 twips
constexpr int kPitch = 48;    // 720 twips
constexpr int kFirstLeft = (kWidth - (5 * kPitch + kCellW)) / 2;
constexpr int kTop = (kHeight - kCellH) / 2;

display::ClickLabel* MakeCell(QWidget* parent, const QString& caption, const QString& name, int index)
{
    auto* l = new display::ClickLabel(caption, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(display::WindowsFont("MS Sans Serif", 18, true));
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(0, 192, 0));
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    l->setGeometry(kFirstLeft + index * kPitch, kTop, kCellW, kCellH);
    return l;
}

} // namespace

frmAnswer::frmAnswer(Shared& session, DisplayWindows& display)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      session_(session),
      display_(display)
{
    setObjectName("frmAnswer");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);
    // The thin border of a window without a title bar.
    setStyleSheet(QStringLiteral("frmAnswer { border: 1px solid #808080; }"));

    lblRestoreColor = MakeCell(this, QStringLiteral("?"), QStringLiteral("lblRestoreColor"), 0);
    connect(lblRestoreColor, &display::ClickLabel::clicked, this, [this] { lblRestoreColor_Click(); });
    for (int i = 0; i < 5; ++i) {
        auto* l = MakeCell(this, QString(QChar('A' + i)), QStringLiteral("lblA_%1").arg(i), i + 1);
        connect(l, &display::ClickLabel::clicked, this, [this, i] { lblA_Click(i); });
        lblA.push_back(l);
    }
}

void frmAnswer::ShowOver(QWidget& owner)
{
    if (!isVisible()) {
        // Without a compositor the strip would stand opaque over the chart:
        // only its letters show then, the counts between and around them
        // stay in view.
        lettersOnly_ = !session_.screen.Compositing();
        if (lettersOnly_) {
            QRegion letters = lblRestoreColor->geometry();
            for (const display::ClickLabel* l : lblA)
                letters += l->geometry();
            setMask(letters);
        } else {
            clearMask();
        }
        const QRect o = owner.frameGeometry();
        move(o.x() + (o.width() - width()) / 2, o.y() + (o.height() - height()) / 2);
        show();
    }
    SetTopMost(*this);
    SetAlpha(150);
}

void frmAnswer::SetAlpha(int alpha)
{
    alpha_ = alpha;
    SetTransparency(*this, alpha, session_.messages);
}

void frmAnswer::Fade()
{
    SetAlpha(1);
    // Hidden, not closed: it comes back only after the pointer has passed
    // over the results window's background, as the faded strip does.
    if (lettersOnly_)
        hide();
}

bool frmAnswer::MayMarkShownQuestion()
{
    // The picker belongs to the chart it was opened over; should that chart
    // now show an anonymous question, whose chart takes no mouse, the
    // picker has nothing to mark there.
    if (display_.Histogram().ChartAcceptsMouse())
        return true;
    display_.UnloadAnswer();
    return false;
}

void frmAnswer::ClearCorrectAnswer()
{
    frmHistogram& chart = display_.Histogram();
    chart.RestoreColor();
    display_.AnswerPicked = true;
    chart.TestData();
    session_.store.answers.SetCorrectAnswer(chart.HeaderText(), 0);
    Fade();
}

void frmAnswer::lblRestoreColor_Click()
{
    if (!MayMarkShownQuestion())
        return;
    ClearCorrectAnswer();
}

void frmAnswer::lblA_Click(int index)
{
    if (index < 0 || index > 4 || !MayMarkShownQuestion())
        return;
    ClearCorrectAnswer();
    display_.Histogram().HighlightCorrectAnswer(1, 0, 0, 0, index);
    display_.AnswerPicked = true;
    Fade();
}

void frmAnswer::closeEvent(QCloseEvent* e)
{
    e->accept();
    display_.Forget(this);
}

} // namespace quibbo
