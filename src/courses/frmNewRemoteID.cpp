/*
 * Builds the manual registration dialog. It has a hex remote-ID box, an editable student combo
 * filled from the roster, and a register-kind combo mirrored onto a hidden Loan checkbox. OK
 * checks the ID, then registers the remote for the session or for the term, writing the file in
 * the second case, and hides the dialog. Cancel and Escape hide it too. Roll Call asks the owner
 * whether the screen is large enough, hides the dialog and then has the owner open roll call. Each
 * showing clears both boxes unless the owner reports the frequency alert on screen.
 */
#include "courses/frmNewRemoteID.h"

#include "store/RemoteId.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "controls/CodePageValidator.h"
#include "controls/CustomButton.h"
#include "controls/WholeItems.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "store/Registrations.h"
#include "store/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace quibbo {

std::string StudentListEntry(const std::string& id, const std::string& last, const std::string& first)
{
    // Each part is trimmed, so " 12345 ", "Smith", "John " gives "12345 (Smith, John)";
    // cmdOK_Click passes the chosen text through StripBracketSuffix.
    return Trim(id) + " (" + Trim(last) + ", " + Trim(first) + ")";
}

frmNewRemoteID::frmNewRemoteID(Shared& session, NewRemoteIDOwner& owner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), session_(session), owner_(owner)
{
    setObjectName(QStringLiteral("frmNewRemoteID"));
    // The dialog is resized rather than fixed, and it is centered after resizing, so the centering
    // uses the new size.
    resize(TwipsToPx(4815), TwipsToPx(2310));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    const char* captions[] = {"Remote :", "Student :", "Register :"};
    // The label tops line up with the three fields at 240, 800 and 1320 twips.
    const int tops[] = {240, 795, 1320};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), this);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setFont(TrebuchetFont(14.25, true));
        PlaceTwips(l, 75, tops[i], 1600, 405);
    }
    txtRemoteID = new QLineEdit(this);
    txtRemoteID->setObjectName(QStringLiteral("txtRemoteID"));
    txtRemoteID->setFont(TrebuchetFont(8.25));
    // At most 8 characters fit in the box.
    txtRemoteID->setMaxLength(8);
    // Only hexadecimal digits reach the box, typed or pasted; letters keep
    // the case they were typed in.
    txtRemoteID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]*")), txtRemoteID));
    PlaceTwips(txtRemoteID, 1680, 240, 1575, 375);

    cmbStudent = new QComboBox(this);
    cmbStudent->setObjectName(QStringLiteral("cmbStudent"));
    cmbStudent->setEditable(true);
    // NoInsert keeps typed text from being added to the list as a new entry.
    cmbStudent->setInsertPolicy(QComboBox::NoInsert);
    cmbStudent->setFont(TrebuchetFont(8.25));
    // Kept out of the student box, typed or pasted, is what the registration
    // file could not give back as typed: a character outside its code page,
    // a double quote, a CR or an LF.
    cmbStudent->setValidator(new CodePageValidator(cmbStudent, [](const QString& input) {
        const std::string text = Trim(ToAnsi(input));
        // Text is accepted only when StorableStudent leaves its trimmed form unchanged.
        return StorableStudent(text) == text;
    }));
    PlaceTwips(cmbStudent, 1680, 800, 2760, 375);

    CmbRegister = new QComboBox(this);
    CmbRegister->setObjectName(QStringLiteral("CmbRegister"));
    PlaceTwips(CmbRegister, 1680, 1320, 2760, 375);
    chkLoan = new QCheckBox(QStringLiteral("Loan"), this);
    chkLoan->setObjectName(QStringLiteral("chkLoan"));
    // The hidden checkbox carries the register kind that cmdOK_Click reads; CmbRegister_Click sets
    // it.
    chkLoan->hide();

    cmdOK = new CustomButton(this, QStringLiteral("cmdOK"));
    cmdOK->SetTwipsGeometry(75, 1920, 1500, 255);
    cmdReg = new CustomButton(this, QStringLiteral("cmdReg"));
    cmdReg->SetTwipsGeometry(1785, 1920, 1335, 255);
    cmdCancel = new CustomButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->SetTwipsGeometry(3240, 1920, 1215, 255);
    auto* Shape2 = new QWidget(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    PlaceTwips(Shape2, 4560, 0, 255, 2295);
    QPalette grey = Shape2->palette();
    grey.setColor(QPalette::Window, VbColor(0xC0C0C0));
    Shape2->setPalette(grey);
    Shape2->setAutoFillBackground(true);

    connect(cmdOK, &CustomButton::Click, this, &frmNewRemoteID::cmdOK_Click);
    connect(cmdReg, &CustomButton::Click, this, &frmNewRemoteID::cmdReg_Click);
    connect(cmdCancel, &CustomButton::Click, this, &frmNewRemoteID::cmdCancel_Click);
    // activated fires only on a user's choice and not on setCurrentIndex, which is why the load
    // calls CmbRegister_Click itself.
    connect(CmbRegister, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbRegister_Click(); });

    // The load.
    const std::pair<CustomButton*, const char*> buttons[] = {
        {cmdOK, "Set and Close"}, {cmdCancel, "Cancel"}, {cmdReg, "Roll Call"}};
    for (const auto& [b, text] : buttons) {
        b->SetText(QString::fromLatin1(text));
        b->SetTextColor(0x808080);
        b->SetFontName(QStringLiteral("Trebuchet MS"));
    }
    CmbRegister->addItem(QStringLiteral("For One Session (Loan)"));
    CmbRegister->addItem(QStringLiteral("For the Term (Permanent)"));
    // Index 1, for the term, is the default, and the next call checks the Loan box to match.
    CmbRegister->setCurrentIndex(1);
    CmbRegister_Click();

    // The student list, sorted as the list sorts itself: without regard to case.
    std::vector<std::string> entries;
    const RosterTable& roster = session_.store.roster;
    // Rows 0 through last, inclusive, are read, with last capped at kMaxRow; rows whose StudentID
    // is blank are skipped.
    const int last = std::min<int>(roster.RosterCount, RosterTable::kMaxRow);
    for (int i = 0; i <= last; ++i) {
        const RosterEntry& e = roster.Roster[static_cast<std::size_t>(i)];
        if (!Trim(e.StudentID).empty())
            entries.push_back(StudentListEntry(e.StudentID, e.LastName, e.FirstName));
    }
    // Entries equal apart from case keep their roster order, because the sort is stable.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    cmbStudent->clear();
    for (const auto& e : entries)
        cmbStudent->addItem(FromAnsi(e));
    // No student is chosen at first, and the edit text is empty.
    cmbStudent->setCurrentIndex(-1);
    cmbStudent->setEditText(QString());
    // The list shows every entry whole, accents and descenders within its
    // row: it opens as wide as its longest entry needs, not cut down to the
    // box (at most as wide as the screen, where a longer entry goes on over
    // a second line).
    if (auto* list = qobject_cast<QListView*>(cmbStudent->view())) {
        ShowItemsWhole(*list);
        // The width is the widest item, plus the frame on both sides, plus one scroll bar's width,
        // capped at the screen's available width.
        int listWidth = WidestItemWidth(*list) + 2 * list->frameWidth() +
                        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        if (const QScreen* s = QGuiApplication::primaryScreen())
            listWidth = std::min(listWidth, s->availableGeometry().width());
        list->setMinimumWidth(listWidth);
    }

    // The dialog is kept above other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void frmNewRemoteID::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The boxes are reset each time the dialog is shown, not only once.
    Form_Activate();
}

