// The program's start-up and end, run as main runs them, against the
// simulated base station, with the welcome screen answered by the test.
#include "app/Program.h"
#include "app/ProgramWindows.h"
#include "app/StartUpSteps.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmCommandMinimize.h"
#include "commandbar/QuestionCycle.h"
#include "commandbar/frmWelcome.h"
#include "controls/CustomButton.h"
#include "display/Capture.h"
#include "display/DisplayWindows.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SimulatedBase.h"
#include "settings/PreferenceForm.h"
#include "settings/SettingsScreens.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "store/QuestionEnd.h"
#include "store/SessionLog.h"
#include "store/Text.h"
#include "support/ProgramOnTempFolder.h"
#include "support/TempDir.h"
#include "support/Fakes.h"
#include "support/RecordingBarView.h"
#include "web/ServiceRequests.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace quibbo;
using namespace quibbo::test;

namespace {

class StartUpTest : public ProgramOnTempFolder {
protected:
    // `webVotes`: the web vote fetch of the end of a question, if not the program's.
    explicit StartUpTest(WebVoteFetcher* webVotes = nullptr)
        : ProgramOnTempFolder(
              {.start = QDateTime(QDate(2026, 12, 14), QTime(10, 15)), .simulatedBase = true, .webVotes = webVotes})
    {
        windows = std::make_unique<ProgramWindows>(program);
        // The welcome loop waits while the settings screens are open.
        clock.onWait = [this](double) {
            if (!cancelSettingsOnWait)
                return;
            cancelSettingsOnWait = false;
            SettingsScreens& settings = Settings(program);
            settings.Form(PrefTab::General, settings.LargeFontSet()).CmdCancel_Click();
        };
        // Each modal window runs its own loop; the welcome screen is answered
        // by the test once it shows.
        program.modals.onShown = [this](QDialog& d) {
            auto* welcome = dynamic_cast<frmWelcome*>(&d);
            if (!welcome) {
                ADD_FAILURE() << "unexpected modal window " << d.objectName().toStdString();
                d.reject();
                return;
            }
            auto& w = *welcome;
            ++welcomeShowings;
            sessionNames.push_back(program.store.SessionFile);
            const std::string answer = welcomeScript.empty() ? welcomeAnswer : welcomeScript.front();
            if (!welcomeScript.empty())
                welcomeScript.erase(welcomeScript.begin());
            if (answer == "start") {
                w.cmdOK_Click();
            } else if (answer == "settings") {
                w.cmdSettings_Click();
                clock.Advance(60000);  // the settings screens stay open a minute
                cancelSettingsOnWait = true;  // then the instructor cancels them
            } else {
                w.CmdQuit_Click();
            }
        };
    }

    std::vector<std::string> EventLines() const
    {
        std::vector<std::string> lines;
        ReadLines(program.store.log.EventLogFile, lines);
        return lines;
    }

