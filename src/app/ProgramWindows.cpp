#include "app/ProgramWindows.h"

#include "base/BarView.h"
#include "base/DiagnosticForms.h"
#include "commandbar/CycleDialogWindows.h"
#include "commandbar/InstructorKeys.h"
#include "commandbar/MenuCommands.h"
#include "app/Program.h"
#include "app/StartUpSteps.h"
#include "commandbar/QuestionCycle.h"
#include "commandbar/frmNewOnTheFlyQuestion.h"
#include "commandbar/frmNewQuestion.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmCommandMinimize.h"
#include "commandbar/frmWelcome.h"
#include "courses/CourseScreens.h"
#include "courses/frmRegister.h"
#include "courses/RosterFileNames.h"
#include "settings/SettingsScreens.h"
#include "web/WebPolling.h"
#include "web/frmEnableZephly.h"
#include "controls/WindowHelpers.h"
#include "display/DisplayResults.h"
#include "display/DisplayWindows.h"
#include "display/frmGrid.h"
#include "display/frmAnswer.h"
#include "display/frmHistogram.h"
#include "display/frmHistogram_second.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/KeySender.h"
#include "platform/MessageBoxes.h"
#include "platform/Stacking.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "store/QuestionEnd.h"
#include "store/Roster.h"
#include "store/SessionLog.h"
#include "store/Text.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quibbo {

namespace {

constexpr int kQuitFallbackMs = 5000;
// What the web calls still queued at the end may take to go out.
constexpr int kWebFinishMs = 1000;

} // namespace

// What the welcome screen and the menu's commands open, close or reset: the
// settings dialog and its mark of a Cancel, the registration screens, the
// web session's start and the base link's trace.
class ProgramScreens final : public MenuWindows, public WelcomeCalls {
public:
    explicit ProgramScreens(Program& program) : program_(program) {}
    void OpenPreferences() override { quibbo::OpenPreferences(Settings(program_)); }
    void ShowManualRegistration(bool withRollCall) override
    {
        Courses(program_).ShowManualRegistration(withRollCall);
    }
    void UnloadRegistrationWindows() override { Courses(program_).UnloadRegistrationScreens(); }
    void ClearPreferencesCancelled() override { program_.preferences.PreferencesCancelled = false; }
    void StartWebSession() override { quibbo::StartWebSession(program_.session, program_.web); }
    bool OpenUsbTrace() override { return program_.base.OpenUsbTrace(); }

private:
    Program& program_;
};

ProgramWindows::ProgramWindows(Program& p) : program(p)
{
    tmrCheckUSB = &program.base.PollTimer();
    // A quit the tick served ends the program.
    connect(&program.base.tick, &PollingTick::quitServed, this, &ProgramWindows::TerminateProgram);
    Timer1 = new Timer(program.platform.clock, this);
    Timer1->setInterval(kQuitFallbackMs);
    connect(Timer1, &Timer::timeout, this, &ProgramWindows::Timer1_Timer);

    screens_ = std::make_unique<ProgramScreens>(program);
    ChooseCourse = [this] { return Courses(program).ShowCourseList(); };
    // The course list's web-voting dialog: the instructor's sign-up.
    connect(&Courses(program), &CourseScreens::enableZephly, this,
            [this](const std::string& selected, const std::filesystem::path& courseFolder) {
        frmEnableZephly dialog(program.session, program.web, selected, courseFolder);
        program.modals.Run(dialog);
    });
    connect(&Display(program), &DisplayWindows::displayCaptionChanged, this,
            [this](const std::string& caption) { Command().SetDisplayCaption(caption); });
    // The bar stays above the results windows (maximised ones included),
    // the roll call and the on-the-fly question window, which stay on top
    // too: START, STOP and the menu stay within reach. After such a window
    // came up (once the window manager has mapped, focused or raised it),
    // and whenever the window manager restacks the windows of its own
    // accord (a click on a chart window's title bar).
    // (Each comes from the event loop once the window's own handlers are done.)
    connect(&Display(program), &DisplayWindows::resultsRaised, this, [this] { keepBarOnTop(false); });
    connect(&Courses(program), &CourseScreens::rollCallRaised, this, [this] { keepBarOnTop(false); });
    stackingWatch_ = WatchStacking([this] { keepBarOnTop(true); });
    // The flow waits for a web reply: the bar's clock line says so.
    connect(&program.platform.clock, &Clock::busyChanged, this, [this](bool busy) {
        if (!bar_)
            return;
        bar_->ShowBusy(busy);
        if (busy)
            showQuitWait();
    });
}

