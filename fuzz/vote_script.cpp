// The simulated base's vote script (QUIBBO_SIMULATED_BASE names it): the
// script file is read as the program reads it, and a poll runs on it
// through the polling tick until the script's votes are in or the poll has
// run for a while, then stops and writes the session log.
#include "FuzzCourse.h"
#include "TickRig.h"

#include "platform/SimulatedBase.h"

using namespace quibbo;
using namespace quibbo::fuzz;

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearCourse();
    PutCourseFile("votes.txt", AsText(data, size));
    TickRig& rig = TickRig::Fresh();
    std::vector<std::string> errors;
    const auto base = SimulatedBase::FromScriptFile(rig.clock, CourseFolder() / "votes.txt", &errors);
    rig.StartUp(*base);
    rig.StartQuestion("Q1");
    for (int t = 0; t < 50; ++t) {
        rig.Tick();
        if (t > 2 && base->VotesNotRead() == 0)
            break;
    }
    rig.Stop();
    return 0;
}
