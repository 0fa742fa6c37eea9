// Config.CSV written from settings the settings screens can hold and from
// parameter rows, then read back: every value the typed layout carries comes
// back as it was (and one it cannot carry changes no other key), the
// parameter rows load back with the settings' values, and rows saved in the
// parameter layout load back with their names and values.
#include "ConfigChecks.h"
#include "FuzzCourse.h"

#include "store/CourseSettings.h"
#include "store/Parameters.h"
#include "store/Text.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

const char* const kTexts[] = {"", "A", "D", "SMALL", "LARGE", "TRUE", "FALSE", "0", "1", "2", "-1", ".5",
                              "GENERAL", "WEB CT CE 4.1", "Bio 101", "12AB3C85"};

std::string Value(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? std::string(in.PickValueInArray(kTexts)) : in.ConsumeRandomLengthString(40);
}

// A name or value as a load gives it: no double quote, CR or LF.
std::string RowText(FuzzedDataProvider& in, size_t max)
{
    std::string s = in.ConsumeRandomLengthString(max);
    std::erase_if(s, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
    return s;
}

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    ClearCourse();
    CourseStore& c = FreshStore();
    Store& store = c.store;
    const bool k12 = in.ConsumeBool();
    store.ProgramName = k12 ? "quibbo_k12" : "quibbo";

    CourseSettings& s = store.settings;
    for (std::string* v : {&s.MarkoraExeMajor, &s.MarkoraExeMinor, &s.MarkoraExeRev, &s.COURSENAME, &s.FREQUENCY1,
                           &s.FREQUENCY2, &s.COMMANDBARSIZE, &s.INSTRUCTORREMOTE, &s.FREQUENCYALERT, &s.TIMER,
                           &s.SHOWGRID, &s.SHOWGRIDVOTES, &s.CHARTTYPE, &s.SHOWQUESTIONBOX, &s.PARTICIPATIONPOINTS,
                           &s.PARTICIPATIONREQUIREMENT, &s.PERFORMANCEANYCHOICE, &s.PERFORMANCECORRECTCHOICE,
                           &s.PERFORMANCEMAXPOINTS, &s.CLASSREGISTRATION, &s.CMS, &s.WEBCODE, &s.INTEGRATE})
        *v = Value(in);
    s.ACCEPTUNREGISTEREDVOTES = in.ConsumeBool();
    s.DISPLAYSTUDENTID = in.ConsumeBool();
    s.ENABLEWEBVOTING = in.ConsumeBool();
    const CourseSettings written = s;
    if (!SaveCourseSettings(store))
        return 0;

    store.settings = CourseSettings{};
    LoadCourseSettings(store);
    ExpectSettingsReadBack("settings saved and loaded", written, store.settings, k12);
    ExpectSame("web voting of the course folder", written.ENABLEWEBVOTING,
               CourseWebVotingEnabled(store, CourseFolder().string()));

    // The same file as parameter rows: one row per key, the value as carried.
    Parameters& params = store.params;
    params.LoadParameters(store.ConfigFile());
    for (const auto& [key, value] : TextSettings(written))
        if (SettingCarried(value))
            ExpectSame("parameter row " + key, value, params.GetParameter(key, "(none)"));
    ExpectSame("version check of a file this version wrote", false, UpdateVersionParameters(store));

    // Rows set as the settings screens and start-up set them, saved in the
    // parameter layout and loaded again.
    CopySettingsToParameters(store);
    const int extra = in.ConsumeIntegralInRange(0, 110);
    for (int i = 0; i < extra; ++i) {
        const std::string name = RowText(in, 24);
        params.SetParameter(name, RowText(in, 40));
    }
    if (!params.SaveParameters(store.ConfigFile()))
        return 0;
    Parameters loaded(store.log);
    loaded.LoadParameters(store.ConfigFile());
    ExpectRowsReadBack("rows saved and loaded", params, loaded);
    return 0;
}
