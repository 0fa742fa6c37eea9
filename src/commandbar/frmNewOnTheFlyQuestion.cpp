/*
 * A frameless, always-on-top window for a question written during a session: a short title, the
 * question text in a large font, and a one-character masked answer. The layout is data.
 * DesignOnTheFlyLayout gives twip rectangles, CompactOnTheFlyLayout derives a smaller arrangement
 * from them, and ApplyLayout turns the chosen layout into a fixed size, fonts and geometry. Load
 * runs Form_Load once per loaded period, which picks the layout by screen mode and shrinks the
 * window to fit. Unload hides the window and clears its texts. The question cycle reads and writes
 * the window through Show, Hide, Visible and the ANSI text accessors, which return empty strings
 * while the window is unloaded.
 */
#include "commandbar/frmNewOnTheFlyQuestion.h"

#include "commandbar/QuestionBox.h"
#include "controls/CodePageValidator.h"
#include "controls/FormResizer.h"
#include "controls/MaskedTextBox.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"
#include "platform/Screen.h"
#include "store/Shared.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace quibbo {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kTeal = 0x808000;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr int kTitleLength = 30;

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    // A translucent background lets the window's white show behind the teal captions.
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, VbColor(kTeal));
    l->setPalette(p);
    return l;
}

// Converts each of the four twip values separately to pixels.
void Place(QWidget* w, const TwipsRect& r)
{
    w->setGeometry(TwipsToPx(r.left), TwipsToPx(r.top), TwipsToPx(r.width), TwipsToPx(r.height));
}

} // namespace

OnTheFlyLayout DesignOnTheFlyLayout()
{
    OnTheFlyLayout l;
    // All values are in twips. Each rectangle is left, top, width, height.
    l.width = 14085;
    l.height = 8925;
    l.lblLabels_0 = {150, 480, 2300, 480};
    l.TxtTitle = {2535, 480, 9630, 480};
    l.lblLabels_2 = {150, 1350, 2300, 480};
    l.TxtQuestion = {2535, 1350, 11415, 6780};
    l.lblLabels_3 = {150, 8265, 2300, 480};
    l.txtPassword = {2505, 8265, 765, 345};
    l.CmdNewCancel = {12810, 8265, 1095, 435};
    l.cmdQuit = {13785, 15, 290, 297};
    return l;
}

OnTheFlyLayout CompactOnTheFlyLayout(const OnTheFlyLayout& design)
{
    OnTheFlyLayout l = design;
    l.width = 12000;
    l.height = 8000;
    // The three input boxes move down 20 and lose 500 in width. For example, TxtTitle becomes
    // 2535, 500, 9130, 480.
    for (TwipsRect* box : {&l.TxtTitle, &l.TxtQuestion, &l.txtPassword}) {
        box->top += 20;
        box->width -= 500;
    }
    // The question box takes the title's narrowed width of 9130 and is cut to 3200 high.
    l.TxtQuestion.width = l.TxtTitle.width;
    l.TxtQuestion.height = 3200;
    // Traced: the question box top is 1370, and 1370 + 3200 + 100 gives 4670 for the answer row.
    // Close then goes at 4670 + 345 + 100 = 5115.
    l.lblLabels_3.top = l.TxtQuestion.top + l.TxtQuestion.height + 100;
    l.txtPassword.top = l.lblLabels_3.top;
    l.CmdNewCancel.top = l.txtPassword.top + l.txtPassword.height + 100;
    // Close ends 1000 before the question box's right edge, and the corner
    // button sits just right of it; in twips the pair would run past the
    // narrower window, so Close moves left as far as needed to keep both in.
    const double closeLeftMost = l.width - l.cmdQuit.width - 10 - l.CmdNewCancel.width;
    // Traced: 12000 - 290 - 10 - 1095 = 10605, against 2535 + 9130 - 1000 = 10665. The minimum is
    // 10605, so the corner button starts at 10605 + 1095 + 10 = 11710 and ends exactly at 12000.
    l.CmdNewCancel.left = std::min(l.TxtQuestion.left + l.TxtQuestion.width - 1000, closeLeftMost);
    l.cmdQuit.left = l.CmdNewCancel.left + l.CmdNewCancel.width + 10;
    return l;
}

