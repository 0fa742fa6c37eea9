/*
 * Tests the roll-call screen (frmRegister) and the manual registration dialog (frmNewRemoteID),
 * both reached through the CourseScreens object the Program provides. The fixture builds a Program
 * on a temporary folder with a fake clock and scripted message boxes, a four-row roster and a 1280
 * x 1024 screen at 96 dots per inch. Each test drives a dialog through program.modals.onShown,
 * which runs a script when a modal dialog is shown. It then checks the store, RemoteID.csv, the
 * ini settings, the timers or the layout. Manual, OpenRollCall and InEveryLayout wrap that
 * script-then-show sequence so tests only supply what the instructor does inside the dialog.
 */
#include "store/RemoteId.h"
#include "app/Program.h"
#include "commandbar/frmCommand.h"
#include "controls/CaptionFit.h"
#include "controls/CustomButton.h"
#include "controls/Fonts.h"
#include "courses/CourseScreens.h"
#include "courses/frmNewRemoteID.h"
#include "courses/frmRegister.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "support/TempDir.h"
#include "support/Fakes.h"
#include "support/Ink.h"
#include "support/FakeBarWindows.h"
#include "support/TypeText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quibbo;
using namespace quibbo::test;

namespace {

// The remote used wherever a test needs one registered; it always goes through FormatRemoteID,
// which gives the text written to RemoteID.csv and compared against.
constexpr std::int32_t kRemote = 0x1A2B3C;

class RegistrationScreensTest : public ::testing::Test {
protected:
    // program takes references to clock and messages, so message boxes land in messages.shown and
    // time moves only through clock.Advance.
    RegistrationScreensTest() : program(PlatformServices{clock, messages})
    {
        Store& s = program.store;
        s.ProgramFolder = dir.path();
        s.CourseFolder = dir / "Course";
        // The session data folder is made before the registrations file is pointed into it, so
        // writing RemoteID.csv has a folder to land in.
        MakeDirectory(s.SessionDataFolder());
        s.registrations.RemoteIDFile = (s.SessionDataFolder() / "RemoteID.csv").string();
        Student(1, "111", "Smith", "John");
        Student(2, "222", "adams", "Amy");
        // Row 3 has an empty ID, so the student list test expects only rows 1, 2 and 4 in the box.
        Student(3, "", "Nobody", "Blank");
        Student(4, "444", "Zed", "Zoe");
        // The default mode fits the design layout: the first test expects BandTop 3150 with it.
        program.screen.Set(ScreenMode{1280, 1024, 96});
    }

    void Student(int row, const std::string& id, const std::string& last, const std::string& first)
    {
        // Rows are indexed as given, so row 0 stays unused. RosterCount only ever rises to the
        // highest row written; for example, Student(5, ...) after the four fixture rows makes it
        // 5.
        program.store.roster.Roster[static_cast<std::size_t>(row)] = RosterEntry{id, last, first, last};
        program.store.roster.RosterCount = static_cast<std::int16_t>(std::max<int>(row, program.store.roster.RosterCount));
    }

    // Manual registration as the instructor fills and leaves it.
    void Manual(bool withRollCall, const std::function<void(frmNewRemoteID&)>& play)
    {
        // The lambda holds play by reference; that is sound only because onShown is reset to
        // nullptr before Manual returns, so no later dialog runs a script whose play is gone.
        program.modals.onShown = [&](QDialog& d) {
            auto& dialog = dynamic_cast<frmNewRemoteID&>(d);
            play(dialog);
            // Hiding ends the modal showing even when the script left the dialog open, for example
            // after a refused ID kept it visible.
            dialog.hide();
        };
        // withRollCall decides whether the Reg button is offered: visible when true, hidden from
        // the welcome screen's path when false.
        screens.ShowManualRegistration(withRollCall);
        program.modals.onShown = nullptr;
    }

    void OpenRollCall()
    {
        // Clicking Reg in manual registration is what starts roll call; the dialog then hides
        // itself and is unloaded.
        Manual(true, [](frmNewRemoteID& d) { d.cmdReg_Click(); });
    }

