// The pop-up menu: opening and closing by the arrow and by its own timer,
// one event per entry, the anonymous choice and START's caption,
// Loan/Register with the frequency alert, the question before the
// on-the-fly window's text is lost, the settings during a session and the
// on-the-fly entry. Gaming mode has its own tests.
#include "MenuFixture.h"
#include "controls/WindowHelpers.h"

#include <QCheckBox>

namespace quibbo::test {
namespace {

class MenuTest : public MenuFixture {};

using Events = std::vector<std::string>;

// The menu's own timer hides and unloads it but leaves the bar's MenuIsOpen mark set. The next
// arrow press therefore only clears the mark, and a second press opens the menu. Gaming mode stays
// disabled on an ordinary opening.
TEST_F(MenuTest, ClosesItselfAfterFiveSecondsAndTheArrowThenNeedsTwoPresses)
{
    ClickArrow();
    ASSERT_TRUE(Menu().isVisible());
    EXPECT_TRUE(bar->MenuIsOpen);
    EXPECT_TRUE(Menu().TmrKill->isActive());
    EXPECT_EQ(Menu().TmrKill->interval(), 5000);
    EXPECT_FALSE(Menu().cmdGamingMode->isEnabled());
    EXPECT_TRUE(Menu().CmdOnTheFly->isEnabled());

    // The timer handler is called directly instead of waiting out the 5000 ms interval.
    Menu().TmrKill_Timer();
    EXPECT_FALSE(Menu().isVisible());
    EXPECT_FALSE(Menu().Loaded());
    EXPECT_FALSE(Menu().TmrKill->isActive());
    EXPECT_TRUE(bar->MenuIsOpen) << "only the bar and the commands clear it";

    ClickArrow();
    EXPECT_FALSE(Menu().isVisible()) << "the first press only clears the mark";
    EXPECT_FALSE(bar->MenuIsOpen);
    ClickArrow();
    EXPECT_TRUE(Menu().isVisible());
    EXPECT_TRUE(bar->MenuIsOpen);

    // DISPLAY and the start of a question unload it and leave the mark.
    bar->cmdDisplay_Click();
    EXPECT_FALSE(Menu().Loaded());
    EXPECT_TRUE(bar->MenuIsOpen);
    // The mark is cleared by hand so the next arrow press opens the menu at once instead of only
    // clearing the mark.
    bar->MenuIsOpen = false;
    ClickArrow();
    ClickStart();
    EXPECT_FALSE(Menu().Loaded());
    EXPECT_TRUE(bar->MenuIsOpen);
    // Neither DISPLAY nor START reaches the registration or settings screens, so the fixture
    // recorded nothing.
    EXPECT_TRUE(events.empty());
}

// OpenMenu puts the menu at the given point and sizes it from twips. Its second argument enables
// Gaming mode, whose frame lies at or below the menu's height.
TEST_F(MenuTest, OpensWhereTheBarSaysWithGamingModeOnlyForDebug)
{
    menu->OpenMenu(QPoint(120, 45), true);
    EXPECT_EQ(Menu().pos(), QPoint(120, 45));
    EXPECT_EQ(Menu().size(), QSize(TwipsToPx(3345), TwipsToPx(2070)));
    EXPECT_TRUE(Menu().cmdGamingMode->isEnabled());
    EXPECT_GE(Menu().fraGamingMode->y(), Menu().height()) << "below the visible area";
    // CloseMenu unloads the form. The next OpenMenu with false therefore starts from the design,
    // and the earlier enabling does not carry over.
    menu->CloseMenu();
    menu->OpenMenu(QPoint(0, 0), false);
    EXPECT_FALSE(Menu().cmdGamingMode->isEnabled()) << "a fresh load starts from the design";
}

// A bare FrmMenu with an owner that records calls tests the form without MenuCommands. Each button
// must raise exactly one signal. Settings first asks the owner to clear the cancelled mark and
// only then raises its signal.
TEST_F(MenuTest, EachEntryRaisesItsOneEvent)
{
    Events raised;
    struct Owner : MenuOwner {
        Events& raised;
        explicit Owner(Events& r) : raised(r) {}
        void ClearPreferencesCancelled() override { raised.push_back("clear cancelled"); }
        // Returning true keeps the anonymous check box usable, so its click reaches its signal.
        bool AnonymousChoiceOpen() const override { return true; }
    } owner(raised);
    FrmMenu m(program.session, owner);
    QObject::connect(&m, &FrmMenu::Register, [&] { raised.push_back("Register"); });
    QObject::connect(&m, &FrmMenu::OnTheFly, [&] { raised.push_back("OnTheFly"); });
    QObject::connect(&m, &FrmMenu::SettingsAndPreferences, [&] { raised.push_back("SettingsAndPreferences"); });
    QObject::connect(&m, &FrmMenu::AnonymousVoting, [&] { raised.push_back("AnonymousVoting"); });
    QObject::connect(&m, &FrmMenu::GamingMode, [&] { raised.push_back("GamingMode"); });
    m.show();
    // Gaming mode is enabled by hand because an ordinary show leaves it disabled, and a disabled
    // button raises nothing when clicked.
    m.cmdGamingMode->setEnabled(true);

    const std::pair<QAbstractButton*, Events> cases[] = {
        {m.CmdRegister, {"Register"}},
        {m.CmdOnTheFly, {"OnTheFly"}},
        {m.CmdSP, {"clear cancelled", "SettingsAndPreferences"}},
        {m.chkAnonymousVoting, {"AnonymousVoting"}},
        {m.cmdGamingMode, {"GamingMode"}},
    };
    for (const auto& [button, expected] : cases) {
        SCOPED_TRACE(button->objectName().toStdString());
        raised.clear();
        button->click();
        EXPECT_EQ(raised, expected);
    }
}

// Ticking the anonymous choice does several things: it sets the store's flag and adds " (*)" to
// START's caption. It closes the menu and clears the mark. It unloads the on-the-fly window
// without the lose-your-changes question, and it unloads the registration windows.
TEST_F(MenuTest, AnonymousChoiceSetsTheStartCaptionAndClosesTheOtherWindows)
{
    OpenOnTheFly("Fly", "Why?", "A");
    ClickArrow();
    Menu().chkAnonymousVoting->click();
    EXPECT_TRUE(store.tables.AnonymousQuestion);
    EXPECT_EQ(Caption(), "START (*)");
    EXPECT_FALSE(Menu().Loaded());
    EXPECT_FALSE(bar->MenuIsOpen);
    EXPECT_FALSE(Fly().Visible());
    EXPECT_EQ(Fly().TitleText(), "") << "the window is unloaded";
    EXPECT_TRUE(messages.shown.empty()) << "no question before";
    EXPECT_EQ(events, Events{"unload registration"});

    // The next opening shows the choice without acting on it.
    events.clear();
    // On reopening, the check box reflects the stored flag. Setting it on load must not act as a
    // click, so no events are recorded.
    ClickArrow();
    EXPECT_TRUE(Menu().isVisible());
    EXPECT_TRUE(Menu().chkAnonymousVoting->isChecked());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Caption(), "START (*)");

