// Classes/Options.csv, where the course list remembers the course opened
// last: whatever the file holds (written by hand, by an older version, cut
// short), reading it never fails, and the course it names, once opened and
// so written again, reads back as the same item. Every item the list can
// show (a folder's name, trimmed, with or without the web voting mark)
// reads back as written, double quotes and commas included. And whatever
// the course folders are called (two that the code page shows alike among
// them), what Open keeps for a course leads back to that course alone, and
// a name kept escaped names no course of this or an older version.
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

// A few course folders with the input's names (each with web voting on or
// off): every course, remembered as Open remembers it, is the one the list
// selects again.
void CheckCoursesLeadBack(FuzzedDataProvider& in)
{
    const std::filesystem::path classes = ProgramFolder() / "Listing";
    std::error_code ec;
    std::filesystem::remove_all(classes, ec);
    std::filesystem::create_directories(classes, ec);
    const int count = in.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < count; ++i) {
        const std::string name = in.ConsumeRandomLengthString(16);
        const bool web = in.ConsumeBool();
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string("/\0", 2)) != std::string::npos)
            continue;
        std::filesystem::create_directories(classes / name / "SessionData", ec);
        if (web)
            std::ofstream(classes / name / "SessionData" / "Config.CSV", std::ios::binary)
                << "\"ENABLEWEBVOTING\",\"TRUE\"\r\n";
    }
    std::vector<std::string> items, folders;
    std::string error;
    if (!CourseListItems(FreshStore().store, classes, items, error, &folders))
        return;
    for (std::size_t row = 0; row < items.size(); ++row) {
        const std::string kept = RememberedItem(items, folders, row);
        const std::string read = SelectedCourseIn(OptionsFileText(kept));
        ExpectSame("the row the kept course names (" + Printable(folders[row]) + ")", static_cast<int>(row),
                   ListedCourseRow(items, folders, read));
        if (kept.starts_with("/"))
            for (const std::string& item : items)
                if (Upper(Trim(item)) == Upper(read))
                    Mismatch("an escaped name names an item", item, read);
    }
}

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    CheckCoursesLeadBack(in);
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
