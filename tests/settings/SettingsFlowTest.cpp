// Opening the settings dialog, its tab strip and its three buttons, and the
// return to the welcome screen or the command bar.
#include "settings/SettingsFixture.h"
#include "store/RemoteId.h"
#include "controls/ClsXpToolTip.h"
#include "store/Ini.h"
#include "store/Parameters.h"
#include "store/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>


using namespace quibbo;
using namespace quibbo::test;

namespace {

// Adds helpers that open the dialog the two ways the program does, and that find which form is on
// screen.
class SettingsFlowTest : public SettingsTest {
protected:
    // A course whose Config.CSV holds these settings.
    void SaveCourse(const char* courseName, const char* frequency1 = "A")
    {
        // Every setting is reset before the two are named, so each call writes a file of defaults
        // plus the course name and first frequency letter.
        SetDefaultSettings(program.session);
        program.store.settings.COURSENAME = courseName;
        program.store.settings.FREQUENCY1 = frequency1;
        // An ASSERT inside a void helper returns only from the helper; the test itself goes on.
        ASSERT_TRUE(SaveCourseSettings(program.store));
    }

    // Looks through both form sets and all four tabs. Loaded is asked first, so a set that was
    // never made is skipped. Returns nullptr when no form is shown.
    PreferenceForm* VisibleForm()
    {
        PreferenceForm* found = nullptr;
        for (bool large : {false, true})
            for (PrefTab tab : {PrefTab::General, PrefTab::Registration, PrefTab::Question, PrefTab::Scores})
                if (Settings(program).Loaded(tab, large) && Settings(program).Form(tab, large).isVisible()) {
                    // The dialog shows one tab of one set at a time; a second visible form is a
                    // failure.
                    EXPECT_EQ(found, nullptr) << "two forms of the dialog are visible";
                    found = &Settings(program).Form(tab, large);
                }
        return found;
    }

    // Read from the General tab of the set the screen chooses now.
    std::string ShownCourseName() { return Control<QLineEdit>(PrefTab::General, "txtCourseName")->text().toStdString(); }

    // The command bar's menu entry: the dialog opened during a session.
    void OpenFromBar()
    {
        program.preferences.PreferencesCancelled = false;
        program.preferences.blnContinueSession = true;
        program.startUp.StartUpMode = true;
        program.preferences.SettingPreferences = true;
        program.preferences.blnContinueSessionFromSP = true;
        OpenPreferences(Settings(program));
    }
};

// Of these screens only 1024x768 at 120 dpi picks the large-font set; the same size at 96 dpi, a
// larger screen and a shorter one all get the standard forms.
TEST_F(SettingsFlowTest, TheScreenTestChoosesTheFormSetAtEveryOpening)
{
    struct Case {
        int width, height, dpi;
        const char* general;
    };
    const Case cases[] = {
        {1024, 768, 120, "FrmGeneral_120DPI"},
        {1024, 768, 96, "FrmPrefGeneral"},
        {1280, 1024, 120, "FrmPrefGeneral"},
        {1024, 600, 120, "FrmPrefGeneral"},
    };
    SaveCourse("Biology");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.general + std::string(" at ") + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     "@" + std::to_string(c.dpi));
        UseScreen(c.width, c.height, c.dpi);
        // Checked before each opening, after the screen changes, so the choice is made anew every
        // time.
        EXPECT_TRUE(Settings(program).LargeFontSet() == (std::string(c.general) == "FrmGeneral_120DPI"));
        OpenPreferences(Settings(program));
        PreferenceForm* shown = VisibleForm();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName().toStdString(), c.general);
        EXPECT_EQ(ShownCourseName(), "Biology") << "the set in use is the one filled";
        // Cancel hides the dialog, so each pass starts with nothing shown.
        Click(PrefTab::General, "CmdCancel");
        EXPECT_EQ(VisibleForm(), nullptr);
    }
}

// The large set is used here, so every check on the standard set shows which forms an opening left
// unmade.
TEST_F(SettingsFlowTest, AnOpeningLoadsOnlyItsOwnSetAndTheWelcomeScreensAskingLoadsNone)
{
    UseScreen(1024, 768, 120);
    // Asking whether anything is visible makes no form.
    EXPECT_FALSE(Settings(program).AnyVisible());
    for (bool large : {false, true})
        for (PrefTab tab : {PrefTab::General, PrefTab::Registration, PrefTab::Question, PrefTab::Scores})
            EXPECT_FALSE(Settings(program).Loaded(tab, large)) << "a form not made is not visible";
    // This opening makes the four large forms and none of the standard ones.
    OpenPreferences(Settings(program));
    for (PrefTab tab : {PrefTab::General, PrefTab::Registration, PrefTab::Question, PrefTab::Scores}) {
        EXPECT_TRUE(Settings(program).Loaded(tab, true));
        EXPECT_FALSE(Settings(program).Loaded(tab, false));
    }
    EXPECT_TRUE(Settings(program).AnyVisible());
    // After the visibility query the standard set is still unmade.
    for (PrefTab tab : {PrefTab::General, PrefTab::Registration, PrefTab::Question, PrefTab::Scores})
        EXPECT_FALSE(Settings(program).Loaded(tab, false));
    // A visible form of the other set counts as well.
    Click(PrefTab::General, "CmdCancel");
    // A standard form shown by hand, outside any opening, is counted too.
    Settings(program).Scores(false).ShowModeless();
    EXPECT_TRUE(Settings(program).AnyVisible());
    Settings(program).Scores(false).hide();
    // An opening then a Cancel leaves nothing on screen.
    OpenPreferences(Settings(program));
    Click(PrefTab::General, "CmdCancel");
    EXPECT_FALSE(Settings(program).AnyVisible());
    // The welcome screen refills a visible dialog.
    program.store.settings.COURSENAME = "Chemistry";
    // Fill writes the in-memory course name into the General box of the large set, which
    // ShownCourseName reads.
    FillPreferenceForms(Settings(program));
    EXPECT_EQ(ShownCourseName(), "Chemistry");
}

