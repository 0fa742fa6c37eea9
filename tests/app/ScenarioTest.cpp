// The running program as an instructor drives it: the start-up as main runs
// it, every modal window in its own event loop, real clicks on the real
// windows, real message boxes, the polling tick on the (fake) clock and the
// simulated base station. Each flow ends with the program ended in order.
#include "app/DisplayLoss.h"
#include "app/Program.h"
#include "app/ProgramWindows.h"
#include "commandbar/QuestionCycle.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmNewOnTheFlyQuestion.h"
#include "commandbar/frmWelcome.h"
#include "controls/CaptionFit.h"
#include "controls/CustomButton.h"
#include "courses/CourseList.h"
#include "courses/CourseScreens.h"
#include "courses/frmRegister.h"
#include "display/Capture.h"
#include "display/DisplayWindows.h"
#include "display/frmAnswer.h"
#include "display/frmHistogram.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Screen.h"
#include "platform/SimulatedBase.h"
#include "settings/PreferenceForm.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/QuestionEnd.h"
#include "store/RemoteId.h"
#include "store/SessionLog.h"
#include "store/SessionResume.h"
#include "support/ApplicationQuitReset.h"
#include "support/FakeWebService.h"
#include "support/FakeWindowManager.h"
#include "support/Ink.h"
#include "support/Fakes.h"
#include "support/ProgramOnTempFolder.h"
#include "support/TempDir.h"
#include "support/TypeText.h"
#include "support/UiScript.h"
#include "support/WebOnTheClock.h"
#include "web/Base64.h"
#include "web/ServiceRequests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

namespace quibbo::test {
namespace {

class Scenario : public ProgramOnTempFolder {
protected:
    Scenario()
        : ProgramOnTempFolder({.start = QDateTime(QDate(2026, 12, 14), QTime(10, 15)),
                               .realMessageBoxes = true,
                               .simulatedBase = true})
    {
        windows = std::make_unique<ProgramWindows>(program);
        script.Install(program.modals, clock);
        script.onStuck = [this] { windows->QuitWithoutAsking(); };
    }

    ~Scenario() override
    {
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // As main: the start-up, then the event loop (played here by the tests).
    bool StartUp() { return windows->Form_Load(); }
    frmCommand& Bar() { return windows->Command(); }

    // The polling tick runs on its own timer: time moves, the tick runs
    // (once the web calls rest, when they run on the clock).
    void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            if (webClock)
                webClock->Settle();  // events served too
            else
                QCoreApplication::processEvents();
            clock.Advance(80);
        }
    }
    // A logout or Ctrl+C, delivered as the signal handler delivers it.
    void Signal()
    {
        if (!quitAskedMs)
            quitAskedMs = clock.TickMs();
        clock.Post([this] { windows->QuitWithoutAsking(); });
    }
    // Serves the event loop and the tick until the program has ended.
    void RunUntilEnded(int ticks = 200)
    {
        for (int i = 0; i < ticks && !windows->Terminated(); ++i)
            Tick();
    }

    void ClickStart() { UiScript::Click(Bar(), "cmdStart"); }
    // Whether a bar button is drawn as one that acts (its caption dark);
    // one that cannot act is drawn grey.
    static bool LooksReady(QWidget& button)
    {
        const QImage img = button.grab().toImage();
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += img.pixelColor(x, y).lightness() < 110;
        return dark > 2;
    }
    // START, with a vote on its way: the question runs.
    void StartAQuestion()
    {
        base.AddVote(100, 0x12AB3C, 'B');
        ClickStart();
        Tick(5);
        ASSERT_TRUE(program.baseActivity.Polling);
    }
    // The end of a question until its log is written: time stands still
    // while its web votes are on their way (or, when the web calls run on
    // the clock, moves on while they rest).
    void AwaitTheEnd()
    {
        for (int i = 0; i < 2000 && program.base.tick.EndPending(); ++i) {
            if (webClock) {
                webClock->Step(20);
                continue;
            }
            program.web.Requests().WaitIdle(5);
            QCoreApplication::processEvents();
        }
        ASSERT_FALSE(program.base.tick.EndPending());
    }
    // STOP's tick, then the end of the question.
    void EndTheStop()
    {
        Tick(2);
        AwaitTheEnd();
    }
    // One question with a vote, from START to the log written.
    void AskOneQuestion()
    {
        ASSERT_NO_FATAL_FAILURE(StartAQuestion());
        ClickStart();
        ASSERT_NO_FATAL_FAILURE(EndTheStop());
        ASSERT_FALSE(program.baseActivity.Polling);
        ASSERT_EQ(Bar().cmdStart->Text(), "START");
        ASSERT_TRUE(Bar().cmdStart->isEnabled());
    }

    // Roll call opened by the menu's Loan/Register and its Roll Call button,
    // on a screen large enough for it, and run for over two seconds.
    void OpenRollCall()
    {
        program.screen.Set(ScreenMode{1280, 1024, 96});
        script.Then("frmNewRemoteID", [](QWidget& box) { ClickOn("cmdReg", box); });
        UiScript::Click(Bar(), "cmdLoan");
        ASSERT_NE(UiScript::Shown("FrmMenu"), nullptr);
        UiScript::Click(*UiScript::Shown("FrmMenu"), "CmdRegister");
        ASSERT_TRUE(script.Done());
        ASSERT_NE(UiScript::Shown("frmRegister"), nullptr);
        Tick(30);
    }

    fs::path Log(const char* ending) const
    {
        const std::string name = program.store.SessionFile;
        return dir / (name.substr(0, name.size() - 3) + ending);
    }
    void ExpectEndedInOrder(bool withLog = true)
    {
        EXPECT_TRUE(windows->Terminated());
        EXPECT_EQ(windows->ExitCode, 0);
        EXPECT_EQ(program.modals.Depth(), 0) << "no modal window is left running";
        if (quitAskedMs) {
            EXPECT_LE(clock.TickMs() - *quitAskedMs, 2000) << "the quit ends within two seconds";
        }
        if (withLog) {
            EXPECT_TRUE(FileExists(Log("csv")));
            EXPECT_TRUE(FileExists(Log("raw")));
            EXPECT_EQ(ReadBytes(Log("csv")), ReadBytes(Log("raw")));
        }
        std::vector<std::string> lines;
        ReadLines(program.store.log.EventLogFile, lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("Unloading frmCommand"), std::string::npos) << "nothing runs after the end";
    }

    static void ClickOn(const std::string& name, QWidget& w) { UiScript::Click(w, name); }
    // The sign-up's boxes typed in (UTF-8) as an instructor types them, the
    // e-mail address "prof@uni.edu" and the zip code 02139, and the first
    // university the zip code's lookup lists chosen.
    static void FillSignUp(QWidget& w, const char* first, const char* last, const char* password,
                           const char* confirmEmail)
    {
        const auto box = [&w](const char* name) { return w.findChild<QLineEdit*>(name); };
        TypeText(box("txtFirstName"), first);
        TypeText(box("txtLastName"), last);
        TypeText(box("txtPwd"), password);
        TypeText(box("txtEmail"), "prof@uni.edu");
        TypeText(box("txtConfirmEmail"), confirmEmail);
        TypeText(box("txtZipCode"), "02139");
        ClickOn("cmdRefresh", w);
        QTest::keyClick(w.findChild<QComboBox*>("cmbUnivName"), Qt::Key_Down);  // past the prompt row
    }

    // A quit while the bar is minimised (`quit` given the minimised bar).
    void QuitFromTheMinimisedBar(const std::function<void(QWidget& minimised)>& quit)
    {
        script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
        ASSERT_TRUE(StartUp());
        AskOneQuestion();
        const size_t eventsBefore = ReadBytes(program.store.log.EventLogFile).size();
        UiScript::Click(Bar(), "cmdMin");
        QWidget* minimised = Bar().MinimizedBar();
        ASSERT_NE(minimised, nullptr);
        ASSERT_TRUE(minimised->isVisible());
        Tick(3);
        quitAskedMs = clock.TickMs();
        quit(*minimised);
        RunUntilEnded();
        EXPECT_TRUE(script.Done());
        ExpectEndedInOrder();
        const std::string events = ReadBytes(program.store.log.EventLogFile).substr(eventsBefore);
        EXPECT_NE(events.find("Question Statistics"), std::string::npos) << "the base was stopped";
        EXPECT_EQ(base.DisplayLine1().substr(0, 13), "Quibbo System");
        EXPECT_EQ(base.DisplayLine2().substr(0, 14), "    USB Base  ");
    }

    // A quit (`quit`) while a question runs: its votes and its stop time,
    // the time of the quit's stop as STOP gives it, are in the log.
    void QuitDuringAQuestion(const std::function<void()>& quit)
    {
        script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
        ASSERT_TRUE(StartUp());
        ASSERT_NO_FATAL_FAILURE(StartAQuestion());
        Tick(3);
        const QDateTime asked = clock.Now();
        quit();
        RunUntilEnded();
        EXPECT_TRUE(script.Done());
        ExpectEndedInOrder();
        const std::string stop = program.store.tables.Question(1).StopTime;
        std::vector<std::string> times;
        for (QDateTime t = asked; t <= clock.Now().addSecs(1); t = t.addSecs(1))
            times.push_back(TimeOfDayText(t));
        EXPECT_NE(std::find(times.begin(), times.end(), stop), times.end()) << "stop time \"" << stop << '"';
        const std::string log = ReadBytes(Log("csv"));
        EXPECT_NE(log.find("\r\nStop Time, , ," + stop + ","), std::string::npos) << log;
        EXPECT_NE(log.find(FormatRemoteID(0x12AB3C)), std::string::npos) << "the vote is in";
    }

    // The course list of a "DEBUG" start left by `act`: the run ends before
    // any course, in order.
    void LeaveTheCourseList(std::function<void(QWidget&)> act)
    {
        program.startUp.CommandLine = "DEBUG";
        script.Then("frmCourseList", std::move(act));
        EXPECT_FALSE(StartUp());
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(windows->ExitCode, 0);
        EXPECT_EQ(program.modals.Depth(), 0);
    }

    std::unique_ptr<ProgramWindows> windows;
    UiScript script;
    // When the first quit request (Signal) came, on the clock.
    std::optional<std::int64_t> quitAskedMs;
    // The web calls on the clock, when a test puts them there.
    WebOnTheClock* webClock = nullptr;
};

// The settings screens opened from the welcome screen, set for this session,
// then opened again: no welcome screen shows while the settings are open,
// and the settings still take the instructor's clicks.
TEST_F(Scenario, SettingsTwiceFromTheWelcomeScreenNeverLockUp)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdSettings", w); });
    script.Then("FrmPrefGeneral", [](QWidget& w) { ClickOn("CmdSession", w); });
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdSettings", w); });
    script.Then("FrmPrefGeneral", [](QWidget& w) { ClickOn("CmdCancel", w); });
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(script.Done()) << script.Played() << " steps played";
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_EQ(program.modals.Depth(), 0);

    AskOneQuestion();
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

// STOP against a base that answers 20 ms after each request, as a real one
// does: the next 80 ms tick reads the answer to its last request, then stops
// the poll at the base, reads the last votes, writes the log, logs the
// base's statistics and saves the chart picture. No read comes before the
// base has answered: no "Did not get packet" line, no echo taken for a
// vote packet, every vote the base got in the log.
TEST_F(Scenario, StopIsServedByTheNextTickAgainstABaseThatAnswersLate)
{
    base.answerDelayMs = SimulatedBase::kTypicalAnswerDelayMs;
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    constexpr int kVotes = 14;
    for (int i = 0; i < kVotes; ++i)
        base.AddVote(100 + 20 * i, 0x12AB00 + i, static_cast<char>('A' + i % 5));
    ClickStart();
    Tick(5);
    ASSERT_TRUE(program.baseActivity.Polling);
    const size_t eventsBefore = ReadBytes(program.store.log.EventLogFile).size();
    ClickStart();
    clock.Advance(79);
    EXPECT_TRUE(base.Polling()) << "the stop waits for the next tick";
    clock.Advance(1);
    EXPECT_FALSE(base.Polling());
    EXPECT_TRUE(FileExists(CaptureImagePath(program.store, 'C', 1)));
    EXPECT_EQ(Bar().cmdStart->Text(), "START");
    EXPECT_TRUE(Bar().cmdStart->isEnabled());

    EXPECT_EQ(program.base.state.AnswerTally[0], kVotes);
    EXPECT_EQ(base.VotesNotRead(), 0u);
    const std::string log = ReadBytes(Log("csv"));
    for (int i = 0; i < kVotes; ++i)
        EXPECT_NE(log.find(FormatRemoteID(0x12AB00 + i)), std::string::npos) << i;
    EXPECT_EQ(program.base.state.nFailed, 0) << "every echo was the command's own";
    const std::string events = ReadBytes(program.store.log.EventLogFile).substr(eventsBefore);
    EXPECT_EQ(events.find("Did not get packet"), std::string::npos);
    EXPECT_EQ(events.find("Missed Confirm"), std::string::npos);
    EXPECT_NE(events.find("Question Statistics: Messages="), std::string::npos);

    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

TEST_F(Scenario, QuitThroughTheBoxEndsInOrder)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    AskOneQuestion();
    script.Then("QMessageBox", [](QWidget& w) { ClickOn("No", w); });
    UiScript::Click(Bar(), "CmdQuit");
    Tick(3);
    EXPECT_FALSE(windows->Terminated()) << "No keeps the program running";
    script.Then("QMessageBox", [](QWidget& w) { ClickOn("Yes", w); });
    UiScript::Click(Bar(), "CmdQuit");
    RunUntilEnded();
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder();
}

// A quit request (a logout) while a modal window is open, shown or hidden:
// the window ends, the flow that opened it returns, and the program ends by
// its orderly path.
TEST_F(Scenario, ASignalWhileTheWelcomeScreenIsOpenEndsTheStartUp)
{
    script.Then("frmWelcome", [this](QWidget&) { Signal(); });
    EXPECT_FALSE(StartUp());
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder(false);
}

TEST_F(Scenario, ASignalWhileTheSettingsAreOpenFromTheWelcomeScreenEndsTheStartUp)
{
    // The second opening follows "Set For This Session": the welcome loop
    // waits for the settings without showing the welcome screen.
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdSettings", w); });
    script.Then("FrmPrefGeneral", [](QWidget& w) { ClickOn("CmdSession", w); });
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdSettings", w); });
    script.Then("FrmPrefGeneral", [this](QWidget&) { Signal(); });
    EXPECT_FALSE(StartUp());
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder(false);
}

TEST_F(Scenario, ASignalWhileTheQuitBoxIsOpenEndsWithoutAskingAgain)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    AskOneQuestion();
    script.Then("QMessageBox", [this](QWidget&) { Signal(); });
    UiScript::Click(Bar(), "CmdQuit");
    RunUntilEnded();
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder();
}

TEST_F(Scenario, ASignalWhileTheQuestionBoxIsOpenEndsInOrder)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    AskOneQuestion();
    program.store.settings.SHOWQUESTIONBOX = "TRUE";
    script.Then("frmNewQuestion", [this](QWidget&) { Signal(); });
    ClickStart();
    RunUntilEnded();
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder();
    EXPECT_FALSE(program.baseActivity.Polling) << "the question given up never started";
}

TEST_F(Scenario, ASignalWhileTheFrequencyAlertIsOpenEndsInOrder)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    AskOneQuestion();
    program.store.settings.FREQUENCY1 = "B";
    program.store.settings.FREQUENCYALERT = "1";
    program.channel.WarnBaseCode = true;
    script.Then("frmWarnBaseCode", [this](QWidget&) { Signal(); });
    ClickStart();
    RunUntilEnded();
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder();
    // Nothing started: no second question, no capture of it, nothing at the base.
    EXPECT_EQ(program.store.tables.Question(2).StartTime, "");
    EXPECT_EQ(ReadBytes(Log("csv")).find("Question 2"), std::string::npos);
    EXPECT_FALSE(FileExists(CaptureImagePath(program.store, 'Q', 2)));
    EXPECT_FALSE(base.Polling());
}

