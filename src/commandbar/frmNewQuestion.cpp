/*
 * A frameless, always-on-top dialog for naming the next question and setting its answer. Combo1
 * lists the stored question titles, with each title's predefined-table row as item data. edited_
 * records whether the edit text was typed rather than picked, and SelectedEntry uses it to decide
 * whether a listed entry applies. Each showing refreshes the list, preselects the entry after
 * LastPredefinedQuestion and fills in its answer. OK checks the question number, passes the title,
 * answer and selected entry to AcceptQuestionBox, shows the returned title and hides. Cancel only
 * clears LoginSucceeded and hides.
 */
#include "commandbar/frmNewQuestion.h"

#include "commandbar/QuestionBox.h"
#include "controls/CodePageValidator.h"
#include "controls/CustomButton.h"
#include "controls/MaskedTextBox.h"
#include "controls/ShapeControl.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace quibbo {

namespace {

constexpr std::uint32_t kGrey = 0xC0C0C0;

} // namespace

frmNewQuestion::frmNewQuestion(Shared& session, CycleChartView& chart, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), session_(session),
      chart_(chart)
{
    setObjectName(QStringLiteral("frmNewQuestion"));
    setWindowTitle(QStringLiteral("Question"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VbColor(0xFFFFFF));
    setPalette(pal);
    setFixedSize(TwipsToPx(kWidthTwips), TwipsToPx(kHeightTwips));

    // Shape1 spans the whole form and Shape2 is a strip 120 twips wide along its right edge.
    // Shape1 is lowered at the end of construction so it stays behind every control.
    Shape1 = new ShapeControl(this, QStringLiteral("Shape1"), 0xFFFFFF, kGrey);
    Shape1->setGeometry(0, 0, width(), height());
    Shape2 = new ShapeControl(this, QStringLiteral("Shape2"), kGrey, kGrey);
    Shape2->setGeometry(width() - TwipsToPx(120), 0, TwipsToPx(120), height());

    QFont labelFont(ResolveFontFamily(QStringLiteral("Trebuchet MS")));
    labelFont.setPointSizeF(9);
    lblLabels_0 = new QLabel(QStringLiteral("Question"), this);
    lblLabels_0->setObjectName(QStringLiteral("lblLabels_0"));
    lblLabels_0->setFont(labelFont);
    lblLabels_0->setGeometry(TwipsToPx(90), TwipsToPx(150), TwipsToPx(800), TwipsToPx(300));
    lblLabels_1 = new QLabel(QStringLiteral("Answer"), this);
    lblLabels_1->setObjectName(QStringLiteral("lblLabels_1"));
    lblLabels_1->setFont(labelFont);
    lblLabels_1->setGeometry(TwipsToPx(90), TwipsToPx(570), TwipsToPx(800), TwipsToPx(300));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // NoInsert keeps typed titles out of the list, and removing the completer stops typing from
    // being filled in from existing titles.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    // The title goes into the session log and the answer key.
    KeepToCodePage(*Combo1);
    Combo1->setFont(labelFont);
    Combo1->setGeometry(TwipsToPx(900), TwipsToPx(120), TwipsToPx(2760), TwipsToPx(330));
    Combo1->lineEdit()->installEventFilter(this);
    // activated fires only on a user's choice, not on programmatic index changes.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int) { Combo1_Click(); });
    // textEdited fires only on typing, not on setEditText, so only the user's own typing marks the
    // title as edited here.
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { edited_ = true; });

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    maskStyle_ = MakeStarMaskStyle();
    txtPassword->setStyle(maskStyle_.get());
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(TwipsToPx(900), TwipsToPx(540), TwipsToPx(450), TwipsToPx(330));
    txtPassword->installEventFilter(this);

    CmdOK = new CustomButton(this, QStringLiteral("CmdOK"));
    CmdOK->SetText(QStringLiteral("Ok"));
    CmdOK->SetTwipsGeometry(1500, 540, 1000, 600);
    CmdCancel = new CustomButton(this, QStringLiteral("CmdCancel"));
    CmdCancel->SetText(QStringLiteral("Cancel"));
    CmdCancel->SetTwipsGeometry(2580, 540, 1080, 600);
    connect(CmdOK, &CustomButton::Click, this, &frmNewQuestion::cmdOK_Click);
    connect(CmdCancel, &CustomButton::Click, this, &frmNewQuestion::CmdCancel_Click);

    chkScreenCapt = new QCheckBox(QStringLiteral("Capture Screen"), this);
    chkScreenCapt->setObjectName(QStringLiteral("chkScreenCapt"));
    // Ticked by default and never shown; only UntickScreenCapture changes it.
    chkScreenCapt->setChecked(true);
    chkScreenCapt->hide();

    // Hidden buttons: Enter and Escape press nothing through them.
    cmdOKbck = new QPushButton(QStringLiteral("OK"), this);
    cmdOKbck->setObjectName(QStringLiteral("cmdOKbck"));
    cmdCancelbck = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancelbck->setObjectName(QStringLiteral("cmdCancelbck"));
    for (QPushButton* b : {cmdOKbck, cmdCancelbck}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->hide();
    }
    cmdOK_Old = new CustomButton(this, QStringLiteral("cmdOK_Old"));
    cmdCancel_Old = new CustomButton(this, QStringLiteral("cmdCancel_Old"));
    cmdOK_Old->hide();
    cmdCancel_Old->hide();

    // Sends the background shape below every control created after it.
    Shape1->lower();
    Form_Load();
}