frmNewOnTheFlyQuestion::frmNewOnTheFlyQuestion(Shared& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), session_(session),
      layout_(DesignOnTheFlyLayout())
{
    setObjectName(QStringLiteral("frmNewOnTheFlyQuestion"));
    setWindowTitle(QStringLiteral("Question On The Fly"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VbColor(kWhite));
    setPalette(pal);

    lblLabels_0 = MakeLabel(this, "lblLabels_0", "Question Title :");
    lblLabels_2 = MakeLabel(this, "lblLabels_2", "Question :");
    lblLabels_3 = MakeLabel(this, "lblLabels_3", "Answer :");

    TxtTitle = new QLineEdit(this);
    TxtTitle->setObjectName(QStringLiteral("TxtTitle"));
    // The title is capped at 30 characters.
    TxtTitle->setMaxLength(kTitleLength);
    // The title goes into the session log and the answer key.
    KeepToCodePage(*TxtTitle);

    TxtQuestion = new QPlainTextEdit(this);
    TxtQuestion->setObjectName(QStringLiteral("TxtQuestion"));
    TxtQuestion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtQuestion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves focus out of the question box instead of inserting a tab character.
    TxtQuestion->setTabChangesFocus(true);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    // Qt does not take ownership of a style passed to setStyle, so the style is kept alive in
    // maskStyle_.
    maskStyle_ = MakeStarMaskStyle();
    txtPassword->setStyle(maskStyle_.get());
    txtPassword->setEchoMode(QLineEdit::Password);
    // The box allows one character at most. The event filter also blocks a second typed key.
    txtPassword->setMaxLength(1);
    // The filter screens key presses before the answer box handles them.
    txtPassword->installEventFilter(this);

    CmdNewCancel = new QPushButton(QStringLiteral("Close"), this);
    CmdNewCancel->setObjectName(QStringLiteral("CmdNewCancel"));
    // With auto-default off, Enter in a text box does not press Close.
    CmdNewCancel->setAutoDefault(false);
    CmdNewCancel->setStyleSheet(QStringLiteral(
        "QPushButton { color: black; border: 1px solid #808080; border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d8d8d8); }"
        "QPushButton:hover { color: white; background: #008080; }"));
    connect(CmdNewCancel, &QPushButton::clicked, this, &frmNewOnTheFlyQuestion::CmdNewCancel_Click);

    cmdQuit = new QPushButton(QStringLiteral("x"), this);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    cmdQuit->setAutoDefault(false);
    // The corner button never takes focus, so clicking it does not pull focus from the box being
    // typed in.
    cmdQuit->setFocusPolicy(Qt::NoFocus);
    cmdQuit->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #808080; padding: 0; }")
                               .arg(VbColor(kGrey).name()));
    connect(cmdQuit, &QPushButton::clicked, this, &frmNewOnTheFlyQuestion::cmdQuit_Click);

    ApplyLayout();
}

// Members such as maskStyle_ are destroyed before the QWidget base deletes its children, so
// without the explicit delete the style would be freed while the answer box still used it.
frmNewOnTheFlyQuestion::~frmNewOnTheFlyQuestion()
{
    // The answer box goes before the style it is drawn with.
    delete txtPassword;
}

void frmNewOnTheFlyQuestion::ApplyLayout()
{
    setFixedSize(TwipsToPx(layout_.width), TwipsToPx(layout_.height));
    // The fonts as designed, also after a smaller screen scaled them.
    setFont(TrebuchetFont(8.25));
    for (QLabel* l : {lblLabels_0, lblLabels_2, lblLabels_3})
        l->setFont(TrebuchetFont(15.75, true));
    TxtTitle->setFont(TrebuchetFont(14.25));
    TxtQuestion->setFont(TrebuchetFont(32.25));
    txtPassword->setFont(font());
    CmdNewCancel->setFont(TrebuchetFont(11.25, true));
    cmdQuit->setFont(font());
    // Geometry is set after the fonts, so each control gets its twip rectangle whatever size its
    // new font suggests.
    Place(lblLabels_0, layout_.lblLabels_0);
    Place(TxtTitle, layout_.TxtTitle);
    Place(lblLabels_2, layout_.lblLabels_2);
    Place(TxtQuestion, layout_.TxtQuestion);
    Place(lblLabels_3, layout_.lblLabels_3);
    Place(txtPassword, layout_.txtPassword);
    Place(CmdNewCancel, layout_.CmdNewCancel);
    Place(cmdQuit, layout_.cmdQuit);
}