TEST_F(Scenario, ASignalWhileTheRegistrationDialogIsOpenEndsInOrder)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    AskOneQuestion();
    script.Then("frmNewRemoteID", [this](QWidget&) { Signal(); });
    Courses(program).ShowManualRegistration(false);
    RunUntilEnded();
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder();
}

TEST_F(Scenario, ASignalWhileTheCourseListIsOpenEndsBeforeAnyCourse)
{
    LeaveTheCourseList([this](QWidget&) { Signal(); });
}

// The window manager's close of the bar (Alt+F4), with a question running:
// the quit box answers, as for the bar's X. No keeps the session and the
// question going; the bar never vanishes.
TEST_F(Scenario, TheWindowManagersCloseOfTheBarAsksToQuit)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    StartAQuestion();
    script.Then("QMessageBox", [](QWidget& w) { ClickOn("No", w); });
    UiScript::WindowManagerClose(Bar());
    Tick(3);
    EXPECT_TRUE(script.Done()) << "the quit box asked";
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_TRUE(program.baseActivity.Polling) << "the question goes on";
    ClickStart();
    Tick(2);
    ASSERT_FALSE(program.baseActivity.Polling);
    script.Then("QMessageBox", [](QWidget& w) { ClickOn("Yes", w); });
    UiScript::WindowManagerClose(Bar());
    RunUntilEnded();
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder();
}

// While the bar is minimised the base is not polled; a quit then (a logout,
// or the window manager's close of the minimised bar and Yes) still ends by
// the tick: within two seconds, the base stopped with its statistics and
// closing lines, the log and its raw copy written.
TEST_F(Scenario, ALogoutFromTheMinimisedBarEndsThroughTheTick)
{
    QuitFromTheMinimisedBar([this](QWidget&) { Signal(); });
}

TEST_F(Scenario, TheWindowManagersCloseOfTheMinimisedBarEndsThroughTheTick)
{
    QuitFromTheMinimisedBar([this](QWidget& minimised) {
        script.Then("QMessageBox", [](QWidget& w) { ClickOn("Yes", w); });
        UiScript::WindowManagerClose(minimised);
    });
}

TEST_F(Scenario, ALogoutDuringAQuestionStopsItAsStopDoes)
{
    QuitDuringAQuestion([this] { Signal(); });
}

TEST_F(Scenario, AQuitThroughTheBoxDuringAQuestionStopsItAsStopDoes)
{
    QuitDuringAQuestion([this] {
        script.Then("QMessageBox", [](QWidget& w) { ClickOn("Yes", w); });
        UiScript::Click(Bar(), "CmdQuit");
    });
}

// The event log cannot be written (a folder stands in its way): the
// instructor is told once, from the event loop; the class goes on, the lines
// it loses (the question's statistics among them) go to standard error, and
// the session log and its raw copy are written.
TEST_F(Scenario, AnEventLogThatCannotBeWrittenIsToldOnce)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    const fs::path events = program.store.log.EventLogFile;
    fs::remove(events);
    fs::create_directory(events);
    std::string told;
    script.Then("QMessageBox", [&told](QWidget& w) {
        told = static_cast<QMessageBox&>(w).text().toStdString();
        ClickOn("OK", w);
    });
    testing::internal::CaptureStderr();
    AskOneQuestion();
    AskOneQuestion();
    Signal();
    RunUntilEnded();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(script.Done()) << "the notice was shown";
    EXPECT_EQ(told, "The event log " + events.string() +
                        " cannot be written (Is a directory). The session's events are not logged there.");
    EXPECT_NE(err.find("Question Statistics"), std::string::npos);
    EXPECT_NE(err.find("Unloading frmCommand"), std::string::npos);
    EXPECT_TRUE(windows->Terminated());
    EXPECT_TRUE(FileExists(Log("csv")));
    EXPECT_EQ(ReadBytes(Log("csv")), ReadBytes(Log("raw")));
}

// The window manager's close of the start-up windows is each window's own
// close: the settings' Cancel (the welcome screen comes back), the welcome
// screen's Quit, the course list's Exit.
TEST_F(Scenario, TheWindowManagersCloseOfTheStartUpWindowsIsTheirOwnClose)
{
    const auto close = [](QWidget& w) { UiScript::WindowManagerClose(w); };
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdSettings", w); });
    script.Then("FrmPrefGeneral", close);
    script.Then("frmWelcome", close);
    EXPECT_FALSE(StartUp());
    EXPECT_TRUE(script.Done()) << script.Played() << " steps played";
    EXPECT_TRUE(program.preferences.PreferencesCancelled) << "the settings were cancelled";
    EXPECT_FALSE(program.preferences.SettingPreferences);
    EXPECT_TRUE(program.startUp.QuitNow);
    ExpectEndedInOrder(false);
}

TEST_F(Scenario, TheWindowManagersCloseOfTheCourseListIsExit)
{
    LeaveTheCourseList([](QWidget& w) { UiScript::WindowManagerClose(w); });
}

// The correct-answer picker never comes on an anonymous question, however
// the results window came into view (activated by a window manager or not)
// and whatever question it showed before.
TEST_F(Scenario, TheAnswerPickerIgnoresTheMouseOnAnAnonymousQuestion)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    DisplayWindows& display = Display(program);
    static int step = 0;
    const auto pointAtChart = [&display] {
        frmHistogram& chart = display.Histogram();
        const QPoint at = chart.picGraph->mapTo(&chart, QPoint(40 + (++step % 40), 40));
        QTest::mouseMove(chart.windowHandle(), at);
        QCoreApplication::processEvents();
    };
    AskOneQuestion();
    UiScript::Click(Bar(), "cmdDisplay");
    Tick();
    ASSERT_TRUE(display.HistogramVisible());
    pointAtChart();
    EXPECT_TRUE(display.AnswerLoaded()) << "an open question offers the picker";
    display.UnloadAnswer();

    program.store.tables.AnonymousQuestion = true;
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown ? "shown again" : "left in view");
        if (shown) {
            UiScript::Click(Bar(), "cmdDisplay");  // HIDE
            Tick();
            UiScript::Click(Bar(), "cmdDisplay");  // DISPLAY
            Tick();
        } else {
            AskOneQuestion();
        }
        ASSERT_TRUE(display.HistogramVisible());
        pointAtChart();
        EXPECT_FALSE(display.AnswerLoaded());
    }
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

// The links overlap the chart's bottom edge: the pointer goes from the chart
// straight onto "Next >" without crossing the window's background. Paging
// takes the picker away, so the anonymous question it reaches is not marked.
// Back on the open question the picker marks it; where no compositor runs
// (the bare X display) it shows its letters alone and hides after the pick.
TEST_F(Scenario, PagingTakesTheAnswerPickerAwayFromAnAnonymousQuestion)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    DisplayWindows& display = Display(program);
    AskOneQuestion();
    program.store.tables.AnonymousQuestion = true;
    AskOneQuestion();
    UiScript::Click(Bar(), "cmdDisplay");
    Tick();
    ASSERT_TRUE(display.HistogramVisible());
    frmHistogram& chart = display.Histogram();
    const auto at = [&chart](QWidget* w) { return w->mapTo(&chart, w->rect().center()); };
    const auto pointAtChart = [&chart](int x) {
        QTest::mouseMove(chart.windowHandle(), chart.picGraph->mapTo(&chart, QPoint(x, 40)));
        QCoreApplication::processEvents();
    };
    const auto clickLetter = [&display](int k) {
        frmAnswer& a = display.Answer();
        QTest::mouseClick(a.windowHandle(), Qt::LeftButton, {}, a.lblA[static_cast<size_t>(k)]->geometry().center());
        QCoreApplication::processEvents();
    };
    QTest::mouseClick(chart.windowHandle(), Qt::LeftButton, {}, at(chart.cmdPrev));
    ASSERT_EQ(chart.MyQuestion, 1);
    pointAtChart(40);
    pointAtChart(41);
    ASSERT_TRUE(display.AnswerLoaded());

    QTest::mouseMove(chart.windowHandle(), at(chart.cmdNext));
    QTest::mouseClick(chart.windowHandle(), Qt::LeftButton, {}, at(chart.cmdNext));
    QCoreApplication::processEvents();
    ASSERT_EQ(chart.MyQuestion, 2);
    EXPECT_FALSE(display.AnswerLoaded());
    if (display.AnswerLoaded())
        clickLetter(1);
    const std::string anonymous = program.store.tables.Question(2).Title;
    EXPECT_EQ(program.store.answers.GetCorrectAnswer(anonymous), 0);

    QTest::mouseClick(chart.windowHandle(), Qt::LeftButton, {}, at(chart.cmdPrev));
    ASSERT_EQ(chart.MyQuestion, 1);
    pointAtChart(42);
    pointAtChart(43);
    ASSERT_TRUE(display.AnswerLoaded());
    const bool compositing = program.screen.Compositing();
    EXPECT_EQ(display.Answer().LettersOnly(), !compositing);
    clickLetter(1);
    EXPECT_EQ(program.store.answers.GetCorrectAnswer(program.store.tables.Question(1).Title), 2);
    EXPECT_EQ(display.AnswerLoaded() && display.Answer().isVisible(), compositing);
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

// The results window maximised or put full screen by its window manager
// keeps that state, its chart over the whole window, and the manager gives
// the window back at its own size. Meanwhile the command bar stays above a
// maximised window, also when the manager raises the window of its own
// accord (a click on its title bar): START, STOP and the menu stay within
// reach. A manager that keeps the window above the bar (a full-screen
// window stands above the bar's layer; a manager may refuse the bar's
// raise) is not fought: the bar is raised at most once for each restack the
// program did not cause, never over a full-screen window, rather than
// restacking without end; back at its own size the window lies below the
// bar again. (On the X display the test plays the window manager;
// offscreen, Qt places the window and there is no stacking to see.)
TEST_F(Scenario, AnEnlargedResultsWindowRestoresAndTheBarStaysAboveItWithoutFightingItsManager)
{
    const struct {
        const char* name;
        WindowState state;
        bool keptAboveTheBar;
        int raisesPerRestack;  // at most, while kept above the bar
    } rows[] = {
        {"maximised", WindowState::Maximised, false, 1},
        {"maximised, the manager keeping it above the bar", WindowState::Maximised, true, 1},
        {"full screen", WindowState::FullScreen, true, 0},
    };
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    ClickOn("cmdDisplay", Bar());
    frmHistogram& results = Display(program).Histogram();
    ASSERT_TRUE(results.isVisible());
    QCoreApplication::processEvents();
    const QRect normal = results.geometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The program, the X server and the window manager answer each other
    // over a fixed number of exchanges, the program's clock moving on with
    // each; what they come to is judged then, never after a time. A fight,
    // however slow, raises the bar again within a round or two of the
    // manager's answer.
    const auto exchanges = [this] {
        for (int round = 0; round < 16; ++round) {
            ASSERT_TRUE(RoundTrips(1));
            Tick();
        }
    };
    const auto barOnTop = [&] { return StackedOver(Bar(), results); };

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const bool fullScreen = row.state == WindowState::FullScreen;
        const auto enlarged = [&] { return fullScreen ? results.isFullScreen() : results.isMaximized(); };
        if (OnX())
            ManageWindow(results, row.state, screen);
        else if (fullScreen)
            results.showFullScreen();
        else
            results.showMaximized();
        ASSERT_NO_FATAL_FAILURE(exchanges());
        EXPECT_NE(results.size(), normal.size());
        EXPECT_TRUE(enlarged()) << "the layout kept the window manager's state";
        if (OnX() && !row.keptAboveTheBar) {
            EXPECT_EQ(results.geometry(), screen);
            EXPECT_TRUE(barOnTop()) << "the maximised results window covers the bar";
            RaiseAsWindowManager(results, {&Bar(), &results});
            ASSERT_NO_FATAL_FAILURE(exchanges());
            EXPECT_TRUE(barOnTop()) << "raised by the window manager, the results window covers the bar";
            ForgetStacking();
        } else if (OnX()) {
            EXPECT_EQ(results.geometry(), screen);
            // The manager stacks the window over the bar, then raises it of
            // its own accord.
            ManagerKeepingAbove manager(results, Bar());
            for (int restack = 1; restack <= 2; ++restack) {
                if (restack == 2)
                    RaiseAsWindowManager(results, {&Bar(), &results});
                ASSERT_NO_FATAL_FAILURE(exchanges());
                const int most = restack * row.raisesPerRestack;
                EXPECT_LE(manager.Raises(), most) << "raises of the bar after " << restack << " restacks";
                EXPECT_TRUE(StackedOver(results, Bar()));
            }
        }
        EXPECT_EQ(results.picGraph->width(), results.width() - 30) << "the chart takes the whole window";

        if (OnX())
            ManageWindow(results, WindowState::Normal, normal);
        else
            results.showNormal();
        ASSERT_NO_FATAL_FAILURE(exchanges());
        EXPECT_EQ(results.windowState(), Qt::WindowNoState);
        EXPECT_EQ(results.size(), normal.size()) << "restored to its own size";
        if (OnX()) {
            EXPECT_TRUE(barOnTop()) << "back at its own size, the results window covers the bar";
        }
    }
    windows->QuitWithoutAsking();
    RunUntilEnded();
    ExpectEndedInOrder(false);
}

// Where a child widget lies in its window.
QRect InWindow(const QWidget& w) { return QRect(w.mapTo(w.window(), QPoint(0, 0)), w.size()); }

// The window opened within the room its screen gives, with each of
// `controls` shown and whole inside it.
void ExpectWithinTheRoom(const QWidget& window, const QRect& room, const std::vector<QWidget*>& controls)
{
    EXPECT_TRUE(room.contains(window.frameGeometry()))
        << window.objectName().toStdString() << " at " << window.x() << "," << window.y() << " "
        << window.width() << "x" << window.height();
    for (QWidget* c : controls) {
        SCOPED_TRACE(c->objectName().toStdString());
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(window.rect().contains(InWindow(*c)));
    }
}