    std::unique_ptr<ProgramWindows> windows;
    std::string welcomeAnswer = "start";
    std::vector<std::string> welcomeScript;  // answers of the first showings
    bool cancelSettingsOnWait = false;
    std::vector<std::string> sessionNames;   // SessionFile at each showing
    int welcomeShowings = 0;
};

TEST_F(StartUpTest, EmptyCourseFolderComesUpWithTheBarFloatingAndTheTickRunning)
{
    program.store.settings.INSTRUCTORREMOTE.clear();
    WriteBytes(dir / "SessionData/Config.CSV",
               "\"FREQUENCY1\",\"b\",\"\"\r\n\"FREQUENCY2\",\"A\",\"\"\r\n\"INSTRUCTORREMOTE\",\" 12ab3c85 \",\"\"\r\n");
    ASSERT_TRUE(windows->Form_Load());
    for (const char* folder : {"SessionData", "Images", "Reports"})
        EXPECT_TRUE(FolderExists(dir / folder)) << folder;
    EXPECT_EQ(welcomeShowings, 1);
    EXPECT_EQ(program.base.state.FoundBase, 1);
    EXPECT_EQ(program.channel.BaseFrequency, 1);
    EXPECT_EQ(program.channel.BaseRoom, 0);
    EXPECT_EQ(program.remotes.InstructorID, "12AB3C85");
    EXPECT_EQ(base.FrequencyByte(), 0x22) << "the base is programmed with the course's frequency";
    EXPECT_EQ(base.RoomByte(), 0x41);
    EXPECT_EQ(base.InstructorRemote(), 0x12AB3C);
    frmCommand& cmd = windows->Command();
    EXPECT_EQ(cmd.cmdStart->Text(), "START");
    EXPECT_TRUE(cmd.cmdStart->isEnabled());
    EXPECT_EQ(cmd.cmdDisplay->Text(), "DISPLAY");
    EXPECT_TRUE(cmd.isVisible());
    EXPECT_TRUE(windows->tmrCheckUSB->isActive());
    EXPECT_EQ(windows->tmrCheckUSB->interval(), 80);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(program.store.SessionFile, "SessionData/L2612141015.csv");
}

TEST_F(StartUpTest, WithoutABaseTheProgramSaysSoAndGoesOn)
{
    base.Unplug();
    ASSERT_TRUE(windows->Form_Load());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Could not find Quibbo BASE please check USB connection");
    EXPECT_EQ(messages.shown[0].title, "Quibbo");
    EXPECT_EQ(program.base.state.FoundBase, -1);
    EXPECT_EQ(windows->Command().cmdStart->Text(), "START");
}


TEST_F(StartUpTest, DisplayNamesEachStepOfTheBaseComingUp)
{
    const struct {
        const char* name;
        bool plugged;
        std::vector<std::string> shown;
        int found;
    } cases[] = {
        {"base found", true, {"HID", "FREQ", "CLEAR", "FLOAT"}, 1},
        {"no base", false, {"HID", "Could not find Quibbo BASE please check USB connection", "CLEAR", "FLOAT"}, -1},
    };
    for (const auto& c : cases) {
        if (c.plugged)
            base.PlugIn();
        else
            base.Unplug();
        RecordingBarView view;
        messages.onShow = [&view](const ScriptedMessageBoxes::Shown& box) { view.displayCaptions.push_back(box.text); };
        BringUpBase(program.base.link, program.base.state, messages, view);
        EXPECT_EQ(view.displayCaptions, c.shown) << c.name;
        EXPECT_EQ(program.base.state.FoundBase, c.found) << c.name;
        program.base.link.CloseBase();
    }
}

TEST_F(StartUpTest, TheBarWaitsUntilTheBaseIsUp)
{
    base.Unplug();
    bool sawMessage = false;
    messages.onShow = [&](const ScriptedMessageBoxes::Shown&) {
        sawMessage = true;
        frmCommand& bar = windows->Command();
        EXPECT_EQ(bar.cmdStart->Text(), "WAIT");
        for (CustomButton* b : {bar.cmdStart, bar.cmdDisplay, bar.cmdRoster, bar.cmdLoan})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    };
    ASSERT_TRUE(windows->Form_Load());
    ASSERT_TRUE(sawMessage);
    frmCommand& bar = windows->Command();
    EXPECT_EQ(bar.cmdStart->Text(), "START");
    EXPECT_EQ(bar.cmdDisplay->Text(), "DISPLAY");
    for (CustomButton* b : {bar.cmdStart, bar.cmdDisplay, bar.cmdRoster, bar.cmdLoan})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(StartUpTest, BarComesBackToItsSavedPlace)
{
    WriteIniValue(program.store, "frmCommand", "Top", "1500");
    WriteIniValue(program.store, "frmCommand", "Left", "-30");
    ASSERT_TRUE(windows->Form_Load());
    EXPECT_EQ(windows->Command().y(), 100);
    EXPECT_EQ(windows->Command().x(), 0) << "a place not above 0 is not applied";
}

TEST_F(StartUpTest, QuitAtTheWelcomeScreenEndsInOrder)
{
    welcomeAnswer = "quit";
    EXPECT_FALSE(windows->Form_Load());
    EXPECT_TRUE(windows->Terminated());
    EXPECT_EQ(windows->ExitCode, 0);
    const auto lines = EventLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Unloading frmCommand"), std::string::npos);
}

TEST_F(StartUpTest, DebugChoosesTheCourseFirstAndItsFoldersAreMade)
{
    program.startUp.CommandLine = "debug";  // trimmed by main
    const fs::path course = dir / "Classes" / "Biology";
    bool listShown = false;
    windows->ChooseCourse = [&] {
        listShown = true;
        EXPECT_TRUE(FolderExists(dir / "Classes"));
        EXPECT_EQ(welcomeShowings, 0) << "the course list comes before the welcome screen";
        MakeDirectory(course);
        program.store.CourseFolder = course;
        return true;
    };
    ASSERT_TRUE(windows->Form_Load());
    EXPECT_TRUE(listShown);
    for (const char* folder : {"SessionData", "Images", "Reports"}) {
        EXPECT_TRUE(FolderExists(course / folder)) << folder;
        EXPECT_FALSE(FolderExists(dir / folder)) << folder;
    }
    EXPECT_TRUE(FileExists(course / "SessionData/Config.CSV"));
}

// Opening a course removes what writes cut short in earlier runs left in
// its folders (and, with DEBUG, in Classes and the program folder): only the
// temporary files of the files the program writes, and only those older
// than this run; the instructor's own hidden files stay, also one named
// like a temporary file.
TEST_F(StartUpTest, OpeningACourseRemovesTheStaleTemporariesOfEarlierRuns)
{
    program.startUp.CommandLine = "DEBUG";
    const fs::path course = dir / "Classes" / "Biology";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto stale = [&](const fs::path& file) {
        WriteBytes(file, "cut short");
        fs::last_write_time(file, old);
        return file;
    };
    // The name a write of `target` goes through, with `six` for mkstemp's six.
    const auto temporary = [](const fs::path& target, const char* six) {
        std::string name = TemporaryPattern(target);
        return target.parent_path() / name.replace(name.size() - 6, 6, six);
    };
    fs::create_directories(course / "SessionData");
    fs::create_directories(course / "Images");
    // Each file the program writes, named as its writer names it.
    Store& store = program.store;
    store.CourseFolder = course;
    store.SessionFile = "SessionData/L2612131015.csv";
    std::vector<fs::path> removed = {
        stale(temporary(course / "SessionData" / "RemoteID.csv", "a1B2c3")),
        stale(temporary(SessionFilePath(store), "ZZZZZZ")),
        stale(temporary(TimingFilePath(store, 12), "t1m2n3")),
        stale(temporary(WindowPlaceFile(store), "x9Y8z7")),
        stale(temporary(CaptureImagePath(store, 'Q', 1), "000000")),
        stale(temporary(CaptureImagePath(store, 'C', 1), "111111")),
        stale(temporary(dir / "Classes" / "Options.csv", "qwerty")),
        stale(temporary(WebVotingConfigFile(store), "Ab12Cd"))};
    UseQuitCopyName(store);
    removed.push_back(stale(temporary(SessionFilePath(store), "rawraw")));
    store.CourseFolder = dir.path();
    const std::vector<fs::path> kept = {
        temporary(course / "SessionData" / "Config.CSV", "Fresh1"),         // written in this run
        stale(course / "SessionData" / "RemoteID.csv"),                     // the file itself
        stale(course / ".Roster.txt.backup"),                               // the instructor's own
        stale(course / "SessionData" / ".gradebook.csv.oldold"),
        stale(course / "Images" / ".photo.jpg.edited"),
        stale(course / ".quibbo-Roster.txt.backup"),                        // named like a temporary
        stale(course / "Images" / ".quibbo-photo.jpg.edited"),
        stale(course / "SessionData" / ".RemoteID.csv.a1B2c3"),             // no name this program makes
        stale(temporary(course / "SessionData" / "Old" / "RemoteID.csv", "a1B2c3")),  // not the course's own folders
        stale(temporary(dir / "Other" / "RemoteID.csv", "a1B2c3"))};        // not this course's folder
    WriteBytes(kept[0], "another program writing now");
    const fs::path folder = temporary(course / "SessionData" / "Config.CSV", "folder");  // a folder, not a file
    fs::create_directories(folder);
    fs::last_write_time(folder, old);
    windows->ChooseCourse = [&] {
        program.store.CourseFolder = course;
        return true;
    };
    ASSERT_TRUE(windows->Form_Load());
    for (const auto& f : removed)
        EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept)
        EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(StartUpTest, ClosingTheSettingsBringsAFreshWelcomeScreen)
{
    welcomeScript = {"settings"};
    ASSERT_TRUE(windows->Form_Load());
    EXPECT_EQ(welcomeShowings, 2);
    EXPECT_EQ(sessionNames,
              (std::vector<std::string>{"SessionData/L2612141015.csv", "SessionData/L2612141016.csv"}));
    EXPECT_EQ(program.store.SessionFile, "SessionData/L2612141016.csv");
    EXPECT_EQ(program.store.log.EventLogFile, dir / "SessionData/L2612141016.log");
}

TEST_F(StartUpTest, QuitWithoutABaseStillEndsThroughTheTick)
{
    base.Unplug();
    ASSERT_TRUE(windows->Form_Load());
    program.store.tables.Question(1).Title = "Question 1";
    program.store.tables.NextQuestionNumber = 2;
    messages.answers.push_back(MsgResult::Yes);
    windows->CmdQuit_Click();
    clock.Advance(80);
    EXPECT_TRUE(windows->Terminated());
    EXPECT_TRUE(FileExists(dir / "SessionData/L2612141015.csv"));
    EXPECT_TRUE(FileExists(dir / "SessionData/L2612141015.raw"));
    EXPECT_EQ(messages.shown.size(), 2u) << "the missing base at start-up and the question to quit, nothing more";
}

TEST_F(StartUpTest, RosterFilesWithADoubledEndingAreRenamed)
{
    WriteBytes(dir / "Roster.txt.txt", "Doe,Jane,AB12\r\n");
    ASSERT_TRUE(windows->Form_Load());
    EXPECT_TRUE(FileExists(dir / "Roster.txt"));
    EXPECT_FALSE(FileExists(dir / "Roster.txt.txt"));
    EXPECT_EQ(program.store.roster.RosterCount, 1);
}

TEST_F(StartUpTest, TwoRosterFilesAreLeftAloneWithAWarning)
{
    WriteBytes(dir / "Roster.txt", "Doe,Jane,AB12\r\n");
    WriteBytes(dir / "Roster.txt.txt", "Roe,Rick,ab05\r\n");
    WriteBytes(dir / "class.txt.txt", "x\r\n");
    ASSERT_TRUE(windows->Form_Load());
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].title, "Warning!");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(FileExists(dir / "Roster.txt.txt"));
    EXPECT_TRUE(FileExists(dir / "class.txt.txt")) << "no rename is tried after the first failure";
}

