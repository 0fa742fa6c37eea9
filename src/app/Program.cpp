#include "app/Program.h"

#include "courses/CourseScreens.h"
#include "display/DisplayWindows.h"
#include "settings/SettingsScreens.h"

#include <QtGlobal>

namespace quibbo {

Program::Program(PlatformServices services)
    : SessionValues(services.clock, services.messages), platform(services), base(session)
{
    web.clock = &services.clock;
}

DisplayWindows& Display(Program& program)
{
    if (!program.display)
        program.display = std::make_shared<DisplayWindows>(program.session);
    return *program.display;
}

CourseScreens& Courses(Program& program)
{
    if (!program.courses)
        program.courses = std::make_shared<CourseScreens>(program.session, program.base);
    return *program.courses;
}

SettingsScreens& Settings(Program& program, PreferencesReturn& returnTo)
{
    if (!program.settingsScreens)
        program.settingsScreens = std::make_shared<SettingsScreens>(program.session, returnTo);
    return *program.settingsScreens;
}

SettingsScreens& Settings(Program& program)
{
    if (!program.settingsScreens)
        qFatal("The settings dialog is asked for before the command bar made it");
    return *program.settingsScreens;
}

} // namespace quibbo
