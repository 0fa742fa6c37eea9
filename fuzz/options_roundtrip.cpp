// Classes/Options.csv, where the course list remembers the course opened
// last: whatever the file holds (written by hand, by an older version, cut
// short), reading it never fails, and the course it names, once opened and
// so written again, reads back as the same item. Every item the list can
// show (a folder's name, trimmed, with or without the web voting mark)
// reads back as written, double quotes and commas included.
#include "FuzzCourse.h"

#include "courses/CourseList.h"
#include "store/Text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

// An item of the list: a folder name (no "/" or NUL), trimmed, on one line
// (a name with a line break cannot stand in the file's one line), with or
// without the mark.
bool ListItem(const std::string& item)
{
    return !item.empty() && Trim(item) == item &&
           item.find_first_of(std::string("/\r\n\0", 4)) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::filesystem::path classes = ProgramFolder() / "Classes";
    std::filesystem::create_directories(classes);
    const std::filesystem::path file = classes / "Options.csv";

    // The file as found.
    const std::string found = in.ConsumeRandomLengthString(512);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << found;
    }
    const std::string remembered = ReadSelectedCourse(file);
    ExpectSame("a text in the file as read", remembered, SelectedCourseIn(found));
    if (!remembered.empty()) {
        if (!SaveSelectedCourse(file, remembered))
            return 0;
        ExpectSame("the remembered item opened again", remembered, ReadSelectedCourse(file));
    }

    // An item the list shows, opened.
    std::string item = in.ConsumeRandomLengthString(64);
    if (in.ConsumeBool())
        item += kWebVotingMark;
    if (!ListItem(item) || !SaveSelectedCourse(file, item))
        return 0;
    ExpectSame("the item opened", item, ReadSelectedCourse(file));
    return 0;
}
