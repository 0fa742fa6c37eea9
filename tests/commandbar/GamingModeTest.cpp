// Gaming mode through the real windows: the bar's arrow opens the menu, its
// "Gaming Mode" entry (enabled only for DEBUG) shows the settings form in its
// own modal loop, where the instructor's clicks and keys are played; Start
// stores the choices and turns gaming mode on for a number above 0, Cancel
// and Escape change nothing. The vote list is made but never shown.
#include "MenuFixture.h"

#include "commandbar/frmGameList.h"
#include "commandbar/frmGamingSettings.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace quibbo::test {
namespace {

using Events = std::vector<std::string>;

class GamingModeTest : public MenuFixture {
protected:
    // Each modal dialog shown runs PlayModal inside its own loop, so a play runs while the form is
    // modal, as it would in the program.
    GamingModeTest()
    {
        // The settings form runs its own modal loop, as in the program; the
        // play runs inside it once it shows.
        program.modals.onShown = [this](QDialog& d) { PlayModal(d); };
        // The bar is shown so that mouse clicks on its arrow are delivered.
        bar->show();
    }

    // Gives the menu's own settings form, so tests can check it after its modal loop has ended.
    frmGamingSettings& Settings() { return menu->GameModeSettings(); }

    // Plays `play` in the next modal window once its loop runs; a window the
    // play leaves open is a fault (it is closed so the test goes on).
    void WhenModalShown(std::function<void(QWidget&)> play) { modalPlay = std::move(play); }
    // The play is moved out and cleared before it runs, so each play is used once, and a second
    // modal window with no new play is reported.
    void PlayModal(QDialog& w)
    {
        auto play = std::move(modalPlay);
        modalPlay = nullptr;
        if (!play) {
            ADD_FAILURE() << "no play for " << w.objectName().toStdString();
            // Rejecting ends the modal loop, so a window with no play cannot hang the test.
            w.reject();
            return;
        }
        // Tests compare this count before and after a click to prove that the form really showed.
        ++modalsPlayed;
        play(w);
        // Hiding ends the modal loop after the failure is reported, so the test goes on.
        if (w.isVisible()) {
            ADD_FAILURE() << w.objectName().toStdString() << " left open";
            w.hide();
        }
    }

    // The arrow, then "Gaming Mode", as the instructor clicks them.
    void ClickGamingMode()
    {
        // The assert stops the test before it clicks an entry on a menu that never opened.
        QTest::mouseClick(bar->cmdLoan, Qt::LeftButton);
        ASSERT_TRUE(Menu().isVisible());
        QTest::mouseClick(Menu().cmdGamingMode, Qt::LeftButton);
    }