    // Roll call opened in the design layout, in the compact one, and in the
    // compact one made smaller for a 1024 x 768 screen whose windows are
    // scaled to its 120 dots per inch (819 by 614 of their pixels).
    void InEveryLayout(const std::function<void(frmRegister&)>& check)
    {
        // Design layout, compact layout, and compact layout on a 1024 x 768 screen at 120 dpi
        // whose windows get only 819 by 614 pixels.
        for (const ScreenMode m :
             {ScreenMode{1280, 1024, 96}, ScreenMode{1024, 768, 120}, ScreenMode{1024, 768, 120, 819, 614}}) {
            SCOPED_TRACE(std::to_string(m.dpi) + " " + std::to_string(m.roomWidth));
            program.screen.Set(m);
            OpenRollCall();
            // screens.Register() is read after each opening, because every OpenRollCall loads a
            // fresh frmRegister.
            check(screens.Register());
            // Closing after each check unloads the screen, so the next mode opens a new one laid
            // out for that mode.
            screens.Register().CmdCloseNew_Click();
        }
    }

    // Raw bytes, so tests compare the exact line format: "#", the formatted ID, a comma, the
    // student in double quotes, then CR LF.
    std::string RemoteIdFile() const { return ReadBytes(program.store.registrations.RemoteIDFile); }

