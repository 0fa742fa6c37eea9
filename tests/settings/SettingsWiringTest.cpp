// The dialog wired to the real welcome screen, command bar and question box.
#include "settings/SettingsFixture.h"

#include "commandbar/CycleDialogWindows.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmNewQuestion.h"
#include "commandbar/frmWelcome.h"
#include "display/DisplayWindows.h"
#include "support/FakeBarWindows.h"
#include "support/FakeWelcomeCalls.h"

#include <QCheckBox>
#include <QWindow>

using namespace quibbo;
using namespace quibbo::test;

namespace {

// The Settings tile opens the dialog, which holds the welcome loop however
// it was opened (also after "Set For This Session", when the tabs show the
// values in memory): the loop shows no welcome screen until it closes.
TEST_F(SettingsTest, WelcomeScreenOpensTheDialogWhichHoldsTheWelcomeLoop)
{
    SetDefaultSettings(program.session);
    program.store.settings.COURSENAME = "Biology";
    ASSERT_TRUE(SaveCourseSettings(program.store));
    // The Settings tile opens the real dialog.
    FakeWelcomeCalls others;
    others.openPreferences = [this] { OpenPreferences(Settings(program)); };
    for (bool sessionOnly : {false, true}) {
        SCOPED_TRACE(sessionOnly ? "after Set For This Session" : "the course's settings");
        program.store.SessionOnlySettings = sessionOnly;
        program.store.settings.COURSENAME = sessionOnly ? "In memory" : "Biology";
        program.preferences.SettingPreferences = false;
        {
            frmWelcome welcome(program.session, others);
            welcome.show();
            welcome.cmdSettings_Click();
            EXPECT_FALSE(welcome.isVisible());
        }
        FrmPrefGeneral& general = Settings(program).General(false);
        ASSERT_TRUE(general.isVisible());
        EXPECT_TRUE(program.preferences.SettingPreferences);
        EXPECT_EQ(general.txtCourseName->text().toStdString(), sessionOnly ? "In memory" : "Biology");

        // A welcome screen shown meanwhile does not hide itself inside its
        // own showing (its native window would stay, modal and dead).
        frmWelcome again(program.session, others);
        again.show();
        ASSERT_NE(again.windowHandle(), nullptr);
        EXPECT_EQ(again.isVisible(), again.windowHandle()->isVisible());
        for (PrefTab tab : {PrefTab::General, PrefTab::Registration, PrefTab::Question, PrefTab::Scores})
            EXPECT_FALSE(Settings(program).Loaded(tab, true)) << "asking makes no form of the other set";
        again.hide();
        general.CmdCancel->click();
        EXPECT_FALSE(program.preferences.SettingPreferences);
    }
}

TEST_F(SettingsTest, TheReturnBringsBackTheRealCommandBar)
{
    FakeBarWindows windows;
    frmCommand bar(program.session, program.base, windows);
    bar.SetUpButtons();
    CycleDialogWindows dialogs(program.session, Display(program));
    BarAndBaseReturn returnToBar(bar, dialogs, program.base);
    program.settingsScreens.reset();
    Settings(program, returnToBar);
    UseScreen(1280, 1024, 96);

    SetDefaultSettings(program.session);
    program.store.settings.COMMANDBARSIZE = "LARGE";
    program.store.params.SetParameter("CaptureScreen", "FALSE");
    program.store.SessionOnlySettings = true;
    program.preferences.blnContinueSessionFromSP = true;
    OpenPreferences(Settings(program));
    Option(PrefTab::General, "optMenu", 0)->click();  // SMALL
    Click(PrefTab::General, "CmdSession");

    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.IsSmallBar());
    EXPECT_FALSE(program.startUp.ScreenCaptureEnabled);
    EXPECT_FALSE(dialogs.QuestionBox().chkScreenCapt->isChecked());
    EXPECT_TRUE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
