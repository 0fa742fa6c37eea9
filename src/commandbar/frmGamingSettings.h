#pragma once
// Gaming mode's settings: how students' votes are confirmed (first vote,
// final vote or correct vote only) and what the vote list shows (the first
// so many votes; registered students or all). "Start" stores the choices and
// raises StartGamingMode, "Cancel" raises CancelGamingMode; the command bar
// handles both (MenuCommands). Shown modally from the menu's "Gaming Mode".
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

#include <cstdint>

namespace quibbo {

// Gaming mode as its settings form last started it: list all students (else
// the registered ones only), register each student's first vote only, how
// many votes to show first, and whether gaming mode is on.
struct GamingChoices {
    bool GameListAll = false;
    bool GameFirstVoteOnly = false;
    std::int16_t GameStudentNumber = 0;
    bool GamingMode = false;
};

class frmGamingSettings final : public QDialog {
    Q_OBJECT
public:
    explicit frmGamingSettings(GamingChoices& choices, QWidget* parent = nullptr);

    // Controls (object names as here).
    QGroupBox* fraVoteConfirmation = nullptr;
    QRadioButton* optFirstVote = nullptr;
    QRadioButton* optFinalVote = nullptr;
    QRadioButton* Option1 = nullptr;  // "Register Correct Vote only"
    QGroupBox* fraListOptions = nullptr;
    QLabel* lblDisplayFirst = nullptr;
    QLineEdit* txtStudentNumber = nullptr;
    QLabel* lblVotesOnly = nullptr;
    QRadioButton* optRegisteredOnly = nullptr;
    QRadioButton* optAll = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdClose = nullptr;

    // Loading puts the controls back as designed; unloading hides the form.
    void Load();
    void Unload();
    bool Loaded() const { return loaded_; }

    // Stores whether optAll and optFirstVote are set and the number box as a
    // whole number (0 when it holds none), then raises StartGamingMode.
    void cmdStart_Click();
    void cmdClose_Click();
    // Escape or the window's close button: as Cancel.
    void reject() override;

signals:
    void StartGamingMode();
    void CancelGamingMode();

private:
    GamingChoices& choices_;
    bool loaded_ = false;
};

} // namespace quibbo