void frmNewOnTheFlyQuestion::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // Resetting centred_ makes the first Show after each load centre the window again.
    centred_ = false;
    Form_Load();
}

void frmNewOnTheFlyQuestion::Unload()
{
    // Unloading an already unloaded window does nothing, so the texts are cleared only once.
    if (!loaded_)
        return;
    hide();
    ClearTexts();
    loaded_ = false;
}

void frmNewOnTheFlyQuestion::ClearTexts()
{
    TxtTitle->clear();
    TxtQuestion->clear();
    txtPassword->clear();
}

void frmNewOnTheFlyQuestion::Form_Load()
{
    const ScreenMode screen = session_.screen.Mode();
    // The layout is chosen afresh at every load, so a change of screen mode takes effect at the
    // next load.
    layout_ = screen.Compact() ? CompactOnTheFlyLayout(DesignOnTheFlyLayout()) : DesignOnTheFlyLayout();
    ApplyLayout();
    // Wider than an 800 x 600 screen even as designed: made smaller, every
    // control and font in proportion, so that the labels and Close show.
    scale_ = ShrinkFormToFit(*this, screen.Room().size());
}

void frmNewOnTheFlyQuestion::Form_Activate() { SetTopMost(*this); }

// Close and the corner button only hide the window. The texts and the loaded state stay; only
// CancelAndUnload clears them.
void frmNewOnTheFlyQuestion::CmdNewCancel_Click() { hide(); }
void frmNewOnTheFlyQuestion::cmdQuit_Click() { hide(); }
void frmNewOnTheFlyQuestion::HideWindow() { hide(); }
void frmNewOnTheFlyQuestion::CancelAndUnload() { Unload(); }

// An unloaded window counts as not visible even if Qt still reports it shown.
bool frmNewOnTheFlyQuestion::Visible() const { return loaded_ && isVisible(); }

void frmNewOnTheFlyQuestion::Hide() { hide(); }

void frmNewOnTheFlyQuestion::Show()
{
    // Loading first means Form_Load has fixed and shrunk the size before the window is centred.
    Load();
    if (!centred_) {
        centred_ = true;
        CentreWindow(*this, session_.screen.Mode().Room());
    }
    show();
    // Activating the window also runs Form_Activate through event().
    raise();
    activateWindow();
}

// Unloaded, each getter returns an empty string rather than whatever the boxes still hold.
std::string frmNewOnTheFlyQuestion::TitleText() const { return loaded_ ? ToAnsi(TxtTitle->text()) : std::string(); }

void frmNewOnTheFlyQuestion::SetTitleText(const std::string& text)
{
    // Loading first keeps the title from sitting in an unloaded window, where TitleText would
    // report it as empty.
    Load();
    TxtTitle->setText(FromAnsi(text));
}

std::string frmNewOnTheFlyQuestion::AnswerText() const
{
    return loaded_ ? ToAnsi(txtPassword->text()) : std::string();
}

std::string frmNewOnTheFlyQuestion::QuestionText() const
{
    return loaded_ ? ToAnsi(TxtQuestion->toPlainText()) : std::string();
}

bool frmNewOnTheFlyQuestion::event(QEvent* e)
{
    // Runs on every activation, then hands the event on for normal handling.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

bool frmNewOnTheFlyQuestion::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtPassword && e->type() == QEvent::KeyPress) {
        const char c = TypedChar(static_cast<QKeyEvent*>(e));
        // Tab moves on as in every box.
        if (c != 0 && c != 9) {
            if (!AnswerKeyAllowed(c))
                return true;
            // One letter at most.
            const bool typesOne = c != 8 && c != 13;
            // Typing replaces the selection, so the count is the length minus the selected part.
            // For example, "A" fully selected gives 1 - 1 = 0 and the new letter is accepted,
            // while "A" unselected gives 1 and the key is swallowed.
            if (typesOne && txtPassword->text().size() - txtPassword->selectedText().size() >= 1)
                return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmNewOnTheFlyQuestion::paintEvent(QPaintEvent* e)
{
    // The default painting runs first, then the border is drawn over it.
    QWidget::paintEvent(e);
    // The fixed single border.
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quibbo