class QuitTest : public StartUpTest {
protected:
    using StartUpTest::StartUpTest;
    void SetUp() override
    {
        ASSERT_TRUE(windows->Form_Load());
        // One question asked, so the session has a log to write.
        auto& t = program.store.tables;
        t.Question(1).Title = "Question 1";
        t.StudentCount = 1;
        t.Students[1].RemoteID = 0x12AB3C;
        t.Students[1].Answer[1] = 3;
        t.NextQuestionNumber = 2;
    }
    fs::path Log(const char* ending) const
    {
        return dir / ("SessionData/L2612141015." + std::string(ending));
    }
};

TEST_F(QuitTest, NoKeepsEverythingRunning)
{
    messages.answers.push_back(MsgResult::No);
    windows->CmdQuit_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Quit Quibbo?");
    EXPECT_EQ(messages.shown[0].title, "Quit Quibbo");
    EXPECT_FALSE(program.base.state.QuitRequest);
    EXPECT_FALSE(windows->Timer1->isActive());
}

TEST_F(QuitTest, YesEndsThroughTheTickWithTheLogAndItsRawCopy)
{
    windows->CmdQuit_Click();
    EXPECT_TRUE(program.base.state.QuitRequest);
    EXPECT_TRUE(windows->Timer1->isActive());
    EXPECT_EQ(ReadIniString("frmWarnBaseCode", "KillTimerSession", WindowPlaceFile(program.store)), "0");
    EXPECT_EQ(ReadIniString("frmCommand", "Width", WindowPlaceFile(program.store)), "2880");
    clock.Advance(80);
    EXPECT_TRUE(windows->Terminated());
    EXPECT_FALSE(windows->tmrCheckUSB->isActive());
    EXPECT_TRUE(FileExists(Log("csv")));
    EXPECT_TRUE(FileExists(Log("raw")));
    EXPECT_EQ(ReadBytes(Log("csv")), ReadBytes(Log("raw")));
    EXPECT_EQ(base.DisplayLine1().substr(0, 13), "Quibbo System");
    EXPECT_EQ(base.DisplayLine2().substr(0, 14), "    USB Base  ");
    const auto lines = EventLines();
    std::vector<std::string> unloading;
    for (const auto& l : lines)
        if (l.find("Unloading ") != std::string::npos)
            unloading.push_back(l.substr(l.find("Unloading ")));
    // Last loaded first: the six software remotes and the diagnostic windows
    // of the base bring-up, the welcome screen, the chart windows, the bar.
    // The welcome screen's asking whether a settings form was visible made
    // none of them.
    std::vector<std::string> expected(6, "Unloading frmRemote\"");
    for (const char* name : {"frmProgramTest", "frmVoteDisplay", "frmWelcome", "frmHistogram_second",
                             "frmHistogram", "frmCommand"})
        expected.push_back(std::string("Unloading ") + name + "\"");
    EXPECT_EQ(unloading, expected);
}

