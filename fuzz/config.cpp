// Config.CSV as the program reads it: the typed settings (welcome screen,
// settings screens, resume), the course list's web-voting test, and the
// parameter rows with start-up's version check, which rewrites the file in
// the parameter layout when another version wrote it. What the readers take
// must come back through the writers: the settings saved and loaded again
// are the same settings; the rows the version check wrote load back as they
// stood in memory; and the rewritten file is a fixed point of a load and a
// save.
#include "ConfigChecks.h"
#include "FuzzCourse.h"

#include "store/CourseSettings.h"
#include "store/Parameters.h"
#include "store/Text.h"

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

const char* const kConfig = "SessionData/Config.CSV";

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = AsText(data, size);
    ClearCourse();
    PutCourseFile(kConfig, input);
    CourseStore& c = FreshStore();
    Store& store = c.store;
    // Both editions read the flags of the file in their own way.
    const bool k12 = size % 2 == 1;
    store.ProgramName = k12 ? "quibbo_k12" : "quibbo";

    // The welcome screen: the settings, their copy in the parameter rows,
    // and the course list's mark.
    LoadCourseSettings(store);
    CopySettingsToParameters(store);
    CourseWebVotingEnabled(store, CourseFolder().string());
    FrequencyLetterIndex(store.settings.FREQUENCY1);
    InstructorIDFromSetting(store.settings.INSTRUCTORREMOTE);
    const CourseSettings loaded = store.settings;
    if (!SaveCourseSettings(store))
        return 0;
    store.settings = CourseSettings{};
    LoadCourseSettings(store);
    ExpectSettingsReadBack("settings loaded, saved and loaded again", loaded, store.settings, k12);

    // Start-up: the rows and the version check on the file as it came.
    PutCourseFile(kConfig, input);
    Parameters& params = store.params;
    params.LoadParameters(store.ConfigFile());
    store.log.DiagnosticLevel = static_cast<std::int16_t>(ToInt16Or(params.GetParameter("DiagnosticLevel", "5"), 5));
    ToInt16Or(params.GetParameter("LogUSBLevel", "1"), 1);
    if (!UpdateVersionParameters(store))
        return 0;
    Parameters reread(store.log);
    reread.LoadParameters(store.ConfigFile());
    ExpectRowsReadBack("rows rewritten by the version check", params, reread);
    ExpectSame("version check after its rewrite", false, UpdateVersionParameters(store));

    const std::string rewritten = CourseFileBytes(kConfig);
    reread.SaveParameters(store.ConfigFile());
    const std::string once = CourseFileBytes(kConfig);
    Parameters again(store.log);
    again.LoadParameters(store.ConfigFile());
    again.SaveParameters(store.ConfigFile());
    ExpectSame("parameter file loaded and saved twice", once, CourseFileBytes(kConfig));
    return 0;
}
