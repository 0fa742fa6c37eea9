// The instructor's sign-up dialog against the fake web polling service:
// the stored account's details, the university lookup, the form's checks,
// and a sign-up that stores the account privately and sets the course's
// web voting.
#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/HttpGet.h"
#include "platform/MessageBoxes.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "support/FakeWebService.h"
#include "support/TempDir.h"
#include "support/TypeText.h"
#include "web/Base64.h"
#include "web/ServiceRequests.h"
#include "web/SignUp.h"
#include "web/frmEnableZephly.h"
#include "support/Fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

namespace quibbo::test {
namespace {

// Each test gets a fresh temporary folder that serves as both the program folder and the course
// root, a Program on the fake clock and scripted message boxes, and a real HTTP client aimed at
// the fake web service. The settings file starts with only the service host, so no account is
// stored until a test writes one.
class SignUpTest : public ::testing::Test {
protected:
    // The member order matters here. The folder, clock and message boxes are declared above
    // program, so they already exist when it is built. The service is built before this body runs,
    // which lets WriteConfig read its host.
    SignUpTest() : program(PlatformServices{clock, messages})
    {
        program.store.ProgramFolder = dir.path();
        program.store.CourseFolder = dir.path();
        // Only the course folder is made, not its SessionData settings. That is why the tests can
        // read the presence of CourseConfig() as proof that a sign-up set the course.
        std::filesystem::create_directories(dir / "Classes" / "Bio 101");
        // Default limits on a real client mean every request reaches the FakeWebService over HTTP.
        // The service then records each one's function, param and target for the assertions.
        program.web.http = std::make_shared<CurlHttpClient>(HttpLimits{});
        // A settings file that names the host but has no [InstDetails] section reads as having no
        // account. Opening the dialog then sends no request.
        WriteConfig("");
    }
    // The account text is appended after the [WebVoting] section, so the caller must supply its
    // own section header and CRLF line ends.
    void WriteConfig(const std::string& account)
    {
        WriteBytes(Config(), "[WebVoting]\r\nwsHost=" + service.Host() + "\r\n" + account);
    }
    // These stored values are the email and password that the later assertions expect to see in
    // the GetInstDetail request and in the boxes.
    void StoreAccount() { WriteConfig("[InstDetails]\r\nEmail=cHJvZkB1bmkuZWR1\r\nPwd=czNjcmV0\r\n"); }
    // Each call builds a new dialog from the current courseEntry. When an account is stored, the
    // constructor itself sends GetInstDetail and fills the boxes, so tests set up replies before
    // calling this.
    std::unique_ptr<frmEnableZephly> Open()
    {
        // The course label (courseEntry) and the course folder are passed separately. The label's
        // "(*)" decides whether the enable box starts checked.
        return std::make_unique<frmEnableZephly>(program.session, program.web, courseEntry,
                                                 dir / "Classes" / "Bio 101");
    }
    std::filesystem::path Config() const { return dir / "web_voting_config.ini"; }
    std::filesystem::path CourseConfig() const { return dir / "Classes" / "Bio 101" / "SessionData" / "Config.Csv"; }
    // Returns the combo's rows in order as UTF-8, so an empty vector means not even the prompt row
    // is left.
    std::vector<std::string> Rows(const frmEnableZephly& d) const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < d.cmbUnivName->count(); ++i)
            rows.push_back(d.cmbUnivName->itemText(i).toStdString());
        return rows;
    }
    // A filled dialog that passes every check.
    void Fill(frmEnableZephly& d)
    {
        // The email differs from the confirmation only in case and outer blanks, which the checks
        // accept. The blank middle name and padded last name and zip show trimming in the request.
        d.txtEmail->setText(" Prof@Uni.edu ");
        d.txtConfirmEmail->setText("prof@uni.edu");
        d.txtPwd->setText(" pw ");
        d.txtFirstName->setText("Ada");
        d.txtMiddleName->setText("  ");
        d.txtLastName->setText("Lovelace ");
        d.txtZipCode->setText(" 02139 ");
        // The combo is rebuilt so that row 0 is the prompt, which counts as no university, and row
        // 1 is a real one to select.
        d.cmbUnivName->clear();
        d.cmbUnivName->addItem(kUniversityPrompt);
        d.cmbUnivName->addItem("State U");
        d.cmbUnivName->setCurrentIndex(1);
    }

    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program;
    FakeWebService service;
    // The default label carries "(*)", so a dialog opened with it starts with web voting checked.
    std::string courseEntry = "Bio 101 (*)";
};

