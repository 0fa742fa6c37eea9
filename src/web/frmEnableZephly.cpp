/*
 * Builds the sign-up dialog as a fixed-size grid, fills it from the stored account and the service
 * when constructed, looks up universities by zip code, and on Submit validates the form, registers
 * with the service, stores the account and then writes the chosen course's web voting setting.
 * Every service call goes through the web state's awaiting client, which waits while serving the
 * program's events, so each call is wrapped in HeldWhileWaiting to keep the dialog from taking
 * clicks meanwhile. The match glyph beside the confirm box follows both email boxes on every edit.
 * The dialog ends only through cmdClose_Click, whose closing_ flag is what lets reject and
 * closeEvent through.
 */
#include "web/frmEnableZephly.h"

#include "controls/CodePageValidator.h"
#include "controls/TypingLimit.h"
#include "controls/WindowHelpers.h"
#include "courses/CourseList.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"
#include "web/ServiceRequests.h"
#include "web/SignUp.h"
#include "web/WebState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quibbo {

namespace {

constexpr int kWidthPx = 530;   // 7950 twips
constexpr int kHeightPx = 581;  // 8715 twips

const char* const kDescription =
    "Not sure what Zephly is?\r\n"
    "Zephly is a new browser based polling tool that will enable you to poll students in class using both "
    "Zephly and Quibbo remotes.\r\n\r\n"
    "When you complete the instructor Zephly activation process, your students will be able to use Zephly to "
    "vote in class. You cannot enable Zephly without completing the activation process here.";

// Maps the letter MatchGlyph gives to a face; any letter but "J" and "L", including the "K" that
// glyph_ starts with, shows the neutral face.
QString glyphFace(const std::string& letter)
{
    if (letter == "J")
        return QString::fromUtf8("\u263A");  // smiling face
    if (letter == "L")
        return QString::fromUtf8("\u2639");  // frowning face
    return QString::fromUtf8("\u2687");      // neutral face
}

// Every box's text goes into a request or into web_voting_config.ini: typed
// or pasted, it takes only what the code page holds and never the "|" that
// separates a request's fields, so what is sent and stored is what it shows.
// Each edit is judged by what it puts in, so a filled text that breaks the
// rule (a stored password, a name from the service) is shown whole and can
// be edited, while what is typed or pasted after it is still judged.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    LimitTyping(*e, maxLength);
    e->setValidator(new CodePageValidator(*e, [](const BoxEdit& edit) { return FitsOneField(ToAnsi(edit.inserted)); }));
    return e;
}

QPushButton* kitButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // The buttons take no keyboard focus, so clicking Submit or Close leaves the focus where it
    // was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(TrebuchetFont(11.25, true));
    b->setStyleSheet(
        "QPushButton { border: 1px solid #8080ff;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8080ff, stop:1 white); padding: 4px 16px; }"
        " QPushButton:hover { background: white; }");
    return b;
}

} // namespace

