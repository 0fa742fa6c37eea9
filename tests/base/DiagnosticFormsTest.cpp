// The diagnostic windows of the base link: the read-outs that the link, the
// tick and vote recording write, the USB test bench against the simulated
// base (typed commands, one read, the statistics loop), and the software
// remotes, which vote as remotes with their IDs.
#include "BaseFixture.h"

#include "base/BaseStatisticsTest.h"
#include "base/DiagnosticForms.h"
#include "store/RemoteId.h"
#include "base/SoftwareRemote.h"
#include "base/frmProgramTest.h"
#include "base/frmRemote.h"
#include "base/frmVoteDisplay.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quibbo::test {
namespace {

constexpr std::int32_t kRemoteA = 0x12AB3C;
constexpr std::int32_t kRemoteB = 0x12AB3D;

class DiagnosticTest : public BaseTest {
protected:
    DiagnosticTest() : forms(diagnosticForms.Load())
    {
        diagnostics.forms = &diagnosticForms;
        // The read-outs are written while the windows are shown.
        forms.VoteDisplay().show();
        bench().show();
    }

    std::string RemoteID(int i) { return forms.VoteDisplay().lblRemoteID[static_cast<size_t>(i)]->text().toStdString(); }
    std::string RemoteVote(int i)
    {
        return forms.VoteDisplay().lblRemoteVote[static_cast<size_t>(i)]->text().toStdString();
    }
    frmProgramTest& bench() { return forms.ProgramTest(); }
    std::vector<int> Labels(const auto& labels, size_t n)
    {
        std::vector<int> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(labels[i]->text().toInt());
        return out;
    }
    void StartPoll()
    {
        StartUp();
        StartQuestion();
        Tick();
        ASSERT_TRUE(session.baseActivity.Polling);
    }

    // The diagnostic windows, as the program holds them.
    DiagnosticForms diagnosticForms{base};
    DiagnosticForms& forms;
};

TEST_F(DiagnosticTest, StartUpLoadsHiddenWindowsAndSixRemotesWithTheirIds)
{
    diagnosticForms.Unload();
    DiagnosticForms& loaded = diagnosticForms.Load();
    EXPECT_FALSE(loaded.VoteDisplay().isVisible());
    EXPECT_FALSE(loaded.ProgramTest().isVisible());
    EXPECT_EQ(base.diag(), nullptr);  // nothing is written into hidden windows
    loaded.ProgramTest().show();
    EXPECT_EQ(base.diag(), &diagnostics);
    EXPECT_EQ(diagnostics.forms, &loaded);
}

TEST_F(DiagnosticTest, WindowsCarryTheirCaptionsControlsAndRemoteIds)
{
    EXPECT_EQ(forms.VoteDisplay().windowTitle(), "Quibbo VoteDisplay Demo");
    EXPECT_EQ(bench().windowTitle(), "Quibbo Tester");
    for (int i = 0; i < 6; ++i) {
        frmRemote& r = forms.RemoteForms(i);
        EXPECT_FALSE(r.isVisible());
        EXPECT_EQ(r.Text1->text(), QStringLiteral("00000%1").arg(i));
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Remote 00000%1").arg(i));
        EXPECT_EQ(r.Text1->maxLength(), 7);
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(RemoteID(i), "Available");
        EXPECT_EQ(RemoteVote(i), ".");
    }
    // The lookup by control name finds the arrays.
    EXPECT_NE(forms.VoteDisplay().findChild<QLabel*>("lblRemoteID_19"), nullptr);
    EXPECT_NE(bench().findChild<QLineEdit*>("txtByte_4"), nullptr);
    // A second call keeps the windows there are.
    EXPECT_EQ(&diagnosticForms.Load(), &forms);
    EXPECT_EQ(forms.LoadedForms().size(), 8u);
}

TEST_F(DiagnosticTest, ReadOutsGoOnlyToShownWindowsAndStopWhenTheWindowsGo)
{
    EXPECT_EQ(base.diag(), &diagnostics);
    EXPECT_EQ(diagnostics.forms, &forms);
    bench().hide();
    StartUp();
    EXPECT_EQ(RemoteID(7), "23=23");  // the vote read-out, still shown: the last echo
    EXPECT_EQ(bench().lblNtry->text(), "ntry");
    forms.VoteDisplay().hide();
    EXPECT_EQ(base.diag(), nullptr);
    diagnosticForms.Unload();
    EXPECT_EQ(base.diag(), nullptr);
    StartUp();  // the link runs on without them
    EXPECT_GT(sim.Written().size(), 0u);
}

TEST_F(DiagnosticTest, ShowRemoteShowsTheNextHiddenRemoteUpToSix)
{
    forms.RemoteForms(2).show();  // already open: skipped
    std::vector<int> shownAfter;
    for (int press = 0; press < 7; ++press) {
        forms.VoteDisplay().Command1->click();
        int shown = 0;
        for (int i = 0; i < 6; ++i)
            shown += forms.RemoteForms(i).isVisible() ? 1 : 0;
        shownAfter.push_back(shown);
    }
    EXPECT_EQ(shownAfter, (std::vector<int>{2, 3, 4, 5, 6, 6, 6}));
}

TEST_F(DiagnosticTest, WriteToLcdBoxCopiesIntoTheBarFlag)
{
    session.baseActivity.LCD = true;
    forms.VoteDisplay().chkShowVote->click();
    EXPECT_FALSE(session.baseActivity.LCD);
    forms.VoteDisplay().chkShowVote->click();
    EXPECT_TRUE(session.baseActivity.LCD);
}

// ---- software remotes

TEST_F(DiagnosticTest, SoftwareRemoteKeysGoWhereTheIdAndRollCallSay)
{
    // The ID box holds 7 characters: a 5-digit number and its check digits.
    const std::int32_t remote = 0x2AB3C;
    const std::string id = FormatRemoteID(remote);
    ASSERT_EQ(id.size(), 7u);
    struct Case {
        std::string id;
        int key;          // 0..5
        bool registering;
        std::int32_t remote;  // 0: refused
        int answer;       // recorded answer, 0: none
    };
    const Case cases[] = {
        {"0000123", 0, false, 1, 1},         // the design text votes as remote 1
        {id, 2, false, remote, 3},  // the last two characters are check digits
        {id, 5, false, remote, 0},  // Login is no vote
        {id, 5, true, remote, 0},   // ... but reaches roll call
        {id, 1, true, remote, 0},
        {"000003", 0, false, 0, 0},          // start-up IDs name remote 0: refused
        {"000003", 0, true, 0, 0},
    };
    store.log.DiagnosticLevel = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " key " + std::to_string(c.key) + (c.registering ? " roll call" : ""));
        store.tables = VoteTables{};
        base.votes.ForgetSlots();
        store.tables.NextQuestionNumber = 2;
        registration.keys.clear();
        session.remotes.Registering = c.registering;
        base.state.Phase = QuestionPhase::SessionStarting;  // a software remote skips the tick's tests
        session.remotes.InstructorID = c.id;
        frmRemote& r = forms.RemoteForms(3);
        r.Text1->setText(QString::fromStdString(c.id));
        r.cmdVote[static_cast<size_t>(c.key)]->click();