TEST_F(SignUpTest, WithoutAStoredAccountNothingIsAsked)
{
    // Both labels point at the same folder. Only the "(*)" in the label changes the checkbox.
    for (const char* entry : {"Bio 101 (*)", "Chem"}) {
        courseEntry = entry;
        const auto d = Open();
        EXPECT_EQ(d->txtEmail->text(), "");
        EXPECT_EQ(d->txtPwd->text(), "");
        EXPECT_EQ(d->cmbUnivName->count(), 0);
        // With an empty email the glyph is "K", the same as MatchGlyph gives for an empty first
        // address.
        EXPECT_EQ(d->GlyphLetter(), "K");
        EXPECT_EQ(d->chkEnableZephly->isChecked(), courseEntry.find("(*)") != std::string::npos);
    }
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(messages.shown.empty());
}

// No GetInstDetail reply is configured, so the request gets no answer. The dialog shows one
// Information message and keeps the stored account in the boxes.
TEST_F(SignUpTest, AStoredAccountWithoutAnAnswerKeepsTheAccountInTheBoxes)
{
    StoreAccount();
    const auto d = Open();
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].function, "GetInstDetail");
    // The fields are joined with "|": the stored email and password, as the assertions on the
    // boxes below show, then the course folder's name.
    EXPECT_EQ(service.Requests()[0].param, "prof@uni.edu|s3cret|Bio 101");
    EXPECT_EQ(d->txtEmail->text(), "prof@uni.edu");
    EXPECT_EQ(d->txtConfirmEmail->text(), "prof@uni.edu");
    EXPECT_EQ(d->txtPwd->text(), "s3cret");
    EXPECT_EQ(d->txtFirstName->text(), "");
    EXPECT_EQ(Rows(*d), std::vector<std::string>{kUniversityPrompt});
    // Even with the prompt row present, no row is selected after an unanswered details request.
    EXPECT_EQ(d->cmbUnivName->currentIndex(), -1);
    // The email and its confirmation agree here, so the glyph shows "J".
    EXPECT_EQ(d->GlyphLetter(), "J");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Response not received from server");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
}

TEST_F(SignUpTest, TheDetailsReplyFillsTheBoxesAndSelectsTheOwnUniversity)
{
    StoreAccount();
    // The reply's values are trimmed, the "null" entry is dropped and "&amp;" is unescaped. The
    // own university is then matched against the rows regardless of case, so "a &AMP; m college"
    // selects row 2, "A & M College".
    service.ReplyIni("GetInstDetail", "[InstCourseDetails]\r\nFirstName= Ada \r\nLastName=Lovelace\r\nZipCode=02139\r\n"
                                      "UnivAll= State U|null|A &amp; M College| Tech \r\nUniv=a &AMP; m college\r\n");
    const auto d = Open();
    EXPECT_EQ(d->txtFirstName->text(), "Ada");
    EXPECT_EQ(d->txtLastName->text(), "Lovelace");
    EXPECT_EQ(d->txtMiddleName->text(), "") << "a key the reply lacks leaves its box empty";
    EXPECT_EQ(d->txtZipCode->text(), "02139");
    EXPECT_EQ(Rows(*d), (std::vector<std::string>{kUniversityPrompt, "State U", "A & M College", "Tech"}));
    EXPECT_EQ(d->cmbUnivName->currentIndex(), 2);
    EXPECT_TRUE(messages.shown.empty());

    // Without a match nothing is selected, and Submit asks for a university.
    service.ReplyIni("GetInstDetail", "[InstCourseDetails]\r\nFirstName=Ada\r\nUnivAll=State U\r\nUniv=Elsewhere\r\n");
    const auto other = Open();
    EXPECT_EQ(other->cmbUnivName->currentIndex(), -1);
    // The zip check runs before the university check, so the zip has to be filled for the refusal
    // to name the university.
    other->txtLastName->setText("Lovelace");
    other->txtZipCode->setText("02139");
    other->CmdSave_Click();
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().title, "University name required");
    EXPECT_EQ(other->FocusedControl(), "cmbUnivName");
}