// Course saves to the file, and the file's values reach memory and the parameters. Session updates
// memory and the parameters but not the file, and sets session-only. Cancel and Escape leave all
// three untouched and record the cancel.
TEST_F(SettingsFlowTest, SetForCourseSavesAndCopiesSetForSessionOnlyCopiesAndCancelKeepsTheValues)
{
    struct Case {
        const char* button;
        bool fileChanged;
        bool parameterChanged;
        bool memoryChanged;
        bool sessionOnly;
        bool cancelled;
    };
    const Case cases[] = {
        {"CmdCourse", true, true, true, false, false},
        {"CmdSession", false, true, true, true, false},
        {"CmdCancel", false, false, false, false, true},
        {"Escape", false, false, false, false, true},  // Cancel too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Every pass starts from a freshly saved course named Biology, with the parameters read
        // from that file.
        SaveCourse("Biology");
        program.store.params.LoadParameters(program.store.ConfigFile());
        // Cleared so each case shows only what its own button set.
        program.store.SessionOnlySettings = false;
        program.preferences.PreferencesCancelled = false;
        const std::string before = ConfigText();
        OpenPreferences(Settings(program));
        EXPECT_TRUE(program.preferences.SettingPreferences);
        Control<QLineEdit>(PrefTab::General, "txtCourseName")->setText("Physics");
        // The button of another tab acts on all four.
        Click(PrefTab::General, "CmdQP");
        // Escape goes to the Question form, which is the one shown now.
        if (std::string(c.button) == "Escape")
            QTest::keyClick(&Settings(program).Form(PrefTab::Question, Large()), Qt::Key_Escape);
        else
            Click(PrefTab::Question, c.button);
        // Each of the four ways closes the dialog.
        EXPECT_FALSE(program.preferences.SettingPreferences);
        EXPECT_EQ(VisibleForm(), nullptr);
        EXPECT_EQ(program.store.SessionOnlySettings, c.sessionOnly);
        EXPECT_EQ(program.preferences.PreferencesCancelled, c.cancelled);
        EXPECT_EQ(program.store.settings.COURSENAME, c.memoryChanged ? "Physics" : "Biology");
        EXPECT_EQ(program.store.params.GetParameter("CourseName", "none"), c.parameterChanged ? "Physics" : "Biology");
        const std::string after = ConfigText();
        EXPECT_EQ(after != before, c.fileChanged);
        // The quoted name/value pair is the form the course name takes in the saved file.
        EXPECT_EQ(after.find("\"COURSENAME\",\"Physics\"") != std::string::npos, c.fileChanged);
    }
}

// The values are ones the boxes would not let one type, such as 120 K's and a cap of "1000" in a
// box that keeps three digits. Writing them back the same shows that filling and reading the forms
// skip the typing filters.
TEST_F(SettingsFlowTest, SetForCourseWithNothingChangedWritesTheFileAsItWas)
{
    // Values longer than their boxes let one type, on all four tabs.
    SetDefaultSettings(program.session);
    // Given on every tab, so all four forms' fill and read-back are covered.
    CourseSettings& s = program.store.settings;
    s.COURSENAME = "Introduction to Organic Chemistry - Section 004 - Spring Term 2027";
    s.SHOWGRID = "TRUE";
    s.SHOWGRIDVOTES = "FALSE";
    s.PARTICIPATIONPOINTS = "+0.5";
    s.PERFORMANCEANYCHOICE = "0.25";
    s.PERFORMANCECORRECTCHOICE = "1000";
    s.PERFORMANCEMAXPOINTS = "1000";
    s.WEBCODE = std::string(120, 'K');
    ASSERT_TRUE(SaveCourseSettings(program.store));
    const std::string before = ConfigText();
    // Each set is tried in turn; the screens are the ones the screen test sets for the large set
    // and the standard set.
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large-font forms" : "standard forms");
        UseScreen(large ? 1024 : 1280, large ? 768 : 1024, large ? 120 : 96);
        program.store.settings.COURSENAME.clear();  // the file's value must come back
        OpenPreferences(Settings(program));
        std::filesystem::remove(program.store.ConfigFile());  // the button writes it anew
        Click(PrefTab::General, "CmdCourse");
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(program.preferences.SettingPreferences);
        EXPECT_EQ(program.store.settings.COURSENAME, "Introduction to Organic Chemistry - Section 004 - Spring Term 2027");
        // Byte for byte what SaveCourseSettings wrote before the dialog opened.
        EXPECT_EQ(ConfigText(), before);
    }
}

