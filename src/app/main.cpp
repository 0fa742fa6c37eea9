// Quibbo: the instructor's program of the classroom response system.
#include "app/Program.h"
#include "app/ProgramWindows.h"
#include "controls/CaptionFit.h"
#include "platform/BaseTransport.h"
#include "platform/Clock.h"
#include "app/DisplayLoss.h"
#include "app/InstanceLock.h"
#include "platform/MessageBoxes.h"
#include "app/TerminationSignals.h"
#include "store/Text.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    quibbo::InstallCaptionFitting();
    quibbo::SystemClock clock;
    quibbo::QtMessageBoxes qtMessages;
    quibbo::MessageBoxes& messages = qtMessages;

    // One running program per user; a second start changes no file.
    quibbo::InstanceLock lock;
    if (!quibbo::ClaimSingleInstance(lock, messages))
        return 0;
    quibbo::Program program(quibbo::PlatformServices{clock, messages});
    qtMessages.UseModals(&program.modals);
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    program.store.ProgramFolder = exe.absolutePath().toStdString();
    program.store.ProgramName = exe.completeBaseName().toStdString();
    program.store.CourseFolder = program.store.ProgramFolder;
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    program.startUp.CommandLine = quibbo::Trim(commandLine);
    program.base.InstallTransport(quibbo::MakeBaseTransport(clock));

    quibbo::ProgramWindows windows(program);
    // A logout or Ctrl+C ends the program by the same orderly path as Quit.
    quibbo::TerminationSignals onSignal(clock, [&](int) { windows.QuitWithoutAsking(); });
    // The X display gone: the log and its raw copy before the process ends.
    quibbo::DisplayLossGuard onDisplayLoss([&] { windows.SaveOnLostDisplay(); });
    if (!windows.Form_Load())
        return windows.ExitCode;
    return app.exec();
}