    // Unticking clears the flag and drops the marker from the caption.
    Menu().chkAnonymousVoting->click();
    EXPECT_FALSE(store.tables.AnonymousQuestion);
    EXPECT_EQ(Caption(), "START");

    // Ticked again, it marks the next poll, and the poll's log ends it.
    ClickArrow();
    Menu().chkAnonymousVoting->click();
    ClickStart();
    EXPECT_EQ(Caption(), "STOP (*)");
    // Record 1 is the poll just started with the choice ticked, so it is stored as anonymous.
    EXPECT_TRUE(Record(1).Anonymous);
    Tick();
    ClickStart();
    Tick();
    // The flag survives the STOP click. It is cleared only by the following tick, which serves the
    // stop and writes the log, as the unchecked box afterwards confirms.
    EXPECT_FALSE(store.tables.AnonymousQuestion);
    ClickArrow();
    EXPECT_FALSE(Menu().chkAnonymousVoting->isChecked());
}

// After STOP, START stays disabled until the next tick serves the stop. The anonymous box is
// disabled for that span, since the pending log write would undo any choice made meanwhile.
TEST_F(MenuTest, AnonymousChoiceWaitsUntilTheLastPollIsWritten)
{
    ClickStart();
    Tick();
    ClickStart();
    ASSERT_FALSE(bar->cmdStart->isEnabled()) << "the stop is still to be served";
    ClickArrow();
    EXPECT_FALSE(Menu().chkAnonymousVoting->isEnabled())
        << "the log write of the stop would clear a choice made now";

    Menu().TmrKill_Timer();
    Tick();
    ASSERT_TRUE(bar->cmdStart->isEnabled());
    // Two presses are needed because the timer left the mark set, so the first press only clears
    // it.
    ClickArrow();
    ClickArrow();
    ASSERT_TRUE(Menu().isVisible());
    EXPECT_TRUE(Menu().chkAnonymousVoting->isEnabled());
    Menu().chkAnonymousVoting->click();
    EXPECT_EQ(Caption(), "START (*)");
    EXPECT_TRUE(store.tables.AnonymousQuestion);
}

// The alert dialog comes before the registration only when three things hold: the two frequencies
// differ after trimming and case folding, FREQUENCYALERT is not "4", and WarnBaseCode is on. For
// example, " b " against "A" with an empty setting alerts, while "A" against "A" does not.
TEST_F(MenuTest, LoanRegisterShowsTheFrequencyAlertWhenDueThenTheRegistration)
{
    struct Case {
        const char* f1;
        const char* f2;
        const char* alertSetting;
        bool warn;
        bool alert;
    };
    const Case cases[] = {
        {"B", "A", "1", true, true},   {" b ", "A", "", true, true}, {"A", "C", "2", true, true},
        {"A", "A", "1", true, false},  {"B", "A", "4", true, false}, {"B", "A", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.f1) + "/" + c.f2 + " alert " + c.alertSetting + (c.warn ? " warn" : ""));
        store.settings.FREQUENCY1 = c.f1;
        store.settings.FREQUENCY2 = c.f2;
        store.settings.FREQUENCYALERT = c.alertSetting;
        program.channel.WarnBaseCode = c.warn;
        if (c.alert)
            ScriptAlertClose();
        // The histogram is shown so the test can see that Register hides it in every case.
        Display(program).Histogram().show();
        events.clear();

        ClickArrow();
        Menu().CmdRegister->click();
        const Events expected = c.alert ? Events{"modal:frmWarnBaseCode", "registration with roll call"}
                                        : Events{"registration with roll call"};
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(Display(program).HistogramVisible());
        EXPECT_FALSE(Menu().Loaded());
        EXPECT_FALSE(bar->MenuIsOpen);
    }
    // Every scripted alert was consumed, so no expected alert went missing.
    EXPECT_TRUE(modalScript.empty());
}