// The window drawn as a screen scaled to `dpi` shows it.
QImage DrawnAt(QWidget& window, int dpi)
{
    const double ratio = dpi / 96.0;
    QImage image(window.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    window.render(&image);
    return image;
}

PreferenceForm* ShownSettings()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<PreferenceForm*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

// Every window within reach on the screens instructors use: a small one, a
// 1024 x 768 projector as it is and with its text scaled to 120 dots per
// inch, a 1366 x 768 laptop scaled so (the two scaled ones leave their
// windows 819 x 614 and 1093 x 614 of their own pixels), one with a panel
// along its top, and the projector with the bar dragged away from its
// edges. The settings dialog (each of its tabs, left with Escape, its
// Cancel), the on-the-fly question window and the roll call open within the
// room their screen gives, with their controls and buttons whole and each
// page's rows inside it; the command bar stays above the windows that stay
// on top as it does (on the X display, where windows stack); the roll
// call's texts are whole, its names large enough for the class to read from
// its seats, and its letter boxes show all four borders also where the
// screen's scaling puts a box between two pixels.
TEST_F(Scenario, EveryWindowFitsItsScreenAndLeavesTheBarWithinReach)
{
    const struct {
        const char* screen;
        ScreenMode mode;
        // Where the instructor dragged the bar; else where it starts.
        std::optional<QPoint> bar = std::nullopt;
    } rows[] = {
        {"800x600", {800, 600, 96, 800, 600}},
        {"1024x768", {1024, 768, 96, 1024, 768}},
        {"1024x768 at 120 dpi", {1024, 768, 120, 819, 614}},
        {"1366x768 at 120 dpi", {1366, 768, 120, 1093, 614}},
        {"1280x1024 under a panel", {1280, 1024, 96, 1280, 994, 0, 30}},
        {"1024x768, the bar in the middle", {1024, 768, 96, 1024, 768}, QPoint(400, 333)},
        // Below the bar the roll call would be a little smaller than the
        // class can read: it is made only that small, under the bar's edge.
        {"1024x768, the bar a little below the top", {1024, 768, 96, 1024, 768}, QPoint(400, 100)},
    };
    // The names are 21 pixels tall at their design size and 96 dots per
    // inch; the class reads them from its seats down to four fifths of that.
    constexpr double kLegibleNamePixels = 17;
    std::string roster;
    for (char letter = 'A'; letter <= 'T'; ++letter)
        roster += std::string("Student,") + letter + ",id" + letter + "\r\n";
    WriteBytes(dir / "Roster.txt", roster);
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    const auto fromTheMenu = [this](const char* entry) {
        UiScript::Click(Bar(), "cmdLoan");
        QWidget* menu = UiScript::Shown("FrmMenu");
        ASSERT_NE(menu, nullptr);
        UiScript::Click(*menu, entry);
    };
    // (The bound only keeps a broken run from hanging.)
    const auto expectBarAbove = [this](const QWidget& window) {
        if (OnX()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return StackedOver(Bar(), window); }, 60000))
                << window.objectName().toStdString() << " covers the bar";
        }
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.screen);
        program.screen.Set(row.mode);
        const QRect room = row.mode.Room();

        ASSERT_NO_FATAL_FAILURE(fromTheMenu("CmdSP"));
        PreferenceForm* form = ShownSettings();
        for (const char* next : {"CmdRE", "CmdQP", "CmdScores", ""}) {
            ASSERT_NE(form, nullptr);
            SCOPED_TRACE(form->objectName().toStdString());
            ExpectWithinTheRoom(*form, room,
                                {form->CmdGeneral, form->CmdRE, form->CmdQP, form->CmdScores, form->CmdCourse,
                                 form->CmdSession, form->CmdCancel});
            // Nothing squeezed out of its place.
            for (QWidget* w : form->findChildren<QWidget*>()) {
                if (w->isVisible()) {
                    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
                }
            }
            if (*next) {
                UiScript::Click(*form, next);
                form = ShownSettings();
            }
        }
        // Escape, typed into the Scores tab's first number box, is Cancel.
        QTest::keyClick(form->findChild<QLineEdit*>(), Qt::Key_Escape);
        EXPECT_EQ(ShownSettings(), nullptr) << "Escape leaves the settings";
        // (Else Cancel, so that the row goes on.)
        if (PreferenceForm* left = ShownSettings())
            UiScript::Click(*left, "CmdCancel");
        EXPECT_FALSE(program.preferences.SettingPreferences);
        EXPECT_TRUE(Bar().isVisible());

        ASSERT_NO_FATAL_FAILURE(fromTheMenu("CmdOnTheFly"));
        auto* fly = static_cast<frmNewOnTheFlyQuestion*>(UiScript::Shown("frmNewOnTheFlyQuestion"));
        ASSERT_NE(fly, nullptr);
        ExpectWithinTheRoom(*fly, room,
                            {fly->lblLabels_0, fly->lblLabels_2, fly->lblLabels_3, fly->TxtTitle, fly->TxtQuestion,
                             fly->txtPassword, fly->CmdNewCancel, fly->cmdQuit});
        expectBarAbove(*fly);
        UiScript::Click(*fly, "CmdNewCancel");

        // Roll call needs a screen of 1024 x 768 at least.
        if (row.mode.width < 1024)
            continue;
        // (The on-the-fly question took the bar to the screen's corner.)
        if (row.bar)
            Bar().move(*row.bar);
        script.Then("frmNewRemoteID", [](QWidget& w) { ClickOn("cmdReg", w); });
        ASSERT_NO_FATAL_FAILURE(fromTheMenu("CmdRegister"));
        ASSERT_TRUE(script.Done());
        frmRegister& roll = Courses(program).Register();
        ASSERT_TRUE(roll.isVisible());
        std::vector<QWidget*> texts = {roll.Picture2, roll.Frame4,   roll.Label5,   roll.lblRegister,
                                       roll.Label4,   roll.lblMsg,   roll.lblStep2, roll.lblStep3,
                                       roll.Label10,  roll.Label1[21], roll.CmdCloseNew};
        texts.insert(texts.end(), roll.Option1.begin(), roll.Option1.end());
        // The names scroll into the band, where their letters show.
        std::vector<QLabel*> boxes;
        std::vector<QLabel*> names;
        for (int tick = 0; tick < 200 && boxes.size() < 6; ++tick) {
            Tick();
            boxes.clear();
            names.clear();
            for (int i = 0; i < RollCallBoard::kRows; ++i) {
                for (QLabel* box : {roll.label3[i], roll.Label2[i]})
                    if (box->isVisible())
                        boxes.push_back(box);
                if (roll.label3[i]->isVisible())
                    names.push_back(roll.Label1[i]);
            }
        }
        ASSERT_GE(boxes.size(), 6u);
        texts.insert(texts.end(), boxes.begin(), boxes.end());
        texts.insert(texts.end(), names.begin(), names.end());
        ExpectWithinTheRoom(roll, room, texts);
        // Each text whole: inside its own frame (the speed choices inside
        // theirs) and drawn whole there.
        for (QWidget* c : texts) {
            SCOPED_TRACE(c->objectName().toStdString());
            EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()));
            EXPECT_TRUE(CaptionFitsIn(*c, c->font()));
        }
        for (QLabel* name : names) {
            EXPECT_GE(QFontInfo(name->font()).pixelSize() * row.mode.dpi / 96.0, kLegibleNamePixels)
                << name->objectName().toStdString() << " \"" << name->text().toStdString() << "\"";
        }
        // The bar stays above the roll call; where the screen has room (as
        // on each of these but the last two), it covers none of it, nor does
        // the clock a question grows it by. (At 1024 x 768 the roll call has
        // no place beside them: it is shorter, below them.) Wherever the bar
        // is, it covers neither the caption "Quibbo Roll Call" nor a letter
        // the class is to press.
        const QRect bar = Bar().frameGeometry();
        const QRect caption(roll.Picture2->mapToGlobal(QPoint(0, 0)), roll.Picture2->size());
        EXPECT_FALSE(caption.intersects(bar)) << "the bar at " << bar.x() << "," << bar.y() << " " << bar.width()
                                              << "x" << bar.height() << " covers the caption at " << caption.x()
                                              << "," << caption.y();
        if (!row.bar) {
            EXPECT_FALSE(roll.frameGeometry().intersects(Bar().AreaWithClock()))
                << "the roll call at " << roll.x() << "," << roll.y() << " " << roll.width() << "x" << roll.height();
        }
        const QImage drawn = DrawnAt(roll, row.mode.dpi);
        for (QLabel* box : boxes) {
            EXPECT_FALSE(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()).intersects(Bar().AreaWithClock()))
                << box->objectName().toStdString() << " under the bar";
            EXPECT_TRUE(roll.Picture1->rect().contains(box->geometry())) << box->objectName().toStdString();
            const QRect frame(box->mapTo(&roll, box->frameRect().topLeft()), box->frameRect().size());
            EXPECT_TRUE(FrameWhole(drawn, frame, box->palette().color(QPalette::Window)))
                << box->objectName().toStdString() << " at " << frame.x() << " has a border cut";
        }
        expectBarAbove(roll);
        if (OnX()) {
            // Raised by the window manager (a click on it), it goes below the bar again.
            SCOPED_TRACE("raised by the window manager");
            RaiseAsWindowManager(roll, {&Bar(), &roll});
            expectBarAbove(roll);
            ForgetStacking();
        }
        UiScript::Click(roll, "CmdCloseNew");
        Tick(3);
    }
    windows->QuitWithoutAsking();
    RunUntilEnded();
    ExpectEndedInOrder(false);
}

// A question started while roll call is open polls on the base that roll
// call started, and every radio vote cast after its START is the
// question's: just after the click, while the tick starts the poll at the
// base, 400 ms in, and just before STOP. A vote that the simulated base's
// script times at 400 ms comes 400 ms after the start of the base's poll,
// which is then roll call's: it reaches roll call, seconds before the
// question starts, and the question's statistics count no vote of it. (The
// base answers 20 ms after each request, as the program's simulated base
// does.)
TEST_F(Scenario, AQuestionStartedDuringRollCallKeepsEveryVoteCastAfterItsStart)
{
    base.answerDelayMs = SimulatedBase::kTypicalAnswerDelayMs;
    constexpr std::int32_t kScripted = 0x2F41A7;  // the script's line "400, 2F41A7C9, C"
    base.AddVote(400, kScripted, 'C');
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    ASSERT_NO_FATAL_FAILURE(OpenRollCall());
    frmRegister& roll = Courses(program).Register();
    EXPECT_EQ(roll.lblLastAction->text().toStdString(), FormatRemoteID(kScripted) + " C")
        << "the script's vote came to roll call";

    // A vote whose time has come reaches the base at once: it is cast now.
    const auto cast = [this](std::int32_t remote, char letter) { base.AddVote(0, remote, letter); };
    const struct {
        const char* when;
        std::int32_t remote;
        char letter;
    } votes[] = {
        {"just after START", 0x12AB01, 'A'},
        {"while the tick starts the poll at the base", 0x12AB02, 'B'},
        {"400 ms after START", 0x12AB03, 'C'},
        {"just before STOP", 0x12AB04, 'D'},
    };
    ClickStart();
    ASSERT_EQ(Bar().cmdStart->Text(), "STOP");
    const std::int64_t started = clock.TickMs();
    cast(votes[0].remote, votes[0].letter);
    bool castAtTheStart = false;
    clock.onWait = [&](double) {
        // The tick serves the start request: its first wait is the start's.
        if (!castAtTheStart && !program.base.state.StartRequest) {
            castAtTheStart = true;
            cast(votes[1].remote, votes[1].letter);
        }
    };
    while (clock.TickMs() < started + 400)
        Tick();
    clock.onWait = nullptr;
    ASSERT_TRUE(castAtTheStart);
    cast(votes[2].remote, votes[2].letter);
    Tick(20);
    cast(votes[3].remote, votes[3].letter);
    ClickStart();
    ASSERT_NO_FATAL_FAILURE(EndTheStop());
    ClickOn("CmdCloseNew", roll);
    Tick(3);

    // Read back as the Resume tile reads the log.
    FakeClock readerClock;
    ScriptedMessageBoxes readerBoxes;
    Store reader(readerClock, readerBoxes);
    reader.CourseFolder = program.store.CourseFolder;
    ASSERT_EQ(LoadSessionLog(reader, program.store.SessionFile).Questions, 1);
    std::map<std::int32_t, std::int16_t> answers;
    for (int s = 1; s <= reader.tables.StudentCount; ++s)
        answers[reader.tables.Students.Get(s).RemoteID] = reader.tables.Students.Get(s).Answer[1];
    for (const auto& vote : votes) {
        SCOPED_TRACE(vote.when);
        EXPECT_EQ(answers[vote.remote], vote.letter - 'A' + 1);
    }
    EXPECT_EQ(answers.count(kScripted), 0u) << "the vote roll call took is no answer";
    const std::string events = ReadBytes(program.store.log.EventLogFile);
    EXPECT_NE(events.find("Recorded= 4"), std::string::npos) << events;
    windows->QuitWithoutAsking();
    RunUntilEnded();
    ExpectEndedInOrder();
}

// Each of the settings' buttons brings the welcome screen back, and Start
// then runs the session.
TEST_F(Scenario, SettingsFromTheWelcomeScreenReturnAfterEitherButton)
{
    for (const char* button : {"CmdCourse", "CmdSession"}) {
        SCOPED_TRACE(button);
        script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdSettings", w); });
        script.Then("FrmPrefGeneral", [button](QWidget& w) { ClickOn(button, w); });
    }
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(script.Done()) << script.Played() << " steps played";
    EXPECT_TRUE(program.store.SessionOnlySettings);
    AskOneQuestion();
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

// The settings opened from the bar's menu during a session are not modal:
// the bar comes back when they close, and a quit request while they are
// open ends the program in order.
TEST_F(Scenario, SettingsFromTheMenuDuringASession)
{
    script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
    ASSERT_TRUE(StartUp());
    AskOneQuestion();
    UiScript::Click(Bar(), "cmdLoan");
    QWidget* menu = UiScript::Shown("FrmMenu");
    ASSERT_NE(menu, nullptr);
    UiScript::Click(*menu, "CmdSP");
    QWidget* settings = UiScript::Shown("FrmPrefGeneral");
    ASSERT_NE(settings, nullptr);
    UiScript::Click(*settings, "CmdCancel");
    Tick();
    EXPECT_EQ(UiScript::Shown("FrmPrefGeneral"), nullptr);
    EXPECT_TRUE(Bar().isVisible());

    UiScript::Click(Bar(), "cmdLoan");
    UiScript::Click(*UiScript::Shown("FrmMenu"), "CmdSP");
    ASSERT_NE(UiScript::Shown("FrmPrefGeneral"), nullptr);
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

// The course list's sign-up with the web polling service is modal too.
TEST_F(Scenario, ASignalWhileTheSignUpIsOpenEndsBeforeAnyCourse)
{
    WriteBytes(dir / "web_voting_config.ini", "[WebVoting]\r\nwsHost=http://127.0.0.1:1/ws\r\n");
    MakeDirectory(dir / "Classes" / "Biology");
    program.startUp.CommandLine = "DEBUG";
    script.Then("frmCourseList", [](QWidget& w) { ClickOn("cmdEnableZephly", w); });
    script.Then("frmEnableZephly", [this](QWidget&) { Signal(); });
    EXPECT_FALSE(StartUp());
    EXPECT_TRUE(script.Done()) << script.Played() << " steps played";
    EXPECT_EQ(windows->ExitCode, 0);
    EXPECT_EQ(program.modals.Depth(), 0);
}

// The sign-up typed and pasted into as an instructor does: what the code
// page lacks and the "|" between the service's fields stay out of the boxes,
// so the service gets, and the account keeps, what the boxes show.
TEST_F(Scenario, TheSignUpSendsAndStoresWhatItsBoxesShow)
{
    FakeWebService service;
    service.ReplyIni("zip", "[UnivData]\r\nUnivName=State U\r\n");
    service.ReplyIni("InstRegister", "[SaveStatus]\r\nStatus=TRUE\r\n");
    program.web.http = std::make_shared<CurlHttpClient>(HttpLimits{});
    WriteBytes(dir / "web_voting_config.ini", "[WebVoting]\r\nwsHost=" + service.Host() + "\r\n");
    MakeDirectory(dir / "Classes" / "Biology");
    program.startUp.CommandLine = "DEBUG";
    script.Then("frmCourseList", [this](QWidget& w) {
        w.findChild<QListWidget*>("lstCourses")->setCurrentRow(0);
        ClickOn("cmdEnableZephly", w);
        ASSERT_EQ(script.Played(), 3) << "the sign-up and its message box were shown";
        ClickOn("cmdExit", w);
    });
    script.Then("frmEnableZephly", [](QWidget& w) {
        const auto box = [&w](const char* name) { return w.findChild<QLineEdit*>(name); };
        for (const char* name : {"txtFirstName", "txtLastName", "txtPwd"})
            box(name)->insert(QString::fromUtf8("\xC5\x81ukasz|"));  // a paste, refused whole
        FillSignUp(w, "\xC5\x81ukasz", "Dvo\xC5\x99\xC3\xA1k", "S3cret|pw", "prof@uni.edu|");
        ClickOn("CmdSave", w);
        ClickOn("cmdClose", w);
    });
    script.Then("QMessageBox", [](QWidget& w) {
        EXPECT_EQ(w.findChild<QLabel*>("qt_msgbox_label")->text().toStdString(), "Data saved sucessfully");
        ClickOn("OK", w);
    });
    EXPECT_FALSE(StartUp());
    EXPECT_TRUE(script.Done()) << script.Played() << " steps played";
    EXPECT_EQ(windows->ExitCode, 0);

    ASSERT_EQ(service.Requests().size(), 2u);
    EXPECT_EQ(service.Requests()[1].param,
              "ukasz||Dvo\xE1k|prof@uni.edu|S3cretpw|Biology|000000|000000|State U|02139|FALSE");
    EXPECT_EQ(Base64Decode(StoredPassword(program.store)), "S3cretpw");
}

// ---------------------------------------------------------------- the web

class WebScenario : public Scenario {
protected:
    WebScenario()
    {
        WriteBytes(dir / "web_voting_config.ini", "[WebVoting]\r\nwsHost=" + service.Host() + "\r\n");
        WriteBytes(dir / "SessionData/Config.CSV", "\"ENABLEWEBVOTING\",\"TRUE\",\"\"\r\n");
        service.ReplyIni("StartSession", "[Session]\r\nStatus=TRUE\r\nSessionID=WS9\r\nInstID=I1");
        // The calls run on the clock; a test may give the held replies a
        // time of their own.
        OnTheClock(0);
        // A short limit for the calls made in class keeps the test quick.
        program.web.classLimits = HttpLimits{300, 600};
        script.Then("frmWelcome", [this](QWidget& w) {
            if (duringStart)
                QMetaObject::invokeMethod(&w, [this, &w] { duringStart(w); }, Qt::QueuedConnection);
            ClickOn("cmdOK", w);
        });
    }
    // The web calls run on the clock from now (before the start-up): the
    // service's held replies come `answerAfterMs` after their calls.
    void OnTheClock(int answerAfterMs)
    {
        onTheClock.emplace(clock, service, program.web, answerAfterMs);
        webClock = &*onTheClock;
    }
    // Done to the welcome screen while its Start tile's work is under way.
    std::function<void(QWidget& welcome)> duringStart;
    // From the event loop's next turn on, and for as long as the program
    // waits busy, its clock moves on 20 ms a turn, the held replies with it.
    void TimePassesWhileBusy()
    {
        QMetaObject::invokeMethod(
            &clock,
            [this] {
                if (!clock.IsBusy())
                    return;
                webClock->Settle();
                clock.Advance(20);
                TimePassesWhileBusy();
            },
            Qt::QueuedConnection);
    }
    // The bar's X, and Yes in the quit box.
    void QuitBoxYes()
    {
        script.Then("QMessageBox", [this](QWidget& box) {
            quitAskedMs = clock.TickMs();
            ClickOn("Yes", box);
        });
        UiScript::Click(Bar(), "CmdQuit");
    }
    // Every request the service saw, "function" or "function k".
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        for (const auto& r : service.Requests()) {
            std::string c = r.function;
            if (r.function == "StartPolling" || r.function == "EndPolling") {
                const auto bar = r.param.find('|');
                c += " " + r.param.substr(bar + 1, r.param.find('|', bar + 1) - bar - 1);
            }
            calls.push_back(c);
        }
        return calls;
    }
    // The event log's lines that hold `text`, without their times.
    std::vector<std::string> EventsWith(const std::string& text) const
    {
        std::vector<std::string> lines, found;
        ReadLines(program.store.log.EventLogFile, lines);
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) {
                const auto at = l.find(" , ") + 3;
                found.push_back(l.substr(at, l.rfind('"') - at));
            }
        return found;
    }

    FakeWebService service;
    std::optional<WebOnTheClock> onTheClock;
};

