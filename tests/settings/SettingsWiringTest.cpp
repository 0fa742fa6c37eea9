// The dialog wired to the real welcome screen, command bar and question box.
#include "settings/SettingsFixture.h"

#include "commandbar/BasePort.h"
#include "commandbar/CycleDialogWindows.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmNewQuestion.h"
#include "commandbar/frmWelcome.h"
#include "display/DisplayWindows.h"

#include <QCheckBox>

using namespace quibbo;
using namespace quibbo::test;

namespace {

TEST_F(SettingsTest, WelcomeScreenOpensTheDialogAndRefillsItWhenActivated)
{
    SetDefaultSettings(program.store);
    program.store.settings.COURSENAME = "Biology";
    ASSERT_TRUE(SaveCourseSettings(program.store));
    {
        frmWelcome welcome(program.session);
        welcome.cmdSettings_Click();
    }
    FrmPrefGeneral& general = Settings(program).General(false);
    ASSERT_TRUE(general.isVisible());
    EXPECT_TRUE(program.bar.SettingPreferences);
    EXPECT_EQ(general.txtCourseName->text().toStdString(), "Biology");

    // The welcome loop's next screen finds the dialog open: it steps aside
    // and refills the tabs.
    general.txtCourseName->setText("typed");
    program.bar.SettingPreferences = false;
    frmWelcome again(program.session);
    again.Form_Activate();
    EXPECT_TRUE(program.bar.SettingPreferences);
    EXPECT_EQ(general.txtCourseName->text().toStdString(), "Biology");
    for (PrefTab tab : {PrefTab::General, PrefTab::Registration, PrefTab::Question, PrefTab::Scores})
        EXPECT_FALSE(Settings(program).Loaded(tab, true)) << "asking makes no form of the other set";
    general.CmdCourse->click();
    EXPECT_FALSE(program.bar.SettingPreferences);
}

TEST_F(SettingsTest, TheReturnBringsBackTheRealCommandBar)
{
    NullBasePort base;
    frmCommand bar(program.session, base);
    bar.SetUpButtons();
    CycleDialogWindows dialogs(program.session, Display(program));
    ConnectSettingsScreens(
        Settings(program), [&]() -> frmCommand& { return bar; }, [&]() -> frmNewQuestion& { return dialogs.QuestionBox(); });
    UseScreen(1280, 1024, 96);

    SetDefaultSettings(program.store);
    program.store.settings.COMMANDBARSIZE = "LARGE";
    program.store.params.SetParameter("CaptureScreen", "FALSE");
    program.store.SessionOnlySettings = true;
    program.bar.blnContinueSessionFromSP = true;
    OpenPreferences(Settings(program));
    Option(PrefTab::General, "optMenu", 0)->click();  // SMALL
    Click(PrefTab::General, "CmdSession");

    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.IsSmallBar());
    EXPECT_FALSE(program.bar.ScreenCaptureEnabled);
    EXPECT_FALSE(dialogs.QuestionBox().chkScreenCapt->isChecked());
    EXPECT_TRUE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