    // These three are declared before program, so they exist when the constructor hands clock and
    // messages to it.
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program;
    // Bound after program is built; the base's registration hook points at this object, as the
    // first test checks.
    CourseScreens& screens = Courses(program);
};

TEST_F(RegistrationScreensTest, RollCallStartsFromManualRegistrationAtTheStoredSpeed)
{
    // A stored speed of 3 must check the third option (index 2) and set the graphics scroll speed
    // to 30, with the scroll timer at 10 ms.
    WriteIniValue(program.store, "frmRegister", "ScrollingSpeed", "3");
    EXPECT_EQ(&program.base.hooks.registration, &screens);
    OpenRollCall();
    EXPECT_FALSE(screens.NewRemoteIDLoaded()) << "the menu's dialog is unloaded after it hid itself";
    ASSERT_TRUE(screens.RegisterLoaded());
    frmRegister& r = screens.Register();
    EXPECT_TRUE(r.isVisible());
    // Opening roll call also asks the base to start and puts the remotes into registering mode.
    EXPECT_TRUE(program.base.state.StartRequest);
    EXPECT_TRUE(program.remotes.Registering);
    EXPECT_TRUE(r.tmrScroll->isActive());
    EXPECT_TRUE(r.tmrblink->isActive());
    EXPECT_TRUE(r.tmrbutton->isActive());
    EXPECT_EQ(r.tmrScroll->interval(), 10);
    EXPECT_TRUE(r.Option1[2]->isChecked());
    EXPECT_EQ(program.graphics.ScrollSpeed, 30);
    EXPECT_EQ(r.findChild<QLabel*>("lblMsg")->text(), "Look for your Name");
    EXPECT_EQ(r.board.BandTop, 3150);
    EXPECT_EQ(screens.RollCallStatus(), "Reg Status");
}

TEST_F(RegistrationScreensTest, RollCallNeedsAScreenOfAtLeast1024By768)
{
    // 800 x 600 is below the minimum, so Reg shows one "Screen Resolution" message, leaves the
    // dialog open, and starts nothing.
    program.screen.Set({800, 600, 96});
    bool stillOpen = false;
    Manual(true, [&](frmNewRemoteID& d) {
        d.cmdReg_Click();
        stillOpen = d.isVisible();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Screen Resolution");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
    EXPECT_FALSE(screens.RegisterLoaded());
    EXPECT_FALSE(program.remotes.Registering);
    EXPECT_FALSE(program.base.state.StartRequest);
}

TEST_F(RegistrationScreensTest, TheCompactLayoutIsForA1024By768ScreenWithLargeFonts)
{
    const struct {
        ScreenMode m;
        int bandTop;
    } cases[] = {{{1024, 768, 96}, 3150}, {{1024, 768, 120}, 2400}, {{1280, 1024, 120}, 3150}};
    for (const auto& c : cases) {
        program.screen.Set(c.m);
        OpenRollCall();
        EXPECT_EQ(screens.Register().board.BandTop, c.bandTop) << c.m.dpi << " " << c.m.width;
        EXPECT_EQ(screens.Register().Compact(), c.bandTop == 2400);
    }
}

// Roll call fits the screen it opens on: even the compact arrangement is
// wider than a 1024-pixel screen at 120 dots per inch, whose windows get
// 819 pixels across once the screen is scaled. Made smaller, the window
// shows every text whole on the screen: the title, the steps, the clearing
// text, the Close button, the rows with their letters, and a name's accents.
TEST_F(RegistrationScreensTest, RollCallFitsTheScreenItOpensOn)
{
    const struct {
        ScreenMode m;
        // True where the room is smaller than even the compact layout, so Scale() must come out
        // below 1.
        bool smaller;
    } cases[] = {
        {{1024, 768, 120, 819, 614}, true},   // 125 %
        {{1024, 768, 144, 682, 512}, true},   // 150 %
        {{1024, 768, 96, 1024, 740}, false},  // the design size fits
        {{1280, 1024, 120, 1024, 795}, false},
    };
    // A code-page name with accented capitals, drawn below in a band row to check that nothing is
    // cut off at the top.
    Student(5, "555", "\xC5ngstr\xF6m", "\xC9lo\xEFse");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m.dpi) + " " + std::to_string(c.m.roomWidth));
        program.screen.Set(c.m);
        OpenRollCall();
        frmRegister& r = screens.Register();
        EXPECT_LE(r.width(), c.m.roomWidth);
        EXPECT_LE(r.height(), c.m.roomHeight);
        EXPECT_EQ(r.Scale() < 1.0, c.smaller);
        // Every text of the window inside it, whole.
        r.grab();  // captions are fitted as they are drawn
        const QRect window = r.rect();
        std::vector<QWidget*> texts = {r.Picture2, r.Frame4, r.Label5, r.lblRegister, r.Label4, r.lblMsg,
                                       r.lblStep2,  r.lblStep3, r.Label10, r.Label1[21], r.CmdCloseNew};
        for (QRadioButton* o : r.Option1)
            texts.push_back(o);
        for (QWidget* w : texts) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(window.contains(QRect(w->mapTo(&r, QPoint(0, 0)), w->size())));
            EXPECT_TRUE(CaptionFitsIn(*w, w->font()));
        }
        // A row in the band, its name with accents and both its letters.
        RollCallRow& row = r.board.rows[7];
        // Halfway between band top and bottom, so the row is surely drawn inside the visible band.
        row.Top = (r.board.BandTop + r.board.BandBottom) / 2;
        row.Name = r.board.DisplayText(program.store.roster.Roster[5]);
        row.First.Visible = row.Second.Visible = true;
        row.Second.Caption = "D";
        r.Render();
        for (QWidget* w : {static_cast<QWidget*>(r.Label1[7]), static_cast<QWidget*>(r.label3[7]),
                           static_cast<QWidget*>(r.Label2[7])})
            EXPECT_TRUE(window.contains(QRect(w->mapTo(&r, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
        const QImage name = r.Label1[7]->grab().toImage();
        // The ink found in the grabbed name label must be at least as tall as InkHeight gives for
        // its text, less one pixel of tolerance.
        EXPECT_GE(InkIn(name, name.rect(), Qt::white).height(), InkHeight(r.Label1[7]->text(), r.Label1[7]->font()) - 1)
            << "the name's accents are cut";
        r.CmdCloseNew_Click();
    }
}

// The rows scroll on under the bottom bar, which hides them: the bar with
// its prompt and the status of a clear looks the same whatever row passes
// beneath it. In every layout.
TEST_F(RegistrationScreensTest, RowsPassUnseenUnderTheBottomBar)
{
    InEveryLayout([&](frmRegister& r) {
        r.board.StatusText = "Registration Cleared";
        r.Render();
        // The bar is grabbed once with nothing under it; the later grab with rows beneath must
        // match it pixel for pixel.
        const QRect bar(r.Frame5->mapTo(&r, QPoint(0, 0)), r.Frame5->size());
        const QImage alone = r.grab(bar).toImage();
        // Every row under the bar, named and with both letters shown.
        const int barTop = static_cast<int>(
            (r.Frame5->mapTo(&r, QPoint(0, 0)).y() - r.Picture1->mapTo(&r, QPoint(0, 0)).y()) * 15 / r.Scale());
        for (RollCallRow& row : r.board.rows) {
            row.Top = barTop + 60;
            row.Name = "Saint-Pierre, Anne-Marie";
            for (LetterBox* box : {&row.First, &row.Second}) {
                box->Caption = "A";
                box->Visible = true;
            }
        }
        r.Render();
        // This first confirms a row really lies under the bar, so the image comparison cannot pass
        // just because no row reached it.
        ASSERT_TRUE(r.Label1[0]->geometry().translated(r.Picture1->mapTo(&r, QPoint(0, 0))).intersects(bar));
        EXPECT_TRUE(r.grab(bar).toImage() == alone) << "a row shows in the bar";
    });
}

// A row's name lies clear of its letter boxes and of the instructions, in
// every layout (the compact one moves the boxes further left than the names,
// and the names into the instructions' column).
TEST_F(RegistrationScreensTest, ARowsNameLiesClearOfItsLettersAndTheInstructions)
{
    InEveryLayout([&](frmRegister& r) {
        for (int i = 0; i < RollCallBoard::kRows; ++i) {
            // Each row's name label must miss its two letter boxes and all three instruction
            // texts.
            const QRect name = r.Label1[static_cast<size_t>(i)]->geometry();
            EXPECT_FALSE(name.intersects(r.label3[static_cast<size_t>(i)]->geometry())) << "row " << i;
            EXPECT_FALSE(name.intersects(r.Label2[static_cast<size_t>(i)]->geometry())) << "row " << i;
            for (const QLabel* text : {r.lblMsg, r.lblStep2, r.lblStep3})
                EXPECT_FALSE(name.intersects(text->geometry())) << "row " << i << " " << text->objectName().toStdString();
        }
    });
}

// The three speed choices are drawn whole, side by side inside their frame,
// all three in the same size.
TEST_F(RegistrationScreensTest, TheSpeedChoicesShowWholeInOneSize)
{
    InEveryLayout([&](frmRegister& r) {
        r.grab();  // captions are fitted as they are drawn
        // It starts as an empty rectangle, which intersects nothing. Each option is checked
        // against the one before it, so the three must lie side by side without overlap.
        QRect before;
        for (QRadioButton* o : r.Option1) {
            SCOPED_TRACE(o->text().toStdString());
            EXPECT_EQ(o->font().toString().toStdString(), r.Option1[0]->font().toString().toStdString());
            EXPECT_TRUE(CaptionFitsIn(*o, o->font()));
            EXPECT_TRUE(r.Frame4->rect().contains(o->geometry()));
            EXPECT_FALSE(o->geometry().intersects(before));
            before = o->geometry();
        }
        EXPECT_EQ(r.Option1[1]->text(), "Medium");
        EXPECT_EQ(r.Option1[1]->font().pointSizeF(), r.Frame4->font().pointSizeF()) << "the frame's own size";
        // The 12-point size is checked only at full scale, since a smaller window shrinks its
        // fonts.
        if (r.Scale() == 1.0) {
            EXPECT_EQ(r.Frame4->font().pointSizeF(), TrebuchetFont(12, true).pointSizeF());
        }
    });
}

TEST_F(RegistrationScreensTest, ClosingStoresTheSpeedStopsTheBaseAndSavesTheRegistrations)
{
    OpenRollCall();
    frmRegister& r = screens.Register();
    // The Fast option was already checked, so the speed stays 30; closing then writes speed 3 back
    // to the ini.
    r.Option1[2]->click();  // Fast
    EXPECT_EQ(program.graphics.ScrollSpeed, 30);
    program.store.registrations.RegisterRemote(FormatRemoteID(kRemote), "111");
    r.CmdCloseNew_Click();
    EXPECT_FALSE(screens.RegisterLoaded());
    EXPECT_TRUE(program.base.state.StopRequest);
    EXPECT_FALSE(program.remotes.Registering);
    // Closing saves the registration made while the screen was open.
    EXPECT_EQ(RemoteIdFile(), "#" + FormatRemoteID(kRemote) + ",\"111\"\r\n");
    EXPECT_EQ(ReadIniInt(program.store, "frmRegister", "ScrollingSpeed"), 3);

    // The next roll call is a fresh screen with the same speed.
    program.graphics.ScrollSpeed = 0;
    OpenRollCall();
    EXPECT_TRUE(screens.Register().Option1[2]->isChecked());
    EXPECT_EQ(program.graphics.ScrollSpeed, 30);
    // LastLoadedRow back at 0 shows the board was rebuilt rather than kept from the closed screen.
    EXPECT_EQ(screens.Register().board.LastLoadedRow, 0);
}

TEST_F(RegistrationScreensTest, VotesReachTheScreenWhichShowsTheClaim)
{
    OpenRollCall();
    frmRegister& r = screens.Register();
    int row = -1;
    // Ticks the scroll timer up to 5000 times, stopping early once the row holding student 222
    // shows its first letter box.
    for (int t = 0; t < 5000 && row < 0; ++t) {
        r.tmrScroll_Timer();
        for (int i = 0; i < RollCallBoard::kRows; ++i)
            if (r.board.rows[i].Student == "222" && r.board.rows[i].First.Visible)
                row = i;
    }
    ASSERT_GE(row, 0);
    EXPECT_TRUE(r.label3[row]->isVisibleTo(&r));
    EXPECT_EQ(r.Label1[row]->text(), "adams, Amy");
    RegistrationScreens& hook = program.base.hooks.registration;
    // The hook takes a button number, letter minus 'A' plus 1; for example, a row whose first
    // letter is 'C' is sent 3. The first vote marks the claim: the ID prefixes the name, the
    // second letter shows, and the box turns green.
    hook.RegisterStudent(static_cast<std::int16_t>(RollCallBoard::FirstLetter(row) - 'A' + 1), kRemote);
    EXPECT_EQ(r.Label1[row]->text().toStdString(), FormatRemoteID(kRemote) + " = adams, Amy");
    EXPECT_EQ(r.Label2[row]->text(), QString(QChar(RollCallBoard::SecondLetter(row))));
    EXPECT_EQ(r.label3[row]->palette().color(QPalette::Window), QColor(0, 255, 0));
    // The second letter completes the registration in the store.
    hook.RegisterStudent(static_cast<std::int16_t>(RollCallBoard::SecondLetter(row) - 'A' + 1), kRemote);
    EXPECT_EQ(program.store.registrations.StudentForRemote(FormatRemoteID(kRemote)), "222");
}

TEST_F(RegistrationScreensTest, APollStartFreezesTheScreenAndAMenuUnloadSavesButKeepsRollCallMode)
{
    OpenRollCall();
    frmRegister& r = screens.Register();
    // A poll start stops only the scrolling: the button offers Start again and the window stays
    // up.
    screens.StopRollCallScrolling();
    EXPECT_FALSE(r.tmrScroll->isActive());
    EXPECT_EQ(r.cmdStart->text(), "Start");
    EXPECT_TRUE(r.isVisible());

    const std::string t = FormatRemoteID(kRemote);
    program.store.registrations.RegisterRemote(t, "111");
    // Unloading saves the registrations to the file but leaves the remotes in registering mode.
    screens.UnloadRegistrationScreens();
    EXPECT_FALSE(screens.RegisterLoaded());
    EXPECT_EQ(RemoteIdFile(), "#" + t + ",\"111\"\r\n");
    EXPECT_TRUE(program.remotes.Registering) << "only the Close button ends roll-call mode";
    // Without its screen a vote is dropped: no D D releases a registration unseen.
    program.base.hooks.registration.RegisterStudent(4, kRemote);
    // The two votes for button 4 are a second apart; with the screen unloaded, neither reaches a
    // row, so the remote keeps its student.
    clock.Advance(1000);
    program.base.hooks.registration.RegisterStudent(4, kRemote);
    EXPECT_EQ(program.store.registrations.StudentForRemote(t), "111");
    EXPECT_FALSE(screens.RegisterLoaded());
}

TEST_F(RegistrationScreensTest, TheBarShowsTheScreenWithoutStartingRollCall)
{
    FakeBarWindows windows;
    frmCommand bar(program.session, program.base, windows);
    screens.ConnectBar(bar);
    // The roster button on the bar shows the roll-call screen idle: no scrolling and no
    // registering mode, while the status text is already in place.
    bar.cmdRoster_Click();
    ASSERT_TRUE(screens.RegisterLoaded());
    EXPECT_TRUE(screens.Register().isVisible());
    EXPECT_FALSE(screens.Register().tmrScroll->isActive());
    EXPECT_FALSE(program.remotes.Registering);
    EXPECT_EQ(program.base.hooks.registration.RollCallStatus(), "Reg Status");

    // The right button leaves manual registration loaded; its next showing
    // starts with an empty box and no student.
    program.modals.onShown = [](QDialog& d) {
        auto& n = dynamic_cast<frmNewRemoteID&>(d);
        n.txtRemoteID->setText("ABC");
        n.cmdCancel_Click();
    };
    // The right button opens manual registration; Cancel hides it but leaves it loaded.
    bar.cmdRoster_MouseDown(CustomButton::RightButton);
    ASSERT_TRUE(screens.NewRemoteIDLoaded());
    EXPECT_FALSE(screens.NewRemoteID().isVisible());
    program.modals.onShown = [](QDialog& d) {
        auto& n = dynamic_cast<frmNewRemoteID&>(d);
        EXPECT_TRUE(n.txtRemoteID->text().isEmpty());
        EXPECT_EQ(n.cmbStudent->currentIndex(), -1);
        n.cmdCancel_Click();
    };
    // The second right click shows the same loaded dialog, which must have cleared the typed ID
    // and the student choice.
    bar.cmdRoster_MouseDown(CustomButton::RightButton);
}

// ---------------------------------------------------------------- manual

TEST_F(RegistrationScreensTest, TheStudentListHoldsEveryRosterRowWithAnId)
{
    Manual(true, [](frmNewRemoteID& d) {
        QStringList items;
        for (int i = 0; i < d.cmbStudent->count(); ++i)
            items << d.cmbStudent->itemText(i);
        EXPECT_EQ(items, (QStringList{"111 (Smith, John)", "222 (adams, Amy)", "444 (Zed, Zoe)"}));
        // Index 1 of the register box is the term choice; index 0 is the loan, as a later test
        // shows.
        EXPECT_EQ(d.CmbRegister->currentIndex(), 1) << "for the term by default";
        EXPECT_FALSE(d.chkLoan->isChecked());
        EXPECT_TRUE(d.cmdReg->isVisibleTo(&d));
    });
}

// The student list opens wide enough for every entry to show whole, a long
// double-barrelled name too, not cut down to the box; each row holds its
// entry's accents, cedilla and descenders within it, clear of the next row.
// Opened as the instructor opens it: a click on the box's arrow.
TEST_F(RegistrationScreensTest, TheStudentListShowsEveryEntryWhole)
{
    Student(5, "20269876543", "Stephanopoulos-Vandenberghe", "Marie-Christine");
    const char* accented[][3] = {{"A1001", "\xC3\x85ngstr\xC3\xB6m", "\xC3\x89lodie"},
                                 {"A1002", "\xC3\x9C" "bel", "\xC3\x88va"},
                                 {"A1003", "\xC3\x96zg\xC3\xBCr", "\xC3\x9Dpsilon"},
                                 {"A1004", "\xC3\x87" "elik", "\xC5\xB8vonne"}};
    int row = 6;
    for (const auto& [id, last, first] : accented)
        Student(row++, id, ToAnsi(QString::fromUtf8(last)), ToAnsi(QString::fromUtf8(first)));
    bool opened = false;
    Manual(false, [&](frmNewRemoteID& d) {
        QComboBox& box = *d.cmbStudent;
        // The click lands 6 pixels inside the right edge, on the arrow, as the instructor opens
        // the list.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 6, box.height() / 2));
        QAbstractItemView* list = box.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        opened = list->isVisible();
        // Eight entries: rows 1, 2 and 4, the long name in row 5, and the four accented rows, with
        // the ID-less row 3 left out.
        ASSERT_EQ(box.count(), 8);
        const int room = list->viewport()->width();
        for (int i = 0; i < box.count(); ++i)
            EXPECT_LE(list->sizeHintForIndex(list->model()->index(i, 0)).width(), room) << box.itemText(i).toStdString();

        // Clearing the selection removes highlight colour, so ink is measured against the plain
        // base colour alone.
        list->selectionModel()->clear();
        const QImage shown = list->viewport()->grab().toImage();
        const QColor paper = list->palette().color(QPalette::Base);
        for (int i = 0; i < box.count(); ++i) {
            const QString entry = box.itemText(i);
            SCOPED_TRACE(entry.toStdString());
            const QRect rect = list->visualRect(list->model()->index(i, 0));
            ASSERT_TRUE(list->viewport()->rect().contains(rect)) << "every row in sight";
            const QRect ink = InkIn(shown, rect, paper);
            ASSERT_TRUE(ink.isValid());
            // Strict inequalities: ink must start below the row's top and end above its bottom,
            // leaving a clear pixel on each side.
            EXPECT_GT(ink.top(), rect.top()) << "the accents are cut";
            EXPECT_LT(ink.bottom(), rect.bottom()) << "the descenders reach the next row";
            EXPECT_GE(ink.height(), InkHeight(entry, list->font()) - 1) << "the letters are cut";
        }
        box.hidePopup();
    });
    EXPECT_TRUE(opened);
}

TEST_F(RegistrationScreensTest, RemoteIdsAreCheckedBeforeAnythingIsRegistered)
{
    // Six characters: with two leading zeros it still fits the box's eight.
    const std::string valid = FormatRemoteID(0x1A2B);
    const struct {
        std::string typed;
        bool accepted;
    } cases[] = {
        {"00" + QString::fromStdString(valid).toLower().toStdString(), true},
        {valid.substr(0, valid.size() - 1) + (valid.back() == '0' ? "1" : "0"), false},
        {"", false},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        bool stillOpen = false;
        bool selected = false;
        Manual(true, [&](frmNewRemoteID& d) {
            d.txtRemoteID->setText(QString::fromStdString(c.typed));
            d.cmbStudent->setCurrentIndex(0);
            d.cmdOK_Click();
            stillOpen = d.isVisible();
            selected = d.txtRemoteID->selectedText() == d.txtRemoteID->text();
        });
        EXPECT_EQ(stillOpen, !c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(program.store.registrations.StudentForRemote(valid), "111");
            // Accepted entries are written to the file straight away, not only when roll call
            // closes.
            EXPECT_EQ(RemoteIdFile(), "#" + valid + ",\"111\"\r\n") << "written at once";
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.typed;
            EXPECT_EQ(messages.shown[0].text,
                      "Not a valid Remote ID \r\n Please check ID on remote and try again, or cancel.");
            EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
            // On refusal the whole typed ID is left selected, so the next typing replaces it.
            EXPECT_TRUE(selected);
        }
    }
}

TEST_F(RegistrationScreensTest, LoansStayOutOfTheFileAndATakenRemoteKeepsTheDialogOpen)
{
    const std::string id = FormatRemoteID(kRemote);
    Manual(false, [&](frmNewRemoteID& d) {
        EXPECT_FALSE(d.cmdReg->isVisibleTo(&d)) << "no roll call from the welcome screen";
        // Choosing index 0 and firing the click handler turns on the Loan check box.
        d.CmbRegister->setCurrentIndex(0);
        d.CmbRegister_Click();
        EXPECT_TRUE(d.chkLoan->isChecked());
        d.txtRemoteID->setText(QString::fromStdString(id));
        d.cmbStudent->setEditText("Visitor");  // typed by hand, without " ("
        d.cmdOK_Click();
    });
    // A loan keeps the hand-typed student in the session lookup only; RemoteID.csv is never
    // created.
    EXPECT_EQ(program.store.registrations.StudentForRemote(id), "Visitor");
    EXPECT_TRUE(program.store.registrations.LookupFromSession);
    EXPECT_FALSE(FileExists(program.store.registrations.RemoteIDFile));

    bool stillOpen = false;
    Manual(true, [&](frmNewRemoteID& d) {
        d.txtRemoteID->setText(QString::fromStdString(id));
        // The same remote again, now for another student, is refused with "Remote already
        // assigned", and the dialog stays open.
        d.cmbStudent->setCurrentIndex(2);
        d.cmdOK_Click();
        stillOpen = d.isVisible();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Remote already assigned");

    // A valid ID without a student closes without registering.
    Manual(true, [&](frmNewRemoteID& d) {
        d.txtRemoteID->setText(QString::fromStdString(FormatRemoteID(0x42)));
        // With no student chosen, OK closes without registering anything.
        d.cmdOK_Click();
    });
    EXPECT_EQ(program.store.registrations.RegistrationCount(), 0);
}

TEST_F(RegistrationScreensTest, TheIdBoxTakesHexDigitsAndTheRemotesIdKey)
{
    Manual(true, [&](frmNewRemoteID& d) {
        // Characters other than hex digits are dropped as typed and case is kept, so "1g2H-3 aB"
        // becomes "123aB".
        QTest::keyClicks(d.txtRemoteID, "1g2H-3 aB");
        EXPECT_EQ(d.txtRemoteID->text(), "123aB");
        // The box holds at most eight characters: of "cdef9", only "cde" fits.
        QTest::keyClicks(d.txtRemoteID, "cdef9");
        EXPECT_EQ(d.txtRemoteID->text(), "123aBcde") << "at most 8 characters";

        RegistrationScreens& hook = program.base.hooks.registration;
        EXPECT_TRUE(hook.NewRemoteIDVisible());
        EXPECT_EQ(hook.RemoteIDText(), "123aBcde");
        d.txtRemoteID->clear();
        // The hook fills the box as the remote's ID key would, and reads it back through
        // RemoteIDText.
        hook.SetRemoteIDText(FormatRemoteID(kRemote));
        EXPECT_EQ(d.txtRemoteID->text().toStdString(), FormatRemoteID(kRemote));
    });
    // After Manual hides the dialog, the hook reports it as no longer visible.
    EXPECT_FALSE(program.base.hooks.registration.NewRemoteIDVisible());
}

// The student box keeps out, typed or pasted, what the registration file
// could not give back: the student read back after a restart is the one
// registered.
TEST_F(RegistrationScreensTest, TheStudentBoxKeepsOutWhatTheFileCannotGiveBack)
{
    const struct {
        const char* typed;   // keys typed, or nullptr
        const char* pasted;  // text pasted, or nullptr
        const char* student;
    } cases[] = {
        {"O\"Brien, Pat ", nullptr, "OBrien, Pat"},
        {nullptr, "jd\noe", ""},  // a paste holding a line break is refused whole
        {"jd", "\"oe\"", "jd"},
        {nullptr, "  Mary Ann  ", "Mary Ann"},
        // Characters outside the file's code page would come back as "?".
        {"\xC5\x81ukasz \xC5\xBB" "ak", nullptr, "ukasz ak"},
        {nullptr, "\xC5\x81ukasz \xC5\xBB" "ak", ""},
        {"Jos\xC3\xA9 Mu\xC3\xB1oz", nullptr, "Jos\xC3\xA9 Mu\xC3\xB1oz"},
    };
    // Incremented before use, so each case registers a fresh remote (0x101, 0x102, and so on) that
    // no earlier case took.
    std::int32_t remote = 0x100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.pasted);
        const std::string id = FormatRemoteID(++remote);
        Manual(true, [&](frmNewRemoteID& d) {
            d.txtRemoteID->setText(QString::fromStdString(id));
            if (c.typed)
                TypeText(d.cmbStudent->lineEdit(), c.typed);
            if (c.pasted)
                d.cmbStudent->lineEdit()->insert(QString::fromUtf8(c.pasted));
            d.cmdOK_Click();
        });
        Registrations& reg = program.store.registrations;
        // none: the remote stays unregistered
        const std::string expected = *c.student ? ToAnsi(QString::fromUtf8(c.student)) : id;
        EXPECT_EQ(reg.StudentForRemote(id), expected);
        // Reading the file again checks that what was stored comes back unchanged.
        reg.ReadRemoteIDFile(reg.RemoteIDFile);  // as after a restart
        EXPECT_EQ(reg.StudentForRemote(id), expected);
    }
}

} // namespace

namespace {

TEST_F(RegistrationScreensTest, TheEndOfTheProgramSavesWhatRollCallChanged)
{
    {
        // A second CourseScreens lives only in this block; its destruction must save the
        // registration even though its Register screen was loaded but never shown.
        CourseScreens ending(program.session, program.base);
        ending.Register();  // loaded, never shown
        program.store.registrations.RegisterRemote(FormatRemoteID(kRemote), "444");
    }
    // The fixture's own screens object still holds the hook after the second one is destroyed.
    EXPECT_EQ(RemoteIdFile(), "#" + FormatRemoteID(kRemote) + ",\"444\"\r\n");
    EXPECT_EQ(&program.base.hooks.registration, &screens) << "only its own hook is taken back";
}

} // namespace

namespace {

TEST_F(RegistrationScreensTest, ATermRegistrationKeepsTheRegistrationsTheFileHolds)
{
    // Nothing has read RemoteID.csv yet (the Loan tile after a course list).
    const std::string older = "#" + FormatRemoteID(0x42) + ",\"111\"\r\n";
    // The file already holds a registration that nothing has read in yet.
    WriteBytes(program.store.registrations.RemoteIDFile, older);
    Manual(false, [&](frmNewRemoteID& d) {
        d.txtRemoteID->setText(QString::fromStdString(FormatRemoteID(kRemote)));
        // Index 1 is the second list entry, student 222.
        d.cmbStudent->setCurrentIndex(1);
        d.cmdOK_Click();
    });
    // The term registration is appended after the older line rather than replacing the file with
    // only the new one.
    EXPECT_EQ(RemoteIdFile(), older + "#" + FormatRemoteID(kRemote) + ",\"222\"\r\n");
}

} // namespace