// Session-only values take the place of the file at the next opening until a Cancel ends that
// mode.
TEST_F(SettingsFlowTest, SessionValuesShowAtTheNextOpeningAndCancelEndsThem)
{
    SaveCourse("Biology");
    OpenPreferences(Settings(program));
    Control<QLineEdit>(PrefTab::General, "txtCourseName")->setText("Session name");
    // Session makes the settings session-only, so the next opening shows memory.
    Click(PrefTab::General, "CmdSession");
    ASSERT_TRUE(program.store.SessionOnlySettings);

    // From the welcome screen again: Config.CSV is not read.
    OpenPreferences(Settings(program));
    EXPECT_EQ(ShownCourseName(), "Session name");
    EXPECT_TRUE(program.preferences.SettingPreferences) << "the welcome loop waits for this opening too";
    Control<QLineEdit>(PrefTab::General, "txtCourseName")->setText("Edited then cancelled");
    Click(PrefTab::General, "CmdCancel");
    // Cancel ends session-only mode, but the value it set stays in memory.
    EXPECT_FALSE(program.store.SessionOnlySettings);
    EXPECT_EQ(program.store.settings.COURSENAME, "Session name") << "Cancel keeps the values in memory";

    // No longer session-only: the next opening shows the file, not the edits.
    OpenPreferences(Settings(program));
    // The file's value, not "Session name", now that session-only mode has ended.
    EXPECT_EQ(ShownCourseName(), "Biology");
    Click(PrefTab::General, "CmdCancel");
}

// The file and memory hold different names, so the box shows which source the opening used.
TEST_F(SettingsFlowTest, AnOpeningFromTheBarShowsTheValuesInMemory)
{
    SaveCourse("On disk");
    program.store.settings.COURSENAME = "In memory";
    OpenFromBar();
    EXPECT_EQ(ShownCourseName(), "In memory");
    Click(PrefTab::General, "CmdCancel");
}

// The failed save must leave the file, memory, channel, parameters and roster as they were, keep
// the edits on the form and allow a second try.
TEST_F(SettingsFlowTest, ASaveThatFailsChangesNothingAndSaysSo)
{
    SaveCourse("Biology");
    const std::string before = ConfigText();
    OpenPreferences(Settings(program));
    Control<QLineEdit>(PrefTab::General, "txtCourseName")->setText("Physics");
    // Index 2 is the letter C; after the second try it is saved as FREQUENCY1 "C" and programmed
    // as 2.
    Option(PrefTab::General, "optFreq1", 2)->click();
    const int rosterLoads = static_cast<int>(cmsReader.messageShownAtRead.size());
    // Config.CSV cannot be replaced: a folder stands in its place.
    const auto config = program.store.ConfigFile();
    const auto aside = dir / "Config.aside";
    std::filesystem::rename(config, aside);
    std::filesystem::create_directory(config);
    Click(PrefTab::General, "CmdCourse");
    std::filesystem::remove(config);
    std::filesystem::rename(aside, config);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Settings Not Saved");
    EXPECT_NE(messages.shown[0].text.find("Config.CSV"), std::string::npos);
    // One critical message, naming the file that could not be written.
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(ConfigText(), before);
    EXPECT_EQ(program.store.settings.COURSENAME, "Biology");
    EXPECT_EQ(program.store.settings.FREQUENCY1, "A");
    EXPECT_EQ(program.channel.BaseFrequency, 0);
    EXPECT_EQ(program.store.params.GetParameter("CourseName", "none"), "Biology");
    EXPECT_TRUE(program.preferences.SettingPreferences) << "the dialog stays open";
    ASSERT_NE(VisibleForm(), nullptr);
    EXPECT_EQ(cmsReader.messageShownAtRead.size(), static_cast<size_t>(rosterLoads));

    // The edits are still on the tab: a second try, now possible, saves them.
    Click(PrefTab::General, "CmdCourse");
    EXPECT_NE(ConfigText().find("\"COURSENAME\",\"Physics\""), std::string::npos);
    EXPECT_NE(ConfigText().find("\"FREQUENCY1\",\"C\""), std::string::npos);
    EXPECT_EQ(program.channel.BaseFrequency, 2);
    EXPECT_EQ(VisibleForm(), nullptr);
}

// The roster-message flag is cleared only when the system is changed from the Registration tab and
// applied there; a reader called after that finds it clear.
TEST_F(SettingsFlowTest, OnlyTheRegistrationTabLetsAChangedSystemReportItsMissingRosterAgain)
{
    // The system the ini records as chosen before; option 6 is taken here as another one.
    WriteIniValue(program.store, "FrmRegistrationExport", "PreviousCMS", "GENERAL");
    SaveCourse("Biology");
    program.store.roster.RosterMessageShown = true;

    // A new system chosen and applied from the Registration / Export tab:
    // its reader finds the flag clear.
    OpenPreferences(Settings(program));
    Click(PrefTab::General, "CmdRE");
    Option(PrefTab::Registration, "OptCMS", 6)->click();
    Click(PrefTab::Registration, "CmdCourse");
    // Applying reloads the roster once, and the reader sees the flag cleared although it was set
    // just before.
    ASSERT_EQ(cmsReader.messageShownAtRead.size(), 1u);
    EXPECT_FALSE(cmsReader.messageShownAtRead.back());

    // The same system again: LoadRoster sets the flag, the reader stays silent.
    program.store.roster.RosterMessageShown = false;
    OpenPreferences(Settings(program));
    Click(PrefTab::General, "CmdRE");
    Click(PrefTab::Registration, "CmdSession");
    EXPECT_TRUE(cmsReader.messageShownAtRead.back());

    // Changed on that tab but applied from another one: the flag is not cleared.
    program.store.roster.RosterMessageShown = true;
    OpenPreferences(Settings(program));
    Click(PrefTab::General, "CmdRE");
    Option(PrefTab::Registration, "OptCMS", 10)->click();
    Click(PrefTab::Registration, "CmdScores");
    Click(PrefTab::Scores, "CmdCourse");
    EXPECT_EQ(program.store.settings.CMS, "BB73");
    EXPECT_TRUE(cmsReader.messageShownAtRead.back());

    // Cancel reloads no roster.
    const size_t loads = cmsReader.messageShownAtRead.size();
    OpenPreferences(Settings(program));
    Click(PrefTab::General, "CmdCancel");
    EXPECT_EQ(cmsReader.messageShownAtRead.size(), loads);
}