ProgramWindows::~ProgramWindows()
{
    if (tmrCheckUSB)
        tmrCheckUSB->stop();
    // The bar and the web client stay with the program (the link calls
    // them); the bar's signals to these windows go with their owners.
}

frmCommand& ProgramWindows::Command()
{
    if (!bar_) {
        // The bar was made with the base link, which shows the start of
        // voting and the votes on it.
        bar_ = program.commandBar.get();
        NoteLoaded(bar_);
        connect(bar_, &frmCommand::quitClicked, this, &ProgramWindows::CmdQuit_Click);
        dialogs_ = std::make_unique<CycleDialogWindows>(program.session, Display(program));
        onTheFly_ = std::make_unique<frmNewOnTheFlyQuestion>(program.session);
        WatchComingUp(*onTheFly_, [this] { keepBarOnTop(false); });
        WebPolling& web = *program.webClient;
        cycle_ = std::make_unique<QuestionCycle>(program.session, program.base, Display(program), *bar_, *dialogs_,
                                                 *onTheFly_, web);
        keySender_ = std::make_unique<XTestKeySender>(
            [this](const std::string& line) { program.store.log.LogEvent(line); }, [this] { program.platform.clock.ServeEvents(); });
        instructorKeys_ =
            std::make_unique<InstructorKeys>(program.session, Display(program), *bar_, *cycle_, *keySender_);
        ConnectQuestionCycle(program.base, *bar_, *cycle_, *instructorKeys_);
        menu_ = std::make_unique<MenuCommands>(program.session, Display(program), *bar_, *cycle_, *dialogs_,
                                               *onTheFly_, *screens_);
        ConnectMenu(*bar_, *menu_);
        Courses(program).ConnectBar(*bar_);
        // The settings dialog returns to the bar.
        settingsReturn_ = std::make_unique<BarAndBaseReturn>(*bar_, *dialogs_, program.base);
        Settings(program, *settingsReturn_);
        connect(&Settings(program), &SettingsScreens::formLoaded, this,
                [this](QWidget* form) { NoteLoaded(form); });
    }
    return *bar_;
}

QuestionCycle& ProgramWindows::Cycle()
{
    Command();
    return *cycle_;
}

frmNewQuestion& ProgramWindows::QuestionBox()
{
    Command();
    return dialogs_->QuestionBox();
}

void ProgramWindows::NoteLoaded(QWidget* window) { program.loadedWindows.Note(window); }

// ------------------------------------------------------------ start-up

void ProgramWindows::runWelcomeLoop()
{
    Clock& clock = program.platform.clock;
    program.startUp.StartUpMode = true;
    program.preferences.SettingPreferences = false;
    clock.ServeEvents();
    while (program.startUp.StartUpMode) {
        if (program.preferences.SettingPreferences) {
            // The settings screens are open, not modal: their clicks are
            // served here until they close.
            clock.WaitMilliseconds(100);
            continue;
        }
        welcome_.reset();
        clock.ServeEvents();
        welcome_ = std::make_unique<frmWelcome>(program.session, *screens_);
        // Start leaves the welcome screen loaded, hidden, for the rest of the
        // run; the ones before it go.
        NoteLoaded(welcome_.get());
        // The loop decides before it shows the screen: not while a settings
        // dialog is open (a window that hid itself inside its own showing
        // would leave its native window on the screen, modal and dead).
        if (Settings(program).AnyVisible()) {
            program.preferences.SettingPreferences = true;
            continue;
        }
        program.modals.Run(*welcome_);
    }
    if (program.startUp.QuitNow)
        welcome_.reset();
}