    // Set by WhenModalShown and emptied by PlayModal before it runs.
    std::function<void(QWidget&)> modalPlay;
    int modalsPlayed = 0;
};

TEST_F(GamingModeTest, TheMenuEntryOpensTheSettingsOnlyForDebugAfterClosingTheOtherWindows)
{
    struct Case {
        const char* commandLine;
        bool reached;
    } cases[] = {{"DEBUG", true}, {" debug ", true}, {"", false}, {"DEBUG Physics", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("command line \"") + c.commandLine + "\"");
        program.startUp.CommandLine = c.commandLine;
        // The on-the-fly window is opened first, so the play can see that it has been unloaded
        // once the settings form shows.
        OpenOnTheFly("Fly", "Why?", "C");
        const int played = modalsPlayed;
        std::vector<std::string> seen;
        if (c.reached) {
            // Everything is recorded from inside the modal loop, since by the time the click
            // returns the form is already gone.
            WhenModalShown([&](QWidget& w) {
                seen.push_back(w.objectName().toStdString());
                seen.push_back(Menu().isVisible() ? "menu shown" : "menu hidden");
                seen.push_back(bar->MenuIsOpen ? "menu open" : "menu closed");
                seen.push_back(Fly().Loaded() ? "on the fly loaded" : "on the fly unloaded");
                const auto loaded = menu->LoadedWindows();
                seen.push_back("loaded: " + loaded.back()->objectName().toStdString());
                // Pressing Cancel closes the form, so PlayModal finds nothing left open.
                QTest::mouseClick(static_cast<frmGamingSettings&>(w).cmdClose, Qt::LeftButton);
            });
        }
        ClickGamingMode();
        EXPECT_EQ(Menu().cmdGamingMode->isEnabled(), c.reached);
        if (c.reached) {
            EXPECT_EQ(modalsPlayed, played + 1);
            EXPECT_EQ(seen, (std::vector<std::string>{"frmGamingSettings", "menu hidden", "menu closed",
                                                      "on the fly unloaded", "loaded: frmGamingSettings"}));
            // The only event recorded is "unload registration".
            EXPECT_EQ(events, (Events{"unload registration"}));
            EXPECT_FALSE(Menu().Loaded());
        } else {
            EXPECT_EQ(modalsPlayed, played);
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(Menu().isVisible()) << "a disabled entry does nothing";
            EXPECT_TRUE(Fly().Loaded());
            QTest::mouseClick(bar->cmdLoan, Qt::LeftButton);  // closes the menu
        }
        EXPECT_FALSE(Settings().isVisible());
        EXPECT_FALSE(Settings().Loaded());
        // Gaming mode stays off in every case: either Cancel was pressed or the entry did nothing.
        EXPECT_FALSE(menu->gaming.GamingMode);
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(GamingModeTest, StartStoresTheChoicesAndANumberAboveZeroTurnsGamingModeOn)
{
    program.startUp.CommandLine = "DEBUG";
    struct Case {
        const char* confirmation;  // the option clicked in each group; empty: as designed
        const char* list;
        const char* typed;  // replaces the "5"; nullptr: left as it is
        bool firstVoteOnly, listAll;
        int number;
        bool gaming;
    } cases[] = {
        {"", "", nullptr, true, false, 5, true},
        {"optFinalVote", "optAll", "12", false, true, 12, true},
        {"Option1", "optRegisteredOnly", "0", false, false, 0, false},
        {"optFirstVote", "optAll", "abc", true, true, 0, false},
        {"optFinalVote", "", " 3.7 ", false, false, 4, true},
        {"", "optAll", "3 votes", true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(as designed)");
        // Reset before each case, so the stored values come from this Start; no case expects a
        // number of -1.
        menu->gaming.GamingMode = false;
        menu->gaming.GameStudentNumber = -1;
        WhenModalShown([&](QWidget& w) {
            // The form is used as it was shown, with its design defaults checked before any click.
            auto& form = static_cast<frmGamingSettings&>(w);
            // Every showing starts from the design, whatever the last one set.
            EXPECT_EQ(form.txtStudentNumber->text(), "5");
            EXPECT_TRUE(form.optFirstVote->isChecked());
            EXPECT_TRUE(form.optRegisteredOnly->isChecked());
            for (const char* name : {c.confirmation, c.list})
                if (*name)
                    QTest::mouseClick(form.findChild<QRadioButton*>(name), Qt::LeftButton, {}, QPoint(4, 4));
            if (c.typed) {
                // The text is selected so the typed characters replace the "5" rather than join
                // it.
                form.txtStudentNumber->selectAll();
                QTest::keyClicks(form.txtStudentNumber, c.typed);
            }
            QTest::mouseClick(form.cmdStart, Qt::LeftButton);
        });
        ClickGamingMode();
        // &c - cases is the case's index, so the count must grow by one per case: the first case
        // gives 1, the sixth gives 6.
        EXPECT_EQ(modalsPlayed, &c - cases + 1);
        // The cases show that only "First vote" keeps GameFirstVoteOnly true, "12" and " 3.7 "
        // give 12 and 4, and "0", "abc" and "3 votes" give 0, which leaves gaming mode off.
        EXPECT_EQ(menu->gaming.GameFirstVoteOnly, c.firstVoteOnly);
        EXPECT_EQ(menu->gaming.GameListAll, c.listAll);
        EXPECT_EQ(menu->gaming.GameStudentNumber, c.number);
        EXPECT_EQ(menu->gaming.GamingMode, c.gaming);
        EXPECT_FALSE(Settings().isVisible());
        EXPECT_FALSE(Settings().Loaded());
        EXPECT_FALSE(Menu().Loaded());
        EXPECT_FALSE(bar->MenuIsOpen);
    }
}

TEST_F(GamingModeTest, CancelOrEscapeLeavesEverythingAsItWas)
{
    program.startUp.CommandLine = "DEBUG";
    // Values that no play in the loop would store, so any write made on leaving would show.
    menu->gaming.GamingMode = true;
    menu->gaming.GameListAll = true;
    menu->gaming.GameStudentNumber = 9;
    const std::pair<const char*, std::function<void(frmGamingSettings&)>> cases[] = {
        {"Cancel", [](frmGamingSettings& f) { QTest::mouseClick(f.cmdClose, Qt::LeftButton); }},
        {"Escape", [](frmGamingSettings& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"close button", [](frmGamingSettings& f) { f.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const auto& leave = c.second;
        WhenModalShown([&](QWidget& w) {
            auto& form = static_cast<frmGamingSettings&>(w);
            // The form is changed before leaving it, so a way out that kept the changes would
            // alter the stored values.
            QTest::mouseClick(form.optFinalVote, Qt::LeftButton, {}, QPoint(4, 4));
            form.txtStudentNumber->setText("0");
            leave(form);
        });
        ClickGamingMode();
        EXPECT_FALSE(Settings().isVisible());
        EXPECT_FALSE(Settings().Loaded());
        EXPECT_TRUE(menu->gaming.GamingMode);
        EXPECT_TRUE(menu->gaming.GameListAll);
        EXPECT_EQ(menu->gaming.GameStudentNumber, 9);
    }
    // Each of the three ways out was played exactly once.
    EXPECT_EQ(modalsPlayed, 3);
}

TEST_F(GamingModeTest, TheFormsShowTheirCaptions)
{
    frmGamingSettings& s = Settings();
    // Loaded and then shown, so the widgets' visibility and geometry can be read.
    s.Load();
    const std::pair<QWidget*, const char*> captions[] = {
        {s.fraVoteConfirmation, "Student Vote Confirmation"},
        {s.optFirstVote, "Register First vote only"},
        {s.optFinalVote, "Register Final Vote Only"},
        {s.Option1, "Register Correct Vote only"},
        {s.fraListOptions, "List Options"},
        {s.lblDisplayFirst, "Display First"},
        {s.txtStudentNumber, "5"},
        {s.lblVotesOnly, "Votes only"},
        {s.optRegisteredOnly, "List registered students only"},
        {s.optAll, "List all students"},
        {s.cmdStart, "Start"},
        {s.cmdClose, "Cancel"},
    };
    s.show();
    for (const auto& [w, caption] : captions) {
        SCOPED_TRACE(caption);
        // Group boxes carry their caption as "title"; buttons, labels and the number box carry
        // theirs as "text".
        QString text = w->property("title").toString();
        if (text.isEmpty())
            text = w->property("text").toString();
        EXPECT_EQ(text, caption);
        EXPECT_TRUE(w->isVisible());
        // Wholly inside the form, and wide enough for its caption.
        EXPECT_TRUE(s.rect().contains(QRect(w->mapTo(&s, QPoint(0, 0)), w->size())));
        // The widget must be at least as wide as its caption in its own font.
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(caption));
    }
    s.Unload();

    frmGameList& list = menu->GameList();
    // The vote list is made by the menu, but nothing in these flows shows it.
    EXPECT_FALSE(list.isVisible()) << "never shown";
    EXPECT_EQ(list.windowTitle(), "Vote Details");
    QStringList columns;
    for (int i = 0; i < list.lvwVotes->columnCount(); ++i)
        columns << list.lvwVotes->headerItem()->text(i);
    EXPECT_EQ(columns, (QStringList{"SrNo", "Last Name", "Middle Name", "First Name", "Time"}));
    EXPECT_EQ(list.cmdRefresh->text(), "Refresh");
    EXPECT_EQ(list.cmdClose->text(), "Close");
    std::vector<std::string> raised;
    // The two signals are recorded in the order they are raised, so each button is tied to its own
    // signal.
    QObject::connect(&list, &frmGameList::RefreshList, [&] { raised.push_back("RefreshList"); });
    QObject::connect(&list, &frmGameList::CloseList, [&] { raised.push_back("CloseList"); });
    list.show();
    QTest::mouseClick(list.cmdRefresh, Qt::LeftButton);
    QTest::mouseClick(list.cmdClose, Qt::LeftButton);
    EXPECT_EQ(raised, (std::vector<std::string>{"RefreshList", "CloseList"}));
    list.hide();
}

} // namespace
} // namespace quibbo::test