TEST_F(SignUpTest, TheLookupListsTheUniversitiesOfAZipCode)
{
    const auto d = Open();
    // A blank zip code is refused before any request is sent, and focus moves to the zip box.
    d->cmdRefresh_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Zip code cannot be blank");
    EXPECT_EQ(d->FocusedControl(), "txtZipCode");
    EXPECT_TRUE(service.Requests().empty());

    // The lookup function is "zip". Its reply is trimmed, NULL entries are dropped and entities
    // unescaped, in the same way as the details reply.
    service.ReplyIni("zip", "[UnivData]\r\nUnivName= Harvard|NULL|A &amp; B \r\n");
    d->txtZipCode->setText(" 02139 ");
    d->cmdRefresh_Click();
    ASSERT_EQ(service.Requests().size(), 1u);
    // Both values between apostrophes in this call's address.
    EXPECT_EQ(service.Requests()[0].target, "/ws/service.aspx?fnc='emlw'&param='MDIxMzk='");
    EXPECT_EQ(Rows(*d), (std::vector<std::string>{kUniversityPrompt, "Harvard", "A & B"}));
    // A successful lookup selects the prompt row (index 0), unlike the details reply, which leaves
    // -1.
    EXPECT_EQ(d->cmbUnivName->currentIndex(), 0);

    // A list of only NULL, an empty body and a body that is no INI at all each give one Critical
    // "Zip code not found". Each also leaves the combo with no rows, not even the prompt.
    for (const std::string reply : {"[UnivData]\r\nUnivName=NULL\r\n", "", "no INI at all"}) {
        service.ReplyIni("zip", reply);
        messages.shown.clear();
        d->cmdRefresh_Click();
        ASSERT_EQ(messages.shown.size(), 1u) << reply;
        EXPECT_EQ(messages.shown[0].title, "Zip code not found");
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(d->cmbUnivName->count(), 0);
    }
}

// A blank entry in a reply's university list names no university: it is
// left out as a "NULL" one is, in the details reply and in the lookup, so a
// blank own university selects no row and Submit asks for a real one.
TEST_F(SignUpTest, BlankUniversityEntriesAreLeftOutAsNullOnesAre)
{
    const struct {
        const char* names;
        // An empty rows list here also means the lookup must report the zip code as not found.
        std::vector<std::string> rows;  // after the prompt row; none: "Zip code not found"
    } cases[] = {
        {"|", {}},
        {" | NULL |  ", {}},
        {"Alpha U||Beta", {"Alpha U", "Beta"}},
        {"|Alpha U| |Beta|", {"Alpha U", "Beta"}},
        {"\t| \xA0 |\xA0\t", {}},  // tabs and no-break spaces show nothing either
        {"Alpha U|\t \t|Beta| \xA0", {"Alpha U", "Beta"}},
    };
    StoreAccount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        std::vector<std::string> rows{kUniversityPrompt};
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        // The names, last name and zip are filled and Univ is blank, so the only check Submit can
        // fail is the university check.
        service.ReplyIni("GetInstDetail", std::string("[InstCourseDetails]\r\nFirstName=Ada\r\nLastName=Lovelace\r\n"
                                                      "ZipCode=02139\r\nUniv=\r\nUnivAll=") +
                                              c.names + "\r\n");
        // The lookup gets the same list, so the test can compare how the details reply and the
        // lookup treat blank entries.
        service.ReplyIni("zip", std::string("[UnivData]\r\nUnivName=") + c.names + "\r\n");
        messages.shown.clear();
        const auto d = Open();
        EXPECT_EQ(Rows(*d), rows);
        EXPECT_EQ(d->cmbUnivName->currentIndex(), -1) << "a blank own university selects no row";
        d->CmdSave_Click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, "University name required");

        messages.shown.clear();
        d->cmdRefresh_Click();
        // An all-blank list empties the combo like any not-found reply. Otherwise the lookup
        // rebuilds the same rows without a message.
        if (c.rows.empty()) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].title, "Zip code not found");
            EXPECT_EQ(d->cmbUnivName->count(), 0);
        } else {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(Rows(*d), rows);
        }
    }
}

