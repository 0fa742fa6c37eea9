#pragma once
// The sign-up dialog ("Activate Zephly / create account"): the instructor
// creates or updates the web polling service account and switches web
// voting on or off for the course chosen in the course list.
#include <QDialog>

#include <filesystem>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quibbo {

struct Shared;
struct SignUpForm;
struct WebState;

class frmEnableZephly : public QDialog {
    Q_OBJECT

public:
    // `selectedCourse` is the course list's chosen entry (as shown, with its
    // " (*)" mark) and `courseFolder` the folder it was listed from (empty
    // when none is chosen): the web voting setting goes into that folder's
    // settings. Constructing the dialog loads it: its details request and
    // messages come first.
    frmEnableZephly(Shared& session, WebState& web, std::string selectedCourse,
                    std::filesystem::path courseFolder, QWidget* parent = nullptr);

    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtConfirmEmail = nullptr;
    QLabel* lblConfirmEmail = nullptr;
    QLineEdit* txtPwd = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtZipCode = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QComboBox* cmbUnivName = nullptr;
    QCheckBox* chkEnableZephly = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblDesc = nullptr;

    void Form_Load();
    void cmdRefresh_Click();
    void CmdSave_Click();
    void cmdClose_Click();
    // The match glyph's letter now shown: "K", "J" or "L".
    std::string GlyphLetter() const { return glyph_; }
    // The control that last got the focus from the dialog's own code.
    QString FocusedControl() const { return focused_; }

    // Escape does not close it either.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void LoadInstructorDetails();
    void UpdateGlyph();
    void SaveWebVotingSetting();
    SignUpForm ReadForm() const;
    void FocusOn(const std::string& control);
    std::string Course() const;

    Shared& session_;
    WebState& web_;
    const std::string selectedCourse_;
    const std::filesystem::path courseFolder_;
    std::string glyph_ = "K";
    QString focused_;
    bool closing_ = false;
};

} // namespace quibbo
