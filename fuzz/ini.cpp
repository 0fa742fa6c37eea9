// ROVEVEVUDUVU.INI as the program reads it: the bar's and the windows'
// places, the roll call's speeds and the last roster system. Each key the
// program writes must read back as written and leave every other key of
// the file as it was.
#include "FuzzCourse.h"
#include "IniChecks.h"

#include "store/Ini.h"

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

// Sections and keys named by the file itself, a few of each.
void NamesOfFile(const std::string& text, std::vector<std::string>& sections, std::vector<std::string>& keys)
{
    constexpr size_t kMost = 4;
    size_t at = 0;
    size_t addedSections = 0, addedKeys = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const auto open = line.find('[');
        const auto close = line.find(']');
        const auto eq = line.find('=');
        if (open != std::string::npos && close != std::string::npos && open < close && addedSections < kMost) {
            sections.push_back(line.substr(open + 1, close - open - 1));
            ++addedSections;
        } else if (eq != std::string::npos && addedKeys < kMost) {
            keys.push_back(line.substr(0, eq));
            ++addedKeys;
        }
    }
}

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(AsText(data, size));
    ClearCourse();
    PutCourseFile("ROVEVEVUDUVU.INI", text);
    CourseStore& c = FreshStore();
    const Store& store = c.store;
    const std::string file = WindowPlaceFile(store);

    // What start-up, the roll call and the roster load read.
    ReadIniInt(store, "frmCommand", "Top");
    ReadIniInt(store, "frmCommand", "Left");
    ReadIniInt(store, "frmRegister", "ScrollingSpeed");
    ReadIniString("FrmRegistrationExport", "PreviousCMS", file);

    std::vector<std::string> sections = {"frmCommand", "FrmRegistrationExport"};
    std::vector<std::string> keys = {"Top", "Left", "PreviousCMS"};
    NamesOfFile(text, sections, keys);
    // One of the program's writes: a window place or the last roster system.
    switch (size % 3) {
    case 0: WriteAndCheck(file, sections, keys, "frmCommand", "Top", TwipsText(size * 15.0)); break;
    case 1: WriteAndCheck(file, sections, keys, "frmCommand", "Left", TwipsText(-1234.5)); break;
    default: WriteAndCheck(file, sections, keys, "FrmRegistrationExport", "PreviousCMS", "WEB CT CE 4.1"); break;
    }
    return 0;
}