// A web vote fetch that fires the quit's fallback timer while the question
// ends (the real fetch waits in the event loop), once it is given the
// windows.
struct ReenteringFetch final : WebVoteFetcher {
    ProgramWindows* windows = nullptr;
    bool FetchWebVotes(int, std::function<void()>) override
    {
        if (windows)
            windows->Timer1_Timer();
        return false;
    }
    void StopWaiting() override {}
};

// Made before the program, which fetches with it.
struct WithReenteringFetch {
    ReenteringFetch fetch;
};

class ReenteringQuitTest : protected WithReenteringFetch, public QuitTest {
protected:
    ReenteringQuitTest() : QuitTest(&fetch) {}
};

// The "Unloading" lines name the windows loaded when the program ends: the
// ones start-up loaded, those made since, none that was closed meanwhile;
// and they come once even when the end is entered again during the write.
TEST_F(ReenteringQuitTest, UnloadingLinesNameEveryLoadedWindowOnce)
{
    windows->QuestionBox();  // loaded by the first question
    Display(program).UnloadHistogramSecond();
    // The fallback timer fires while the question ends (the web-vote fetch
    // waits in the event loop).
    fetch.windows = windows.get();

    windows->CmdQuit_Click();
    clock.Advance(80);
    ASSERT_TRUE(windows->Terminated());
    fetch.windows = nullptr;

    std::vector<std::string> unloading;
    for (const auto& l : EventLines())
        if (l.find("Unloading ") != std::string::npos)
            unloading.push_back(l.substr(l.find("Unloading ")));
    std::vector<std::string> expected{"Unloading frmNewQuestion\""};
    expected.insert(expected.end(), 6, "Unloading frmRemote\"");
    for (const char* name : {"frmProgramTest", "frmVoteDisplay", "frmWelcome", "frmHistogram", "frmCommand"})
        expected.push_back(std::string("Unloading ") + name + "\"");
    EXPECT_EQ(unloading, expected);
    EXPECT_TRUE(FileExists(Log("raw")));
}