void frmNewRemoteID::Form_Activate()
{
    if (!isVisible())
        return;
    // While the alert is up, the boxes keep what they hold.
    if (owner_.FrequencyAlertVisible())
        return;
    txtRemoteID->clear();
    cmbStudent->setCurrentIndex(-1);
    cmbStudent->setEditText(QString());
    SetTopMost(*this);
}

// Index 0, For One Session, is the loan.
void frmNewRemoteID::CmbRegister_Click() { chkLoan->setChecked(CmbRegister->currentIndex() == 0); }

void frmNewRemoteID::hideDialog()
{
    hide();
    // OK and Cancel alike end with Accepted, so the result code does not tell them apart.
    done(QDialog::Accepted);
}

void frmNewRemoteID::HideRollCallButton() { cmdReg->hide(); }

std::string frmNewRemoteID::RemoteIDText() const { return ToAnsi(txtRemoteID->text()); }
void frmNewRemoteID::SetRemoteIDText(const std::string& text) { txtRemoteID->setText(FromAnsi(text)); }

void frmNewRemoteID::cmdOK_Click()
{
    // The Loan box is synced again before it is read.
    CmbRegister_Click();
    MessageBoxes& messages = session_.messages;
    std::string id = Trim(ToAnsi(txtRemoteID->text()));
    StripLeadingZeros(id);
    if (!IsValidRemoteID(id)) {
        messages.Show("Not a valid Remote ID \r\n Please check ID on remote and try again, or cancel.");
        txtRemoteID->setFocus();
        txtRemoteID->selectAll();
        return;
    }
    // The student as the registration file holds it (the box keeps out
    // what the file could not hold, so this only trims).
    const std::string student = StorableStudent(StripBracketSuffix(ToAnsi(cmbStudent->currentText())));
    // When the ID or the student is empty, nothing is registered, yet the dialog still closes.
    if (!id.empty() && !student.empty()) {
        Registrations& reg = session_.store.registrations;
        if (chkLoan->isChecked()) {
            // On a failed registration the dialog stays open.
            if (!reg.RegisterRemoteForSession(id, student))
                return;
        } else {
            if (!reg.RegisterRemote(id, student))
                return;
            // A file that cannot be written has shown its message; the
            // registration stays in memory and is written at the next save.
            reg.WriteRemoteIDFile();
        }
    }
    hideDialog();
}

void frmNewRemoteID::cmdCancel_Click() { hideDialog(); }

void frmNewRemoteID::reject() { cmdCancel_Click(); }

void frmNewRemoteID::cmdReg_Click()
{
    if (!owner_.ScreenLargeEnough()) {
        session_.messages.Show(
            "Your current screen resolution is less than the minimum requirement i.e. 768 X 1024,\r\n Please set "
            "the screen resolution to the minimum required and then try again",
            MsgButtons::Ok, MsgIcon::Information, "Screen Resolution");
        return;
    }
    // The dialog hides before the owner opens roll call, in the order the owner expects.
    hideDialog();
    owner_.OpenRollCall();
}

void frmNewRemoteID::mousePressEvent(QMouseEvent* e)
{
    // A left press anywhere drags the form, which has no title bar since it is frameless.
    if (e->button() == Qt::LeftButton)
        DragForm(*this, e->globalPosition().toPoint());
    QDialog::mousePressEvent(e);
}

} // namespace quibbo
