// INI files written key by key, as the program keeps its window places and
// small values, over a file that already holds sections, keys, comments and
// lines of any kind: every written key reads back as written, and no other
// key changes.
#include "FuzzCourse.h"
#include "IniChecks.h"

#include "store/Ini.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

// A key as the program names one: not blank, on one line, no "=", and not
// starting with ";" (a comment) or "[" (a section).
bool KeyWritable(const std::string& k)
{
    const auto first = k.find_first_not_of(" \t");
    if (first == std::string::npos || k[first] == ';' || k[first] == '[')
        return false;
    return k.find_first_of(std::string("=\r\n\0", 4)) == std::string::npos;
}

// A section name on one line without "]".
bool SectionWritable(const std::string& s)
{
    return s.find_first_of(std::string("]\r\n\0", 4)) == std::string::npos;
}

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    ClearCourse();
    CourseStore& c = FreshStore();
    const std::string file = WindowPlaceFile(c.store);

    // The file as another program or an earlier run left it.
    const std::string text = IniFileText(in);
    if (!text.empty())
        PutCourseFile("ROVEVEVUDUVU.INI", text);

    std::vector<std::string> sections = kIniSections;
    std::vector<std::string> keys = kIniKeys;
    const int writes = in.ConsumeIntegralInRange(1, 6);
    for (int i = 0; i < writes; ++i) {
        const std::string section = IniName(in, kIniSections);
        const std::string key = IniName(in, kIniKeys);
        const std::string value = in.ConsumeRandomLengthString(24);
        if (!SectionWritable(section) || !KeyWritable(key))
            continue;
        if (sections.size() < 12)
            sections.push_back(section);
        if (keys.size() < 14)
            keys.push_back(key);
        WriteAndCheck(file, sections, keys, section, key, value);
    }
    return 0;
}
