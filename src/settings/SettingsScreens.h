#pragma once
// The settings dialog "Settings And Preferences": its eight forms (four tabs
// in a standard and a large-font set), made hidden on first use and kept for
// the run, and the glue that fills them from the course settings, reads them
// back, opens the dialog and applies what it gives.
#include "settings/PreferenceForm.h"
#include "settings/PreferencesFlow.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace quibbo {

struct Shared;
class BaseSystem;
class FrmPrefGeneral;
class frmPrefQuestion;
class FrmPrefScore;
class FrmRegistrationExport;
class CycleDialogWindows;
class frmCommand;

// The return's reach in the running program: the command bar, the question
// box (loaded when the return first needs it) and the base link.
class BarAndBaseReturn final : public PreferencesReturn {
public:
    BarAndBaseReturn(frmCommand& bar, CycleDialogWindows& dialogs, BaseSystem& base);
    // ShowBar = show, SizeBar = ShrinkForm / GrowForm, MakeBarTopMost =
    // SetTopMost, UntickScreenCapture = the question box's.
    void ShowBar() override;
    void SizeBar(bool small) override;
    void MakeBarTopMost() override;
    void UntickScreenCapture() override;
    void ConfigureBase() override;
    void SendInstructorRemote() override;

private:
    frmCommand& bar_;
    CycleDialogWindows& dialogs_;
    BaseSystem& base_;
};

class SettingsScreens final : public QObject {
    Q_OBJECT

public:
    // The dialog's return goes to `returnTo`: the bar, and the base when the
    // dialog changed the frequency code or the instructor's remote.
    SettingsScreens(Shared& session, PreferencesReturn& returnTo);
    ~SettingsScreens() override;
    SettingsScreens(const SettingsScreens&) = delete;
    SettingsScreens& operator=(const SettingsScreens&) = delete;

    Shared& session;
    PreferencesReturn& returnTo;
    // The shell's "open" of a mailto: link.
    std::function<void(const QUrl&)> openUrl;

    // The large-font set serves a screen of exactly 1024 x 768 with more
    // than 96 dots per inch; asked afresh at every step.
    bool LargeFontSet() const;

    // The default instances: a form not loaded yet is made, hidden, and its
    // load runs (balloons, the timer list).
    FrmPrefGeneral& General(bool large);
    frmPrefQuestion& Question(bool large);
    FrmPrefScore& Scores(bool large);
    FrmRegistrationExport& Registration(bool large);
    PreferenceForm& Form(PrefTab tab, bool large);
    bool Loaded(PrefTab tab, bool large) const;

    // Whether a form of the dialog is visible; a form not made yet is not,
    // so asking makes none (each is made when the dialog first needs it).
    bool AnyVisible() const;
    // Loads the four forms of the set in use, in its order, then fills them.
    void LoadPreferenceForms();
    // The program's end: every loaded form unloads, its balloons with it.
    void UnloadAll();

signals:
    // Each form as it is made, for the program's list of loaded windows.
    void formLoaded(QWidget* form);

private:
    std::unique_ptr<PreferenceForm> forms_[4][2];
};

// ---- Fill and read-back (each makes the screen test).
void FillPreferenceForms(SettingsScreens& screens);
void FillGeneralTab(SettingsScreens& screens);
void FillQuestionTab(SettingsScreens& screens);
void FillRegistrationExportTab(SettingsScreens& screens);
void FillScoresTab(SettingsScreens& screens);
// What the four tabs of the set in use hold.
PreferenceTabValues ReadTabValues(SettingsScreens& screens);
// ReadPreferenceValues of what the tabs hold.
void ReadPreferenceForms(SettingsScreens& screens);

// ---- Opening (the return and the display settings: PreferencesFlow.h).
void OpenPreferences(SettingsScreens& screens);

} // namespace quibbo