// A slow service: requests go out one at a time, in the order the flow makes
// them, while the class runs on; only the log's fetch of the votes waits for
// its reply, the bar's clock line saying so, and a click on START meanwhile
// starts nothing.
TEST_F(WebScenario, ASlowServiceGetsEveryCallInOrder)
{
    OnTheClock(100);
    ASSERT_TRUE(StartUp());
    service.Hold();
    int waits = 0;
    std::vector<std::string> clockLines;
    // After the bar's own listener, which shows the wait.
    const auto listener = QObject::connect(&clock, &Clock::busyChanged, [&](bool busy) {
        if (!busy)
            return;
        ++waits;
        clockLines.push_back(Bar().lblTimer->isVisible() ? Bar().lblTimer->text().toStdString() : "");
        QMetaObject::invokeMethod(&Bar(), [this] { ClickStart(); }, Qt::QueuedConnection);
    });
    AskOneQuestion();
    QObject::disconnect(listener);
    EXPECT_EQ(waits, 1) << "only Votes is awaited";
    EXPECT_EQ(clockLines, (std::vector<std::string>{"Wait"}));
    EXPECT_EQ(Bar().lblTimer->text(), "Done") << "the caption comes back";
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "StartPolling 1", "EndPolling 1", "Votes",
                                                 "EndPolling 1", "EndSession"}));
    EXPECT_EQ(program.store.tables.NextQuestionNumber, 2) << "the click during the wait started nothing";
}

// The START click does not wait for StartPolling: the tick starts the base
// while the service still works on it, and a STOP clicked meanwhile stops
// the question.
TEST_F(WebScenario, AStopWhileStartPollingIsUnansweredStopsTheQuestion)
{
    ASSERT_TRUE(StartUp());
    program.web.classLimits = HttpLimits{2000, 20000};
    service.Hang("StartPolling");
    base.AddVote(100, 0x12AB3C, 'B');
    ClickStart();
    Tick(5);
    EXPECT_TRUE(program.baseActivity.Polling) << "the base started";
    ClickStart();
    EXPECT_FALSE(program.baseActivity.Polling) << "the STOP was taken";
    EXPECT_TRUE(service.Answered().empty() || service.Answered() == std::vector<std::string>{"StartSession"})
        << "all this while StartPolling was unanswered";
    service.Release();
    Tick(2);
    EXPECT_EQ(Bar().cmdStart->Text(), "START");
    EXPECT_FALSE(program.store.tables.Question(1).StopTime.empty());
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "StartPolling 1", "EndPolling 1", "Votes",
                                                 "EndPolling 1", "EndSession"}));
}

// A service that does not answer: its first time-out costs no other call,
// and from then on the log's fetch of the votes waits only the short
// backed-off wait instead of its whole limit. Every call still goes out in
// its turn, Votes too, after the log was written. The log and the radio
// votes stay whole, and the quit ends the poll and the web session without
// waiting for their replies.
TEST_F(WebScenario, AServiceThatHangsCostsTheClassOnlyAShortWait)
{
    ASSERT_TRUE(StartUp());
    program.web.classLimits = HttpLimits{1000, 1000};
    program.web.backedOffWaitMs = 200;
    for (const char* f : {"StartPolling", "EndPolling", "Votes", "EndSession"})
        service.Hang(f);
    std::int64_t waitBegan = 0;
    std::vector<std::int64_t> waits;
    const auto listener = QObject::connect(&clock, &Clock::busyChanged, [&](bool busy) {
        if (busy)
            waitBegan = clock.TickMs();
        else
            waits.push_back(clock.TickMs() - waitBegan);
    });
    for (int question = 1; question <= 2; ++question) {
        // The question runs longer than the limit: StartPolling runs out.
        ASSERT_NO_FATAL_FAILURE(StartAQuestion());
        Tick(10);
        ClickStart();
        for (int i = 0; i < 20 && (i < 2 || program.base.tick.EndPending()); ++i)
            Tick();
        ASSERT_FALSE(program.base.tick.EndPending());
        ASSERT_TRUE(Bar().cmdStart->isEnabled());
        // The calls end by their own limits, each in its turn.
        for (int i = 0; i < 50 && !program.web.Requests().Idle(); ++i)
            Tick();
        ASSERT_TRUE(program.web.Requests().Idle());
    }
    QObject::disconnect(listener);
    EXPECT_EQ(waits, (std::vector<std::int64_t>{200, 200})) << "the backed-off wait, not the limit";
    script.Then("QMessageBox", [](QWidget& w) { ClickOn("Yes", w); });
    UiScript::Click(Bar(), "CmdQuit");
    RunUntilEnded();
    ExpectEndedInOrder();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "StartPolling 1", "EndPolling 1", "Votes",
                                                 "StartPolling 2", "EndPolling 2", "Votes", "EndPolling 2",
                                                 "EndSession"}));
    std::vector<std::string> logged;
    for (const auto& l : EventsWith("did not answer ")) {
        const auto at = l.find("answer ") + 7;
        logged.push_back(l.substr(at, l.find(' ', at) - at));
    }
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged, (std::vector<std::string>{"EndPolling", "EndPolling", "StartPolling", "StartPolling", "Votes",
                                                "Votes"}));
    EXPECT_EQ(EventsWith("was not sent"), std::vector<std::string>{});
    const std::string log = ReadBytes(Log("csv"));
    EXPECT_NE(log.find("#12AB3C85"), std::string::npos) << "the radio votes are logged";
}

// The service stalls once, on StartPolling, and then answers again: the
// time-out costs that call only. The STOP ends the poll, the log's fetch
// gets the web voters and their rows are in the log; the quit ends the poll
// and the web session there.
TEST_F(WebScenario, AServiceThatStallsOnceLosesNoWebVotes)
{
    ASSERT_TRUE(StartUp());
    service.Hang("StartPolling");
    ASSERT_NO_FATAL_FAILURE(StartAQuestion());
    // The question runs longer than the limit: StartPolling runs out.
    for (int i = 0; i < 20 && !program.web.Requests().Idle(); ++i)
        Tick();
    ASSERT_TRUE(program.web.Requests().Idle());
    service.Release();
    service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS9\r\nData=WEBVOTER0001,1,C,0|WEBVOTER0002,2,a,0");
    ClickStart();
    Tick(2);
    ASSERT_FALSE(program.baseActivity.Polling);
    script.Then("QMessageBox", [](QWidget& w) { ClickOn("Yes", w); });
    UiScript::Click(Bar(), "CmdQuit");
    RunUntilEnded();
    ExpectEndedInOrder();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "StartPolling 1", "EndPolling 1", "Votes",
                                                 "EndPolling 1", "EndSession"}));
    const std::string log = ReadBytes(Log("csv"));
    EXPECT_NE(log.find("#WEBVOTER0001"), std::string::npos) << log;
    EXPECT_NE(log.find("#WEBVOTER0002"), std::string::npos);
    EXPECT_NE(log.find("#12AB3C85"), std::string::npos);
}

// A slow service does not hold the way out: the ends of the poll and of the
// web session go out and the program ends before the service answers them.
TEST_F(WebScenario, AQuitDoesNotWaitForTheServicesReplies)
{
    ASSERT_TRUE(StartUp());
    program.web.classLimits = HttpLimits{2000, 20000};
    service.Hang("EndPolling");
    service.Hang("EndSession");
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "EndPolling 0", "EndSession"}));
    EXPECT_EQ(service.Answered(), std::vector<std::string>{"StartSession"});
    service.Release();
}

// Start's wait for StartSession has the limits of the other calls of the
// session: a service that does not answer holds the welcome screen one of
// them (on the clock, which moves on during the wait), and the session runs
// without the web.
TEST_F(WebScenario, AStartSessionWithoutAnswerCostsTheClassLimit)
{
    service.Hang("StartSession");
    std::int64_t began = 0;
    std::optional<std::int64_t> waited;
    const auto listener = QObject::connect(&clock, &Clock::busyChanged, [&](bool busy) {
        if (!busy) {
            waited = clock.TickMs() - began;
            return;
        }
        began = clock.TickMs();
        TimePassesWhileBusy();
    });
    ASSERT_TRUE(StartUp());
    QObject::disconnect(listener);
    ASSERT_TRUE(waited);
    EXPECT_NEAR(*waited, 600, 20) << "the limit";
    EXPECT_EQ(program.web.WebSessionID, "");
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder(false);
}

// A quit while the welcome screen's Start waits for a StartSession that
// does not come (a logout, the Quit tile, the window manager's close) ends
// the wait at once: no web session, no bar, and the program ends in order.
// The wait shows the busy sign. Time moves on once the quit is asked, so a
// quit left unheard would end the wait only by its limit on the clock.
enum class QuitDuringStart { Logout, QuitTile, WindowManagersClose };

class WebScenarioQuit : public WebScenario, public ::testing::WithParamInterface<QuitDuringStart> {};

TEST_P(WebScenarioQuit, DuringStartSessionEndsAtOnce)
{
    program.web.classLimits = HttpLimits{2000, 20000};
    service.Hang("StartSession");
    bool busyShown = false;
    std::int64_t quitAt = 0;
    duringStart = [&](QWidget& welcome) {
        for (int i = 0; i < 6000 && service.Requests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        busyShown = clock.IsBusy() && QGuiApplication::overrideCursor() &&
                    QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        quitAt = clock.TickMs();
        switch (GetParam()) {
        case QuitDuringStart::Logout:
            Signal();
            break;
        case QuitDuringStart::QuitTile:
            ClickOn("CmdQuit", welcome);
            break;
        case QuitDuringStart::WindowManagersClose:
            UiScript::WindowManagerClose(welcome);
            break;
        }
        TimePassesWhileBusy();
    };
    EXPECT_FALSE(StartUp());
    EXPECT_LT(clock.TickMs() - quitAt, 20000) << "not the 20 s limit";
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(busyShown);
    EXPECT_FALSE(clock.IsBusy());
    EXPECT_TRUE(windows->Terminated());
    EXPECT_EQ(windows->ExitCode, 0);
    EXPECT_EQ(program.modals.Depth(), 0);
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_EQ(program.web.WebSessionID, "") << "the wait ended before the service answered";
    EXPECT_EQ(service.Functions(), std::vector<std::string>{"StartSession"});
    EXPECT_TRUE(service.Answered().empty());
    service.Release();
}

INSTANTIATE_TEST_SUITE_P(, WebScenarioQuit,
                         ::testing::Values(QuitDuringStart::Logout, QuitDuringStart::QuitTile,
                                           QuitDuringStart::WindowManagersClose),
                         [](const ::testing::TestParamInfo<QuitDuringStart>& info) {
                             switch (info.param) {
                             case QuitDuringStart::Logout:
                                 return "Logout";
                             case QuitDuringStart::QuitTile:
                                 return "QuitTile";
                             case QuitDuringStart::WindowManagersClose:
                                 return "WindowManagersClose";
                             }
                             return "";
                         });

// A logout while the log's fetch of the votes waits for a service that does
// not answer: the wait ends within the signal's short wait, so that the end
// comes within 2 s, the log is written whole with the radio votes, the
// Votes call given up is logged with its question, and the quit still ends
// the poll and the web session.
TEST_F(WebScenario, ALogoutWhileTheVotesAreAwaitedEndsAtOnce)
{
    ASSERT_TRUE(StartUp());
    program.web.classLimits = HttpLimits{2000, 20000};
    service.Hang("Votes");
    const auto listener = QObject::connect(&clock, &Clock::busyChanged, [&](bool busy) {
        if (!busy)
            return;
        // The logout comes once Votes is out.
        for (int i = 0; i < 6000 && Calls().back() != "Votes"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Signal();
    });
    base.AddVote(100, 0x12AB3C, 'B');
    ClickStart();
    Tick(5);
    ClickStart();
    RunUntilEnded();
    QObject::disconnect(listener);
    ExpectEndedInOrder();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "StartPolling 1", "EndPolling 1", "Votes",
                                                 "EndPolling 1", "EndSession"}));
    EXPECT_NE(ReadBytes(Log("csv")).find("#12AB3C85"), std::string::npos);
    EXPECT_EQ(EventsWith("before the quit"),
              std::vector<std::string>{"The web polling service did not answer Votes for question 1 before the quit"});
}

// The end of a question and what the instructor does meanwhile: a logout or
// the quit box during a question asks for its web votes before the web
// session ends; the bar's X, the window manager's close of the bar or a box
// from the menu while the log waits for the web votes holds nothing: the
// log is written when the reply comes, with the box still open, and a quit
// asked then is acted on. Each ends in order, the web voter's and the
// remote's rows in the log.
enum class AtTheEnd {
    LogoutDuringAQuestion,
    QuitBoxDuringAQuestion,
    BarsXDuringTheVotesWait,
    WindowManagersCloseDuringTheVotesWait,
    RegisterBoxDuringTheVotesWait,
};

