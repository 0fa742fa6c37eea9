#pragma once
// Manual remote registration: one remote (typed, or filled in by its ID
// key) to one student of the roster, for this session only (a loan) or for
// the term; its "Roll Call" button starts roll call for the whole class.
#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quibbo {

class CustomButton;
struct Shared;

// The student list's entry of a roster row: "12345 (Smith, John)".
std::string StudentListEntry(const std::string& id, const std::string& last, const std::string& first);

// What the dialog asks of the windows around it.
class NewRemoteIDOwner {
public:
    // The screen test of the Roll Call button: true when the screen is at
    // least 1024 x 768.
    virtual bool ScreenLargeEnough() = 0;
    // Opens roll call (after the dialog has hidden itself).
    virtual void OpenRollCall() = 0;
    // Whether the frequency alert is on screen (then an activation leaves
    // the dialog as it is).
    virtual bool FrequencyAlertVisible() const = 0;

protected:
    ~NewRemoteIDOwner() = default;
};

class frmNewRemoteID : public QDialog {
    Q_OBJECT
public:
    // Constructing the dialog loads it (fills the student list from the roster).
    frmNewRemoteID(Shared& session, NewRemoteIDOwner& owner, QWidget* parent = nullptr);

    QLineEdit* txtRemoteID = nullptr;
    QComboBox* cmbStudent = nullptr;
    QComboBox* CmbRegister = nullptr;
    QCheckBox* chkLoan = nullptr;
    CustomButton* cmdOK = nullptr;
    CustomButton* cmdReg = nullptr;
    CustomButton* cmdCancel = nullptr;

    // Handlers; tests call them directly.
    void Form_Activate();
    void CmbRegister_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdReg_Click();

    // The hidden dialog ends its modal showing.
    void hideDialog();

    // Manual registration without the way on to roll call.
    void HideRollCallButton();
    // The remote ID box's text in the program's code page.
    std::string RemoteIDText() const;
    void SetRemoteIDText(const std::string& text);

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void reject() override;

private:
    Shared& session_;
    NewRemoteIDOwner& owner_;
};

} // namespace quibbo