frmNewQuestion::~frmNewQuestion()
{
    // The answer box goes before the style it is drawn with.
    delete txtPassword;
}

void frmNewQuestion::Form_Load()
{
    // The question counter belongs to the session (start-up sets it to 1
    // and a resume goes on from the log), so loading the box leaves it.
    LastPredefinedQuestion = -1;
    LoginSucceeded = false;
    RefreshList();
    // For example, a next question number of 3 shows "Q3".
    Combo1->setEditText(QStringLiteral("Q%1").arg(session_.store.tables.NextQuestionNumber));
}

void frmNewQuestion::ShowNextTitle(const std::string& title)
{
    RefreshList();
    Combo1->setEditText(FromAnsi(title));
}

void frmNewQuestion::RefreshList()
{
    // The edit text is saved before clear() wipes it. The blocker keeps the rebuild from firing
    // the combo's signals.
    const QString text = Combo1->currentText();
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    for (const TitleListItem& item : session_.store.questionTitles)
        Combo1->addItem(FromAnsi(item.Title), item.ItemData);
    // No entry is current afterwards, and edited_ is set, so SelectedEntry gives -1 until
    // SelectEntry or a click picks an entry.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(text);
    edited_ = true;
}

void frmNewQuestion::SelectEntry(int index)
{
    // An out-of-range index is ignored. For example, after the last entry LastPredefinedQuestion +
    // 1 equals count(), so nothing is selected and the typed title stays.
    if (index < 0 || index >= Combo1->count())
        return;
    const QSignalBlocker block(Combo1);
    Combo1->setCurrentIndex(index);
    Combo1->setEditText(Combo1->itemText(index));
    edited_ = false;
}

void frmNewQuestion::ShowAnswerOfEntry(int index)
{
    if (index < 0 || index >= Combo1->count())
        return;
    const int row = Combo1->itemData(index).toInt();
    // An item whose data is not a valid row leaves the answer box as it was.
    if (!PredefinedQuestionTable::ValidRow(row))
        return;
    txtPassword->setText(FromAnsi(session_.store.predefined.Row(row).Answer));
}

int frmNewQuestion::SelectedEntry() const
{
    if (edited_)
        return -1;
    const int i = Combo1->currentIndex();
    // The result is also -1 when the text no longer matches the current item's text.
    return i >= 0 && Combo1->currentText() == Combo1->itemText(i) ? i : -1;
}

