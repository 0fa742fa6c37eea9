#pragma once
// The program's windows and the flow that binds them: the command bar with
// its polling timer, the start-up in order, quitting and the orderly end.
// It wires the program's bar (made with the base link) to the flows above it.
#include <QObject>
#include <qwindowdefs.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace quibbo {

class Timer;

class CycleDialogWindows;
class BarAndBaseReturn;
class InstructorKeys;
class MenuCommands;
class ProgramScreens;
class KeySender;
class Program;
class QuestionCycle;
class frmCommand;
class frmNewOnTheFlyQuestion;
class frmNewQuestion;

class ProgramWindows final : public QObject {
public:
    explicit ProgramWindows(Program& program);
    ~ProgramWindows() override;

    Program& program;
    // The base link's 80 ms polling tick, and the 5 s fallback of a quit.
    Timer* tmrCheckUSB = nullptr;
    Timer* Timer1 = nullptr;

    // The command bar, made on first use, with its question cycle, the
    // cycle's question box and the instructor's remote.
    frmCommand& Command();
    QuestionCycle& Cycle();
    // The question box, loaded at first use.
    frmNewQuestion& QuestionBox();

    // The start-up, in order. False when the program ended during it (the
    // welcome screen's Quit, or no base and the instructor quit); ExitCode
    // then holds the code to end with.
    bool Form_Load();
    // The bar's X: asks "Quit Quibbo?" and, on Yes, ends through the tick.
    void CmdQuit_Click();
    // The same end without asking (a logout, Ctrl+C).
    void QuitWithoutAsking();
    void Timer1_Timer();
    // The orderly end: writes the session log, logs and unloads every
    // window and leaves the event loop with code 0. Runs once.
    void TerminateProgram();
    bool Terminated() const { return terminated_; }
    // The X display is gone and the process ends now, without the orderly
    // end: the session log and its raw copy are written from the tables as
    // they stand (a running question stopped as STOP stops it), and nothing
    // is asked or shown, nor any event served. Then the web session ends as
    // a quit ends it, its calls given the end's moment (1 s at most) to go
    // out. Nothing once the end has written them.
    void SaveOnLostDisplay();
    int ExitCode = 0;

    // The course list at a "DEBUG" start; false when the instructor chose
    // Exit. Tests put their own choice in.
    std::function<bool()> ChooseCourse;

    // Registers a window for the "Unloading" lines of the end, which name
    // it by its object name (its form name).
    void NoteLoaded(QWidget* window);

private:
    void runWelcomeLoop();
    void askToQuit(bool ask);
    // The quit waits for the web votes: the bar's clock line, unfolded and
    // kept, reads Wait for as long as it waits.
    void showQuitWait();
    // Windows made on first use after start-up join the list of loaded ones.
    void noteWindowsLoadedOnDemand();
    bool stillLoaded(const QWidget* window) const;
    // The command bar back above a results window, the roll call or the
    // on-the-fly question window that came up over it (`whenCovered`: only
    // when the window manager stacks one of them above the bar).
    void keepBarOnTop(bool whenCovered);

    // The program's command bar, once the bar's flow is wired (Command).
    frmCommand* bar_ = nullptr;
    std::unique_ptr<ProgramScreens> screens_;
    // What the bar's flow is wired to; the bar is the program's and
    // outlives them.
    std::unique_ptr<CycleDialogWindows> dialogs_;
    std::unique_ptr<frmNewOnTheFlyQuestion> onTheFly_;
    std::unique_ptr<QuestionCycle> cycle_;
    std::unique_ptr<KeySender> keySender_;
    std::unique_ptr<InstructorKeys> instructorKeys_;
    std::unique_ptr<MenuCommands> menu_;
    std::unique_ptr<BarAndBaseReturn> settingsReturn_;
    std::unique_ptr<class frmWelcome> welcome_;
    // The window manager's restacking, watched for the bar's sake.
    std::unique_ptr<QObject> stackingWatch_;
    // The manager's stacking of the other windows when the bar was last
    // raised over a window that the manager had stacked over it, while the
    // manager's answer to that raise is due.
    std::optional<std::vector<WId>> raisedAmong_;
    bool terminated_ = false;
    bool ending_ = false;
    bool lostDisplaySaved_ = false;
};

} // namespace quibbo