// The fixture's screen uses the standard set, so each switch is checked against the standard
// forms.
TEST_F(SettingsFlowTest, TabButtonsSwitchWithinTheSetWithoutApplying)
{
    SaveCourse("Biology");
    OpenPreferences(Settings(program));
    struct Step {
        PrefTab from;
        const char* button;
        PrefTab to;
    };
    const Step steps[] = {
        {PrefTab::General, "CmdRE", PrefTab::Registration},
        {PrefTab::Registration, "CmdQP", PrefTab::Question},
        {PrefTab::Question, "CmdScores", PrefTab::Scores},
        {PrefTab::Scores, "CmdGeneral", PrefTab::General},
    };
    Control<QLineEdit>(PrefTab::General, "txtCourseName")->setText("Not applied");
    // Each step leaves from the tab the previous one reached, ending back on General.
    for (const Step& s : steps) {
        // The button for a form's own tab is disabled, so one cannot switch to the tab one is on.
        EXPECT_FALSE(Control<QPushButton>(s.from, s.from == PrefTab::General        ? "CmdGeneral"
                                                  : s.from == PrefTab::Registration ? "CmdRE"
                                                  : s.from == PrefTab::Question     ? "CmdQP"
                                                                                    : "CmdScores")
                         ->isEnabled())
            << "a form's own tab button is disabled";
        Click(s.from, s.button);
        EXPECT_EQ(VisibleForm(), &Settings(program).Form(s.to, false));
    }
    // Switching tabs applies nothing: memory keeps the saved name.
    EXPECT_EQ(program.store.settings.COURSENAME, "Biology");
    EXPECT_EQ(ShownCourseName(), "Not applied") << "a hidden tab keeps its edits until it is read";
    EXPECT_TRUE(program.preferences.SettingPreferences);
    Click(PrefTab::General, "CmdCancel");
}

// Opens the base so programming reaches the simulated base, whose written bytes are counted.
TEST_F(SettingsFlowTest, FrequencyChangeFromTheBarProgramsTheBaseOnce)
{
    SaveCourse("Biology");
    ASSERT_TRUE(program.base.link.OpenBase());
    // Trimmed and without its leading zeros, this reaches the remotes as "12A4C".
    program.store.settings.INSTRUCTORREMOTE = " 00012A4C";
    // Session-only, so the bar opening and the return use memory, not the saved file, and the
    // remote above is kept.
    program.store.SessionOnlySettings = true;  // keep the remote set above

    OpenFromBar();
    // Filling the form selects the stored letters, which counts as no change.
    EXPECT_FALSE(program.preferences.FrequencyChanged) << "the fill selects the stored letters";
    // Index 1 of row one is B and index 3 of row two is D, giving BaseFrequency 1 and BaseRoom 3.
    Option(PrefTab::General, "optFreq1", 1)->click();  // B
    Option(PrefTab::General, "optFreq2", 3)->click();  // D
    EXPECT_TRUE(program.preferences.FrequencyChanged);
    // Cleared so that only what this return writes is counted.
    sim.ClearWritten();
    Click(PrefTab::General, "CmdSession");
    EXPECT_FALSE(program.preferences.FrequencyChanged);
    EXPECT_EQ(program.channel.BaseFrequency, 1);
    EXPECT_EQ(program.channel.BaseRoom, 3);
    // The frequency byte is 0x21 plus index 1, and the room byte 0x41 plus index 3.
    EXPECT_EQ(sim.FrequencyByte(), 0x21 + 1);
    EXPECT_EQ(sim.RoomByte(), 0x41 + 3);
    EXPECT_EQ(program.remotes.InstructorID, "12A4C");
    EXPECT_FALSE(program.preferences.blnContinueSessionFromSP);
    EXPECT_FALSE(program.preferences.blnContinueSession);
    // The return wrote bytes to the base; a return that does not reprogram must write fewer.
    const size_t afterFirst = sim.Written().size();
    EXPECT_GT(afterFirst, 0u);

    // A second return without a new change sends only the instructor's remote.
    OpenFromBar();
    sim.ClearWritten();
    const std::vector<std::string> barBefore = barCalls;
    Click(PrefTab::General, "CmdSession");
    EXPECT_LT(sim.Written().size(), afterFirst);
    EXPECT_EQ(sim.FrequencyByte(), 0x21 + 1);
    // The bar is still brought back on this return.
    EXPECT_GT(barCalls.size(), barBefore.size());
}

