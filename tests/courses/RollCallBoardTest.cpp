/*
 * Tests the roll-call board, where students register remotes by pressing the letters shown beside
 * roster names as the names scroll past. Each test fills the roster with Student and calls Load.
 * It then drives the board with Scroll_Names steps, Blink and Increment_Names ticks, and
 * RegisterStudent calls that stand for a remote's vote. The fixture keeps the store's files in a
 * temporary folder, uses a fake clock for press timing, and records every message box. The helpers
 * scroll until a student sits in the band or a row wraps, and they collect the students that the
 * rows currently show.
 */
#include "store/RemoteId.h"
#include "courses/RollCall.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace quibbo;
using namespace quibbo::test;

namespace {

// Remote numbers that do the voting; FormatRemoteID turns each into the text key that the
// registrations use.
constexpr std::int32_t kRemote1 = 0x100001;
constexpr std::int32_t kRemote2 = 0x100002;
// The vote value of D, the same as VoteFor('D') = 'D' - 'A' + 1 = 4; two D presses release a
// registration.
constexpr std::int16_t kD = 4;

// Members are built in declaration order, so the clock and boxes exist before the store, and the
// store before the board that is given it.
struct RollCallTest : ::testing::Test {
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    Store store{clock, boxes};
    RollCallBoard board{store, clock};

    // Puts the course folder and the remote-ID file inside the temporary directory, so each test
    // starts from its own empty files.
    RollCallTest()
    {
        store.CourseFolder = dir.path();
        store.registrations.RemoteIDFile = (dir / "RemoteID.csv").string();
    }

    // Writes a roster entry at a given row, with the last name repeated as its fourth field.
    // RosterCount is only ever raised, so adding rows in any order leaves it at the highest row.
    void Student(int row, const std::string& id, const std::string& last, const std::string& first)
    {
        store.roster.Roster[static_cast<std::size_t>(row)] = RosterEntry{id, last, first, last};
        if (row > store.roster.RosterCount)
            store.roster.RosterCount = static_cast<std::int16_t>(row);
    }

    // Strict comparisons, so a row whose Top sits exactly on BandTop or BandBottom counts as
    // outside the band.
    bool InBand(const RollCallRow& r) const { return r.Top > board.BandTop && r.Top < board.BandBottom; }

    // Scrolls until the student's row is in the band; its index, or -1.
    int ScrollIntoBand(const std::string& id, int step = 50)
    {
        // Bounded at 5000 steps, so a student who never reaches the band makes the caller see -1
        // instead of hanging.
        for (int t = 0; t < 5000; ++t) {
            board.Scroll_Names(step);
            for (int i = 0; i < RollCallBoard::kRows; ++i)
                if (board.rows[i].Student == id && InBand(board.rows[i]) && board.rows[i].First.Visible)
                    return i;
        }
        return -1;
    }

    // Scrolls until row i has wrapped (its top went back to 0).
    void ScrollUntilWrapped(int i, int step = 50)
    {
        for (int t = 0; t < 5000; ++t) {
            // Top grows as names scroll, so a value lower than the one before the step means the
            // row went round the loop.
            const int before = board.rows[i].Top;
            board.Scroll_Names(step);
            if (board.rows[i].Top < before)
                return;
        }
        FAIL() << "row " << i << " never wrapped";
    }

    // Turns a letter into the vote a remote sends: 'A' gives 1 and 'E' gives 5.
    std::int16_t VoteFor(char letter) const { return static_cast<std::int16_t>(letter - 'A' + 1); }