        if (c.registering && c.remote > 0)
            EXPECT_EQ(registration.keys, (std::vector<std::pair<int, std::int32_t>>{{c.key + 1, c.remote}}));
        else
            EXPECT_TRUE(registration.keys.empty());
        const int slot = c.remote > 0 ? base.votes.FindSlot(c.remote) : 0;
        if (c.answer > 0) {
            ASSERT_GT(slot, 0);
            EXPECT_EQ(store.tables.Students.Get(slot).Answer[1], c.answer);
        } else {
            EXPECT_EQ(store.tables.StudentCount, 0);
        }
    }
    EXPECT_NE(EventLogText().find("Invalid vote. Vote = 1 ID= 0"), std::string::npos);
}

// ---- read-outs written by the link, the tick and vote recording

TEST_F(DiagnosticTest, EchoWaitShowsTheReplyPassesAndSentBytes)
{
    StartUp();
    const auto failed = base.state.nFailed;
    base.link.SendCommandConfirmed({1, baseproto::kBaseStatus, 7});
    EXPECT_EQ(RemoteID(7), "21=21");
    EXPECT_EQ(Labels(bench().lblsend, 8), (std::vector<int>{0, 1, 21, 7, 0, 0, 0, 0}));
    EXPECT_EQ(Labels(bench().lblByte, 4), (std::vector<int>{0, 1, 21, 7}));
    EXPECT_EQ(bench().lblNtry->text(), "1");
    EXPECT_EQ(base.state.nFailed, failed);

    // Another report in the way ends the wait as a failure.
    sim.Inject(baseproto::MakeVotePacket(9, 10, false, {}));
    base.link.SendCommandConfirmed({1, baseproto::kBaseStatus});
    EXPECT_EQ(RemoteID(7), "Err24=21");
    EXPECT_EQ(base.state.nFailed, failed + 1);

    // A silent base: the wait shows it began and ran its ten passes.
    base.link.DrainBaseInput();  // the late echo of the last command
    sim.faults.silent = true;
    base.link.SendCommandConfirmed({1, baseproto::kBaseStatus});
    EXPECT_EQ(RemoteID(7), "False");
    EXPECT_EQ(bench().lblNtry->text(), "10");
    EXPECT_EQ(base.state.nFailed, failed + 2);
    EXPECT_EQ(RemoteVote(13), "0");  // an empty read: no bytes, result 0
    EXPECT_EQ(RemoteVote(14), "0");
}