class WebScenarioQuestionEnd : public WebScenario, public ::testing::WithParamInterface<AtTheEnd> {
protected:
    // The held Votes reply comes while a box is open: the log is written
    // then, the box still open.
    void ReplyComes()
    {
        service.Release();
        AwaitTheEnd();
        EXPECT_TRUE(Bar().cmdStart->isEnabled());
        EXPECT_NE(ReadBytes(Log("csv")).find("#WEBVOTER0001"), std::string::npos) << "written, the box open";
    }
    // Serves the event loop and the tick until the program has ended; time
    // moves on only while no web call is on its way, as for a service that
    // answers at once.
    void RunUntilEndedAsTheServiceAnswers()
    {
        for (int i = 0; i < 2000 && !windows->Terminated(); ++i) {
            if (program.web.Requests().WaitIdle(5))
                Tick();
            else
                QCoreApplication::processEvents();
        }
    }
    void YesOnceTheReplyCame()
    {
        script.Then("QMessageBox", [this](QWidget& box) {
            ReplyComes();
            quitAskedMs = clock.TickMs();
            ClickOn("Yes", box);
        });
    }
};

TEST_P(WebScenarioQuestionEnd, TheWebVotesReachTheLog)
{
    const AtTheEnd act = GetParam();
    program.web.classLimits = HttpLimits{2000, 20000};
    ASSERT_TRUE(StartUp());
    service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS9\r\nData=WEBVOTER0001,1,C,0");
    ASSERT_NO_FATAL_FAILURE(StartAQuestion());
    ASSERT_TRUE(program.web.Requests().WaitIdle(60000));
    std::vector<std::string> calls{"StartSession", "StartPolling 1", "EndPolling 1", "Votes"};
    if (act == AtTheEnd::LogoutDuringAQuestion || act == AtTheEnd::QuitBoxDuringAQuestion) {
        if (act == AtTheEnd::LogoutDuringAQuestion) {
            Signal();
        } else {
            script.Then("QMessageBox", [this](QWidget& box) {
                quitAskedMs = clock.TickMs();
                ClickOn("Yes", box);
            });
            UiScript::Click(Bar(), "CmdQuit");
        }
    } else {
        // STOP; the log waits for Votes, which the service holds.
        service.Hang("Votes");
        ClickStart();
        Tick(2);
        ASSERT_TRUE(program.base.tick.EndPending());
        calls.push_back("EndPolling 1");
        switch (act) {
        case AtTheEnd::BarsXDuringTheVotesWait:
            YesOnceTheReplyCame();
            UiScript::Click(Bar(), "CmdQuit");
            break;
        case AtTheEnd::WindowManagersCloseDuringTheVotesWait:
            YesOnceTheReplyCame();
            UiScript::WindowManagerClose(Bar());
            break;
        default:
            script.Then("frmNewRemoteID", [this](QWidget& box) {
                ReplyComes();
                ClickOn("cmdCancel", box);
            });
            UiScript::Click(Bar(), "cmdLoan");
            ASSERT_NE(UiScript::Shown("FrmMenu"), nullptr);
            UiScript::Click(*UiScript::Shown("FrmMenu"), "CmdRegister");
            EXPECT_TRUE(script.Done()) << "the box was shown";
            Signal();
            break;
        }
    }
    calls.push_back("EndSession");
    RunUntilEndedAsTheServiceAnswers();
    EXPECT_TRUE(script.Done());
    ExpectEndedInOrder();
    EXPECT_EQ(Calls(), calls);
    const std::string log = ReadBytes(Log("csv"));
    EXPECT_NE(log.find("#WEBVOTER0001"), std::string::npos) << log;
    EXPECT_NE(log.find("#12AB3C85"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, WebScenarioQuestionEnd,
                         ::testing::Values(AtTheEnd::LogoutDuringAQuestion, AtTheEnd::QuitBoxDuringAQuestion,
                                           AtTheEnd::BarsXDuringTheVotesWait,
                                           AtTheEnd::WindowManagersCloseDuringTheVotesWait,
                                           AtTheEnd::RegisterBoxDuringTheVotesWait),
                         [](const ::testing::TestParamInfo<AtTheEnd>& info) {
                             switch (info.param) {
                             case AtTheEnd::LogoutDuringAQuestion:
                                 return "LogoutDuringAQuestion";
                             case AtTheEnd::QuitBoxDuringAQuestion:
                                 return "QuitBoxDuringAQuestion";
                             case AtTheEnd::BarsXDuringTheVotesWait:
                                 return "BarsXDuringTheVotesWait";
                             case AtTheEnd::WindowManagersCloseDuringTheVotesWait:
                                 return "WindowManagersCloseDuringTheVotesWait";
                             case AtTheEnd::RegisterBoxDuringTheVotesWait:
                                 return "RegisterBoxDuringTheVotesWait";
                             }
                             return "";
                         });

// While the class waits for the end of a question (its web votes on their
// way), START cannot act and looks it, and the clock line reads "Wait" for as
// long as the wait lasts, past the clock's fold 5 s after the stop; a click
// on START then starts nothing. Once the log is written START looks ready,
// the clock reads "Done" for its time and then folds away, and a click
// starts the next question.
TEST_F(WebScenario, TheBarSaysWaitForAsLongAsTheClassWaits)
{
    program.web.classLimits = HttpLimits{2000, 20000};
    ASSERT_TRUE(StartUp());
    ASSERT_NO_FATAL_FAILURE(StartAQuestion());
    ASSERT_TRUE(program.web.Requests().WaitIdle(60000));
    service.Hang("Votes");
    ClickStart();
    Tick(2);
    ASSERT_TRUE(program.base.tick.EndPending());
    const auto waitShown = [this](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(Bar().cmdStart->isEnabled());
        EXPECT_FALSE(LooksReady(*Bar().cmdStart)) << "START looks as if it could act";
        EXPECT_TRUE(Bar().lblTimer->isVisible());
        EXPECT_EQ(Bar().lblTimer->text(), "Wait");
    };
    waitShown("as the wait begins");
    ClickStart();
    Tick(80);  // 6.4 s, the reply still held
    ASSERT_TRUE(program.base.tick.EndPending());
    waitShown("6 s into the wait");
    EXPECT_EQ(program.store.tables.NextQuestionNumber, 2) << "the click during the wait started nothing";

    service.Release();
    AwaitTheEnd();
    EXPECT_TRUE(Bar().cmdStart->isEnabled());
    EXPECT_TRUE(LooksReady(*Bar().cmdStart));
    EXPECT_TRUE(Bar().lblTimer->isVisible());
    EXPECT_EQ(Bar().lblTimer->text(), "Done");
    Tick(60);
    EXPECT_TRUE(Bar().lblTimer->isVisible()) << "\"Done\" shows its time";
    Tick(5);
    EXPECT_FALSE(Bar().lblTimer->isVisible()) << "then the clock folds away";

    ClickStart();
    EXPECT_EQ(Bar().cmdStart->Text(), "STOP");
    Tick(5);
    EXPECT_TRUE(program.baseActivity.Polling);
    ASSERT_TRUE(program.web.Requests().WaitIdle(60000));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "StartPolling 1", "EndPolling 1", "Votes",
                                                 "StartPolling 2"}));
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

// A slow service, each call answered 6 s or 9 s after it came, within its
// limit of 10 s: STOP's EndPolling and then the log's Votes take longer than
// one limit, but the class waits one limit at most from the STOP's end of
// the question, the bar reading Wait and START off. The log is written then
// with the radio votes and START is ready; the web votes that come later are
// merged into their question and the log written again. Every call goes out
// in order.
class WebScenarioStopWait : public WebScenario, public ::testing::WithParamInterface<int> {};

TEST_P(WebScenarioStopWait, TheClassWaitsOneLimitAtMost)
{
    const int answerAfterMs = GetParam();
    OnTheClock(answerAfterMs);
    ASSERT_TRUE(StartUp());
    program.web.classLimits = HttpLimits{5000, 10000};
    service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS9\r\nData=WEBVOTER0001,1,C,0");
    service.Hold();
    ASSERT_NO_FATAL_FAILURE(StartAQuestion());
    Tick(120);  // StartPolling is answered meanwhile
    std::optional<std::int64_t> began, ended;
    const auto listener = QObject::connect(&clock, &Clock::busyChanged, [&](bool busy) {
        (busy ? began : ended) = clock.TickMs();
    });
    ClickStart();
    Tick(2);
    ASSERT_TRUE(program.base.tick.EndPending());
    bool waitShown = true;
    for (int i = 0; i < 400 && program.base.tick.EndPending(); ++i) {
        waitShown = waitShown && !Bar().cmdStart->isEnabled() && Bar().lblTimer->text() == "Wait";
        Tick();
    }
    QObject::disconnect(listener);
    ASSERT_FALSE(program.base.tick.EndPending());
    ASSERT_TRUE(began && ended);
    EXPECT_EQ(*ended - *began, 10000) << "one limit from the STOP's end of the question";
    EXPECT_TRUE(waitShown) << "Wait on the bar, START off";
    EXPECT_TRUE(Bar().cmdStart->isEnabled());
    EXPECT_TRUE(LooksReady(*Bar().cmdStart));
    EXPECT_EQ(Bar().lblTimer->text(), "Done");
    std::string log = ReadBytes(Log("csv"));
    EXPECT_NE(log.find("#12AB3C85"), std::string::npos) << "the radio votes are logged";
    EXPECT_EQ(log.find("#WEBVOTER0001"), std::string::npos) << "the web votes have not come yet";
    // The Votes reply comes: merged into question 1, the log written again.
    for (int i = 0; i < 200 && !program.web.Requests().Idle(); ++i)
        Tick();
    log = ReadBytes(Log("csv"));
    EXPECT_NE(log.find("#WEBVOTER0001"), std::string::npos) << log;
    const VoteTables& tables = program.store.tables;
    for (int slot = 1; slot <= tables.StudentCount; ++slot)
        if (tables.Students.Get(slot).WebID == "WEBVOTER0001") {
            EXPECT_EQ(tables.Students.Get(slot).Answer[1], 3) << "C, in question 1";
        }
    EXPECT_EQ(EventsWith("came after its session log"),
              std::vector<std::string>{
                  "Web votes of question 1 came after its session log was written: the log is written again"});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "StartPolling 1", "EndPolling 1", "Votes"}));
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

INSTANTIATE_TEST_SUITE_P(, WebScenarioStopWait, ::testing::Values(6000, 9000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "EachCallIn" + std::to_string(info.param / 1000) + "Seconds";
                         });

// Roll call has the base poll with no question asked. START while its
// screen is open, just after it was closed, or once its close was served
// starts the next question: the question before keeps its stop time, its
// end is not reported nor its web votes asked for again, and the class is
// not held. A question started while the screen was open polls on after
// the screen is closed and takes its votes.
enum class RollCallThen { StartWhileOpen, StartJustAfterTheClose, StartOnceTheCloseIsServed };

class WebScenarioRollCall : public WebScenario, public ::testing::WithParamInterface<RollCallThen> {};

TEST_P(WebScenarioRollCall, StartStartsTheNextQuestion)
{
    const RollCallThen then = GetParam();
    ASSERT_TRUE(StartUp());
    ASSERT_NO_FATAL_FAILURE(AskOneQuestion());
    ASSERT_TRUE(program.web.Requests().WaitIdle(60000));
    const std::string stopped = program.store.tables.Question(1).StopTime;
    ASSERT_FALSE(stopped.empty());

    ASSERT_NO_FATAL_FAILURE(OpenRollCall());
    QWidget* rollCall = UiScript::Shown("frmRegister");
    ASSERT_TRUE(program.baseActivity.Polling) << "roll call has the base poll";
    const auto closeRollCall = [&] { ClickOn("CmdCloseNew", *rollCall); };
    if (then != RollCallThen::StartWhileOpen)
        closeRollCall();
    if (then == RollCallThen::StartOnceTheCloseIsServed) {
        Tick(3);
        EXPECT_FALSE(program.baseActivity.Polling) << "the base stopped";
        EXPECT_FALSE(program.base.tick.EndPending()) << "the class is not held";
    }

    // A vote 1.5 s into the next question.
    base.AddVote(1500, 0x12AB3D, 'C');
    ClickStart();
    EXPECT_EQ(Bar().cmdStart->Text(), "STOP");
    EXPECT_EQ(program.store.tables.NextQuestionNumber, 3);
    Tick(5);
    EXPECT_TRUE(program.baseActivity.Polling);
    if (then == RollCallThen::StartWhileOpen) {
        closeRollCall();
        Tick(3);
        EXPECT_TRUE(program.baseActivity.Polling) << "the question polls on";
    }
    Tick(20);
    ClickStart();
    ASSERT_NO_FATAL_FAILURE(EndTheStop());
    EXPECT_EQ(program.store.tables.Question(1).StopTime, stopped);
    EXPECT_NE(ReadBytes(Log("csv")).find(FormatRemoteID(0x12AB3D)), std::string::npos) << "the question took its vote";
    ASSERT_TRUE(program.web.Requests().WaitIdle(60000));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartSession", "StartPolling 1", "EndPolling 1", "Votes",
                                                 "StartPolling 2", "EndPolling 2", "Votes"}));
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

INSTANTIATE_TEST_SUITE_P(, WebScenarioRollCall,
                         ::testing::Values(RollCallThen::StartWhileOpen, RollCallThen::StartJustAfterTheClose,
                                           RollCallThen::StartOnceTheCloseIsServed),
                         [](const ::testing::TestParamInfo<RollCallThen>& info) {
                             switch (info.param) {
                             case RollCallThen::StartWhileOpen:
                                 return "StartWhileOpen";
                             case RollCallThen::StartJustAfterTheClose:
                                 return "StartJustAfterTheClose";
                             case RollCallThen::StartOnceTheCloseIsServed:
                                 return "StartOnceTheCloseIsServed";
                             }
                             return "";
                         });

// START / STOP on the bar, key A of the instructor's remote (through the
// simulated base, the course's INSTRUCTORREMOTE) and the end of a countdown
// start and stop questions alike: each question's poll reaches the service
// under its own number (StartPolling, then EndPolling at its stop, then
// Votes), and the web votes the service took in that poll are logged in
// that question's cells. Key A does what START does whoever opened the
// frequency alert and the question box: pressed while the alert is open it
// starts nothing more, pressed while the box is open it is the box's Ok; a
// start given up in the box reports the end of the last poll once and
// comes back no more. Key A pressed, or START clicked, while STOP's end of
// the question awaits its web votes starts nothing, then or later. Each
// start is reported once the box has closed.
enum class PressedBy { Button, RemoteKeyA, Countdown };

// How the question box ends.
enum class BoxEnd { OkByKeyA, OkAtTheComputer, Cancel };

struct QuestionPlay {
    // Who starts the question, and who stops it.
    PressedBy start;
    PressedBy stop;
    // With the question box on, how it ends.
    BoxEnd box = BoxEnd::OkByKeyA;
    // Extra presses of key A while the frequency alert is open (when the
    // course shows it).
    int pressesDuringAlert = 0;
    // Key A pressed, then START clicked, while STOP's end of the question
    // awaits its web votes.
    bool pressesDuringStopWait = false;
};

struct StartStopCase {
    std::string name;
    // Course settings beside web voting and the instructor's remote.
    const char* settings;
    // Each start, in turn (a start given up in the box asks no question).
    std::vector<QuestionPlay> questions;
    // The service answers each call this long after it came, within a limit
    // of 10 s (0: at once).
    int answerAfterMs = 0;
};

void PrintTo(const StartStopCase& c, std::ostream* os) { *os << c.name; }

class WebScenarioStartAndStop : public WebScenario, public ::testing::WithParamInterface<StartStopCase> {
protected:
    static constexpr std::int32_t kInstructor = 0x777777;