// A Cancel from the bar loads no roster and writes nothing to the base, yet the bar comes back,
// sized and topmost, and the grid flags are read.
TEST_F(SettingsFlowTest, CancelFromTheBarTouchesNeitherRosterNorBaseButBringsTheBarBack)
{
    SaveCourse("Biology");
    ASSERT_TRUE(program.base.link.OpenBase());
    // A set system and session-only mode; a return that was not cancelled would reload the roster
    // through the reader.
    program.store.settings.CMS = "BB";
    program.store.SessionOnlySettings = true;
    // Read trimmed and in any case, as the vote intake reads them.
    program.store.settings.SHOWGRID = " true ";
    // After trimming this is not "true", so ShowGridVotes comes out false while " true " gives
    // ShowGrid true.
    program.store.settings.SHOWGRIDVOTES = " TRUEx";
    program.store.settings.COMMANDBARSIZE = "LARGE";
    OpenFromBar();
    // Marks the frequency changed, so the Cancel is seen to leave the flag set and the base
    // untouched.
    Option(PrefTab::General, "optFreq1", 2)->click();
    sim.ClearWritten();
    barCalls.clear();
    Click(PrefTab::General, "CmdCancel");
    EXPECT_TRUE(cmsReader.messageShownAtRead.empty());
    EXPECT_TRUE(sim.Written().empty());
    EXPECT_TRUE(program.preferences.FrequencyChanged) << "Cancel leaves the flag as it was";
    // Cancel sets the flag and the bar's return clears it, unlike the welcome screen's return in
    // the next test.
    EXPECT_FALSE(program.preferences.PreferencesCancelled) << "the return from the bar clears it";
    // Restored as the large bar, as COMMANDBARSIZE says.
    EXPECT_EQ(barCalls, (std::vector<std::string>{"show", "large", "topmost"}));
    EXPECT_TRUE(program.gridFlags.ShowGrid);
    EXPECT_FALSE(program.gridFlags.ShowGridVotes);
}

// From the welcome screen the return stops after the roster: no bar steps, and the cancel flag
// stays set.
TEST_F(SettingsFlowTest, FromTheWelcomeScreenTheReturnEndsAfterTheRosterAndACancelStaysNoted)
{
    SaveCourse("Biology");
    program.store.settings.CMS = "BB";
    program.store.SessionOnlySettings = true;
    OpenPreferences(Settings(program));
    Click(PrefTab::General, "CmdCancel");
    EXPECT_TRUE(program.preferences.PreferencesCancelled);
    EXPECT_TRUE(barCalls.empty());
    // A later return from the welcome screen skips the roster as well.
    program.store.SessionOnlySettings = true;
    OpenPreferences(Settings(program));
    Click(PrefTab::General, "CmdSession");
    // The cancel noted before is still set, so this return skips the roster as well; no bar steps
    // run from the welcome screen.
    EXPECT_TRUE(cmsReader.messageShownAtRead.empty());
    EXPECT_TRUE(barCalls.empty());
}

// The size is trimmed and read in any case; only "small" gives the small bar, and anything else,
// blank included, gives the large one. The capture choice is on with no row, "true" or "xTRUEx",
// and off with "FALSE" or "no"; off also adds "untick" before the size step.
TEST_F(SettingsFlowTest, DisplaySettingsSizeTheBarAndTakeTheCaptureChoice)
{
    struct Case {
        const char* size;
        const char* capture;  // nullptr: no such parameter row
        std::vector<std::string> calls;
        bool captureOn;
    };
    const Case cases[] = {
        {" small ", nullptr, {"small"}, true},
        {"LARGE", "true", {"large"}, true},
        {"", "FALSE", {"untick", "large"}, false},
        {"medium", "no", {"untick", "large"}, false},
        {"Small", "xTRUEx", {"small"}, true},
    };
    // The first case relies on no CaptureScreen row set yet; later rows overwrite it, since the
    // parameters carry over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        if (c.capture)
            program.store.params.SetParameter("CaptureScreen", c.capture);
        program.store.settings.COMMANDBARSIZE = c.size;
        barCalls.clear();
        ApplyDisplaySettings(program.session, returnTo);
        EXPECT_EQ(barCalls, c.calls);
        EXPECT_EQ(program.startUp.ScreenCaptureEnabled, c.captureOn);
    }
}

// A bad instructor remote keeps the focus in its box and stops any button but Cancel; leaving the
// box for another control checks it too.
TEST_F(SettingsFlowTest, InstructorRemoteCheckHoldsTheFocusExceptForCancel)
{
    SaveCourse("Biology");
    OpenPreferences(Settings(program));
    // The standard set, which the fixture's screen chooses.
    FrmPrefGeneral& general = Settings(program).General(false);
    // The form is made the active window so that focus calls take effect under the test.
    QApplication::setActiveWindow(&general);
    QLineEdit* box = general.txtInstructorRemote;

    struct Case {
        std::string text;
        const char* button;
        const char* title;  // nullptr: accepted
    };
    // A well-formed remote: a leading 0 before the formatted ID.
    const std::string valid = "0" + FormatRemoteID(0x12A4C);
    const Case cases[] = {
        {"12A4C6", "CmdCourse", "Min Required 8 Characters"},
        {"0012A4C00", "CmdRE", "Instructor Remote"},
        {"12A4C600", "CmdSession", "Instructor Remote"},
        {valid, "CmdQP", nullptr},
        {"", "CmdScores", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " then " + c.button);
        // An accepted case leaves the General tab, so the dialog is opened again before the next
        // case.
        if (!general.isVisible())
            OpenPreferences(Settings(program));
        QApplication::setActiveWindow(&general);
        messages.shown.clear();
        // Cut to the eight characters the box holds.
        box->setText(QString::fromStdString(c.text.substr(0, 8)));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        Click(PrefTab::General, c.button);
        if (c.title) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].title, c.title);
            EXPECT_TRUE(general.isVisible()) << "the dialog stays on the General tab";
            EXPECT_TRUE(box->hasFocus());
            // The whole of the refused text is selected so it can be typed over.
            EXPECT_EQ(box->selectedText(), box->text());
        } else {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_FALSE(general.isVisible());
            ASSERT_NE(VisibleForm(), nullptr);
            // An accepted button moved to another tab; Cancel there closes the dialog for the next
            // case.
            VisibleForm()->CmdCancel->click();
        }
    }
    // Leaving the box for another control of the tab checks it too.
    OpenPreferences(Settings(program));
    QApplication::setActiveWindow(&general);
    box->setText("123");
    box->setFocus();
    messages.shown.clear();
    general.txtCourseName->setFocus(Qt::MouseFocusReason);
    // Lets the focus change run its check before the message is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Instructor's remote should be 8 characters long");
    EXPECT_TRUE(box->hasFocus());
    // Cancel leaves without a word, whatever the box holds.
    messages.shown.clear();
    Click(PrefTab::General, "CmdCancel");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(VisibleForm(), nullptr);
}

