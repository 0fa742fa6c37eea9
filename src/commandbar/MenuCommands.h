#pragma once
// The command bar's side of the pop-up menu: it opens and closes the menu
// for the bar's arrow, handles the menu's events (registration, the
// on-the-fly question window, the settings during a session, the anonymous
// choice, gaming mode). It loads and unloads the on-the-fly question window
// that the question cycle reads at START, and owns gaming mode's two forms.

#include "commandbar/FrmMenu.h"
#include "commandbar/frmGamingSettings.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <vector>

class QWidget;

namespace quibbo {

class DisplayWindows;
class frmGameList;
class CycleDialogs;
class QuestionCycle;
struct Shared;
class frmCommand;
class frmNewOnTheFlyQuestion;

// What the menu's commands open, close or reset in other parts.
class MenuWindows {
public:
    virtual ~MenuWindows() = default;
    // The settings dialog.
    virtual void OpenPreferences() = 0;
    // Manual registration, shown modally (the menu's Loan/Register entry:
    // with the Roll Call button).
    virtual void ShowManualRegistration(bool withRollCall) = 0;
    // Unload the manual registration dialog frmNewRemoteID and the roll-call
    // screen frmRegister.
    virtual void UnloadRegistrationWindows() = 0;
    // PreferencesCancelled := False (the settings screens' mark of a Cancel).
    virtual void ClearPreferencesCancelled() = 0;
};

class MenuCommands final : public QObject, private MenuOwner {
public:
    MenuCommands(Shared& session, DisplayWindows& display, frmCommand& bar, QuestionCycle& cycle,
                 CycleDialogs& dialogs, frmNewOnTheFlyQuestion& onTheFly, MenuWindows& windows);
    ~MenuCommands() override;
    MenuCommands(const MenuCommands&) = delete;
    MenuCommands& operator=(const MenuCommands&) = delete;

    // Gaming mode's choices, as its settings form last started it. Nothing
    // reads them yet but the form and the menu.
    GamingChoices gaming;

    // The menu (MenuForm), made on first use, and the on-the-fly question
    // window (the one the question cycle reads): one instance each for the
    // run, loaded and unloaded as the commands say (the start-up neither
    // loads nor shows them).
    FrmMenu& MenuForm();
    frmNewOnTheFlyQuestion& OnTheFlyWindow();
    // Gaming mode's settings form and vote list.
    frmGamingSettings& GameModeSettings();
    frmGameList& GameList();

    // ---- The bar's arrow
    // Load the menu, enable "Gaming Mode" when asked and "Question On The
    // Fly" always, show it (not modal) with its top-left corner at `topLeft`
    // (screen pixels).
    void OpenMenu(QPoint topLeft, bool gamingMode);
    // Hide and unload the menu window.
    void CloseMenu();
    // Unload the menu window.
    void UnloadMenu();

    // ---- The menu's events
    void MenuForm_Register();
    void MenuForm_OnTheFly();
    void MenuForm_SettingsAndPreferences();
    void MenuForm_AnonymousVoting();
    void MenuForm_GamingMode();

    // ---- Gaming mode's settings form
    // Unloads the form; gaming mode is on when a number above 0 was given.
    void GameModeSettings_StartGamingMode();
    void GameModeSettings_CancelGamingMode();

    // ---- The bar's procedures for the three commands
    void MnuRegister_Click();
    void MnuOnTheFly_Click();
    void MnuPS_Click();

    // The windows of this part that are loaded now (the menu, the on-the-fly
    // window, the gaming settings; each object name is the form name), for
    // the "Unloading" lines of the program's end.
    std::vector<QWidget*> LoadedWindows() const;

private:
    // MenuOwner: the settings' Cancel mark through MenuWindows; the
    // anonymous choice is open unless the last poll's log is still to be
    // written (a question was asked and START is off).
    void ClearPreferencesCancelled() override;
    bool AnonymousChoiceOpen() const override;
    // Unloads the on-the-fly window if it was ever made.
    void UnloadOnTheFly();
    // When the on-the-fly window is open: asks whether its text may be lost.
    // False for No.
    bool ConfirmOnTheFlyLoss();

    Shared& session_;
    DisplayWindows& display_;
    frmCommand& bar_;
    QuestionCycle& cycle_;
    CycleDialogs& dialogs_;
    frmNewOnTheFlyQuestion& onTheFly_;
    MenuWindows& windows_;
    std::unique_ptr<FrmMenu> menu_;
    std::unique_ptr<frmGamingSettings> gameModeSettings_;
    std::unique_ptr<frmGameList> gameList_;
};

// Connects the command bar's menu arrow (open, close, unload) to the menu,
// for as long as `menu` lives.
void ConnectMenu(frmCommand& bar, MenuCommands& menu);

} // namespace quibbo