// An empty university list in a reply is no university at all: the details
// leave only the prompt row, the lookup reports the zip code as not found,
// and Submit asks for a university instead of storing the account. Played
// through the dialog's own event loop.
TEST_F(SignUpTest, AnEmptyUniversityListGivesNoRowAndNoSignUp)
{
    StoreAccount();
    service.ReplyIni("GetInstDetail", "[InstCourseDetails]\r\nFirstName=Ada\r\nLastName=Lovelace\r\nZipCode=02139\r\n"
                                      "UnivAll=\r\nUniv=\r\n");
    service.ReplyIni("zip", "[UnivData]\r\nUnivName=\r\n");
    // A successful InstRegister reply is ready, so a Submit that slipped past the checks would
    // store the account. The byte comparison at the end proves none did.
    service.ReplyIni("InstRegister", "[SaveStatus]\r\nStatus=TRUE\r\n");
    const std::string before = ReadBytes(Config());
    const auto d = Open();
    std::vector<std::string> rowsAtLoad, rowsAfterLookup;
    int selectedAtLoad = 0;
    // This runs inside the modal loop once the dialog is shown. Save is refused, Refresh fails and
    // empties the combo, and Save is refused again. Close then ends the loop that Run is blocked
    // in.
    program.modals.onShown = [&](QDialog&) {
        rowsAtLoad = Rows(*d);
        selectedAtLoad = d->cmbUnivName->currentIndex();
        QTest::mouseClick(d->CmdSave, Qt::LeftButton);
        QTest::mouseClick(d->cmdRefresh, Qt::LeftButton);
        rowsAfterLookup = Rows(*d);
        QTest::mouseClick(d->CmdSave, Qt::LeftButton);
        QTest::mouseClick(d->cmdClose, Qt::LeftButton);
    };
    program.modals.Run(*d);

    EXPECT_EQ(rowsAtLoad, std::vector<std::string>{kUniversityPrompt});
    EXPECT_EQ(selectedAtLoad, -1);
    // A failed lookup leaves no rows at all, so there is still nothing to submit.
    EXPECT_TRUE(rowsAfterLookup.empty());
    std::vector<std::string> titles;
    for (const auto& m : messages.shown)
        titles.push_back(m.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"University name required", "Zip code not found",
                                                "University name required"}));
    std::vector<std::string> functions;
    for (const auto& r : service.Requests())
        functions.push_back(r.function);
    // Only the details request at opening and the zip lookup went out; no InstRegister was sent.
    EXPECT_EQ(functions, (std::vector<std::string>{"GetInstDetail", "zip"}));
    EXPECT_EQ(ReadBytes(Config()), before) << "no account stored";
    EXPECT_FALSE(FileExists(CourseConfig()));
}