    // Key A pressed once on the instructor's remote; the ticks run until
    // `done` holds.
    void PressKeyA(const std::function<bool()>& done)
    {
        base.Press(kInstructor, 'A');
        for (int i = 0; i < 10 && !done(); ++i)
            Tick();
        ASSERT_TRUE(done()) << "key A was not acted on";
    }
    // Starts the next question as `play` says; `started` tells whether it
    // started (not when the box was cancelled).
    void Start(const QuestionPlay& play, bool questionBox, bool& started)
    {
        started = false;
        const int next = program.store.tables.NextQuestionNumber;
        if (FrequencyAlertDue(program.store.settings, program.channel)) {
            script.Then("frmWarnBaseCode", [this, play](QWidget& alert) {
                for (int i = 0; i < play.pressesDuringAlert; ++i) {
                    base.Press(kInstructor, 'A');
                    Tick(4);
                }
                EXPECT_TRUE(alert.isVisible()) << "key A while the alert is open";
                ClickOn("cmdOK", alert);
            });
        }
        bool cancelled = false;
        if (questionBox) {
            script.Then("frmNewQuestion", [this, play, next, &cancelled](QWidget& box) {
                const std::vector<std::string> calls = Calls();
                EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartPolling " + std::to_string(next)), 0)
                    << "no start while the box is open";
                switch (play.box) {
                case BoxEnd::OkByKeyA:
                    PressKeyA([&box] { return !box.isVisible(); });
                    if (box.isVisible())
                        ClickOn("CmdOK", box);  // the run goes on
                    break;
                case BoxEnd::OkAtTheComputer:
                    ClickOn("CmdOK", box);
                    break;
                case BoxEnd::Cancel:
                    cancelled = true;
                    ClickOn("CmdCancel", box);
                    break;
                }
            });
        }
        const auto settled = [this, next, &cancelled] {
            return program.store.tables.NextQuestionNumber > next || (cancelled && script.Done());
        };
        if (play.start == PressedBy::Button)
            ClickStart();
        else
            ASSERT_NO_FATAL_FAILURE(PressKeyA(settled));
        ASSERT_TRUE(script.Done());
        if (cancelled) {
            // Two seconds for any start the presses left behind.
            Tick(25);
            EXPECT_EQ(program.store.tables.NextQuestionNumber, next) << "the start given up stays given up";
            EXPECT_FALSE(program.baseActivity.Polling);
            return;
        }
        Tick(5);
        ASSERT_TRUE(program.baseActivity.Polling);
        started = true;
    }
    void Stop(const QuestionPlay& play)
    {
        const auto stopped = [this] { return !program.baseActivity.Polling || program.base.tick.EndPending(); };
        if (play.stop == PressedBy::Button)
            ClickStart();
        else if (play.stop == PressedBy::RemoteKeyA)
            ASSERT_NO_FATAL_FAILURE(PressKeyA(stopped));
        else
            for (int i = 0; i < 400 && !stopped(); ++i)
                Tick();
        if (play.pressesDuringStopWait) {
            const int next = program.store.tables.NextQuestionNumber;
            Tick(2);
            ASSERT_TRUE(program.base.tick.EndPending());
            Tick(6);
            base.Press(kInstructor, 'A');
            Tick(6);
            ClickStart();
            Tick(6);
            EXPECT_TRUE(program.base.tick.EndPending()) << "the class still waits";
            ASSERT_NO_FATAL_FAILURE(AwaitTheEnd());
            // Three seconds for a start the presses left behind.
            Tick(40);
            EXPECT_EQ(program.store.tables.NextQuestionNumber, next) << "the presses during the wait started nothing";
        } else {
            ASSERT_NO_FATAL_FAILURE(EndTheStop());
        }
        ASSERT_FALSE(program.baseActivity.Polling);
        ASSERT_TRUE(Bar().cmdStart->isEnabled());
    }
    // Every call has gone out and been answered.
    void AwaitTheCalls()
    {
        for (int i = 0; i < 1000 && !program.web.Requests().Idle(); ++i)
            Tick();
        ASSERT_TRUE(program.web.Requests().Idle());
    }
    // The service takes one web vote in the poll it has open (the one it was
    // told of last): voter k answers poll k with the k-th letter.
    void AWebVoteInTheOpenPoll()
    {
        int poll = 0;
        for (const auto& call : Calls())
            if (call.starts_with("StartPolling "))
                poll = std::stoi(call.substr(13));
        service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS9\r\nData=" + WebVoter(poll) + ",1," +
                                      std::string(1, Letter(poll)) + ",0");
    }
    static std::string WebVoter(int k)
    {
        const std::string number = std::to_string(k);
        return "WEBVOTER" + std::string(4 - number.size(), '0') + number;
    }
    static char Letter(int k) { return static_cast<char>('A' + (k - 1) % 5); }
};

TEST_P(WebScenarioStartAndStop, EachPollReachesTheServiceUnderItsOwnQuestion)
{
    const StartStopCase& c = GetParam();
    WriteBytes(dir / "SessionData/Config.CSV", "\"ENABLEWEBVOTING\",\"TRUE\",\"\"\r\n\"INSTRUCTORREMOTE\",\"" +
                                                   FormatRemoteID(kInstructor) + "\",\"\"\r\n" + c.settings);
    if (c.answerAfterMs)
        OnTheClock(c.answerAfterMs);
    ASSERT_TRUE(StartUp());
    if (c.answerAfterMs) {
        program.web.classLimits = HttpLimits{5000, 10000};
        service.Hold();
    }
    ASSERT_EQ(base.InstructorRemote(), kInstructor);
    const bool questionBox = program.store.settings.QuestionBoxShown();
    std::vector<std::string> calls{"StartSession"};
    int asked = 0;
    for (size_t i = 0; i < c.questions.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        const QuestionPlay& play = c.questions[i];
        bool started = false;
        ASSERT_NO_FATAL_FAILURE(Start(play, questionBox, started));
        if (started) {
            const int q = ++asked;
            ASSERT_EQ(program.store.tables.PolledQuestion(), q);
            AWebVoteInTheOpenPoll();
            ASSERT_NO_FATAL_FAILURE(Stop(play));
            const std::string k = std::to_string(q);
            calls.insert(calls.end(), {"StartPolling " + k, "EndPolling " + k, "Votes"});
        } else {
            // The start given up reports the end of the last poll, once.
            calls.push_back("EndPolling " + std::to_string(asked));
        }
        ASSERT_NO_FATAL_FAILURE(AwaitTheCalls());
        EXPECT_EQ(Calls(), calls);
    }
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
    calls.insert(calls.end(), {"EndPolling " + std::to_string(asked), "EndSession"});
    EXPECT_EQ(Calls(), calls);
    // Each web voter's row: an answer in its own question's cells only.
    std::vector<std::string> rows;
    ReadLines(Log("csv"), rows);
    int voters = 0;
    for (const auto& row : rows) {
        if (!row.starts_with("#WEBVOTER"))
            continue;
        ++voters;
        const int k = std::stoi(row.substr(9, 4));
        std::vector<std::string> cells(3 + 6 * static_cast<size_t>(asked));
        ASSERT_GE(SplitCsvLine(row, cells, ',', CsvQuotes::Switch), 3 + 6 * (asked - 1)) << row;
        for (int q = 1; q <= asked; ++q)
            EXPECT_EQ(Trim(cells[3 + 6 * static_cast<size_t>(q - 1)]), q == k ? std::string(1, Letter(k)) : "")
                << row << ": question " << q;
    }
    EXPECT_EQ(voters, asked) << "one web voter a question";
}

// The question box on, and the frequency alert (code BA, closed by hand).
constexpr const char* kAlertAndBox =
    "\"SHOWQUESTIONBOX\",\"TRUE\",\"\"\r\n\"FREQUENCY1\",\"B\",\"\"\r\n\"FREQUENCYALERT\",\"0\",\"\"\r\n";

// Who opens the alert and the box, how many extra presses of key A come
// while the alert is open, and how the box ends; after a Cancel, START opens
// them again and the box takes key A's Ok.
StartStopCase PressesWhileAStartIsUnderWay(PressedBy opener, int presses, BoxEnd end)
{
    StartStopCase c{std::string(opener == PressedBy::Button ? "Start" : "KeyA") + "Opens" + std::to_string(presses) +
                        "ExtraPresses" + (end == BoxEnd::Cancel ? "Cancel" : "Ok"),
                    kAlertAndBox,
                    {{opener, PressedBy::Button, end, presses}}};
    if (end == BoxEnd::Cancel)
        c.questions.push_back({PressedBy::Button, PressedBy::RemoteKeyA});
    return c;
}

std::vector<StartStopCase> StartStopCases()
{
    std::vector<StartStopCase> cases{
        {"ButtonAndRemote",
         "",
         {{PressedBy::Button, PressedBy::RemoteKeyA},
          {PressedBy::RemoteKeyA, PressedBy::Button},
          {PressedBy::RemoteKeyA, PressedBy::RemoteKeyA}}},
        {"QuestionBox",
         "\"SHOWQUESTIONBOX\",\"TRUE\",\"\"\r\n",
         {{PressedBy::Button, PressedBy::RemoteKeyA, BoxEnd::OkByKeyA},
          {PressedBy::RemoteKeyA, PressedBy::Button, BoxEnd::OkAtTheComputer}}},
        // A countdown of 15 s.
        {"Countdown",
         "\"TIMER\",\"1\",\"\"\r\n",
         {{PressedBy::RemoteKeyA, PressedBy::Countdown}, {PressedBy::Button, PressedBy::Countdown}}},
        // A slow service: STOP's end of the question awaits the web votes for
        // seconds; the next question starts once it is done.
        {"PressesDuringStopWaitEachCallIn8Seconds",
         "",
         {{PressedBy::RemoteKeyA, PressedBy::RemoteKeyA, BoxEnd::OkByKeyA, 0, true},
          {PressedBy::RemoteKeyA, PressedBy::Button}},
         8000},
        {"PressesDuringStopWaitEachCallIn6Seconds",
         "",
         {{PressedBy::Button, PressedBy::Button, BoxEnd::OkByKeyA, 0, true},
          {PressedBy::RemoteKeyA, PressedBy::RemoteKeyA}},
         6000},
    };
    for (PressedBy opener : {PressedBy::Button, PressedBy::RemoteKeyA})
        for (BoxEnd end : {BoxEnd::OkByKeyA, BoxEnd::Cancel})
            for (int presses : {0, 1, 2})
                cases.push_back(PressesWhileAStartIsUnderWay(opener, presses, end));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, WebScenarioStartAndStop, ::testing::ValuesIn(StartStopCases()),
                         [](const ::testing::TestParamInfo<StartStopCase>& info) {
                             return std::string(info.param.name);
                         });

// The times a file of `folder` was put in place: each write of a course
// file makes a temporary file beside it and renames it into it. (The
// temporary files are watched too: the system merges a rename into the same
// name with the one before it when nothing came between them.)
class FilesPutInPlace {
public:
    explicit FilesPutInPlace(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    }
    ~FilesPutInPlace() { close(fd_); }
    FilesPutInPlace(const FilesPutInPlace&) = delete;
    FilesPutInPlace& operator=(const FilesPutInPlace&) = delete;
    // How many times `name` was put in place since the last call.
    int Count(const std::string& name)
    {
        alignas(inotify_event) char buffer[8192];
        int count = 0;
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((e->mask & IN_MOVED_TO) && e->len > 0 && name == e->name)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return count;
    }

private:
    int fd_;
};

// A quit while a question's web votes are asked for or on their way: after
// the quit box's Yes it waits for them within the Votes call's own limit
// (counted from when it goes out, not from the quit), the busy sign shown
// and the bar reading Wait, merges them, writes the log once and ends; a
// termination signal's wait stays within the 2 s of its end; a second quit
// (the bar's X, the window manager's close) ends the wait at once, and the
// Votes call given up is logged with its question. A poll of an earlier
// question whose StartPolling went out is ended however late its calls are.
enum class QuitFrom { QuitBox, Signal };
enum class SecondQuit { None, BarsX, WindowManagersClose };

struct QuitWaitCase {
    const char* name;
    // The service answers each call this long after it came; -1: Votes
    // never.
    int answerAfterMs;
    HttpLimits limits;
    // The quit comes this long after STOP, while the log awaits the votes;
    // -1: during the question.
    int afterStopMs;
    QuitFrom quit;
    SecondQuit second;
    bool webVoterLogged;
    // The end comes within this long of the last quit, on the clock.
    int endsWithinMs;
    // START is clicked, and the instructor's key A pressed, at every wait
    // from the quit to the end.
    bool startPressed = false;
    // Questions asked before the one the quit comes in, each stopped as
    // soon as its StartPolling has gone out.
    int earlierQuestions = 0;
    // The service never answers Votes (it answers the other calls as
    // answerAfterMs says).
    bool votesUnanswered = false;
};

class WebScenarioQuitWait : public WebScenario, public ::testing::WithParamInterface<QuitWaitCase> {};

TEST_P(WebScenarioQuitWait, TheQuitWaitsForTheWebVotesWithinTheirLimit)
{
    const QuitWaitCase& c = GetParam();
    OnTheClock(c.answerAfterMs);
    ASSERT_TRUE(StartUp());
    program.web.classLimits = c.limits;
    service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS9\r\nData=WEBVOTER0001,1,C,0");
    if (c.answerAfterMs >= 0)
        service.Hold();
    if (c.answerAfterMs < 0 || c.votesUnanswered)
        service.Hang("Votes");
    std::vector<std::string> calls{"StartSession"};
    for (int q = 1; q <= c.earlierQuestions; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        const std::string k = std::to_string(q);
        ASSERT_NO_FATAL_FAILURE(StartAQuestion());
        for (int i = 0; i < 400 && Calls().back() != "StartPolling " + k; ++i)
            Tick();
        ClickStart();
        ASSERT_NO_FATAL_FAILURE(EndTheStop());
        calls.insert(calls.end(), {"StartPolling " + k, "EndPolling " + k, "Votes"});
    }
    // The quit's question; after earlier questions, the calls of their polls
    // still hold its StartPolling back at the quit: it is never polled.
    const int n = c.earlierQuestions + 1;
    const std::string k = std::to_string(n);
    const bool polled = c.earlierQuestions == 0;
    ASSERT_NO_FATAL_FAILURE(StartAQuestion());
    Tick(2);
    if (!polled) {
        const std::vector<std::string> answered = service.Answered();
        ASSERT_EQ(Calls().back(), "StartPolling " + std::to_string(n - 1)) << "its EndPolling waits behind it";
        ASSERT_EQ(std::count(answered.begin(), answered.end(), "StartPolling"), n - 2) << "unanswered yet";
    }
    FilesPutInPlace written(Log("csv").parent_path());
    if (polled)
        calls.insert(calls.end(), {"StartPolling " + k, "EndPolling " + k, "Votes"});
    if (c.afterStopMs >= 0) {
        ClickStart();
        calls.push_back("EndPolling " + k);
        for (const std::int64_t stop = clock.TickMs(); clock.TickMs() - stop < c.afterStopMs;)
            Tick();
        ASSERT_TRUE(program.base.tick.EndPending()) << "the log awaits the votes";
    }
    calls.push_back("EndSession");
    if (c.quit == QuitFrom::QuitBox)
        QuitBoxYes();
    else
        Signal();
    if (c.startPressed)
        clock.onWait = [this](double) {
            ClickStart();
            emit program.base.tick.instructorKey(1);
        };
    // The quit's wait, as the class sees it.
    int waitSeen = 0;
    bool waitShown = true;
    for (int i = 0; i < 400 && !windows->Terminated(); ++i) {
        if (program.base.state.QuitRequest && program.base.tick.EndPending()) {
            ++waitSeen;
            waitShown = waitShown && clock.IsBusy() && QGuiApplication::overrideCursor() &&
                        QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor &&
                        Bar().lblTimer->isVisible() && Bar().lblTimer->text() == "Wait";
            if (c.second != SecondQuit::None && waitSeen == 3) {
                quitAskedMs = clock.TickMs();
                if (c.second == SecondQuit::BarsX)
                    UiScript::Click(Bar(), "CmdQuit");
                else
                    UiScript::WindowManagerClose(Bar());
            }
        }
        Tick();
    }
    clock.onWait = nullptr;
    EXPECT_GT(waitSeen, 0);
    EXPECT_TRUE(waitShown) << "the busy sign and Wait on the bar";
    EXPECT_EQ(program.store.tables.NextQuestionNumber, n + 1) << "nothing started after the quit";
    EXPECT_FALSE(Bar().cmdStart->isEnabled());
    const std::int64_t ended = clock.TickMs() - *quitAskedMs;
    quitAskedMs.reset();
    ExpectEndedInOrder();
    EXPECT_LE(ended, c.endsWithinMs);
    EXPECT_EQ(Calls(), calls);
    const std::string log = ReadBytes(Log("csv"));
    EXPECT_EQ(log.find("#WEBVOTER0001") != std::string::npos, c.webVoterLogged) << log;
    EXPECT_NE(log.find("#12AB3C85"), std::string::npos);
    EXPECT_EQ(written.Count(Log("csv").filename().string()), 1) << "the log is written once";
    // The Votes the quit awaited: of the quit's question, or of the last poll.
    const std::string awaited = std::to_string(polled ? n : n - 1);
    EXPECT_EQ(EventsWith("before the quit"),
              c.webVoterLogged ? std::vector<std::string>{}
                               : std::vector<std::string>{"The web polling service did not answer Votes for question " +
                                                          awaited + " before the quit"});
    EXPECT_EQ(EventsWith("StartPolling for question " + k),
              polled ? std::vector<std::string>{}
                     : std::vector<std::string>{"StartPolling for question " + k +
                                                " was not sent to the web polling service"});
}