TEST_F(DiagnosticTest, TickAndVoteRecordingFillTheVoteReadOut)
{
    sim.AddVote(0, kRemoteA, 'B');
    sim.AddVote(0, kRemoteB, 'A');
    sim.AddVote(300, kRemoteA, 'D');  // B to D: out of sequence
    StartPoll();
    RemoteVote(0);
    for (int i = 0; i < 10; ++i)
        Tick();
    const std::string idA = FormatRemoteID(kRemoteA);
    const std::string idB = FormatRemoteID(kRemoteB);
    // Slot 1 (kRemoteA) voted twice, slot 2 once.
    EXPECT_EQ(RemoteID(0), idA + "2");
    EXPECT_EQ(RemoteID(1), idB + "1");
    EXPECT_EQ(RemoteVote(0), "D");
    EXPECT_EQ(RemoteVote(1), "A");
    EXPECT_EQ(RemoteID(19), "2  4");  // old answer, new choice
    EXPECT_EQ(RemoteID(15), "2");     // in sequence: both first votes
    EXPECT_EQ(RemoteID(16), "0");
    EXPECT_EQ(RemoteID(17), "1");
    EXPECT_EQ(bench().lblVote->text(), "D");
    EXPECT_EQ(bench().lblID->text().toStdString(), idA + " 0");
    EXPECT_EQ(RemoteID(9), "Waiting");  // each tick ends with its request
    EXPECT_EQ(RemoteID(10), "0");       // the last tick took no entries
    EXPECT_EQ(RemoteVote(19).empty(), false);
    EXPECT_EQ(RemoteVote(19), std::to_string(base.state.ExpectedBufferNumber));

    // The next question clears the vote letters; the remotes stay listed.
    StartQuestion();
    EXPECT_EQ(RemoteVote(0), ".");
    EXPECT_EQ(RemoteVote(1), ".");
    EXPECT_EQ(RemoteID(0), idA + "2");
}

TEST_F(DiagnosticTest, UpdateVoteDisplayListsSlotsOrStudentsStillToAnswer)
{
    store.tables.NextQuestionNumber = 2;
    base.votes.ProcessVote(3, kRemoteA);
    auto& b = store.tables.Students[2];
    b.RemoteID = kRemoteB;
    store.tables.StudentCount = 2;
    frmVoteDisplay& w = forms.VoteDisplay();

    w.UpdateVoteDisplay();  // box checked: slots 1..20 with their answers
    EXPECT_EQ(RemoteID(0), FormatRemoteID(kRemoteA));
    EXPECT_EQ(RemoteVote(0), "C");
    EXPECT_EQ(RemoteID(1), FormatRemoteID(kRemoteB));
    EXPECT_EQ(RemoteVote(1), ".");
    EXPECT_EQ(RemoteID(2), "Available");

    w.chkShowVote->setChecked(false);
    w.UpdateVoteDisplay();  // box clear: who has not answered, then blanks
    EXPECT_EQ(RemoteID(0), FormatRemoteID(kRemoteB));  // unregistered: its ID text
    EXPECT_EQ(RemoteID(1), "");
    EXPECT_EQ(RemoteID(19), "");
}

// ---- the USB test bench

TEST_F(DiagnosticTest, ReadUsbShowsBothHalvesOrSaysEmpty)
{
    StartUp();
    base.link.DrainBaseInput();
    bench().cmdReadUSB->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "USB is empty");
    EXPECT_EQ(messages.shown[0].title, "Quibbo");

    BaseReport r{};
    for (size_t i = 1; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>(i);
    sim.Inject(r);
    bench().cmdReadUSB->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Show next 32 bytes");
    EXPECT_EQ(messages.shown[1].buttons, MsgButtons::Ok);
    // After the box: bytes 32 to 63.
    EXPECT_EQ(bench().lblByte[0]->text(), "32");
    EXPECT_EQ(bench().lblByte[31]->text(), "63");
}

TEST_F(DiagnosticTest, TypedBytesAreSentWithTheEchoWaitOrRefused)
{
    StartUp();
    sim.ClearWritten();
    bench().cmdSend->click();  // the design texts: 1, 21 (base status)
    ASSERT_EQ(Sent(5).size(), 1u);
    EXPECT_EQ(Sent(5)[0], (std::vector<int>{1, 0x15, 0, 0, 0}));
    EXPECT_EQ(RemoteID(7), "21=21");

    bench().txtByte[1]->setText(" 17 ");
    bench().txtByte[2]->setText("255");
    bench().cmdSend->click();
    EXPECT_EQ(Sent(5).back(), (std::vector<int>{1, 0x11, 255, 0, 0}));

    for (const char* bad : {"256", "-1", "", "1e2", "0x11", "abc"}) {
        SCOPED_TRACE(bad);
        sim.ClearWritten();
        messages.shown.clear();
        bench().txtByte[3]->setText(QString::fromLatin1(bad));
        bench().cmdSend->click();
        EXPECT_TRUE(sim.Written().empty());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Byte 4 must be a whole number from 0 to 255");
    }
}