// The tick never serves the quit (it hung): the fallback timer ends the
// program with the log and its raw copy all the same.
TEST_F(QuitTest, FallbackTimerEndsTheProgramWhenTheTickDoesNot)
{
    windows->CmdQuit_Click();
    windows->Timer1_Timer();
    EXPECT_TRUE(windows->Terminated());
    ASSERT_TRUE(FileExists(Log("csv")));
    ASSERT_TRUE(FileExists(Log("raw")));
    const std::string log = ReadBytes(Log("csv"));
    EXPECT_NE(log.find("12AB3C"), std::string::npos) << log;
    EXPECT_EQ(ReadBytes(Log("raw")), log);
    windows->Timer1_Timer();  // a second firing changes nothing
    EXPECT_FALSE(base.Plugged() && base.Polling());
    EXPECT_EQ(ReadBytes(Log("csv")), log);
    EXPECT_EQ(ReadBytes(Log("raw")), log);
}

// An end that no quit asked for writes the log but no raw copy.
TEST_F(QuitTest, AnEndWithoutAQuitWritesNoRawCopy)
{
    ASSERT_FALSE(program.base.state.QuitRequest);
    windows->Timer1_Timer();
    ASSERT_TRUE(windows->Terminated());
    EXPECT_TRUE(FileExists(Log("csv")));
    EXPECT_FALSE(FileExists(Log("raw")));
    EXPECT_EQ(program.store.SessionFile, "SessionData/L2612141015.csv");
}