// The flag compares both rows with the stored letters, so clicking an option that is already
// selected neither sets nor clears it.
TEST_F(SettingsFlowTest, FrequencyFlagFollowsBothRows)
{
    SaveCourse("Biology", "A");
    OpenPreferences(Settings(program));
    Option(PrefTab::General, "optFreq1", 1)->click();
    EXPECT_TRUE(program.preferences.FrequencyChanged);
    // The stored row-two letter is A, so this click changes nothing, and row one still differs.
    Option(PrefTab::General, "optFreq2", 0)->click();  // the selected A of row 2
    EXPECT_TRUE(program.preferences.FrequencyChanged);
    // Both rows are back at the stored letters, so the flag clears.
    Option(PrefTab::General, "optFreq1", 0)->click();
    EXPECT_FALSE(program.preferences.FrequencyChanged);
    Click(PrefTab::General, "CmdCancel");

    // A stored letter no option shows: the fill's A counts as a change.
    program.store.settings.FREQUENCY2 = "E";
    FillPreferenceForms(Settings(program));
    EXPECT_TRUE(program.preferences.FrequencyChanged);
}

TEST_F(SettingsFlowTest, KeysTypedIntoTheBoxesGoThroughTheirFilters)
{
    SaveCourse("Biology");
    OpenPreferences(Settings(program));
    struct Case {
        PrefTab tab;
        const char* box;
        const char* start;
        const char* typed;
        const char* result;
    };
    // Traced: points keep digits and one dot, so "1a.5." gives "1.5". The signed boxes drop a
    // second minus, letters and blanks, so "-x 2" after "-3" gives "-32". The cap keeps three
    // digits, so "12345" gives "123". The remote keeps hexadecimal digits in either case, so "g-a
    // 0F9z" gives "a0F9".
    const Case cases[] = {
        {PrefTab::Scores, "txtPartPoints", "", "1a.5.", "1.5"},
        {PrefTab::Scores, "txtPerfAnyResponse", "5", "-", "5-"},
        {PrefTab::Scores, "txtPerfCorrect", "-3", "-x 2", "-32"},
        {PrefTab::Scores, "txtPerfMaxPoints", "", "12345", "123"},
        {PrefTab::General, "txtInstructorRemote", "", "g-a 0F9z", "a0F9"},
    };
    // The cap option is chosen before the cases, as the cap box is typed into below.
    Settings(program).Scores(false).findChild<QRadioButton*>("optPerf_1")->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit* box = Control<QLineEdit>(c.tab, c.box);
        box->setText(c.start);
        // The cursor goes to the end so that typed keys append.
        box->setCursorPosition(static_cast<int>(box->text().size()));
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text().toStdString(), c.result);
    }
    QLineEdit* box = Control<QLineEdit>(PrefTab::Scores, "txtPartPoints");
    // Backspace gets past the filter and removes the 5; Return adds nothing.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text().toStdString(), "1.");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text().toStdString(), "1.");
    Click(PrefTab::General, "CmdCancel");
}

// The filters let editing and moving keys through while still refusing characters.
TEST_F(SettingsFlowTest, DeleteAndTheMovingKeysReachTheFilteredBoxes)
{
    SaveCourse("Biology");
    OpenPreferences(Settings(program));
    struct Case {
        PrefTab tab;
        const char* box;
    };
    const Case cases[] = {
        {PrefTab::Scores, "txtPartPoints"},
        {PrefTab::Scores, "txtPerfMaxPoints"},
        {PrefTab::General, "txtInstructorRemote"},
    };
    Settings(program).Scores(false).findChild<QRadioButton*>("optPerf_1")->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit* box = Control<QLineEdit>(c.tab, c.box);
        // Home then Right puts the cursor after 1, so Delete takes the 2 and leaves "13".
        box->setText("123");
        box->setCursorPosition(3);
        QTest::keyClick(box, Qt::Key_Home);
        EXPECT_EQ(box->cursorPosition(), 0);
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text().toStdString(), "13");
        // Under X11 the Delete key carries the character DEL.
        QTest::keyClick(box, Qt::Key_Left);
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
        EXPECT_EQ(box->text().toStdString(), "3");
        QTest::keyClick(box, Qt::Key_End);
        EXPECT_EQ(box->cursorPosition(), 1);
        // Typed characters still go through the filter.
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_EQ(box->text().toStdString(), "3");
    }
    Click(PrefTab::General, "CmdCancel");
}

// The support link turns bold under the pointer, opens a mail link when clicked and turns plain
// again; clicking a label selects its option.
TEST_F(SettingsFlowTest, RegistrationTabLinkAndLabel)
{
    std::vector<QUrl> opened;
    // Replaced so a click records the URL instead of opening it.
    Settings(program).openUrl = [&](const QUrl& url) { opened.push_back(url); };
    FrmRegistrationExport& tab = Settings(program).Registration(false);
    FillPreferenceForms(Settings(program));
    tab.LblLink_MouseMove();
    EXPECT_TRUE(tab.LblLink->font().bold());
    EXPECT_EQ(tab.LblLink->cursor().shape(), Qt::PointingHandCursor);
    // Moving over the frame undoes the hover.
    tab.Frame1_MouseMove();
    EXPECT_FALSE(tab.LblLink->font().bold());
    tab.LblLink_MouseMove();
    QTest::mouseClick(tab.LblLink, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString().toStdString(), std::string("mailto:") + kSupportAddress);
    EXPECT_FALSE(tab.LblLink->font().bold());

    // Label11 acts as the caption of display-name option 0.
    QTest::mouseClick(tab.Label11, Qt::LeftButton);
    EXPECT_EQ(tab.OptDisplayNames.Selected(), 0);
}

