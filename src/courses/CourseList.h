#pragma once
// The courses of a multi-course installation: one folder per course under
// the program folder's Classes folder, the list's items (a course with web
// voting on is marked " (*)"), the last opened course in
// Classes/Options.csv, and the checks a new course's name must pass.
#include <filesystem>
#include <string>
#include <vector>

namespace quibbo {

class EventLog;
class Store;

inline const char* const kWebVotingMark = " (*)";
inline const char* const kWebVotingConfig = "web_voting_config.ini";

// The program folder's Classes folder (as spelled on disk).
std::filesystem::path ClassesFolder(const Store& store);
// True when the web polling service's settings file is in the program folder.
bool WebVotingConfigPresent(const Store& store);

// One item per sub-folder of `classes`: its name in the code page, trimmed,
// and the mark when the course's settings switch web voting on; sorted
// without regard to case. With `folders`, each item's folder name as it
// stands on disk, in the items' order. False (with `error` set) when the
// folder cannot be listed.
bool CourseListItems(Store& store, const std::filesystem::path& classes, std::vector<std::string>& items,
                     std::string& error, std::vector<std::string>* folders = nullptr);
// True when an item, trimmed, ends in the web voting mark "(*)". A "(*)"
// elsewhere in it is part of its folder's name.
bool HasWebVotingMark(const std::string& item);
// The folder name of an item: the text trimmed, without the web voting mark
// at its end, trimmed.
std::string CourseFolderName(const std::string& item);
// The folder of the course named `folderName` (code page) in `classes`: the
// sub-folder whose name reads as it; where none does, the folder that name
// makes. Two folders may read as one name (characters the code page lacks
// read "?"): a course chosen from the list is its listed folder, never
// this.
std::filesystem::path CourseFolderPath(const std::filesystem::path& classes, const std::string& folderName);

// Options.csv names the list's row `row` (its item and its folder's name on
// disk, as CourseListItems gives them) by the item as shown when the code
// page carries the folder's name, that name comes back whole with or
// without the web voting mark (CourseListReadsBack) and the item leads back
// to this row (as ListedCourseRow reads it, so no other item reads as that
// name, marks aside: marks change); any other row by "/", its folder's name
// on disk with every byte other than a letter, a digit, "-", "_" or "." as
// "%" and two hexadecimal digits, and the item's web voting mark. No folder
// name holds "/", so no item of this or an older version equals that text.
std::string RememberedItem(const std::vector<std::string>& items, const std::vector<std::string>& folders,
                           std::size_t row);
// The row that a name typed or remembered (RememberedItem) names, -1 for
// none: the row whose item reads as the trimmed name, as written, once the
// web voting marks are set aside (the mark may have changed since); where
// none does, the row whose item equals the name without regard to case. A
// name that more than one item reads as, marks aside (a name kept while its
// course was alone, beside a twin that came later), or that more than one
// item equals without regard to case, names none. A "/" name names the
// folder written so on disk, whatever its mark now is, or none.
int ListedCourseRow(const std::vector<std::string>& items, const std::vector<std::string>& folders,
                    const std::string& name);

// Options.csv: one line, "SelectedClass" and the item, each in quotes.
std::string OptionsFileText(const std::string& item);
bool SaveSelectedCourse(const std::filesystem::path& optionsFile, const std::string& item,
                        const EventLog* log = nullptr);
// The remembered item; "" when there is no file or no "SelectedClass" line.
std::string ReadSelectedCourse(const std::filesystem::path& optionsFile);
// The remembered item of an Options.csv text.
std::string SelectedCourseIn(const std::string& text);
// True when the list, showing the folder (with or without the web voting
// mark) and remembering it in Options.csv, gives back that same folder name.
bool CourseListReadsBack(const std::string& folderName);

// A new course's checks, in order. `focus` names the box to put the focus
// in ("" for none).
struct NewCourseCheck {
    bool ok = false;
    std::string folderName;
    std::string message;
    std::string title;
    std::string focus;
};
NewCourseCheck CheckNewCourse(const std::string& courseName, const std::string& courseNumber,
                              const std::string& sectionNumber, bool webVoting,
                              const std::filesystem::path& classes);
// A folder name typed by the instructor stays inside the Classes folder: no
// path separator, no "..", not ".".
bool IsSafeFolderName(const std::string& name);

} // namespace quibbo