// The log under its own name cannot be written (a folder stands in its
// place): the fallback's end still leaves the raw copy.
TEST_F(QuitTest, FallbackTimerWritesTheRawCopyWhenTheLogCannotBeWritten)
{
    fs::create_directories(Log("csv"));
    windows->CmdQuit_Click();
    windows->Timer1_Timer();
    ASSERT_TRUE(windows->Terminated());
    EXPECT_TRUE(fs::is_directory(Log("csv")));
    ASSERT_TRUE(FileExists(Log("raw")));
    EXPECT_NE(ReadBytes(Log("raw")).find("12AB3C"), std::string::npos);
}

// The fallback's end stops a question that still runs, as STOP would.
TEST_F(QuitTest, FallbackTimerDuringAQuestionGivesItItsStopTime)
{
    windows->Command().cmdStart_Click();
    clock.Advance(80);
    ASSERT_TRUE(program.baseActivity.Polling);
    const int q = program.store.tables.PolledQuestion();
    ASSERT_EQ(program.store.tables.Question(q).StopTime, "");
    windows->CmdQuit_Click();
    windows->Timer1_Timer();
    ASSERT_TRUE(windows->Terminated());
    EXPECT_EQ(program.store.tables.Question(q).StopTime, TimeOfDayText(clock.Now()));
    const std::string log = ReadBytes(Log("csv"));
    const size_t row = log.find("\r\nStop Time");
    ASSERT_NE(row, std::string::npos);
    EXPECT_NE(log.substr(row, log.find("\r\n", row + 2) - row).find("," + TimeOfDayText(clock.Now()) + ","),
              std::string::npos)
        << log;
    // The raw copy holds the same rows, the stop time with them.
    ASSERT_TRUE(FileExists(Log("raw")));
    EXPECT_EQ(ReadBytes(Log("raw")), log);
}

// The X display goes away while a question runs (the process ends right
// after): the log and its raw copy are written from the tables as they
// stand, the question with its votes and its stop time, and nothing waits
// for events, asks or shows anything.
TEST_F(QuitTest, ALostDisplayWritesTheLogAndItsRawCopyAtOnce)
{
    base.AddVote(20, 0x12AB3D, 'C');
    windows->Command().cmdStart_Click();
    clock.Advance(160);
    ASSERT_TRUE(program.baseActivity.Polling);
    const int q = program.store.tables.PolledQuestion();
    ASSERT_EQ(q, 2);
    int waits = 0;
    clock.onWait = [&](double) { ++waits; };
    const size_t boxes = messages.shown.size();
    windows->SaveOnLostDisplay();
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(messages.shown.size(), boxes);
    EXPECT_EQ(program.store.tables.Question(q).StopTime, TimeOfDayText(clock.Now()));
    const std::string log = ReadBytes(Log("csv"));
    EXPECT_NE(log.find("12AB3D"), std::string::npos) << log;
    EXPECT_NE(log.find("," + TimeOfDayText(clock.Now()) + ","), std::string::npos) << log;
    EXPECT_EQ(ReadBytes(Log("raw")), log);
    EXPECT_NE(ReadBytes(program.store.log.EventLogFile).find("The display was lost"), std::string::npos);
}

TEST_F(QuitTest, ASignalDuringATickIsServedOnceByThatTick)
{
    // A poll runs; the signal arrives while the tick waits for the base.
    windows->Command().cmdStart_Click();
    clock.Advance(80);
    ASSERT_TRUE(program.baseActivity.Polling);
    bool sent = false;
    clock.onWait = [&](double) {
        if (!sent) {
            sent = true;
            windows->QuitWithoutAsking();
        }
    };
    clock.Advance(80);  // the signal lands inside this tick
    clock.onWait = nullptr;
    if (!windows->Terminated())
        clock.Advance(80);
    ASSERT_TRUE(windows->Terminated());
    const auto lines = EventLines();
    int statistics = 0;
    for (const auto& l : lines)
        statistics += l.find("Question Statistics") != std::string::npos;
    EXPECT_EQ(statistics, 1) << "the base is stopped once";
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Unloading frmCommand"), std::string::npos) << "nothing runs after the end";
}

TEST_F(QuitTest, ASignalEndsByTheSameOrderlyPathWithoutAsking)
{
    windows->QuitWithoutAsking();
    // The quit goes on from the event loop, once every modal window is done.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(program.base.state.QuitRequest);
    clock.Advance(80);
    EXPECT_TRUE(windows->Terminated());
    EXPECT_TRUE(FileExists(Log("raw")));
}

} // namespace