// With text in the on-the-fly window, both Register and Settings ask before losing it. No leaves
// the window, its texts, the menu and the mark as they were, although Settings has already cleared
// the cancelled mark by then. Yes unloads the window and the menu.
TEST_F(MenuTest, RegistrationAndSettingsAskBeforeTheOnTheFlyTextIsLost)
{
    struct Case {
        const char* entry;
        Events beforeAnswer;
    };
    const Case cases[] = {{"CmdRegister", {}}, {"CmdSP", {"clear cancelled"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        messages.shown.clear();
        bar->show();
        // Both continue-session flags are reset so the check after No shows that Settings stopped
        // before marking the session.
        program.preferences.blnContinueSession = program.preferences.blnContinueSessionFromSP = false;
        OpenOnTheFly("Fly", "Why?", "C");
        ClickArrow();
        // Entries are looked up by object name so one loop covers both buttons.
        auto* entry = Menu().findChild<QAbstractButton*>(QString::fromLatin1(c.entry));
        ASSERT_NE(entry, nullptr);

        messages.answers = {MsgResult::No};
        entry->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        const auto& box = messages.shown[0];
        EXPECT_EQ(box.text, "Any Changes made to 'On The Fly' Screen will be completely lost, \r\n"
                            " Are you sure you want to continue..?");
        EXPECT_EQ(box.title, "Confirm Close");
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.icon, MsgIcon::Question);
        EXPECT_EQ(events, c.beforeAnswer) << "No does nothing more";
        EXPECT_TRUE(Fly().Visible());
        EXPECT_EQ(Fly().TitleText(), "Fly");
        EXPECT_EQ(Fly().QuestionText(), "Why?");
        EXPECT_TRUE(Menu().isVisible()) << "until its timer closes it";
        EXPECT_TRUE(bar->MenuIsOpen);
        EXPECT_FALSE(program.preferences.blnContinueSession);

        // The same entry is clicked again, this time answering Yes.
        messages.answers = {MsgResult::Yes};
        entry->click();
        EXPECT_EQ(messages.shown.size(), 2u);
        EXPECT_FALSE(Fly().Loaded());
        EXPECT_EQ(Fly().TitleText(), "");
        EXPECT_FALSE(Menu().Loaded());
        EXPECT_FALSE(bar->MenuIsOpen);
    }
}

// Settings during a session hides the bar and histogram and marks the session to continue from the
// settings screens. It also clears StartUpMode. The fixture's OpenPreferences resets the counter
// to 1, as a welcome-screen load would, yet the test expects the 7 set here to remain.
TEST_F(MenuTest, SettingsDuringASessionHideTheBarAndKeepTheQuestionCounter)
{
    store.tables.NextQuestionNumber = 7;
    bar->show();
    Display(program).Histogram().show();
    ClickArrow();
    Menu().CmdSP->click();
    EXPECT_TRUE(messages.shown.empty()) << "no on-the-fly window, no question";
    EXPECT_EQ(events, (Events{"clear cancelled", "preferences"}));
    EXPECT_FALSE(bar->isVisible()) << "the settings screens bring it back";
    EXPECT_FALSE(Display(program).HistogramVisible());
    EXPECT_TRUE(program.preferences.blnContinueSession);
    EXPECT_TRUE(program.preferences.blnContinueSessionFromSP);
    EXPECT_TRUE(program.preferences.SettingPreferences);
    EXPECT_FALSE(program.startUp.StartUpMode) << "a quit would take the session for the welcome screen";
    EXPECT_EQ(store.tables.NextQuestionNumber, 7);
    EXPECT_FALSE(Menu().Loaded());
    EXPECT_FALSE(bar->MenuIsOpen);
}

// Question on the fly unloads the registration windows, moves the bar to (0, 0), hides the
// histogram and shows the window. Used again while the window is open, it empties the window's
// three texts without asking, unlike Register and Settings.
TEST_F(MenuTest, QuestionOnTheFlyOpensTheWindowEmptyEveryTime)
{
    bar->move(300, 200);
    Display(program).Histogram().show();
    ClickArrow();
    Menu().CmdOnTheFly->click();
    EXPECT_EQ(events, Events{"unload registration"});
    EXPECT_EQ(bar->pos(), QPoint(0, 0));
    EXPECT_FALSE(Display(program).HistogramVisible());
    EXPECT_TRUE(Fly().Visible());
    EXPECT_FALSE(Menu().Loaded());
    EXPECT_FALSE(bar->MenuIsOpen);

    Fly().TxtTitle->setText("Old");
    Fly().TxtQuestion->setPlainText("Old text");
    Fly().txtPassword->setText("B");
    ClickArrow();
    Menu().CmdOnTheFly->click();
    EXPECT_TRUE(messages.shown.empty()) << "the open window loses its text without a question";
    EXPECT_TRUE(Fly().Visible());
    EXPECT_EQ(Fly().TitleText(), "");
    EXPECT_EQ(Fly().QuestionText(), "");
    EXPECT_EQ(Fly().AnswerText(), "");
}

// LoadedWindows is empty before anything opens. After that it lists the menu first and the
// on-the-fly window second.
TEST_F(MenuTest, LoadedWindowsForTheEnd)
{
    EXPECT_TRUE(menu->LoadedWindows().empty());
    OpenOnTheFly("", "", "");
    ClickArrow();
    const auto loaded = menu->LoadedWindows();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->objectName(), "FrmMenu");
    EXPECT_EQ(loaded[1]->objectName(), "frmNewOnTheFlyQuestion");
}

} // namespace
} // namespace quibbo::test