INSTANTIATE_TEST_SUITE_P(
    , WebScenarioQuitWait,
    ::testing::Values(
        // Votes answered well within its limit of 10 s, but later than 0.4 s
        // after the quit; after a signal, within its 1 s.
        QuitWaitCase{"QuitBoxDuringAQuestion", 500, {5000, 10000}, -1, QuitFrom::QuitBox, SecondQuit::None, true,
                     2000},
        QuitWaitCase{"SignalDuringAQuestion", 300, {5000, 10000}, -1, QuitFrom::Signal, SecondQuit::None, true, 2000},
        // Each call answered in 5 s, within its limit of 10 s; the quit 1 s
        // after STOP: Votes goes out then (the end of the poll, which nobody
        // reads, leaves) and is answered 6 s after STOP, later than the clock
        // line would fold.
        QuitWaitCase{"QuitBoxDuringTheVotesWait", 5000, {5000, 10000}, 1000, QuitFrom::QuitBox, SecondQuit::None, true,
                     6000},
        // No answer within the limit of 10 s: the second quit ends the wait.
        QuitWaitCase{"BarsXDuringTheQuitsWait", -1, {5000, 10000}, -1, QuitFrom::QuitBox, SecondQuit::BarsX, false,
                     1000},
        QuitWaitCase{"WindowManagersCloseDuringTheQuitsWait", -1, {5000, 10000}, 100, QuitFrom::QuitBox,
                     SecondQuit::WindowManagersClose, false, 1000},
        // No answer: the signal's wait ends so that the end comes within 2 s.
        QuitWaitCase{"SignalAgainstAServiceThatDoesNotAnswer", -1, {5000, 10000}, -1, QuitFrom::Signal,
                     SecondQuit::None, false, 2000},
        // Each call answered in 6 s: the quit 1 s after STOP waits for Votes,
        // answered 12 s after STOP, past the class's bound at STOP; START and
        // the instructor's key A, pressed from the Yes to the end, start
        // nothing, and the raw copy is the log.
        QuitWaitCase{"StartPressedFromTheYesToTheEnd", 6000, {5000, 10000}, 1000, QuitFrom::QuitBox,
                     SecondQuit::None, true, 11400, true},
        // Each call answered in 4 s but Votes never: the first question's
        // Votes runs out as the second question's StartPolling goes out, so
        // the second question's log waits 2 s only, and the quit comes in
        // the third question, 3.7 s after that StartPolling went out, while
        // the second poll's EndPolling still waits behind it: the service's
        // answer to it is due during the quit's wait (1 s, the service not
        // answering). The quit ends that poll, without waiting for that
        // answer, and awaits its Votes; the third question is never polled.
        QuitWaitCase{"WhileAnEarlierPollsEndIsQueued", 4000, {5000, 10000}, -1, QuitFrom::QuitBox, SecondQuit::None,
                     false, 1500, false, 2, true}),
    [](const ::testing::TestParamInfo<QuitWaitCase>& info) { return std::string(info.param.name); });

// The X display goes away (Qt ends the process right after saying so) while
// the class waits for a question's web votes, during the quit's wait after
// the quit box's Yes, or during a question: the log and its raw copy are
// written as they stand, the Votes call is given up and logged, and the end
// of the poll and of the web session go out before the process ends, as at
// a logout (each call answered 6 s after it came, so none is answered).
enum class DisplayLostDuring { AQuestion, AStopsWait, TheQuitsWait };

struct DisplayLostCase {
    const char* name;
    DisplayLostDuring during;
};

class WebScenarioDisplayLost : public WebScenario, public ::testing::WithParamInterface<DisplayLostCase> {};

TEST_P(WebScenarioDisplayLost, TheWebSessionEndsBeforeTheProcess)
{
    const DisplayLostDuring during = GetParam().during;
    OnTheClock(6000);
    ASSERT_TRUE(StartUp());
    program.web.classLimits = HttpLimits{5000, 10000};
    service.Hold();
    ASSERT_NO_FATAL_FAILURE(StartAQuestion());
    Tick(100);  // StartPolling is answered meanwhile
    std::vector<std::string> calls{"StartSession", "StartPolling 1"};
    // What the event log says of the Votes call given up.
    std::vector<std::string> givenUp;
    if (during == DisplayLostDuring::AStopsWait) {
        // Votes waits behind STOP's EndPolling.
        ClickStart();
        calls.push_back("EndPolling 1");
        givenUp.push_back("Votes for question 1 was not sent to the web polling service");
        Tick(12);  // 1 s after STOP
        ASSERT_TRUE(program.base.tick.EndPending()) << "the log awaits the votes";
    }
    if (during == DisplayLostDuring::TheQuitsWait) {
        // The quit box's Yes 1 s after STOP: STOP's EndPolling, which nobody
        // reads, leaves; Votes is on its way.
        ClickStart();
        Tick(12);
        QuitBoxYes();
        Tick(6);
        ASSERT_TRUE(program.base.tick.EndPending()) << "the quit awaits the votes";
        calls.insert(calls.end(), {"EndPolling 1", "Votes"});
        givenUp.push_back("The web polling service did not answer Votes for question 1 before the quit");
    }
    DisplayLossGuard guard([this] { windows->SaveOnLostDisplay(); });
    clock.Post([] { qWarning("The X11 connection broke (error 1). Did the X11 server die?"); });
    Tick();
    // The process ends here. What reached the service and the files:
    calls.insert(calls.end(), {"EndPolling 1", "EndSession"});
    EXPECT_EQ(Calls(), calls);
    EXPECT_EQ(EventsWith("Votes for question 1"), givenUp);
    ASSERT_TRUE(FileExists(Log("csv")));
    EXPECT_EQ(ReadBytes(Log("csv")), ReadBytes(Log("raw")));
    EXPECT_NE(ReadBytes(Log("csv")).find("#12AB3C85"), std::string::npos);
    EXPECT_EQ(EventsWith("The display was lost").size(), 1u);
    service.Release();
}

INSTANTIATE_TEST_SUITE_P(, WebScenarioDisplayLost,
                         ::testing::Values(DisplayLostCase{"AQuestion", DisplayLostDuring::AQuestion},
                                           DisplayLostCase{"AStopsWait", DisplayLostDuring::AStopsWait},
                                           DisplayLostCase{"TheQuitsWait", DisplayLostDuring::TheQuitsWait}),
                         [](const ::testing::TestParamInfo<DisplayLostCase>& info) {
                             return std::string(info.param.name);
                         });

// A service that takes StartSession and then answers nothing (each call runs
// out at its limit, 10 s), through eight questions and a quit in the ninth.
// A question whose StartPolling has not gone out when it stops is never
// polled at the service: that StartPolling is not sent, nor its question's
// EndPolling and Votes. Every poll that started gets its EndPolling and its
// Votes, in order, before anything of the next question, however short the
// class's waits were; so the calls never pile up. The quit still sends
// EndSession, the event log names each call not sent with its question, and
// the program ends within 2 s.
struct HangingServiceCase {
    const char* name;
    // How long each question runs, in ticks of 80 ms.
    int questionTicks;
    // The questions whose polls reach the service.
    std::vector<int> polled;
};

class WebScenarioHangingService : public WebScenario, public ::testing::WithParamInterface<HangingServiceCase> {};