namespace {

// The whole road as an instructor drives it: start-up in an empty course
// folder, Start on the welcome screen, three questions with votes from the
// simulated base, Quit.
TEST_F(StartUpTest, ThreeQuestionsFromStartUpToQuit)
{
    base.AddVote(100, 0x12AB3C, 'A');
    base.AddVote(200, 0x000151, 'C');
    base.AddVote(300, 0x0187F1, 'B');
    base.AddVote(400, 0x12AB3C, 'B');  // changes its answer
    ASSERT_TRUE(windows->Form_Load());
    frmCommand& bar = windows->Command();
    // The polling tick runs on its own timer: the test only moves the time.
    auto tick = [&] { clock.Advance(80); };
    for (int q = 1; q <= 3; ++q) {
        bar.cmdStart_Click();
        EXPECT_EQ(bar.cmdStart->Text(), "STOP") << q;
        tick();
        EXPECT_TRUE(program.baseActivity.Polling) << q;
        for (int i = 0; i < 10; ++i)
            tick();
        bar.cmdStart_Click();
        EXPECT_FALSE(program.baseActivity.Polling) << q;
        tick();
        EXPECT_EQ(bar.cmdStart->Text(), "START") << q;
        EXPECT_TRUE(bar.cmdStart->isEnabled()) << q;
        clock.Advance(60000);
    }
    EXPECT_EQ(program.store.tables.NextQuestionNumber, 4);
    EXPECT_EQ(program.store.tables.StudentCount, 3);

    windows->CmdQuit_Click();
    tick();
    ASSERT_TRUE(windows->Terminated());

    for (const char* folder : {"SessionData", "Images", "Reports"})
        EXPECT_TRUE(FolderExists(dir / folder)) << folder;
    std::string config;
    ASSERT_TRUE(ReadWholeFile(dir / "SessionData/Config.CSV", config));
    EXPECT_EQ(config.rfind("\"QUIBBO.EXE.MAJOR\",\"", 0), 0u);
    EXPECT_NE(config.find("\"CMS\",\"GENERAL\",\"\"\r\n"), std::string::npos);

    const fs::path log = dir / "SessionData/L2612141015.csv";
    const fs::path raw = dir / "SessionData/L2612141015.raw";
    ASSERT_TRUE(FileExists(log));
    EXPECT_EQ(ReadBytes(log), ReadBytes(raw));
    std::vector<std::string> rows;
    ASSERT_TRUE(ReadLines(log, rows));
    ASSERT_EQ(rows.size(), 13u) << "ten header rows and one per remote";
    std::vector<std::string> cells(200);
    // In every question the final answers are B, C and B: counts 0, 2, 1.
    for (const char* letter : {"A", "B", "C"}) {
        const std::string wanted = std::string("Response ") + letter;
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const std::string& r) { return r.rfind(wanted, 0) == 0; });
        ASSERT_NE(row, rows.end()) << letter;
        const int last = SplitCsvLine(*row, cells, ',', CsvQuotes::Switch);
        ASSERT_GE(last, 3 + 6 * 2) << letter;
        for (int q = 1; q <= 3; ++q)
            EXPECT_EQ(Trim(cells[static_cast<size_t>(3 + 6 * (q - 1))]), letter == std::string("A") ? "0"
                                                                         : letter == std::string("B") ? "2"
                                                                                                      : "1")
                << letter << " question " << q;
    }
    const auto student = std::find_if(rows.begin(), rows.end(),
                                      [](const std::string& r) { return r.rfind("#12AB3C85,", 0) == 0; });
    ASSERT_NE(student, rows.end());
    SplitCsvLine(*student, cells, ',', CsvQuotes::Switch);
    for (int q = 1; q <= 3; ++q) {
        const size_t at = static_cast<size_t>(3 + 6 * (q - 1));
        EXPECT_EQ(Trim(cells[at]), "B") << "final answer of question " << q;
        EXPECT_EQ(Trim(cells[at + 3]), "2") << "two attempts in question " << q;
        EXPECT_EQ(Trim(cells[at + 4]), "A") << "first answer of question " << q;
    }
}

} // namespace