// Every box's text goes into a request or the stored account: typed or
// pasted, what the code page lacks and the "|" that separates the fields stay
// out, so the service gets, and the file keeps, what the boxes show. Played
// through the dialog's own event loop.
TEST_F(SignUpTest, TheBoxesKeepOutWhatTheRequestCannotCarry)
{
    service.ReplyIni("InstRegister", "[SaveStatus]\r\nStatus=TRUE\r\n");
    const struct {
        // A pointer to a member lets one loop drive each box of the dialog.
        QLineEdit* frmEnableZephly::*box;
        const char* typed;  // UTF-8, typed key by key; pasted whole as well
        const char* shown;  // what the box then shows
    } cases[] = {
        {&frmEnableZephly::txtFirstName, "\xC5\x81ukasz", "ukasz"},        // Ł
        {&frmEnableZephly::txtLastName, "Dvo\xC5\x99\xC3\xA1k", "Dvo\xC3\xA1k"},  // ř out, á in
        {&frmEnableZephly::txtMiddleName, "Jos\xC3\xA9 \xE2\x82\xAC", "Jos\xC3\xA9 \xE2\x82\xAC"},  // é, €
        {&frmEnableZephly::txtPwd, "S3cret|pw", "S3cretpw"},
        {&frmEnableZephly::txtEmail, "prof|@uni.edu", "prof@uni.edu"},
        {&frmEnableZephly::txtConfirmEmail, "PROF@uni.edu|", "PROF@uni.edu"},
        {&frmEnableZephly::txtZipCode, "02|1\xE6\x97\xA5" "39", "02139"},
    };
    const auto d = Open();
    std::vector<std::string> pasted, typed;  // UTF-8
    program.modals.onShown = [&](QDialog&) {
        for (const auto& c : cases) {
            QLineEdit* box = (*d).*c.box;
            box->clear();
            // insert stands for a paste, which the box either takes whole or refuses whole.
            box->insert(QString::fromUtf8(c.typed));  // a paste
            pasted.push_back(box->text().toStdString());
            box->clear();
            // Typed key by key, each refused character is dropped alone and the rest stay. For
            // example, the zip "02|1日39" becomes "02139".
            TypeText(box, c.typed);
            typed.push_back(box->text().toStdString());
        }
        // No account is stored, so no details reply fills the combo. A real university is added by
        // hand so Submit passes its check.
        d->cmbUnivName->addItems({kUniversityPrompt, "State U"});
        d->cmbUnivName->setCurrentIndex(1);
        QTest::mouseClick(d->CmdSave, Qt::LeftButton);
        QTest::mouseClick(d->cmdClose, Qt::LeftButton);
    };
    program.modals.Run(*d);

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].typed);
        // When the shown text equals the typed text nothing was refused, so the paste must have
        // been taken. Otherwise the whole paste was refused and the box is empty.
        const bool fits = std::string(cases[i].typed) == cases[i].shown;
        EXPECT_EQ(pasted[i], fits ? cases[i].typed : "") << "a paste is taken or refused whole";
        EXPECT_EQ(typed[i], cases[i].shown);
    }
    ASSERT_EQ(service.Requests().size(), 1u);
    // The request carries the shown text as single bytes of the code page (é as 0xE9, € as 0x80).
    // The email is taken from txtEmail even though the confirmation differs in case. TRUE comes
    // from the "(*)" label.
    EXPECT_EQ(service.Requests()[0].param,
              "ukasz|Jos\xE9 \x80|Dvo\xE1k|prof@uni.edu|S3cretpw|Bio 101|000000|000000|State U|02139|TRUE");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Data saved sucessfully");
    // The stored password is what the box showed after the "|" was kept out.
    EXPECT_EQ(Base64Decode(StoredPassword(program.store)), "S3cretpw");
}

