// Quibbo: the instructor's program of the classroom response system.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/Store.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

// Sets up the Qt application, the system clock, the message boxes and the store, and uses the
// executable's folder as both program and course folder. It makes the SessionData, Images and
// Reports folders and writes default settings when no config file exists. It then updates the
// version parameters, prints the course folder and returns 0 without entering an event loop.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quibbo::SystemClock clock;
    quibbo::QtMessageBoxes messages;
    quibbo::Store store(clock, messages);

    const QFileInfo exe(QCoreApplication::applicationFilePath());
    store.ProgramFolder = exe.absolutePath().toStdString();
    store.ProgramName = exe.completeBaseName().toStdString();
    store.CourseFolder = store.ProgramFolder;

    for (const char* folder : {"SessionData", "Images", "Reports"})
        quibbo::MakeDirectory(store.CourseFolder / folder);
    if (!quibbo::FileExists(store.ConfigFile())) {
        quibbo::SetDefaultSettings(store);
        quibbo::SaveCourseSettings(store);
    }
    // Loads the parameter rows; rewrites Config.CSV when another version wrote it.
    quibbo::UpdateVersionParameters(store);
    std::printf("Quibbo course folder: %s\n", store.CourseFolder.c_str());
    return 0;
}