void frmNewQuestion::TypeTitle(const QString& text)
{
    Combo1->setEditText(text);
    edited_ = true;
}

std::string frmNewQuestion::TitleText() const { return ToAnsi(Combo1->currentText()); }
std::string frmNewQuestion::AnswerText() const { return ToAnsi(txtPassword->text()); }

void frmNewQuestion::Form_Activate()
{
    SetTopMost(*this);
    RefreshList();
    // Traced: with LastPredefinedQuestion at 2, entry 3 is selected and its answer is shown.
    const int index = LastPredefinedQuestion + 1;
    SelectEntry(index);
    // The whole title is selected, so typing replaces it.
    Combo1->lineEdit()->setSelection(0, static_cast<int>(Combo1->currentText().size()));
    ShowAnswerOfEntry(index);
    // For an anonymous question the answer cannot be typed.
    txtPassword->setReadOnly(session_.store.tables.AnonymousQuestion);
    Combo1->setFocus();
}

void frmNewQuestion::Combo1_Click()
{
    edited_ = false;
    ShowAnswerOfEntry(Combo1->currentIndex());
}

void frmNewQuestion::cmdOK_Click()
{
    Store& store = session_.store;
    VoteTables& session = store.tables;
    EventLog& log = store.log;
    const int q = session.NextQuestionNumber;
    if (log.Above(8))
        log.LogEvent("frmNewQuestion:Question OK clicked:" + std::to_string(q));
    // The number must be valid for the vote tables and at least 1.
    if (!VoteTables::ValidQuestion(q) || q < 1) {
        // No record left for it: the box closes as cancelled.
        store.messages.Show(kSessionFullMessage, MsgButtons::Ok, MsgIcon::Exclamation);
        CmdCancel_Click();
        return;
    }
    // Set before acceptance, so it holds on every path that gets this far.
    LoginSucceeded = true;

    const QuestionBoxInput input{TitleText(), AnswerText(), SelectedEntry()};
    // The title AcceptQuestionBox returns becomes the combo's text for the next question.
    ShowNextTitle(AcceptQuestionBox(session_, chart_, input, LastPredefinedQuestion));
    WaitOnQuestionBox = false;
    if (log.Above(8)) {
        log.LogEvent("frmNewQuestion: Combo box set" + std::to_string(q + 1));
        log.LogEvent("frmNewQuestion:Hiding form" + std::to_string(q + 1));
    }
    hide();
}

void frmNewQuestion::CmdCancel_Click()
{
    LoginSucceeded = false;
    hide();
}

// The close path is routed to Cancel, so it hides the dialog through CmdCancel_Click rather than
// QDialog::reject.
void frmNewQuestion::reject() { CmdCancel_Click(); }

void frmNewQuestion::UntickScreenCapture() { chkScreenCapt->setChecked(false); }

void frmNewQuestion::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs on every showing, spontaneous or not, so the list and preselection are refreshed each
    // time.
    Form_Activate();
}

void frmNewQuestion::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape confirm nothing and cancel nothing.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepting the key here keeps QDialog from pressing a default button or calling reject.
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool frmNewQuestion::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const char c = TypedChar(key);
        // Title keys are screened against the current title before the edit box sees them.
        if (watched == Combo1->lineEdit() && c != 0 && !TitleKeyAllowed(TitleText(), c))
            return true;
        if (watched == txtPassword && c != 0) {
            if (!AnswerKeyAllowed(c))
                return true;
            // One character at most, as typed (a preset text may be longer).
            const bool typesOne = c != 8 && c != 13;
            // Typing replaces the selection, so a key is swallowed only when unselected text
            // remains. A fully selected preset answer can therefore be overtyped.
            if (typesOne && txtPassword->text().size() - txtPassword->selectedText().size() >= 1)
                return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace quibbo