frmEnableZephly::frmEnableZephly(Shared& session, WebState& web, std::string selectedCourse,
                                 std::filesystem::path courseFolder, QWidget* parent)
    : QDialog(parent),
      session_(session),
      web_(web),
      selectedCourse_(std::move(selectedCourse)),
      courseFolder_(std::move(courseFolder))
{
    setObjectName("frmEnableZephly");
    setWindowTitle("Activate Zephly / create account");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidthPx, kHeightPx);
    setStyleSheet("QDialog { background: #efefef; }");
    setFont(TrebuchetFont(10));

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Label in column 0, box in column 1, optional extra in column 2; row is captured by
    // reference, so the eight calls below fill rows 0 to 7 and the lines after them go on at row 8
    // (checkbox), row 9 (buttons) and row 10 (description across all three columns).
    const auto addRow = [&](const char* label, QWidget* box, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    txtEmail = lineEdit(this, "txtEmail", 200);
    txtConfirmEmail = lineEdit(this, "txtConfirmEmail", 200);
    lblConfirmEmail = new QLabel(this);
    lblConfirmEmail->setObjectName("lblConfirmEmail");
    // The label's own font is copied and enlarged so the face character stands out beside the
    // confirm box.
    QFont glyphFont = lblConfirmEmail->font();
    glyphFont.setPointSizeF(15.75);
    glyphFont.setBold(true);
    lblConfirmEmail->setFont(glyphFont);
    txtPwd = lineEdit(this, "txtPwd", 200);
    txtPwd->setEchoMode(QLineEdit::Password);
    txtFirstName = lineEdit(this, "txtFirstName", 100);
    txtMiddleName = lineEdit(this, "txtMiddleName", 100);
    txtLastName = lineEdit(this, "txtLastName", 100);
    txtZipCode = lineEdit(this, "txtZipCode", 50);
    cmdRefresh = new QPushButton("> >", this);
    cmdRefresh->setObjectName("cmdRefresh");
    cmbUnivName = new QComboBox(this);
    cmbUnivName->setObjectName("cmbUnivName");
    // Not editable, so the combo's text is always the prompt or a name the service returned.
    cmbUnivName->setEditable(false);
    chkEnableZephly = new QCheckBox("Enable Zephly", this);
    chkEnableZephly->setObjectName("chkEnableZephly");
    chkEnableZephly->setStyleSheet("QCheckBox { font-weight: bold; color: blue; }");
    CmdSave = kitButton(this, "CmdSave", "&Submit");
    cmdClose = kitButton(this, "cmdClose", "&Close");
    lblDesc = new QLabel(this);
    lblDesc->setObjectName("lblDesc");
    lblDesc->setWordWrap(true);

    addRow("Your Email Address", txtEmail);
    addRow("Confirm Email Address", txtConfirmEmail, lblConfirmEmail);
    addRow("Create Password", txtPwd);
    addRow("First Name", txtFirstName);
    addRow("Middle Name", txtMiddleName);
    addRow("Last Name", txtLastName);
    addRow("Your Institution's Zip Code", txtZipCode, cmdRefresh);
    addRow("University Name", cmbUnivName);
    grid->addWidget(chkEnableZephly, row++, 1);
    grid->addWidget(CmdSave, row, 0);
    grid->addWidget(cmdClose, row++, 2);
    grid->addWidget(lblDesc, row++, 0, 1, 3);

    // Both boxes re-run the match, so the glyph compares them after an edit to either one.
    connect(txtEmail, &QLineEdit::textChanged, this, [this] { UpdateGlyph(); });
    connect(txtConfirmEmail, &QLineEdit::textChanged, this, [this] { UpdateGlyph(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Sets the glyph from the boxes as built, before anything is loaded into them.
    UpdateGlyph();
    // Runs last, once every control exists and is connected: it calls the service and may show
    // messages, all before the constructor returns.
    Form_Load();
}

std::string frmEnableZephly::Course() const
{
    return CourseFolderName(selectedCourse_);
}

void frmEnableZephly::Form_Load()
{
    lblDesc->setText(FromAnsi(kDescription));
    LoadInstructorDetails();
    // The checkbox comes from the course list entry's own mark, not from anything the service
    // returned.
    chkEnableZephly->setChecked(HasWebVotingMark(selectedCourse_));
}

namespace {

// While the dialog waits for the service, its controls take no click: the
// wait serves the program's events, and a second Save or Refresh would
// start inside the first.
class HeldWhileWaiting {
public:
    // The previous enabled state is kept, so a dialog that was already disabled stays disabled
    // when the hold ends; disabling the dialog disables all its child controls.
    explicit HeldWhileWaiting(QWidget& w) : w_(w), was_(w.isEnabled()) { w_.setEnabled(false); }
    ~HeldWhileWaiting() { w_.setEnabled(was_); }
    HeldWhileWaiting(const HeldWhileWaiting&) = delete;
    HeldWhileWaiting& operator=(const HeldWhileWaiting&) = delete;

private:
    QWidget& w_;
    bool was_;
};

} // namespace

void frmEnableZephly::LoadInstructorDetails()
{
    MessageBoxes& messages = session_.messages;
    try {
        // The immediately invoked lambda limits the hold to the fetch alone: the dialog is enabled
        // again before the boxes are filled and before any message box shows, and if the fetch
        // throws, the destructor still enables it on the way to the catch.
        const InstructorDetails d = [this] {
            const HeldWhileWaiting held(*this);
            return FetchInstructorDetails(web_.Awaiting(), session_.store, Course());
        }();
        // Without a stored account there is nothing to show: the boxes stay empty and no message
        // appears.
        if (!d.accountStored)
            return;
        ShowWholeText(*txtFirstName, FromAnsi(d.firstName));
        ShowWholeText(*txtLastName, FromAnsi(d.lastName));
        ShowWholeText(*txtMiddleName, FromAnsi(d.middleName));
        ShowWholeText(*txtZipCode, FromAnsi(d.zipCode));
        ShowWholeText(*txtEmail, FromAnsi(d.email));
        ShowWholeText(*txtConfirmEmail, FromAnsi(d.email));
        ShowWholeText(*txtPwd, FromAnsi(d.password));
        // The prompt sits at index 0, so the service's list shifts by one: d.selected 2 selects
        // combo index 3, and a negative d.selected selects no entry at all, not the prompt.
        cmbUnivName->clear();
        cmbUnivName->addItem(kUniversityPrompt);
        for (const std::string& u : d.universities)
            cmbUnivName->addItem(FromAnsi(u));
        cmbUnivName->setCurrentIndex(d.selected >= 0 ? d.selected + 1 : -1);
        // The boxes are already filled from d when this message shows, so the user sees what was
        // loaded alongside the missing reply.
        if (!d.replied)
            messages.Show("No details found on the server for your email id; Please make sure that you are "
                          "connected to the interent or your server is running",
                          MsgButtons::Ok, MsgIcon::Information, "Response not received from server");
    } catch (const std::exception& e) {
        // Any error is shown with its own text and no title; the dialog stays open with whatever
        // was filled before the throw.
        messages.Show(e.what(), MsgButtons::Ok, MsgIcon::None, "");
    }
}

void frmEnableZephly::UpdateGlyph()
{
    glyph_ = MatchGlyph(ToAnsi(txtEmail->text()), ToAnsi(txtConfirmEmail->text()));
    lblConfirmEmail->setText(glyphFace(glyph_));
}

void frmEnableZephly::FocusOn(const std::string& control)
{
    // The name is recorded even if no child has it, so FocusedControl reports what was asked for;
    // the names match the object names given when the controls were made.
    focused_ = QString::fromStdString(control);
    if (auto* w = findChild<QWidget*>(focused_))
        w->setFocus();
}

void frmEnableZephly::cmdRefresh_Click()
{
    MessageBoxes& messages = session_.messages;
    // Trimmed only for this check, so a zip code of spaces counts as blank.
    if (Trim(ToAnsi(txtZipCode->text())).empty()) {
        messages.Show("Please enter your university zip code and then try again", MsgButtons::Ok,
                      MsgIcon::Information, "Zip code cannot be blank");
        FocusOn("txtZipCode");
        return;
    }
    std::vector<std::string> universities;
    try {
        // The hold lives inside the try block, so the dialog is enabled again before the catch
        // shows its message.
        const HeldWhileWaiting held(*this);
        universities = LookupUniversities(web_.Awaiting(), session_.store, ToAnsi(txtZipCode->text()));
    } catch (const std::exception& e) {
        messages.Show(e.what(), MsgButtons::Ok, MsgIcon::None, "");
    }
    // Cleared on every path: a thrown error leaves universities empty, so the user sees the error
    // text and then "Zip code not found".
    cmbUnivName->clear();
    if (universities.empty()) {
        messages.Show("Unable to fetch university information for the specified zip code. Please check the zip "
                      "code or contact support for more information",
                      MsgButtons::Ok, MsgIcon::Critical, "Zip code not found");
        FocusOn("txtZipCode");
        return;
    }
    // The prompt goes first and is selected, so ReadForm leaves the university empty until a real
    // entry is picked.
    cmbUnivName->addItem(kUniversityPrompt);
    for (const std::string& u : universities)
        cmbUnivName->addItem(FromAnsi(u));
    cmbUnivName->setCurrentIndex(0);
}

SignUpForm frmEnableZephly::ReadForm() const
{
    SignUpForm f;
    f.email = ToAnsi(txtEmail->text());
    f.confirmEmail = ToAnsi(txtConfirmEmail->text());
    f.password = ToAnsi(txtPwd->text());
    f.firstName = ToAnsi(txtFirstName->text());
    f.middleName = ToAnsi(txtMiddleName->text());
    f.lastName = ToAnsi(txtLastName->text());
    f.zipCode = ToAnsi(txtZipCode->text());
    // Index 0 is the prompt; the text comparison also rules out the prompt's text at any other
    // index. Otherwise f.university stays empty and ValidateSignUp judges it.
    if (cmbUnivName->currentIndex() > 0 && cmbUnivName->currentText() != kUniversityPrompt)
        f.university = ToAnsi(cmbUnivName->currentText());
    // Any state but unchecked counts as enabling.
    f.enable = chkEnableZephly->checkState() != Qt::Unchecked;
    return f;
}

void frmEnableZephly::CmdSave_Click()
{
    MessageBoxes& messages = session_.messages;
    const SignUpForm form = ReadForm();
    // A refusal carries the message, its title and the object name of the control to focus.
    if (const auto refusal = ValidateSignUp(form)) {
        messages.Show(refusal->message, MsgButtons::Ok, MsgIcon::Information, refusal->title);
        FocusOn(refusal->focus);
        return;
    }
    // Turning web voting on for a course the service would take for another
    // one: the instructor is told before the course goes out.
    if (form.enable && !courseFolder_.empty())
        if (const std::string notice = SharedWebCourseNameNotice(session_.store, courseFolder_); !notice.empty())
            messages.Show(notice, MsgButtons::Ok, MsgIcon::Exclamation);
    // Same pattern as loading: the dialog is enabled again before the result's messages show.
    const SignUpResult result = [&] {
        const HeldWhileWaiting held(*this);
        return SendInstRegister(web_.Awaiting(), session_.store, form, Course());
    }();
    if (!result.saved) {
        messages.Show("Error in enabling Zephly the following message was returned from the server: '" +
                          result.message + "'",
                      MsgButtons::Ok, MsgIcon::Information, "Error");
        FocusOn("txtEmail");
        return;
    }
    // The account and the course's setting are stored before success is
    // reported, so a failure to store them is not shown as saved.
    if (!StoreInstructorAccount(session_.store, form.email, form.password)) {
        // Returns before the course setting is written, so a course is never marked for web voting
        // without a stored account.
        messages.Show("The account was accepted by the server but could not be stored in web_voting_config.ini.",
                      MsgButtons::Ok, MsgIcon::Exclamation, "Error");
        return;
    }
    SaveWebVotingSetting();
}

void frmEnableZephly::SaveWebVotingSetting()
{
    MessageBoxes& messages = session_.messages;
    Store& store = session_.store;
    // With no course chosen the stored account is all there is to save, so success is reported
    // here.
    if (Course().empty() || courseFolder_.empty()) {
        messages.Show("Data saved sucessfully", MsgButtons::Ok, MsgIcon::Information, "After Save");
        return;
    }
    // The listed course's own folder, never another that reads alike.
    const std::string file = SignUpCourseSettingsFile(courseFolder_);
    if (!FileExists(file))
        SetDefaultSettings(session_);
    // A course not yet opened lacks its SessionData folder.
    MakeDirectory(std::filesystem::path(file).parent_path());
    // The checkbox is read again here; it cannot have changed since ReadForm, since the dialog was
    // held during the service call.
    if (!UpdateCourseWebVoting(store, file, chkEnableZephly->checkState() != Qt::Unchecked)) {
        messages.Show("The account was saved, but the web voting setting of the course could not be written.",
                      MsgButtons::Ok, MsgIcon::Exclamation, "Error");
        return;
    }
    messages.Show("Data saved sucessfully", MsgButtons::Ok, MsgIcon::Information, "After Save");
}

void frmEnableZephly::cmdClose_Click()
{
    // Set first, so the reject and closeEvent that done and close cause pass straight to QDialog
    // instead of being routed back here.
    closing_ = true;
    done(QDialog::Accepted);
    close();
}

void frmEnableZephly::closeEvent(QCloseEvent* e)
{
    // The close box and the system menu do what Close does; the end of the
    // session or of the program closes it too.
    if (!closing_ && AnswerWindowManagerClose(*this, *e, [this] {
            if (isVisible() && !closing_)
                cmdClose_Click();
        }))
        return;
    QDialog::closeEvent(e);
}

void frmEnableZephly::reject()
{
    // Escape calls reject; until closing_ is set it does nothing.
    if (closing_)
        QDialog::reject();
}

} // namespace quibbo