// A stored password or a name from the service may hold what one could not
// type: the box shows it whole, past its typing limit too, and still refuses
// the "|" and the letters the code page lacks, typed or pasted after it,
// while the filled text itself can be edited.
TEST_F(SignUpTest, AFilledTextTheRulesRefuseIsShownWholeAndTheRulesStillHold)
{
    WriteConfig("[InstDetails]\r\nEmail=cHJvZkB1bmkuZWR1\r\nPwd=czN8Y3JldA==\r\n");  // s3|cret
    const std::string longName(120, 'n');  // the box takes 100 typed
    service.ReplyIni("GetInstDetail", "[InstCourseDetails]\r\nFirstName=A|da\r\nMiddleName=Jos\xE9\r\nLastName=" +
                                          longName + "\r\nZipCode=02|139\r\n");
    const struct {
        QLineEdit* frmEnableZephly::*box;
        std::string filled;  // UTF-8
        std::string edited;  // after a Backspace and an "x"
    } cases[] = {
        {&frmEnableZephly::txtPwd, "s3|cret", "s3|crex"},
        {&frmEnableZephly::txtFirstName, "A|da", "A|dx"},
        {&frmEnableZephly::txtMiddleName, "Jos\xC3\xA9", "Josx"},
        {&frmEnableZephly::txtLastName, longName, std::string(119, 'n')},  // only shorter, down to the limit
        {&frmEnableZephly::txtZipCode, "02|139", "02|13x"},
    };
    const auto d = Open();
    std::vector<std::string> filled, afterRefused, edited;  // UTF-8
    // For each box, each refused character is typed at the end and pasted at the start. Then "x|"
    // is pasted, which its "|" refuses whole. Last comes one Backspace and an "x" at the end.
    program.modals.onShown = [&](QDialog&) {
        for (const auto& c : cases) {
            QLineEdit* box = (*d).*c.box;
            filled.push_back(box->text().toStdString());
            for (const char* refused : {"|", "\xC5\x81", "\xE6\x97\xA5"}) {  // |, Ł, 日
                box->end(false);
                TypeText(box, refused);
                box->home(false);
                box->insert(QString::fromUtf8(refused));  // a paste
            }
            box->insert("x|");
            afterRefused.push_back(box->text().toStdString());
            box->end(false);
            // For the 120-character last name, Backspace makes it 119, and the "x" is refused
            // because the text is still over the 100 limit. For "José", the "é" goes and "x" comes
            // in.
            TypeText(box, "\bx");
            edited.push_back(box->text().toStdString());
        }
        // Only Close is clicked, so nothing is submitted and no request follows the details one.
        QTest::mouseClick(d->cmdClose, Qt::LeftButton);
    };
    program.modals.Run(*d);

    ASSERT_EQ(filled.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].filled);
        EXPECT_EQ(filled[i], cases[i].filled) << "shown whole";
        EXPECT_EQ(afterRefused[i], cases[i].filled) << "nothing refused gets in";
        EXPECT_EQ(edited[i], cases[i].edited);
    }
}

