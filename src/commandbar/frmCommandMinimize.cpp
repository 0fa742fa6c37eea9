/*
 * A small frameless window that stays on top and stands in for the command bar while the bar is
 * minimised, with one button that brings the bar back. Each non-spontaneous showing makes it
 * top-most and moves it to the place saved under the "frmCommandMinimize" section. A left press
 * anywhere on its face drags it. The button saves the current place in twips, hides the window,
 * switches the base's poll timer back on, restarts buffer numbering and emits Restored. A close
 * from the window manager goes through AnswerWindowManagerClose, which is given a callback that
 * emits QuitAsked.
 */
#include "commandbar/frmCommandMinimize.h"

#include "base/BasePort.h"
#include "controls/CustomButton.h"
#include "controls/WindowHelpers.h"
#include "platform/MessageBoxes.h"
#include "store/Ini.h"
#include "store/Shared.h"
#include "store/Store.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace quibbo {

namespace {

// The restore button's picture: the command bar in miniature.
QIcon BarPicture()
{
    // 26 x 12 pixels, the same as the icon size set on cmdMax, so the picture is shown without
    // scaling.
    QPixmap pm(26, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(VbColor(0x808080));
    p.setBrush(VbColor(0xFFFFFF));
    // The half-pixel offsets put the one-pixel outline on pixel centres, so antialiasing does not
    // blur it across two rows.
    p.drawRect(QRectF(0.5, 0.5, 25, 11));
    p.setBrush(VbColor(0xC0C0C0));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(21, 1, 4, 10));
    p.setBrush(VbColor(0x55CC55));
    p.drawEllipse(QRectF(3, 3.5, 5, 5));
    p.setPen(VbColor(0x404040));
    p.drawLine(QPointF(10, 6), QPointF(18, 6));
    return QIcon(pm);
}

} // namespace

frmCommandMinimize::frmCommandMinimize(Shared& session, BasePort& base, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), session_(session), base_(base)
{
    setObjectName(QStringLiteral("frmCommandMinimize"));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VbColor(0xFFC0C0));
    setPalette(pal);
    // The size is given in twips, the same unit the window's saved place is stored in.
    setFixedSize(TwipsToPx(720), TwipsToPx(705));

    cmdMax = new QPushButton(this);
    cmdMax->setObjectName(QStringLiteral("cmdMax"));
    cmdMax->setGeometry(TwipsToPx(120), TwipsToPx(240), TwipsToPx(495), TwipsToPx(375));
    cmdMax->setIcon(BarPicture());
    cmdMax->setIconSize(QSize(26, 12));
    cmdMax->setFocusPolicy(Qt::NoFocus);
    cmdMax->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }")
                              .arg(VbColor(0xFFFF00).name()));
    cmdMax->setToolTip(QStringLiteral("Restore"));
    connect(cmdMax, &QPushButton::clicked, this, &frmCommandMinimize::cmdMax_Click);
}

void frmCommandMinimize::Form_Activate()
{
    SetTopMost(*this);
    // A coordinate is applied only when its stored value is above zero, so a zero or negative
    // entry leaves that axis where it is. For example, Top 1500 with Left 0 moves the window only
    // vertically.
    const int top = ReadIniInt(session_.store, "frmCommandMinimize", "Top");
    const int left = ReadIniInt(session_.store, "frmCommandMinimize", "Left");
    QPoint at = pos();
    if (top > 0)
        at.setY(TwipsToPx(top));
    if (left > 0)
        at.setX(TwipsToPx(left));
    // The window moves only when at least one coordinate changed.
    if (at != pos())
        move(at);
}

void frmCommandMinimize::Form_MouseDown(int button, QPoint global)
{
    if (button == CustomButton::LeftButton)
        DragFormTopMost(*this, global);
}

void frmCommandMinimize::cmdMax_Click()
{
    // The arguments go in the order height, width, top, left, each converted to twips, so
    // Form_Activate can read Top and Left back in the same unit.
    SaveWindowPlace(session_.store, "frmCommandMinimize", PxToTwips(height()), PxToTwips(width()),
                    PxToTwips(y()), PxToTwips(x()));
    hide();
    // The place is saved and the window hidden before the base restarts and Restored is emitted.
    base_.SetPollTimerEnabled(true);
    base_.ResetBufferNumbering();
    emit Restored();
}

void frmCommandMinimize::closeEvent(QCloseEvent* e)
{
    // When the helper reports that it handled the close, the default close handling is skipped.
    if (AnswerWindowManagerClose(*this, *e, [this] { emit QuitAsked(); }))
        return;
    QWidget::closeEvent(e);
}

void frmCommandMinimize::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Once per showing: a later activation must not pull the window back
    // from where it was dragged.
    if (!e->spontaneous())
        Form_Activate();
}

void frmCommandMinimize::mousePressEvent(QMouseEvent* e)
{
    // Qt's left and right buttons map to CustomButton's constants and any other button maps to 0,
    // which Form_MouseDown ignores.
    Form_MouseDown(e->button() == Qt::LeftButton ? CustomButton::LeftButton
                   : e->button() == Qt::RightButton ? CustomButton::RightButton
                                                    : 0,
                   e->globalPosition().toPoint());
    // The press is accepted, so it does not travel on to a parent widget.
    e->accept();
}

void frmCommandMinimize::paintEvent(QPaintEvent*)
{
    // A thin fixed border.
    QPainter p(this);
    p.setPen(VbColor(0x404040));
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the border inside
    // the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quibbo