TEST_F(DiagnosticTest, PollStartAndStopButtonsSendTheirCodes)
{
    StartUp();
    sim.ClearWritten();
    bench().cmdStart->click();
    bench().cmdStop->click();
    EXPECT_EQ(Sent(2), (std::vector<std::vector<int>>{{1, 0x11}, {1, 0x12}}));
    EXPECT_FALSE(sim.Polling());
    EXPECT_EQ(RemoteID(7), "18=18");
}

TEST_F(DiagnosticTest, StatisticsTryFindsTheReplyOrCountsAMiss)
{
    StartUp();
    BaseStatisticsTest test(base);
    const auto failed = base.state.nFailed;
    StatisticsTry t = test.RunOnce();
    EXPECT_TRUE(t.Replied);
    EXPECT_EQ(t.Passes, 1);
    EXPECT_EQ(t.Tries, 1);
    EXPECT_EQ(t.Misses, 0);
    EXPECT_EQ(t.Failed, failed);
    EXPECT_EQ(Sent(3).back(), (std::vector<int>{1, 0x17, 4}));

    // A silent base: the echo wait, 100 ms, then 50 passes of 30 ms.
    sim.faults.silent = true;
    const double before = clock.TotalWaitedMs();
    t = test.RunOnce();
    EXPECT_FALSE(t.Replied);
    EXPECT_EQ(t.Passes, 50);
    EXPECT_EQ(t.Tries, 2);
    EXPECT_EQ(t.Misses, 1);
    EXPECT_EQ(t.Failed, failed + 1);
    EXPECT_DOUBLE_EQ(clock.TotalWaitedMs() - before, 50 + 100 + 50 * 30);

    // Reports that are not the reply are shown and passed over.
    sim.faults.silent = false;
    sim.Inject(baseproto::MakeReport({1, 0x33}));
    sim.Inject(baseproto::MakeReport({1, 0x44}));
    t = test.RunOnce();
    EXPECT_TRUE(t.Replied);
    EXPECT_EQ(t.Failed, failed + 2);  // the first report took the echo's place
    EXPECT_EQ(RemoteID(13), "1");     // the last report passed over: the late echo
    EXPECT_EQ(RemoteID(14), "23");
    test.Reset();
    EXPECT_EQ(test.Tries(), 0);
    EXPECT_EQ(test.Misses(), 0);
}

TEST_F(DiagnosticTest, StartTestRunsTheLoopUntilClickedAgain)
{
    StartUp();
    sim.faults.silent = true;
    // The second click comes while the third try waits for its reply.
    clock.onWait = [&](double) {
        if (bench().lblTry->text() == "3" && bench().Running())
            bench().cmdTestUSB->click();
    };
    bench().cmdTestUSB->click();
    clock.onWait = nullptr;
    EXPECT_FALSE(bench().Running());
    EXPECT_EQ(bench().lblTry->text(), "3");
    EXPECT_EQ(bench().lblReplied->text(), "3");
    EXPECT_EQ(bench().lblStatus->text(), "50");
    EXPECT_EQ(bench().lblFail->text().toInt(), base.state.nFailed);

    // A new start counts from 0; closing the window ends the loop.
    sim.faults.silent = false;
    clock.onWait = [&](double) {
        if (bench().lblTry->text() == "2")
            bench().close();
    };
    bench().cmdTestUSB->click();
    clock.onWait = nullptr;
    EXPECT_FALSE(bench().Running());
    EXPECT_EQ(bench().lblTry->text(), "2");
    EXPECT_EQ(bench().lblReplied->text(), "3");  // no miss this time
}

TEST(CommandByteTest, DecimalWholeNumbersFrom0To255)
{
    struct Case {
        const char* text;
        int value;  // -1: refused
    };
    const Case cases[] = {{"0", 0}, {"01", 1}, {" 21 ", 21}, {"255", 255}, {"256", -1}, {"", -1},
                          {"  ", -1}, {"-1", -1}, {"+1", -1}, {"1.5", -1}, {"ff", -1}, {"99999999999", -1}};
    for (const Case& c : cases) {
        const auto b = ParseCommandByte(QString::fromLatin1(c.text));
        EXPECT_EQ(b ? int(*b) : -1, c.value) << c.text;
    }
}

} // namespace
} // namespace quibbo::test