bool ProgramWindows::Form_Load()
{
    Store& store = program.store;
    frmCommand& bar = Command();

    // The course folder; "DEBUG" chooses a course under Classes.
    if (SameText(program.startUp.CommandLine, "DEBUG")) {
        MakeDirectory(store.ProgramFolder / "Classes");
        if (!ChooseCourse()) {
            ExitCode = 0;
            return false;
        }
    }
    // Folders, roster names, default settings.
    for (const char* folder : {"SessionData", "Images", "Reports"})
        MakeDirectory(store.CourseFolder / folder);
    // The temporary files of writes that a crash or a kill cut short in an
    // earlier run (never those of a program running now). With DEBUG the
    // program folder keeps Classes and the web polling service's settings
    // file apart from the course.
    std::vector<std::filesystem::path> folders = {store.CourseFolder};
    for (const char* folder : {"SessionData", "Images", "Reports"})
        folders.push_back(FindNoCase(store.CourseFolder / folder));
    if (SameText(program.startUp.CommandLine, "DEBUG")) {
        folders.push_back(FindNoCase(store.ProgramFolder / "Classes"));
        folders.push_back(store.ProgramFolder);
    }
    for (const auto& folder : folders)
        RemoveStaleTemporaries(folder);
    FixRosterFileNames(program.store.CourseFolder, program.platform.messages);
    if (!FileExists(store.ConfigFile())) {
        SetDefaultSettings(program.session);
        SaveCourseSettings(store);
    }
    // The bar's buttons and the chart windows, hidden.
    program.base.state.QuitRequest = false;
    Display(program).HistogramTop = -1;
    Display(program).HistogramLeft = -1;
    bar.SetUpButtons();
    Display(program).PrepareChartWindows();
    NoteLoaded(&Display(program).Histogram());
    NoteLoaded(&Display(program).HistogramSecond());
    Display(program).GridLocationTop = -1;
    Display(program).GridLocationLeft = -1;
    // A fresh session, the parameter rows and the version keys.
    store.tables.NextQuestionNumber = 1;
    program.startUp.QuitNow = false;
    store.tables.StudentCount = 0;
    store.params.LoadParameters(store.ConfigFile());
    store.log.DiagnosticLevel =
        static_cast<std::int16_t>(ToInt16Or(store.params.GetParameter("DiagnosticLevel", "5"), 5));
    program.base.LoadLogUSBLevel();
    UpdateVersionParameters(store);

    // The welcome screen until a session starts or the instructor quits.
    runWelcomeLoop();
    if (program.startUp.QuitNow) {
        TerminateProgram();
        return false;
    }

    // What the session runs with.
    program.channel.BaseFrequency = store.settings.BaseFrequency();
    program.channel.BaseRoom = store.settings.BaseRoom();
    program.remotes.InstructorID = store.settings.InstructorID();
    ShowSessionStarting(program.base.state, bar);
    program.remotes.Registering = false;
    program.baseActivity.LCD = ContainsText(Upper(store.params.GetParameter("UPDATELCD", "FALSE")), "TRUE");
    program.baseActivity.Polling = false;
    program.gridFlags.ShowGrid = store.settings.GridShown();
    program.gridFlags.ShowGridVotes = store.settings.GridVotesShown();
    program.startUp.ScreenCaptureEnabled =
        ContainsText(Upper(store.params.GetParameter("CaptureScreen", "TRUE")), "TRUE");
    if (!program.startUp.ScreenCaptureEnabled)
        QuestionBox().UntickScreenCapture();
    bar.ApplyBarSize();
    bar.HideClock();
    program.base.state.StartRequest = false;
    program.base.state.StopRequest = false;
    program.base.state.Command_Confirmed = true;

    // The base station.
    BringUpBase(program.base.link, program.base.state, program.platform.messages, bar);
    SetTopMost(bar);

    // The hidden diagnostic windows and the six software remotes.
    for (QWidget* window : program.diagnostics->Load().LoadedForms())
        NoteLoaded(window);

    // Ready; the tick runs; the bar at its place, the roster loaded.
    ShowSessionReady(program.base.state, bar);
    tmrCheckUSB->start();
    const int top = ReadIniInt(store, "frmCommand", "Top");
    const int left = ReadIniInt(store, "frmCommand", "Left");
    bar.MoveTwips(top > 0 ? top : bar.TopTwips(), left > 0 ? left : bar.LeftTwips());
    LoadRoster(store, program.cmsRosterReader);
    bar.ApplyButtonFont();
    bar.show();
    bar.KeepBarOnScreen();
    return !terminated_;
}

// ------------------------------------------------------------ quitting