// One preview at a time; a preview's picture (a megabyte) is held only while
// it shows on screen.
TEST_F(SettingsFlowTest, QuestionTabPreviewsShowOneAtATimeWithTheirPictureOnlyWhileShown)
{
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        frmPrefQuestion& tab = Settings(program).Question(large);
        // Whether each preview holds a picture, as a pair for the two previews.
        auto held = [&] { return std::pair(!tab.pctsample[0]->pixmap().isNull(), !tab.pctsample[1]->pixmap().isNull()); };
        EXPECT_EQ(held(), std::pair(false, false)) << "nothing drawn for a form made hidden";
        // The preview widget is shown, but no picture is drawn while the form is off screen.
        tab.lblSampleButton_MouseMove(0);
        EXPECT_FALSE(tab.pctsample[0]->isHidden());
        EXPECT_EQ(held(), std::pair(false, false)) << "the form is not on screen";

        tab.ShowModeless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
        EXPECT_EQ(held(), std::pair(true, false));
        // Drawn at the size the form asks for its samples.
        EXPECT_EQ(tab.pctsample[0]->pixmap().size(), tab.SampleSize());
        // Moving to the second label hides the first preview and frees its picture.
        tab.lblSampleButton_MouseMove(1);
        EXPECT_TRUE(tab.pctsample[0]->isHidden());
        EXPECT_FALSE(tab.pctsample[1]->isHidden());
        EXPECT_EQ(held(), std::pair(false, true));
        // The dialog closes with the preview up, and opens again with it.
        tab.hide();
        EXPECT_EQ(held(), std::pair(false, false));
        tab.ShowModeless();
        EXPECT_EQ(held(), std::pair(false, true));
        // A pointer move over the frame hides the preview and frees its picture.
        emit tab.Frame1->pointerMoved();
        EXPECT_TRUE(tab.pctsample[1]->isHidden());
        EXPECT_EQ(held(), std::pair(false, false));
        tab.hide();
    }
}

TEST_F(SettingsFlowTest, ThePointerRestingOnALabelKeepsWhatTheLabelShows)
{
    // Real pointer moves: a move over a label is the label's, and the page
    // beneath does not undo it.
    frmPrefQuestion& question = Settings(program).Question(false);
    question.ShowModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
    // Two moves within the widget, so it gets a real move event while the pointer rests there.
    auto rest = [](QWidget* w) {
        QTest::mouseMove(w, w->rect().center());
        QTest::mouseMove(w, w->rect().center() + QPoint(1, 0));
    };
    auto shown = [&] { return std::pair(question.pctsample[0]->isVisible(), question.pctsample[1]->isVisible()); };
    rest(question.lblSampleButton[0]);
    EXPECT_EQ(shown(), std::pair(true, false));
    rest(question.lblSampleButton[1]);
    EXPECT_EQ(shown(), std::pair(false, true));
    // A free spot of the page hides both.
    const QPoint free(3, question.Frame1->height() - 3);
    ASSERT_EQ(question.Frame1->childAt(free), nullptr);
    QTest::mouseMove(question.Frame1, free);
    EXPECT_EQ(shown(), std::pair(false, false));
    question.hide();

    // The support link stays bold while the pointer is on it.
    FrmRegistrationExport& reg = Settings(program).Registration(false);
    reg.ShowModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reg));
    rest(reg.LblLink);
    EXPECT_TRUE(reg.LblLink->font().bold());
    QTest::mouseMove(reg.Frame1, free);
    EXPECT_FALSE(reg.LblLink->font().bold());
    reg.hide();
}

