#pragma once
// The frequency alert: before a question (or a registration) on a course
// whose frequency code is not the default AA, it tells the students how to
// switch their remotes to the course's code. It closes by its button or,
// when the course chose so, by itself after 5, 15 or 30 seconds.
#include <QDialog>

class QCheckBox;
class QLabel;

namespace quibbo {

class Timer;

class CustomButton;
struct Shared;

class frmWarnBaseCode : public QDialog {
    Q_OBJECT
public:
    // Constructing the window loads it.
    explicit frmWarnBaseCode(Shared& session, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblNewFreq = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QCheckBox* Check1 = nullptr;
    CustomButton* cmdOK = nullptr;
    Timer* TmrKill = nullptr;

    void Form_Load();
    // Runs each time the window is shown.
    void Form_Activate();
    // Starts TmrKill by FREQUENCYALERT: "1" 5 s, "2" 15 s, "3" 30 s; any
    // other value leaves the alert open until it is closed.
    void ArmCloseTimer();
    void cmdOK_Click();
    void TmrKill_Timer();
    // A close from the window manager closes the alert like its button.
    void reject() override;
    // Milliseconds for an alert-time code: 5000 per step for 1 to 6, else 15000.
    static int AlertTimeForCode(int code);

    // True once the alert has closed (it is then unloaded: hidden, its timer
    // off, WarnBaseCode taken from its check box).
    bool Unloaded() const { return unloaded_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CloseAlert();

    Shared& session_;
    bool unloaded_ = false;
};

} // namespace quibbo