TEST_P(WebScenarioHangingService, EveryPollThatStartedIsEnded)
{
    const HangingServiceCase& c = GetParam();
    ASSERT_TRUE(StartUp());
    program.web.classLimits = HttpLimits{5000, 10000};
    for (const char* f : {"StartPolling", "EndPolling", "Votes", "EndSession"})
        service.Hang(f);
    constexpr int kQuitDuring = 9;
    for (int question = 1; question <= kQuitDuring; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        ASSERT_NO_FATAL_FAILURE(StartAQuestion());
        Tick(c.questionTicks);
        if (question == kQuitDuring)
            break;
        ClickStart();
        Tick(2);
        ASSERT_NO_FATAL_FAILURE(AwaitTheEnd());
    }
    QuitBoxYes();
    RunUntilEnded();
    ExpectEndedInOrder();
    // Each poll that reached the service: its start, its end and its votes,
    // in turn.
    std::vector<std::string> calls{"StartSession"};
    std::vector<std::string> notSent;
    for (int q = 1; q <= kQuitDuring; ++q) {
        const std::string k = std::to_string(q);
        if (std::find(c.polled.begin(), c.polled.end(), q) == c.polled.end()) {
            notSent.push_back("StartPolling for question " + k + " was not sent to the web polling service");
            continue;
        }
        calls.insert(calls.end(), {"StartPolling " + k, "EndPolling " + k, "Votes"});
    }
    calls.push_back("EndSession");
    EXPECT_EQ(Calls(), calls);
    EXPECT_EQ(EventsWith("was not sent"), notSent);
    EXPECT_NE(ReadBytes(Log("csv")).find("#12AB3C85"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, WebScenarioHangingService,
                         ::testing::Values(
                             // Short questions: StartPolling 1 still runs when the later questions stop.
                             HangingServiceCase{"ShortQuestions", 5, {1}},
                             // Questions of 10 s: the calls of a poll that started keep the next
                             // question's StartPolling until that question is over, and so
                             // every other poll or so reaches the service, and is ended.
                             HangingServiceCase{"QuestionsOfTenSeconds", 125, {1, 3, 5, 8}}),
                         [](const ::testing::TestParamInfo<HangingServiceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WebScenario, AServiceThatRefusesChangesNothingForTheClass)
{
    ASSERT_TRUE(StartUp());
    ASSERT_EQ(program.web.WebSessionID, "WS9");
    service.Stop();
    AskOneQuestion();
    Signal();
    RunUntilEnded();
    ExpectEndedInOrder();
}

// ------------------------------------------------------- twin course folders

// Two course folders that reach the course files and the web polling service
// under one name: characters the code page lacks read "?", a UTF-8 name
// reads as an older version's code-page name, and one written otherwise
// reads as the composed one (its accent apart from its letter, the Kelvin
// and Angstrom signs, the Greek question mark).
struct TwinPair {
    const char* label;
    const char* folders[2];  // on disk
    const char* told;        // what the instructor is told of the service's name (UTF-8)
    const char* webName;     // the name the service gets (code page)
};

const TwinPair kTwinPairs[] = {
    {"Cjk",
     {"\xE5\x8C\x96\xE5\xAD\xA6", "\xE7\x89\xA9\xE7\x90\x86"},
     "The web polling service knows this course as \"??\", as it knows another course in the Classes folder "
     "(a character that the code page lacks reaches it as \"?\"). It cannot tell the two courses apart: their web "
     "sessions and reports go under one name. To keep them apart, rename one of the two course folders.",
     "??"},
    {"Chimie",
     {"Chimie \xE5\x8C\x96\xE5\xAD\xA6", "Chimie \xE7\x89\xA9\xE7\x90\x86"},
     "The web polling service knows this course as \"Chimie ??\", as it knows another course in the Classes "
     "folder (a character that the code page lacks reaches it as \"?\"). It cannot tell the two courses apart: "
     "their web sessions and reports go under one name. To keep them apart, rename one of the two course folders.",
     "Chimie ??"},
    {"Quimica",
     {"Qu\xC3\xAD" "mica", "Qu\xED" "mica"},
     "The web polling service knows this course as \"Qu\xC3\xAD" "mica\", as it knows another course in the Classes "
     "folder. It cannot tell the two courses apart: their web sessions and reports go under one name. To keep "
     "them apart, rename one of the two course folders.",
     "Qu\xED" "mica"},
    {"Decomposed",
     {"Qu\xC3\xAD" "mica", "Qui\xCC\x81mica"},
     "The web polling service knows this course as \"Qu\xC3\xAD" "mica\", as it knows another course in the Classes "
     "folder. It cannot tell the two courses apart: their web sessions and reports go under one name. To keep "
     "them apart, rename one of the two course folders.",
     "Qu\xED" "mica"},
    {"KelvinSign",
     {"Kelvin", "\xE2\x84\xAA" "elvin"},
     "The web polling service knows this course as \"Kelvin\", as it knows another course in the Classes folder. It "
     "cannot tell the two courses apart: their web sessions and reports go under one name. To keep them apart, "
     "rename one of the two course folders.",
     "Kelvin"},
    {"AngstromSign",
     {"\xC3\x85" "ngstr\xC3\xB6m", "\xE2\x84\xAB" "ngstr\xC3\xB6m"},
     "The web polling service knows this course as \"\xC3\x85" "ngstr\xC3\xB6m\", as it knows another course in "
     "the Classes folder. It cannot tell the two courses apart: their web sessions and reports go under one name. "
     "To keep them apart, rename one of the two course folders.",
     "\xC5" "ngstr\xF6m"},
    {"GreekQuestionMark",
     {"Bio;1", "Bio\xCD\xBE" "1"},
     "The web polling service knows this course as \"Bio;1\", as it knows another course in the Classes folder. It "
     "cannot tell the two courses apart: their web sessions and reports go under one name. To keep them apart, "
     "rename one of the two course folders.",
     "Bio;1"},
};

// Starts of the program with "DEBUG", through the course list. Every start
// is a run of its own on the test's folders, as main makes it.
class CourseListRuns : public Scenario {
protected:
    struct Run {
        explicit Run(CourseListRuns& test)
            : test(test), program(PlatformServices{test.clock, test.boxes}, ProgramStandIns{})
        {
            // The run before ended its process.
            ApplicationQuitReset::ClearQuitFlag();
            program.store.ProgramFolder = program.store.CourseFolder = test.dir.path();
            program.startUp.CommandLine = "DEBUG";
            program.base.UseTransport(&base);
            test.boxes.UseModals(&program.modals);
            windows = std::make_unique<ProgramWindows>(program);
            script.Install(program.modals, test.clock);
            script.onStuck = [this] { windows->QuitWithoutAsking(); };
        }
        ~Run()
        {
            // A quit this run left on the clock (a run the script found stuck)
            // ends with its windows, not in the next run.
            QCoreApplication::removePostedEvents(&test.clock);
            windows.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // A logout, then the event loop and the tick until the program ends.
        void End()
        {
            test.clock.Post([this] { windows->QuitWithoutAsking(); });
            for (int i = 0; i < 200 && !windows->Terminated(); ++i) {
                QCoreApplication::processEvents();
                test.clock.Advance(80);
            }
            EXPECT_TRUE(windows->Terminated());
        }
        // One question with a vote, from START to its log written.
        void AskOneQuestion()
        {
            base.AddVote(100, 0x12AB3C, 'B');
            UiScript::Click(windows->Command(), "cmdStart");
            test.Tick(5);
            ASSERT_TRUE(program.baseActivity.Polling);
            UiScript::Click(windows->Command(), "cmdStart");
            test.Tick(2);
            for (int i = 0; i < 200 && program.base.tick.EndPending(); ++i)
                test.Tick();
            ASSERT_EQ(program.store.LoggedQuestions, 1);
        }

        CourseListRuns& test;
        SimulatedBase base{test.clock};
        Program program;
        std::unique_ptr<ProgramWindows> windows;
        UiScript script;
    };

    // The folders in the list's order, as the list finds them now.
    std::vector<std::string> ListedFolders()
    {
        std::vector<std::string> items, folders;
        std::string error;
        EXPECT_TRUE(CourseListItems(program.store, classes, items, error, &folders)) << error;
        return folders;
    }
    // A real click on a row of the course list.
    static void ClickRow(QWidget& list, int row)
    {
        auto* courses = list.findChild<QListWidget*>("lstCourses");
        ASSERT_NE(courses, nullptr);
        ASSERT_LT(row, courses->count());
        const QPoint at = courses->visualItemRect(courses->item(row)).center();
        QTest::mouseClick(list.windowHandle(), Qt::LeftButton, {}, courses->viewport()->mapTo(&list, at));
        ASSERT_EQ(courses->currentRow(), row);
    }
    static int SelectedRow(QWidget& list) { return list.findChild<QListWidget*>("lstCourses")->currentRow(); }
    // The row of a folder in the list as it stands now (its mark may have
    // moved it).
    int RowOf(const std::string& folder)
    {
        const std::vector<std::string> now = ListedFolders();
        return static_cast<int>(std::find(now.begin(), now.end(), folder) - now.begin());
    }
    // The session logs in a course's SessionData folder.
    std::vector<std::string> SessionLogs(const std::string& folder) const
    {
        std::vector<std::string> logs;
        std::error_code ec;
        for (fs::directory_iterator it(classes / folder / "SessionData", ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.starts_with("L") && name.ends_with(".csv"))
                logs.push_back(name);
        }
        return logs;
    }
    // A start that opens the course in `folder` from the course list and
    // quits on the welcome screen.
    void OpenAndQuit(const std::string& folder)
    {
        Run run(*this);
        run.script.Then("frmCourseList", [this, &folder](QWidget& w) {
            ClickRow(w, RowOf(folder));
            ClickOn("cmdSetAndStart", w);
        });
        run.script.Then("frmWelcome", [](QWidget& w) { ClickOn("CmdQuit", w); });
        EXPECT_FALSE(run.windows->Form_Load());
        EXPECT_TRUE(run.script.Done()) << run.script.Played() << " steps played";
        EXPECT_EQ(run.program.store.CourseFolder, classes / folder);
    }
    // The web polling service that the sign-up reaches, its settings file
    // in the program's folder and the instructor's account stored there.
    void SignUpService(FakeWebService& service)
    {
        service.ReplyIni("GetInstDetail", "[InstCourseDetails]\r\nFirstName=Ada\r\nLastName=Lovelace\r\n"
                                          "ZipCode=02139\r\nUnivAll=State U\r\nUniv=State U\r\n");
        service.ReplyIni("InstRegister", "[SaveStatus]\r\nStatus=TRUE\r\n");
        WriteBytes(dir / "web_voting_config.ini", "[WebVoting]\r\nwsHost=" + service.Host() + "\r\n");
        EXPECT_TRUE(StoreInstructorAccount(program.store, "prof@uni.edu", "pw"));
    }
    // The sign-up turning web voting on or off for the course it was opened
    // for, and the box that tells it saved.
    static std::function<void(QWidget&)> TurnWebVoting(bool enable)
    {
        return [enable](QWidget& w) {
            auto* box = w.findChild<QCheckBox*>("chkEnableZephly");
            ASSERT_NE(box->isChecked(), enable);
            QTest::keyClick(box, Qt::Key_Space);
            ClickOn("CmdSave", w);
            ClickOn("cmdClose", w);
        };
    }
    static void Saved(QWidget& w)
    {
        EXPECT_EQ(static_cast<QMessageBox&>(w).text().toStdString(), "Data saved sucessfully");
        ClickOn("OK", w);
    }

    fs::path classes = dir / "Classes";
};

// A course that no other folder reads as, web voting turned on or off for
// it in the course list and the list left by Exit: the next start selects
// it, also beside a course whose name differs in case alone, and where its
// name holds "(*)".
TEST_F(CourseListRuns, ACourseWithoutATwinIsSelectedAfterItsWebVotingChangedInTheList)
{
    FakeWebService service;
    const struct {
        std::vector<std::string> folders;  // on disk; the first is opened
        bool webVoting;                    // on for it at first
    } cases[] = {
        {{"Bio"}, false},
        {{"Bio"}, true},
        {{"Qu\xC3\xAD" "mica"}, false},
        {{"BIO", "Bio"}, true},
        {{"A(*)B"}, false},
        {{"A(*)B", "AB"}, true},
    };
    for (const auto& c : cases) {
        const std::string course = c.folders[0];
        SCOPED_TRACE(course + (c.folders.size() > 1 ? " beside " + c.folders[1] : std::string()) +
                     (c.webVoting ? ", web voting on" : ""));
        fs::remove_all(classes);
        for (const std::string& folder : c.folders)
            MakeDirectory(classes / folder);
        SignUpService(service);
        service.Clear();
        if (c.webVoting)
            WriteBytes(classes / course / "SessionData" / "Config.CSV", "\"ENABLEWEBVOTING\",\"TRUE\"\r\n");
        OpenAndQuit(course);
        {
            Run between(*this);
            between.program.web.http = std::make_shared<CurlHttpClient>(HttpLimits{});
            between.script.Then("frmCourseList", [this, &course](QWidget& w) {
                EXPECT_EQ(SelectedRow(w), RowOf(course));
                ClickRow(w, RowOf(course));
                ClickOn("cmdEnableZephly", w);
                ClickOn("cmdExit", w);
            });
            between.script.Then("frmEnableZephly", TurnWebVoting(!c.webVoting));
            between.script.Then("QMessageBox", Saved);
            EXPECT_FALSE(between.windows->Form_Load());
            EXPECT_TRUE(between.script.Done()) << between.script.Played() << " steps played";
            if (CourseWebVotingEnabled(program.store, (classes / course).string()) == c.webVoting) {
                ADD_FAILURE() << "web voting was not turned " << (c.webVoting ? "off" : "on");
                continue;
            }
            // The service knows the course by its folder's name, "(*)" and all.
            std::string registered;
            for (const auto& r : service.Requests())
                if (r.function == "InstRegister")
                    registered = r.param;
            EXPECT_NE(registered.find("|pw|" + FileNameToAnsi(course) + "|"), std::string::npos) << registered;
        }
        Run next(*this);
        next.script.Then("frmCourseList", [this, &course](QWidget& w) {
            EXPECT_EQ(SelectedRow(w), RowOf(course)) << "the course opened last";
            // Open with none selected would only ask to choose.
            ClickOn(SelectedRow(w) < 0 ? "cmdExit" : "cmdSetAndStart", w);
        });
        next.script.Then("frmWelcome", [](QWidget& w) { ClickOn("CmdQuit", w); });
        next.windows->Form_Load();
        EXPECT_TRUE(next.script.Done()) << next.script.Played() << " steps played";
        EXPECT_EQ(next.program.store.CourseFolder, classes / course);
    }
}

// Each pair, each twin chosen by its row in the course list.
class TwinCourses : public CourseListRuns, public ::testing::WithParamInterface<int> {
protected:
    const TwinPair& Pair() const { return kTwinPairs[GetParam()]; }
    // Both folders, and nothing else, in Classes.
    void MakeTwins()
    {
        fs::remove_all(classes);
        for (const char* folder : Pair().folders)
            MakeDirectory(classes / folder);
    }
};

// The course opened is the one the list selects at the next start, so Open
// lands in it again, its last session can be resumed and the new session's
// log is written into its own folder; also after web voting moved from it to
// its twin with Enable Zephly, which changes the two courses' marks. A
// course opened while it was alone, its twin copied in later, is selected
// at the next start only where the name it was kept by leads to its folder
// alone; else none is, and the instructor chooses: the other is never.
TEST_P(TwinCourses, TheCourseOpenedIsSelectedAtTheNextStart)
{
    FakeWebService service;
    // Opened beside its twin, or alone and its twin copied in later; web
    // voting moved between them in the course list, or not.
    const struct {
        bool alone, moved;
    } runs[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& run : runs) {
        const bool alone = run.alone, moved = run.moved;
        for (int opened = 0; opened < 2; ++opened) {
            SCOPED_TRACE(std::string(alone ? "opened alone, " : "") + (moved ? "web voting moved, " : "") +
                         "folder " + std::to_string(opened));
            const std::string twin = Pair().folders[opened];
            const std::string other = Pair().folders[1 - opened];
            MakeTwins();
            if (alone)
                fs::remove_all(classes / other);
            // The row the list selects: the course opened last, or none
            // (where the name kept leads to two folders), never its twin.
            const auto expectOpenedOrNone = [this, &twin, alone](QWidget& w) {
                if (alone && SelectedRow(w) < 0)
                    return;
                EXPECT_EQ(SelectedRow(w), RowOf(twin)) << "the course opened last";
            };
            SignUpService(service);
            if (moved)
                WriteBytes(classes / twin / "SessionData" / "Config.CSV", "\"ENABLEWEBVOTING\",\"TRUE\"\r\n");
            WriteBytes(classes / twin / "SessionData" / "L2612130900.csv", "Session,1\r\n");
            OpenAndQuit(twin);
            if (alone)
                MakeDirectory(classes / other);
            if (moved) {
                // Web voting is turned on for the twin and off for the course
                // opened, and the list is left by Exit.
                Run between(*this);
                between.program.web.http = std::make_shared<CurlHttpClient>(HttpLimits{});
                between.script.Then("frmCourseList", [this, &twin, &other, &expectOpenedOrNone](QWidget& w) {
                    expectOpenedOrNone(w);
                    ClickRow(w, RowOf(other));
                    ClickOn("cmdEnableZephly", w);
                    ClickRow(w, RowOf(twin));
                    ClickOn("cmdEnableZephly", w);
                    ClickOn("cmdExit", w);
                });
                between.script.Then("frmEnableZephly", TurnWebVoting(true));
                between.script.Then("QMessageBox", [this](QWidget& w) {
                    EXPECT_EQ(static_cast<QMessageBox&>(w).text().toStdString(), Pair().told);
                    ClickOn("OK", w);
                });
                between.script.Then("QMessageBox", Saved);
                between.script.Then("frmEnableZephly", TurnWebVoting(false));
                between.script.Then("QMessageBox", Saved);
                EXPECT_FALSE(between.windows->Form_Load());
                EXPECT_TRUE(between.script.Done()) << between.script.Played() << " steps played";
                ASSERT_TRUE(CourseWebVotingEnabled(program.store, (classes / other).string()));
                ASSERT_FALSE(CourseWebVotingEnabled(program.store, (classes / twin).string()));
            }
            Run next(*this);
            bool resumable = false;
            next.script.Then("frmCourseList", [this, &twin, &expectOpenedOrNone](QWidget& w) {
                expectOpenedOrNone(w);
                // None selected: the instructor picks the course.
                if (SelectedRow(w) < 0)
                    ClickRow(w, RowOf(twin));
                ClickOn("cmdSetAndStart", w);
            });
            next.script.Then("frmWelcome", [&resumable](QWidget& w) {
                resumable = static_cast<frmWelcome&>(w).ResumeOffered();
                ClickOn("cmdOK", w);
            });
            const bool started = next.windows->Form_Load();
            EXPECT_TRUE(started);
            EXPECT_TRUE(next.script.Done()) << next.script.Played() << " steps played";
            EXPECT_EQ(next.program.store.CourseFolder, classes / twin);
            EXPECT_TRUE(resumable) << "its last session";
            if (started) {
                next.AskOneQuestion();
                next.End();
            }
            EXPECT_EQ(SessionLogs(twin).size(), 2u) << "the new session's log beside the last one";
            EXPECT_EQ(SessionLogs(other), std::vector<std::string>{}) << "nothing in the twin";
        }
    }
}

// Web voting turned on from the course list is the selected course's, the
// selection stays on that course, and the instructor is told, when turning
// it on and when the web session starts, that the service knows another
// course under the same name.
TEST_P(TwinCourses, WebVotingGoesToTheSelectedCourseAndTheSharedNameIsTold)
{
    FakeWebService service;
    service.ReplyIni("zip", "[UnivData]\r\nUnivName=State U\r\n");
    service.ReplyIni("InstRegister", "[SaveStatus]\r\nStatus=TRUE\r\n");
    service.ReplyIni("StartSession", "[Session]\r\nStatus=TRUE\r\nSessionID=WS9\r\n");
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        MakeTwins();
        WriteBytes(dir / "web_voting_config.ini", "[WebVoting]\r\nwsHost=" + service.Host() + "\r\n");
        service.Clear();
        const std::string twin = ListedFolders()[static_cast<size_t>(row)];
        const std::string other = ListedFolders()[static_cast<size_t>(1 - row)];
        Run run(*this);
        run.program.web.http = std::make_shared<CurlHttpClient>(HttpLimits{});
        run.program.web.classLimits = HttpLimits{300, 600};
        std::vector<std::string> told;
        const auto tell = [&told](QWidget& w) {
            told.push_back(static_cast<QMessageBox&>(w).text().toStdString());
            ClickOn("OK", w);
        };

        run.script.Then("frmCourseList", [&, row](QWidget& w) {
            ClickRow(w, row);
            ClickOn("cmdEnableZephly", w);
            if (told.empty() || told.back() != Pair().told) {
                ClickOn("cmdExit", w);  // not told: the steps after it never come
                return;
            }
            const std::vector<std::string> now = ListedFolders();
            EXPECT_EQ(SelectedRow(w), std::find(now.begin(), now.end(), twin) - now.begin()) << "the same course";
            ClickOn("cmdSetAndStart", w);
        });
        run.script.Then("frmEnableZephly", [](QWidget& w) {
            FillSignUp(w, "Ada", "Lovelace", "pw", "prof@uni.edu");
            QTest::keyClick(w.findChild<QCheckBox*>("chkEnableZephly"), Qt::Key_Space);
            ASSERT_TRUE(w.findChild<QCheckBox*>("chkEnableZephly")->isChecked());
            ClickOn("CmdSave", w);
            ClickOn("cmdClose", w);
        });
        run.script.Then("QMessageBox", tell);  // turning web voting on
        run.script.Then("QMessageBox", [](QWidget& w) {
            EXPECT_EQ(static_cast<QMessageBox&>(w).text().toStdString(), "Data saved sucessfully");
            ClickOn("OK", w);
        });
        run.script.Then("frmWelcome", [](QWidget& w) { ClickOn("cmdOK", w); });
        run.script.Then("QMessageBox", tell);  // the web session
        const bool started = run.windows->Form_Load();
        EXPECT_TRUE(started);
        EXPECT_TRUE(run.script.Done()) << run.script.Played() << " steps played";
        if (started) {
            EXPECT_EQ(run.program.store.CourseFolder, classes / twin);
            run.End();
        }

        EXPECT_TRUE(CourseWebVotingEnabled(program.store, (classes / twin).string()));
        EXPECT_FALSE(CourseWebVotingEnabled(program.store, (classes / other).string())) << "the other course's file";
        EXPECT_EQ(told, std::vector<std::string>(2, Pair().told));
        std::vector<std::string> sent;
        for (const auto& r : service.Requests())
            if (r.function == "InstRegister" || r.function == "StartSession")
                sent.push_back(r.function + ": " + r.param);
        EXPECT_EQ(sent, (std::vector<std::string>{
                            "InstRegister: Ada||Lovelace|prof@uni.edu|pw|" + std::string(Pair().webName) +
                                "|000000|000000|State U|02139|TRUE",
                            "StartSession: prof@uni.edu|pw|" + std::string(Pair().webName)}));
    }
}

INSTANTIATE_TEST_SUITE_P(, TwinCourses, ::testing::Range(0, static_cast<int>(std::size(kTwinPairs))),
                         [](const ::testing::TestParamInfo<int>& info) { return kTwinPairs[info.param].label; });

} // namespace
} // namespace quibbo::test