// ValidateSignUp returns nothing for a valid form, or a refusal with a title and the box to focus.
// Several cases break two fields to show which check wins: email before first name, first name
// before password, zip before university, university before last name.
TEST(SignUpChecks, RunInOrderAndNameTheBoxToFix)
{
    SignUpForm ok;
    ok.email = " Prof@Uni.edu ";
    ok.confirmEmail = "prof@uni.edu";
    ok.password = "pw";
    ok.firstName = "Ada";
    ok.lastName = "Lovelace";
    ok.zipCode = "02139";
    ok.university = "State U";
    EXPECT_FALSE(ValidateSignUp(ok)) << "case and blanks do not matter to the match";

    const struct {
        std::function<void(SignUpForm&)> change;
        const char* title;
        const char* focus;
    } cases[] = {
        {[](SignUpForm& f) { f.email = " "; f.firstName = ""; }, "Invalid email", "txtEmail"},
        {[](SignUpForm& f) { f.confirmEmail = ""; }, "Invalid email", "txtConfirmEmail"},
        {[](SignUpForm& f) { f.firstName = " "; f.password = ""; }, "First name required", "txtFirstName"},
        {[](SignUpForm& f) { f.password = "  "; }, "Password required", "txtPwd"},
        {[](SignUpForm& f) { f.zipCode = ""; f.university.reset(); }, "Zip code required", "txtZipCode"},
        {[](SignUpForm& f) { f.university.reset(); f.lastName = ""; }, "University name required", "cmbUnivName"},
        {[](SignUpForm& f) { f.university = " "; f.lastName = ""; }, "University name required", "cmbUnivName"},
        {[](SignUpForm& f) { f.university = " \t\xA0"; }, "University name required", "cmbUnivName"},
        {[](SignUpForm& f) { f.lastName = ""; }, "Last name required", "txtLastName"},
        {[](SignUpForm& f) { f.confirmEmail = "other@uni.edu"; }, "Error", "txtEmail"},
        {[](SignUpForm& f) { f.email = "prof"; f.confirmEmail = " PROF "; }, "Email", "txtConfirmEmail"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the valid form, so changes do not pile up.
        SignUpForm f = ok;
        c.change(f);
        const auto refusal = ValidateSignUp(f);
        ASSERT_TRUE(refusal) << c.title;
        EXPECT_EQ(refusal->title, c.title);
        EXPECT_EQ(refusal->focus, c.focus);
    }
}

TEST_F(SignUpTest, ASignUpStoresTheAccountPrivatelyAndSetsTheCourse)
{
    // " true " counts as success: the status is trimmed and its case does not matter.
    service.ReplyIni("InstRegister", "[SaveStatus]\r\nStatus= true \r\nMessage=ok\r\n");
    for (const bool enable : {true, false}) {
        // The second Open finds the stored account and sends an unanswered GetInstDetail, showing
        // a message. Clearing the service record and the messages after Open leaves only what
        // Submit causes.
        const auto d = Open();  // the second time with the account stored by the first
        service.Clear();
        messages.shown.clear();
        Fill(*d);
        d->chkEnableZephly->setChecked(enable);
        d->CmdSave_Click();

        ASSERT_EQ(service.Requests().size(), 1u);
        EXPECT_EQ(service.Requests()[0].function, "InstRegister");
        // The password goes as typed; the rest trimmed.
        EXPECT_EQ(service.Requests()[0].param, std::string("Ada||Lovelace|Prof@Uni.edu| pw |Bio 101|000000|000000|"
                                                           "State U|02139|") +
                                                   (enable ? "TRUE" : "FALSE"));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Data saved sucessfully");
        EXPECT_EQ(messages.shown[0].title, "After Save");

        EXPECT_EQ(Base64Decode(StoredEmail(program.store)), "Prof@Uni.edu");
        EXPECT_EQ(Base64Decode(StoredPassword(program.store)), "pw") << "stored trimmed";
        struct stat st {};
        ASSERT_EQ(::stat(Config().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Storing the account keeps the [WebVoting] host line that was already in the file.
        EXPECT_NE(ReadBytes(Config()).find("wsHost=" + service.Host()), std::string::npos);
        // The course, never opened, gets its settings file.
        ASSERT_TRUE(FileExists(CourseConfig()));
        // The new course settings follow the checkbox: enabled on the first pass, disabled on the
        // second.
        EXPECT_EQ(CourseWebVotingEnabled(program.store, (dir / "Classes" / "Bio 101").string()), enable);
    }
}

// A FALSE status shows the trimmed server message. An empty reply shows "NULL", as a missing key
// reads. In both cases focus returns to the email, and neither the settings file nor the course
// settings change.
TEST_F(SignUpTest, ARefusedSignUpStoresNothing)
{
    const std::string before = ReadBytes(Config());
    const struct {
        std::string reply;
        std::string shown;
    } cases[] = {
        {"[SaveStatus]\r\nStatus=FALSE\r\nMessage= Email already registered \r\n", "Email already registered"},
        {"", "NULL"},
    };
    for (const auto& c : cases) {
        service.ReplyIni("InstRegister", c.reply);
        messages.shown.clear();
        const auto d = Open();
        Fill(*d);
        d->CmdSave_Click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  "Error in enabling Zephly the following message was returned from the server: '" + c.shown + "'");
        EXPECT_EQ(messages.shown[0].title, "Error");
        EXPECT_EQ(d->FocusedControl(), "txtEmail");
        EXPECT_EQ(ReadBytes(Config()), before);
        EXPECT_FALSE(FileExists(CourseConfig()));
    }
}

TEST_F(SignUpTest, OnlyCloseClosesTheDialog)
{
    const auto d = Open();
    d->show();
    // reject() is what Escape triggers, and it leaves the dialog shown.
    d->reject();  // Escape
    EXPECT_TRUE(d->isVisible());
    d->cmdClose_Click();
    EXPECT_FALSE(d->isVisible());
    // Close hides the dialog with an Accepted result, not Rejected.
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST(SignUpGlyph, ShowsWhetherTheAddressesAgree)
{
    // An empty first address gives "K", addresses equal apart from case and outer blanks give "J",
    // and differing ones give "L".
    EXPECT_EQ(MatchGlyph("", "a@b"), "K");
    EXPECT_EQ(MatchGlyph(" A@B ", "a@b"), "J");
    EXPECT_EQ(MatchGlyph("a@b", "a@c"), "L");
}

} // namespace
} // namespace quibbo::test