void ProgramWindows::askToQuit(bool ask)
{
    if (terminated_)
        return;
    // A second quit from the bar or the window manager: the quit's wait for
    // the web votes ends now.
    if (program.base.state.QuitRequest) {
        if (ask)
            program.webClient->Quit(WebPolling::QuitWait::None);
        return;
    }
    if (Display(program).HistogramLoaded())
        Display(program).Histogram().hide();
    program.platform.clock.ServeEvents();
    program.platform.clock.ServeEvents();
    if (ask &&
        program.platform.messages.Show("Quit Quibbo?", MsgButtons::YesNo, MsgIcon::None, "Quit Quibbo") !=
            MsgResult::Yes)
        return;
    frmCommand& bar = Command();
    // The program ends: from here START (the instructor's key A too) and the
    // menu start nothing, and no box opens, so the log's raw copy holds what
    // the log holds.
    program.modals.EndAll();
    BarView& view = bar;
    view.UnloadMenu();
    view.SetStartEnabled(false);
    view.SetMenuArrowEnabled(false);
    // From here no wait for a web reply holds the way out but the wait for
    // the web votes still to come (for its calls' own limits after the quit
    // box's Yes, 1 s at most after a signal), and the ends of the poll and
    // of the web session leave without waiting for theirs.
    program.webClient->Quit(ask ? WebPolling::QuitWait::WholeLimit : WebPolling::QuitWait::Prompt);
    program.webClient->PollEnded();
    program.webClient->EndWebSession();
    SaveWindowPlace(program.store, "frmCommand", PxToTwips(bar.height()), PxToTwips(bar.width()),
                    bar.TopTwips(), bar.LeftTwips());
    WriteIniValue(program.store, "frmWarnBaseCode", "KillTimerSession", "0");
    program.base.RequestQuit();
    Timer1->start();
    showQuitWait();
    // The tick serves the request; this may run inside one of its waits, so
    // it never serves the request itself.
}

void ProgramWindows::showQuitWait()
{
    if (!bar_ || terminated_ || !program.base.state.QuitRequest || !program.platform.clock.IsBusy())
        return;
    BarView& view = *bar_;
    view.HoldClockFold();
    view.ShowClock();
    bar_->ShowBusy(true);
}

void ProgramWindows::CmdQuit_Click() { askToQuit(true); }

void ProgramWindows::QuitWithoutAsking()
{
    if (terminated_)
        return;
    // A wait for a web reply ends at once, the wait for the web votes
    // within the bound that keeps the end within 2 s.
    program.webClient->Quit(WebPolling::QuitWait::Prompt);
    // Every modal window ends, shown or hidden, and no new one opens: the
    // flows they ran go back to the event loop, where the quit goes on.
    program.modals.EndAll();
    if (!bar_ || program.startUp.StartUpMode) {
        // Still at the welcome screen: nothing runs yet but the session's names.
        program.startUp.StartUpMode = false;
        program.startUp.QuitNow = true;
        return;
    }
    program.platform.clock.Post([this] { askToQuit(false); });
}

void ProgramWindows::Timer1_Timer()
{
    // The quit's end awaits the web votes: that wait ends by its own limits,
    // and the timer comes again.
    if (program.base.tick.EndPending())
        return;
    program.base.link.CloseBase();
    TerminateProgram();
}

void ProgramWindows::SaveOnLostDisplay()
{
    if (terminated_ || lostDisplaySaved_)
        return;
    lostDisplaySaved_ = true;
    Store& store = program.store;
    store.log.LogEvent("The display was lost: the session log is written as it stands and the program ends");
    program.base.tick.StopForTheEnd();
    // No timing file, no web votes, no message: each could wait or show.
    const int question = store.tables.PolledQuestion();
    WriteSessionLog(store, question, false);
    UseQuitCopyName(store);
    WriteSessionLog(store, question, false);
    // The web session ends as a quit ends it once the session runs (not at
    // the welcome screen), the web votes still to come given up: the ends of
    // the poll and of the session get the end's moment to go out before the
    // process ends.
    if (bar_ && !program.startUp.StartUpMode)
        program.webClient->EndAtOnce(kWebFinishMs);
}

void ProgramWindows::noteWindowsLoadedOnDemand()
{
    DisplayWindows& display = Display(program);
    if (display.HistogramLoaded())
        NoteLoaded(&display.Histogram());
    if (display.HistogramSecondLoaded())
        NoteLoaded(&display.HistogramSecond());
    if (display.AnswerLoaded())
        NoteLoaded(&display.Answer());
    if (display.GridLoaded())
        NoteLoaded(&display.Grid());
    if (dialogs_ && dialogs_->QuestionBoxLoaded())
        NoteLoaded(&dialogs_->QuestionBox());
    if (menu_)
        for (QWidget* window : menu_->LoadedWindows())
            NoteLoaded(window);
    for (QWidget* window : Courses(program).LoadedWindows())
        NoteLoaded(window);
    if (bar_ && bar_->MinimizedBar())
        NoteLoaded(bar_->MinimizedBar());
}