// Counts differ by tab and, for Registration, by set: 21 standard and 17 large. Every balloon has
// a title and text, its window titled the same, and a visible time of 31000.
TEST_F(SettingsFlowTest, EveryFormCarriesItsBalloonsWithTitleAndText)
{
    struct Case {
        PrefTab tab;
        bool large;
        size_t balloons;
    };
    const Case cases[] = {
        {PrefTab::General, false, 12},      {PrefTab::General, true, 12},      {PrefTab::Question, false, 12},
        {PrefTab::Question, true, 12},      {PrefTab::Scores, false, 14},      {PrefTab::Scores, true, 14},
        {PrefTab::Registration, false, 21}, {PrefTab::Registration, true, 17},
    };
    for (const Case& c : cases) {
        PreferenceForm& form = Settings(program).Form(c.tab, c.large);
        SCOPED_TRACE(form.objectName().toStdString());
        ASSERT_EQ(form.Balloons().size(), c.balloons);
        for (const auto& tip : form.Balloons()) {
            EXPECT_FALSE(tip->Title().empty());
            EXPECT_FALSE(tip->TipText().empty());
            ASSERT_NE(tip->TipWindow(), nullptr);
            EXPECT_EQ(tip->TipWindow()->title().toStdString(), tip->Title());
            EXPECT_EQ(tip->VisibleTime(), 31000);
        }
        // The last seven belong to the buttons; Cancel warns.
        const auto& cancel = *form.Balloons()[c.balloons - 5];
        EXPECT_EQ(cancel.Title(), "Cancel");
        EXPECT_EQ(cancel.Icon(), ClsXpToolTip::IconWarning);
        EXPECT_EQ(cancel.ParentWindow(), form.CmdCancel);
    }
    // The export help of a system names its files and its caption.
    const auto& reg = Settings(program).Form(PrefTab::Registration, false).Balloons();
    // The fourth balloon of the standard Registration form, one of the export systems.
    const ClsXpToolTip& angel = *reg[3];
    EXPECT_EQ(angel.Title(), "Angel {Ver 6, 7.1, 7.2}");
    EXPECT_NE(angel.TipText().find("save it as  \"gradebook.csv\""), std::string::npos);
    EXPECT_NE(angel.TipText().find("\"UpLoadFile.csv\" and can then be easily uploaded into  Angel"), std::string::npos);
    // The general option's help is three lines, each of two pieces run together.
    const auto general = std::find_if(reg.begin(), reg.end(), [](const auto& t) { return t->Title() == "None {General}"; });
    ASSERT_NE(general, reg.end());
    EXPECT_EQ((*general)->TipText(),
              "By selecting \"None {General}\", data exported from Markora will not be formatted for any particular "
              "course management system,\r\n"
              "but will be a general (and editable{UploadFile.csv}) csv file. Registration is required in order to "
              "give your students credit for their votes. \r\n"
              "To enable registration, you must create a text file called Roster.txt in your class folder. Consult "
              "the user guide for detailed instructions.");
    // Unloading destroys them.
    Settings(program).UnloadAll();
    // After UnloadAll each balloon's window is gone.
    for (const auto& tip : reg)
        EXPECT_EQ(tip->TipWindow(), nullptr);
}

// On both form sets: the Scores tab's cap box is drawn whole where its
// option leaves room for it, and the General tab's bar-size heading keeps
// to one line beside "(Actual Size)".
TEST_F(SettingsFlowTest, TheCapBoxAndTheBarSizeHeadingShowWhole)
{
    // The cap box must show whole and sit between "exceed" and "points" of its option's caption.
    // The bar-size heading must fit its width, and "(Actual Size)" must start at or past its right
    // edge.
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large fonts" : "standard");
        PreferenceForm& scores = Settings(program).Form(PrefTab::Scores, large);
        scores.ShowModeless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scores));
        const auto* box = scores.findChild<QLineEdit*>(QStringLiteral("txtPerfMaxPoints"));
        const auto* yes = scores.findChild<QRadioButton*>(QStringLiteral("optPerf_1"));
        // The visible part of the box is its full size, so nothing covers or clips it.
        const QRect shown = box->visibleRegion().boundingRect();
        EXPECT_EQ(shown.height(), box->height());
        EXPECT_EQ(shown.width(), box->width());
        // Between "exceed" and "points" of the option's caption.
        const QFontMetrics fm(yes->font());
        QStyleOptionButton opt;
        opt.initFrom(yes);
        // Where the option's caption text starts, measured from the style.
        const int textLeft = yes->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, yes).left();
        // The box's rectangle in the option's coordinates, found through their positions on the
        // form.
        const QRect boxInYes(box->mapTo(&scores, QPoint(0, 0)) - yes->mapTo(&scores, QPoint(0, 0)), box->size());
        EXPECT_GT(boxInYes.left(), textLeft + fm.horizontalAdvance(QStringLiteral("Yes;  maximum not to exceed")));
        EXPECT_LT(boxInYes.right(),
                  textLeft + fm.horizontalAdvance(yes->text()) - fm.horizontalAdvance(QStringLiteral("points")));
        scores.hide();

        PreferenceForm& general = Settings(program).Form(PrefTab::General, large);
        general.ShowModeless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&general));
        const auto* heading = general.findChild<QLabel*>(QStringLiteral("Label5"));
        const auto* actualSize = general.findChild<QLabel*>(QStringLiteral("Label6"));
        // The heading's text fits its width on one line.
        EXPECT_LE(QFontMetrics(heading->font()).horizontalAdvance(heading->text()), heading->contentsRect().width());
        EXPECT_GE(actualSize->x(), heading->geometry().right());
        general.hide();
    }
}

// The pattern finds three or more blanks between two other characters.
TEST_F(SettingsFlowTest, CaptionsBreakTheirLinesWithLineBreaksNotRunsOfBlanks)
{
    // A run of blanks would be drawn as a gap wherever the line does not
    // happen to wrap there. Only the cap option keeps one: its box sits in it.
    const QRegularExpression run(QStringLiteral("\\S {3,}\\S"));
    for (bool large : {false, true})
        for (PrefTab tab : {PrefTab::General, PrefTab::Question, PrefTab::Scores, PrefTab::Registration}) {
            PreferenceForm& form = Settings(program).Form(tab, large);
            SCOPED_TRACE(form.objectName().toStdString());
            for (const QLabel* label : form.findChildren<QLabel*>())
                EXPECT_FALSE(run.match(label->text()).hasMatch()) << label->objectName().toStdString();
            for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
                // The cap option is left out, since its caption holds a run of blanks where the
                // box sits.
                if (button->objectName() != QStringLiteral("optPerf_1")) {
                    EXPECT_FALSE(run.match(button->text()).hasMatch()) << button->objectName().toStdString();
                }
            }
            if (tab == PrefTab::Question) {
                // The caption breaks at a newline into exactly these two lines.
                EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label5"))->text().split(QLatin1Char('\n')),
                          QStringList({QStringLiteral("5. Would you like a pop-up window to appear before"),
                                       QStringLiteral("each question so you can enter question information?")}));
            }
        }
}

} // namespace
