/*
 * Handles the pop-up menu's events and the bar's menu procedures. The menu window and the gaming
 * settings form are made on first need and connected to this object's handlers; the on-the-fly
 * window is passed in at construction. Most menu events first unload the on-the-fly window (two
 * ask before it is lost), then hide the menu, run the bar's procedure, clear the bar's MenuIsOpen
 * and unload the menu. ConnectMenu wires the bar's open, close and unload requests to this object.
 */
#include "commandbar/MenuCommands.h"

#include "commandbar/CycleDialogs.h"
#include "commandbar/FrmMenu.h"
#include "commandbar/QuestionCycle.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmGameList.h"
#include "commandbar/frmGamingSettings.h"
#include "commandbar/frmNewOnTheFlyQuestion.h"
#include "controls/WindowHelpers.h"
#include "display/DisplayWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/Modals.h"
#include "store/Shared.h"
#include "store/Store.h"

namespace quibbo {

MenuCommands::MenuCommands(Shared& session, DisplayWindows& display, frmCommand& bar, QuestionCycle& cycle,
                           CycleDialogs& dialogs, frmNewOnTheFlyQuestion& onTheFly, MenuWindows& windows)
    : session_(session), display_(display), bar_(bar), cycle_(cycle), dialogs_(dialogs), onTheFly_(onTheFly),
      windows_(windows)
{
}

FrmMenu& MenuCommands::MenuForm()
{
    if (!menu_) {
        // This object is the menu's owner and answers its cancelled-mark and anonymous-choice
        // questions.
        menu_ = std::make_unique<FrmMenu>(session_, static_cast<MenuOwner&>(*this));
        connect(menu_.get(), &FrmMenu::Register, this, &MenuCommands::MenuForm_Register);
        connect(menu_.get(), &FrmMenu::OnTheFly, this, &MenuCommands::MenuForm_OnTheFly);
        connect(menu_.get(), &FrmMenu::SettingsAndPreferences, this, &MenuCommands::MenuForm_SettingsAndPreferences);
        connect(menu_.get(), &FrmMenu::AnonymousVoting, this, &MenuCommands::MenuForm_AnonymousVoting);
        connect(menu_.get(), &FrmMenu::GamingMode, this, &MenuCommands::MenuForm_GamingMode);
    }
    return *menu_;
}

frmNewOnTheFlyQuestion& MenuCommands::OnTheFlyWindow() { return onTheFly_; }

frmGamingSettings& MenuCommands::GameModeSettings()
{
    if (!gameModeSettings_) {
        // The form works on the gaming member, which GameModeSettings_StartGamingMode reads
        // afterwards.
        gameModeSettings_ = std::make_unique<frmGamingSettings>(gaming);
        connect(gameModeSettings_.get(), &frmGamingSettings::StartGamingMode, this,
                &MenuCommands::GameModeSettings_StartGamingMode);
        connect(gameModeSettings_.get(), &frmGamingSettings::CancelGamingMode, this,
                &MenuCommands::GameModeSettings_CancelGamingMode);
    }
    return *gameModeSettings_;
}

frmGameList& MenuCommands::GameList()
{
    if (!gameList_)
        gameList_ = std::make_unique<frmGameList>();
    return *gameList_;
}

void MenuCommands::UnloadOnTheFly() { onTheFly_.Unload(); }

void MenuCommands::ClearPreferencesCancelled() { windows_.ClearPreferencesCancelled(); }

bool MenuCommands::AnonymousChoiceOpen() const
{
    // The session-log write that closes a poll clears the choice; until it
    // has run (START stays disabled), a choice made now would be lost while
    // START showed it.
    return !cycle_.NoQuestionAsked() || bar_.StartEnabled();
}

MenuCommands::~MenuCommands() = default;

// ---- The bar's arrow -------------------------------------------------------------

void MenuCommands::OpenMenu(QPoint topLeft, bool gamingMode)
{
    FrmMenu& menu = MenuForm();
    // Load comes before EnableEntries: a fresh load disables Gaming Mode, which EnableEntries may
    // then enable.
    menu.Load();
    menu.EnableEntries(gamingMode);
    menu.move(topLeft);
    menu.show();
}

void MenuCommands::CloseMenu()
{
    // When no menu has been made there is nothing to close, and calling MenuForm would create one.
    if (!menu_)
        return;
    MenuForm().hide();
    menu_->Unload();
}

void MenuCommands::UnloadMenu()
{
    if (menu_)
        menu_->Unload();
}

// ---- Shared steps ----------------------------------------------------------------

bool MenuCommands::ConfirmOnTheFlyLoss()
{
    // A hidden on-the-fly window has nothing to lose, so no question is asked; otherwise only Yes
    // continues.
    if (!onTheFly_.Visible())
        return true;
    return session_.messages.Show("Any Changes made to 'On The Fly' Screen will be completely lost, \r\n"
                                           " Are you sure you want to continue..?",
                                           MsgButtons::YesNo, MsgIcon::Question, "Confirm Close") == MsgResult::Yes;
}

// ---- The menu's events -------------------------------------------------------------

void MenuCommands::MenuForm_Register()
{
    // On No, the menu and the on-the-fly window both stay as they are.
    if (!ConfirmOnTheFlyLoss())
        return;
    UnloadOnTheFly();
    MenuForm().hide();
    MnuRegister_Click();
    // MenuIsOpen is cleared only after the procedure returns, which may follow a modal frequency
    // alert.
    bar_.MenuIsOpen = false;
    UnloadMenu();
}

void MenuCommands::MenuForm_OnTheFly()
{
    windows_.UnloadRegistrationWindows();
    // The bar moves to position 0, 0 before the on-the-fly window opens.
    bar_.move(0, 0);
    MenuForm().hide();
    MnuOnTheFly_Click();
    bar_.MenuIsOpen = false;
    UnloadMenu();
}

void MenuCommands::MenuForm_SettingsAndPreferences()
{
    if (!ConfirmOnTheFlyLoss())
        return;
    UnloadOnTheFly();
    MenuForm().hide();
    // Set before MnuPS_Click opens the preferences.
    session_.preferences.blnContinueSession = true;
    MnuPS_Click();
    bar_.MenuIsOpen = false;
    UnloadMenu();
}

void MenuCommands::MenuForm_AnonymousVoting()
{
    UnloadOnTheFly();
    windows_.UnloadRegistrationWindows();
    CloseMenu();
    bar_.MenuIsOpen = false;
    // Only a START caption changes: a poll that runs keeps its STOP.
    if (cycle_.NoQuestionAsked())
        bar_.SetStartCaption(StartCaptionFor(cycle_.Phase(), session_.store.tables.AnonymousQuestion));
}

void MenuCommands::MenuForm_GamingMode()
{
    UnloadOnTheFly();
    windows_.UnloadRegistrationWindows();
    MenuForm().hide();
    bar_.MenuIsOpen = false;
    frmGamingSettings& settings = GameModeSettings();
    settings.Load();
    // Runs the form modally; its Start or Cancel handler unloads it during the run, and it is
    // unloaded again here either way.
    session_.modals.Run(settings);
    settings.Unload();
    UnloadMenu();
}

// ---- Gaming mode's settings form ----------------------------------------------------

void MenuCommands::GameModeSettings_StartGamingMode()
{
    GameModeSettings().Unload();
    // Gaming mode turns on only with a positive student count; zero or less leaves the flag as it
    // was.
    if (gaming.GameStudentNumber > 0)
        gaming.GamingMode = true;
}

void MenuCommands::GameModeSettings_CancelGamingMode()
{
    GameModeSettings().hide();
    GameModeSettings().Unload();
}

// ---- The bar's procedures ------------------------------------------------------------

void MenuCommands::MnuRegister_Click()
{
    display_.UnloadChartWindows();
    // When due, the frequency alert shows before the registration window opens.
    if (FrequencyAlertDue(session_.store.settings, session_.channel))
        dialogs_.RunFrequencyAlert();
    windows_.ShowManualRegistration(true);
}

void MenuCommands::MnuOnTheFly_Click()
{
    display_.UnloadChartWindows();
    // Afresh: an open window loses its text without a question.
    frmNewOnTheFlyQuestion& fly = OnTheFlyWindow();
    fly.Unload();
    fly.Load();
    fly.ClearTexts();
    fly.Show();
    SetTopMost(fly);
}

void MenuCommands::MnuPS_Click()
{
    bar_.hide();
    display_.UnloadChartWindows();
    // The start-up loop is over; StartUpMode stays as it is, since a quit
    // reads it as "still at the welcome screen".
    session_.preferences.SettingPreferences = true;
    // The next question number is saved here and written back after OpenPreferences returns, so
    // the preferences screens cannot change it.
    const std::int16_t next = session_.store.tables.NextQuestionNumber;
    session_.preferences.blnContinueSessionFromSP = true;
    windows_.OpenPreferences();
    session_.store.tables.NextQuestionNumber = next;
}

std::vector<QWidget*> MenuCommands::LoadedWindows() const
{
    // Lists only loaded windows: the menu and the settings form when they have been made and are
    // loaded, and the on-the-fly window when loaded.
    std::vector<QWidget*> loaded;
    if (menu_ && menu_->Loaded())
        loaded.push_back(menu_.get());
    if (onTheFly_.Loaded())
        loaded.push_back(&onTheFly_);
    if (gameModeSettings_ && gameModeSettings_->Loaded())
        loaded.push_back(gameModeSettings_.get());
    return loaded;
}

void ConnectMenu(frmCommand& bar, MenuCommands& menu)
{
    // Each bar request reaches the handler of the same kind; the open request carries the corner
    // and the gaming flag.
    QObject::connect(&bar, &frmCommand::menuOpenAsked, &menu, &MenuCommands::OpenMenu);
    QObject::connect(&bar, &frmCommand::menuCloseAsked, &menu, &MenuCommands::CloseMenu);
    QObject::connect(&bar, &frmCommand::menuUnloadAsked, &menu, &MenuCommands::UnloadMenu);
}

} // namespace quibbo