bool ProgramWindows::stillLoaded(const QWidget* window) const
{
    // A closed results window waits for its deletion but is no longer loaded.
    return window && !Display(program).Closed(window);
}

void ProgramWindows::keepBarOnTop(bool whenCovered)
{
    // The stacking of the other windows at the bar's last raise: the restack
    // that answers that raise (the next one) is the program's own doing.
    const std::optional<std::vector<WId>> answerDue =
        whenCovered ? std::exchange(raisedAmong_, std::nullopt) : raisedAmong_;
    if (!bar_ || !bar_->isVisible() || !bar_->windowHandle())
        return;
    // The shown windows that stay on top as the bar does.
    DisplayWindows& display = Display(program);
    // A full-screen window stands above every other window, the bar's
    // layer included: the bar leaves it be (the window manager would put it
    // back over the bar at every raise).
    std::vector<QWidget*> onTop;
    auto consider = [&onTop](QWidget* window) {
        if (!window->isFullScreen())
            onTop.push_back(window);
    };
    if (display.HistogramVisible())
        consider(&display.Histogram());
    if (display.HistogramSecondVisible())
        consider(&display.HistogramSecond());
    CourseScreens& courses = Courses(program);
    if (courses.RegisterLoaded() && courses.Register().isVisible())
        consider(&courses.Register());
    if (onTheFly_ && onTheFly_->Visible())
        consider(onTheFly_.get());
    if (onTop.empty())
        return;
    // Whether the window manager's stacking shows one of them above the bar.
    bool covered = false;
    for (QWidget* window : onTop)
        covered = covered || (window->windowHandle() &&
                              StackedAbove(*window->windowHandle(), *bar_->windowHandle()).value_or(false));
    if (!covered) {
        // A window that came up: the bar goes back above it whatever the
        // stacking says so far (the manager may not have stacked it yet).
        // No restack need answer that raise.
        if (!whenCovered)
            SetTopMost(*bar_);
        return;
    }
    // Only the bar moved since its raise and it is still covered: the
    // manager keeps it below, and another raise would only restack again.
    // The bar is raised once for each restack the program did not cause.
    std::optional<std::vector<WId>> others = StackingWithout(*bar_->windowHandle());
    if (whenCovered && answerDue && others == answerDue)
        return;
    raisedAmong_ = std::move(others);
    SetTopMost(*bar_);
}

void ProgramWindows::TerminateProgram()
{
    // A second call while the first still writes the log (the web-vote
    // fetch handles window events, so the fallback timer can fire) returns:
    // the first call ends the program.
    if (terminated_ || ending_)
        return;
    ending_ = true;
    program.modals.EndAll();
    // Ended without the tick (the fallback timer): a question that runs
    // stops here.
    program.base.tick.StopForTheEnd();
    Store& store = program.store;
    const int question = store.tables.PolledQuestion();
    EndQuestionGivingUpWebVotes(store, program.base.questionEnd, question);
    // A quit the tick never served (it hung): the log's raw copy follows
    // the log, as the tick's end would have written it. When the tick had
    // already switched to the raw name, the write above was the copy.
    if (program.base.state.QuitRequest && !UsesQuitCopyName(store)) {
        UseQuitCopyName(store);
        WriteSessionLog(store, question, false);
    }
    terminated_ = true;
    program.base.state.Terminated = true;
    tmrCheckUSB->stop();
    Timer1->stop();
    // The web calls still queued (the ends of the poll and of the web
    // session) get a moment to go out; a service that does not take them
    // does not hold the end. Those that never went out are logged.
    program.webClient->Finish(kWebFinishMs);
    // Every loaded window, from the last loaded to the first.
    noteWindowsLoadedOnDemand();
    std::vector<std::pair<std::string, QPointer<QWidget>>> loaded;
    for (const QPointer<QWidget>& window : program.loadedWindows.InOrder())
        if (stillLoaded(window.data()))
            loaded.emplace_back(window->objectName().toStdString(), window);
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        program.store.log.LogEvent("Unloading " + it->first);
        if (it->second)
            it->second->close();
    }
    if (program.settingsScreens)
        program.settingsScreens->UnloadAll();
    program.base.link.CloseBase();
    ExitCode = 0;
    QCoreApplication::exit(0);
}

} // namespace quibbo