    // A multiset keeps duplicates, so a count above one exposes a student shown on two rows at
    // once; rows with an empty Student are skipped.
    std::multiset<std::string> ShownStudents() const
    {
        std::multiset<std::string> s;
        for (const auto& r : board.rows)
            if (!r.Student.empty())
                s.insert(r.Student);
        return s;
    }
};

TEST_F(RollCallTest, RowLettersFollowTheRowIndex)
{
    // The first letter follows the row index through A to E, and the second is two letters on,
    // wrapping after E. Row 3 gives D then A, row 5 starts again at A and C, and row 19 (19 mod 5
    // = 4) gives E.
    const char* expected[] = {"AC", "BD", "CE", "DA", "EB", "AC", "BD"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(RollCallBoard::FirstLetter(i), expected[i][0]) << i;
        EXPECT_EQ(RollCallBoard::SecondLetter(i), expected[i][1]) << i;
    }
    EXPECT_EQ(RollCallBoard::FirstLetter(19), 'E');
}

TEST_F(RollCallTest, NamesAndInstructionsFollowTheRegistrationSetting)
{
    Student(1, "111", "Smith", "John");
    Student(2, "222", "smith ", "john");  // the same name in another case and spacing
    Student(3, "333", "Doe", "Jane");
    Student(4, "444", "", "Christopherson");
    Student(5, "555", "Lee", "");
    // Each case pairs a CLASSREGISTRATION value with the expected instruction line and the texts
    // of some rows. Rows 1 and 2 match when case and spacing are ignored, so they gain an initial
    // and their ID. Row 4's first name is cut to 11 characters. " 0 " behaves like 0, and "abc"
    // falls back to names.
    struct Case {
        const char* setting;
        const char* msg;
        std::map<int, std::string> shown;
    } cases[] = {
        {"", "Look for your Name", {{1, "Smith, J, 111"}, {3, "Doe, Jane"}, {4, "444, Christophe"}}},
        {" 0 ", "Look for your Name", {{2, "smith, j, 222"}, {3, "Doe, Jane"}}},
        {"1", "Look for your ID", {{1, "111"}, {4, "444, Christophe"}}},
        {"2", "Look for your Name and ID", {{1, "Smith, J, 111"}, {3, "Doe, J, 333"}, {5, "Lee, 555"}}},
        {"7", "Look for your Student ID", {{3, "333"}, {4, "444, Christophe"}}},
        {"abc", "Look for your Name", {{3, "Doe, Jane"}}},
    };
    for (const auto& c : cases) {
        store.settings.CLASSREGISTRATION = c.setting;
        // Load runs again for each setting so the board picks up the new instruction texts and
        // display rule.
        board.Load();
        EXPECT_EQ(board.Texts.Msg, c.msg) << c.setting;
        for (const auto& [row, text] : c.shown)
            EXPECT_EQ(board.DisplayText(store.roster.Roster[row]), text) << c.setting << " row " << row;
    }
    store.settings.CLASSREGISTRATION = "7";
    // TextsFor is static and takes the setting as a number; this checks the second-step wording
    // for setting 7.
    EXPECT_EQ(RollCallBoard::TextsFor(7).Step2, "Press the LETTER next to your ID to REGISTER your Quibbo");
}

TEST_F(RollCallTest, RowsOfferLettersOnlyInTheBandAndShowEachWaitingStudentOnce)
{
    // 25 students, two of them registered, one with a blank ID and two
    // sharing an ID.
    for (int i = 1; i <= 25; ++i)
        Student(i, "S" + std::to_string(100 + i), "Last" + std::to_string(i), "First");
    Student(7, "", "Blank", "Id");
    Student(9, "S110", "Twin", "Id");  // S110 is also row 10
    // These two remotes are registered before Load, so their students must never be offered.
    store.registrations.RegisterRemote(FormatRemoteID(kRemote1), "S103");
    store.registrations.RegisterRemote(FormatRemoteID(kRemote2), "S104");
    board.Load();
    std::set<std::string> everShown;
    // At every step, no student may appear on two rows. A row's first letter box must be visible
    // exactly when the row is in the band and holds a name, since a blank row's Name is a single
    // space.
    for (int t = 0; t < 800; ++t) {
        board.Scroll_Names(50);
        const auto shown = ShownStudents();
        for (const auto& id : shown) {
            EXPECT_EQ(shown.count(id), 1u) << id << " on two rows at tick " << t;
            everShown.insert(id);
        }
        for (const auto& r : board.rows) {
            const bool offered = InBand(r) && r.Name != " ";
            EXPECT_EQ(r.First.Visible, offered) << "tick " << t << " top " << r.Top;
            if (offered)
                EXPECT_TRUE(r.First.Enabled);
        }
    }
    EXPECT_EQ(everShown.count("S103"), 0u) << "registered students are skipped";
    EXPECT_EQ(everShown.count("S104"), 0u);
    EXPECT_EQ(everShown.count(""), 0u);
    // everShown is a set, so this only asserts that the last roster row was shown at some step.
    EXPECT_EQ(everShown.count("S125"), 1u) << "the whole roster comes round";
}

TEST_F(RollCallTest, FewWaitingStudentsLeaveRowsBlankAndReturnWhenTheirRowWraps)
{
    Student(1, "A1", "Able", "Ann");
    Student(2, "B2", "Baker", "Bob");
    board.Load();
    // With two waiting students most rows stay blank, yet after enough steps each of them shows
    // exactly once.
    for (int t = 0; t < 400; ++t)
        board.Scroll_Names(100);
    EXPECT_EQ(ShownStudents(), (std::multiset<std::string>{"A1", "B2"}));
    int row = -1;
    for (int i = 0; i < RollCallBoard::kRows; ++i)
        if (board.rows[i].Student == "A1")
            row = i;
    ASSERT_GE(row, 0);
    // A row refills only when it wraps, and with a single other waiting student the search comes
    // back to A1.
    ScrollUntilWrapped(row, 100);
    EXPECT_EQ(board.rows[row].Student, "A1") << "the row that wraps takes its own student again";
    EXPECT_EQ(board.rows[row].Name, "Able, Ann");
}

TEST_F(RollCallTest, SearchesThatFindNobodyEnd)
{
    // Only an empty row (a failed read that counts one row).
    store.roster.RosterCount = 1;
    // RosterCount is 1 but row 1 is empty, so the search finds no one and every row stays blank.
    board.Load();
    for (int t = 0; t < 300; ++t)
        board.Scroll_Names(100);
    for (const auto& r : board.rows) {
        EXPECT_EQ(r.Name, " ");
        EXPECT_FALSE(r.First.Visible);
    }
    // A remembered row the roster no longer holds starts the search afresh.
    Student(1, "A1", "Able", "Ann");
    // A remembered row past RosterCount must not stall the search; the next wrap finds A1.
    board.LastLoadedRow = 50;
    ScrollUntilWrapped(0, 100);
    EXPECT_EQ(ShownStudents().count("A1"), 1u);
    // No roster at all: nothing moves.
    store.roster.RosterCount = 0;
    // With RosterCount zero, Scroll_Names leaves every Top where it was.
    const int top = board.rows[3].Top;
    board.Scroll_Names(100);
    EXPECT_EQ(board.rows[3].Top, top);
}

TEST_F(RollCallTest, ClaimThenConfirmRegistersTheRemoteForTheTerm)
{
    Student(1, "A1", "Able", "Ann");
    board.Load();
    const int i = ScrollIntoBand("A1");
    ASSERT_GE(i, 0);
    const std::string t = FormatRemoteID(kRemote1);
    const char first = RollCallBoard::FirstLetter(i);
    const char second = RollCallBoard::SecondLetter(i);

    // The first letter claims the row. The Name gains the remote's ID in front, the claimer is
    // recorded, the first box turns green and disabled, the second letter becomes pressable, and
    // Flash is set.
    board.RegisterStudent(VoteFor(first), kRemote1);
    RollCallRow& r = board.rows[i];
    EXPECT_EQ(r.Name, t + " = Able, Ann");
    EXPECT_EQ(r.Claimer, kRemote1);
    EXPECT_FALSE(r.First.Enabled);
    EXPECT_EQ(r.First.BackColor, kRollGreen);
    EXPECT_EQ(r.Second.Caption, std::string(1, second));
    EXPECT_TRUE(r.Second.Visible && r.Second.Enabled);
    EXPECT_TRUE(r.Flash);

    board.Blink();  // the new claim flashes its first letter
    EXPECT_EQ(r.First.BackColor, kRollGreen);
    EXPECT_TRUE(r.First.Visible);
    board.Blink();  // then the disabled first box goes
    EXPECT_FALSE(r.First.Visible);
    EXPECT_EQ(r.Second.ForeColor, kRollBlue);

    // A claimed row that scrolls out of the band still takes its second letter.
    while (InBand(r))
        board.Scroll_Names(50);
    // The row is below the band but has not yet wrapped, and the claim still holds there.
    ASSERT_LT(r.Top, RollCallBoard::kLoopTwips);
    board.RegisterStudent(VoteFor(second == 'A' ? 'B' : 'A'), kRemote1);  // a wrong letter
    // An unregistered remote maps to its own ID text, so getting t back means the wrong letter
    // registered nothing.
    EXPECT_EQ(store.registrations.StudentForRemote(t), t);
    board.RegisterStudent(VoteFor(second), kRemote1);
    EXPECT_EQ(store.registrations.StudentForRemote(t), "A1");
    // A confirmed registration flags the ID file for update.
    EXPECT_TRUE(store.registrations.UpdateQuibboIDFile);
    EXPECT_FALSE(r.Second.Enabled);
    board.Blink();
    EXPECT_EQ(r.Second.BackColor, kRollGreen) << "the confirmation flashes the second letter";
    board.Blink();
    EXPECT_FALSE(r.Second.Visible);

    // Registered now: letters do nothing, and the student is not offered again.
    const std::string name = r.Name;
    board.RegisterStudent(VoteFor(first), kRemote1);
    EXPECT_EQ(r.Name, name);
    ScrollUntilWrapped(i);
    EXPECT_EQ(ShownStudents().count("A1"), 0u);
}

TEST_F(RollCallTest, OnlyTheFirstOfTwoEqualLettersClaimsAndOtherRemotesCannotConfirm)
{
    Student(1, "A1", "Able", "Ann");
    board.Load();
    const int i = ScrollIntoBand("A1");
    ASSERT_GE(i, 0);
    const char first = RollCallBoard::FirstLetter(i);
    board.RegisterStudent(VoteFor(first), kRemote1);
    // A later equal letter from another remote leaves the first claimer in place.
    board.RegisterStudent(VoteFor(first), kRemote2);
    EXPECT_EQ(board.rows[i].Claimer, kRemote1);
    // The second letter from another remote is no confirmation.
    board.RegisterStudent(VoteFor(RollCallBoard::SecondLetter(i)), kRemote2);
    EXPECT_EQ(store.registrations.RegistrationCount(), 0);
    // The ID key is no letter.
    board.RegisterStudent(6, kRemote1);
    EXPECT_EQ(store.registrations.RegistrationCount(), 0);
}

TEST_F(RollCallTest, ARowThatLeftTheBandOrWrappedCannotBeClaimed)
{
    Student(1, "A1", "Able", "Ann");
    board.Load();
    const int i = ScrollIntoBand("A1");
    ASSERT_GE(i, 0);
    const char first = RollCallBoard::FirstLetter(i);
    RollCallRow& r = board.rows[i];
    // A claim lapses when its row wraps; then the student claims afresh.
    board.RegisterStudent(VoteFor(first), kRemote1);
    // Wrapping clears Claimer, so the earlier claim no longer counts.
    ScrollUntilWrapped(i);
    EXPECT_EQ(r.Claimer, 0);
    // Scrolls until the row is past BandBottom, so it is out of the band but has not wrapped.
    while (r.Top <= board.BandBottom)
        board.Scroll_Names(50);
    board.RegisterStudent(VoteFor(first), kRemote1);
    EXPECT_EQ(r.Claimer, 0) << "the row has left the band";
    const int again = ScrollIntoBand("A1");
    ASSERT_GE(again, 0);
    board.RegisterStudent(VoteFor(RollCallBoard::FirstLetter(again)), kRemote1);
    EXPECT_EQ(board.rows[again].Claimer, kRemote1);
}

TEST_F(RollCallTest, AConfirmationTheFullTableRefusesIsNotShownAsDone)
{
    // Fills the registration table to kMaxRows, so the next permanent registration is refused.
    for (int n = 1; n <= Registrations::kMaxRows; ++n)
        ASSERT_TRUE(store.registrations.RegisterRemote(FormatRemoteID(0x200000 + n), "X" + std::to_string(n)));
    Student(1, "A1", "Able", "Ann");
    board.Load();
    const int i = ScrollIntoBand("A1");
    ASSERT_GE(i, 0);
    board.RegisterStudent(VoteFor(RollCallBoard::FirstLetter(i)), kRemote1);
    board.RegisterStudent(VoteFor(RollCallBoard::SecondLetter(i)), kRemote1);
    // The refusal shows one message box, and the row keeps its second letter enabled so the claim
    // is not shown as done.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("table is full"), std::string::npos);
    EXPECT_TRUE(board.rows[i].Second.Enabled) << "the claim stands";
}

TEST_F(RollCallTest, TwoPressesOfDReleaseARegistration)
{
    const std::string t1 = FormatRemoteID(kRemote1);
    const std::string t2 = FormatRemoteID(kRemote2);
    const std::string t3 = FormatRemoteID(0x100003);
    store.registrations.RegisterRemote(t1, "A1");
    store.registrations.RegisterRemote(t2, "A1");                // a second remote of the same student
    store.registrations.RegisterRemoteForSession(t3, "B2");      // a loan
    board.Load();

    board.RegisterStudent(1, kRemote1);  // letters other than D do nothing
    EXPECT_EQ(board.ClearState, 0);
    // The first D moves ClearState to 1 and puts the remote's student in StatusText.
    board.RegisterStudent(kD, kRemote1);
    EXPECT_EQ(board.ClearState, 1);
    EXPECT_EQ(board.StatusText, "A1");
    EXPECT_EQ(board.BarCaption, "Press D to Confirm Clear");
    EXPECT_EQ(board.ClearPrompt, "Press D again to confirm clearing remote.");
    board.Blink();
    const auto firstColour = board.StatusColor;
    board.Blink();
    EXPECT_NE(board.StatusColor, firstColour) << "the pending clear blinks";

    // 300 ms after the first D, which is under the half-second minimum, so this press is ignored.
    clock.Advance(300);
    board.RegisterStudent(kD, kRemote2);  // within half a second: ignored
    EXPECT_EQ(board.ClearState, 1);
    board.RegisterStudent(kD, 0x100003);  // another student's D while one is pending
    clock.Advance(300);
    // Another remote's D neither completes nor replaces the pending clear, and B2 stays
    // registered.
    board.RegisterStudent(kD, 0x100003);
    EXPECT_EQ(board.ClearState, 1);
    EXPECT_EQ(store.registrations.StudentForRemote(t3), "B2");

    board.RegisterStudent(kD, kRemote2);  // the status names the student, so his other remote completes it
    EXPECT_EQ(board.ClearState, 3);
    EXPECT_EQ(board.BarCaption, "Confirmed!");
    EXPECT_EQ(board.StatusText, "Cleared " + t2);
    EXPECT_EQ(board.ClearPrompt, "Remote Registration Cleared");
    EXPECT_EQ(store.registrations.StudentForRemote(t2), t2);
    EXPECT_EQ(store.registrations.StudentForRemote(t1), "A1");
    board.Blink();
    EXPECT_EQ(board.StatusColor, kRollRed);

    // Each Increment_Names tick moves the finished clear from 3 to 4 and then to 0, which resets
    // the status and the bar caption.
    board.Increment_Names();
    EXPECT_EQ(board.ClearState, 4);
    board.Increment_Names();
    EXPECT_EQ(board.ClearState, 0);
    EXPECT_EQ(board.StatusText, "");
    EXPECT_EQ(board.BarCaption, "Press D to Clear Quibbo");

    // A first D that ages out (two ticks) is forgotten; a loan is released too.
    clock.Advance(600);
    board.RegisterStudent(kD, 0x100003);
    board.Increment_Names();
    board.Increment_Names();
    EXPECT_EQ(board.ClearState, 0);
    EXPECT_EQ(board.StatusText, " ");
    clock.Advance(600);
    // Two D presses 600 ms apart release the loaned remote as well, leaving no session
    // registrations.
    board.RegisterStudent(kD, 0x100003);
    clock.Advance(600);
    board.RegisterStudent(kD, 0x100003);
    EXPECT_EQ(store.registrations.StudentForRemote(t3), t3);
    EXPECT_EQ(store.registrations.SessionRegistrationCount(), 0);
}

TEST_F(RollCallTest, AReleaseAcrossMidnightIsNotHeldUp)
{
    // The first D comes 200 ms before midnight and the second 700 ms later, on the next day. The
    // gap must still count as over half a second.
    clock.Set(QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59, 800)));
    store.registrations.RegisterRemote(FormatRemoteID(kRemote1), "A1");
    board.Load();
    board.RegisterStudent(kD, kRemote1);
    clock.Advance(700);  // now 00:00:00.5 of the next day
    board.RegisterStudent(kD, kRemote1);
    EXPECT_EQ(board.ClearState, 3);
}

} // namespace
