#include "courses/CourseList.h"

#include "platform/CodePage.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstring>

namespace quibbo {

namespace fs = std::filesystem;

fs::path ClassesFolder(const Store& store) { return FindNoCase(store.ProgramFolder / "Classes"); }

bool WebVotingConfigPresent(const Store& store) { return FileExists(store.ProgramFolder / kWebVotingConfig); }

namespace {

// A folder's name as the list shows it, in the code page, trimmed.
std::string listedName(const fs::path& folder) { return Trim(FileNameToAnsi(folder.filename().string())); }

} // namespace

bool CourseListItems(Store& store, const fs::path& classes, std::vector<std::string>& items, std::string& error,
                     std::vector<std::string>* folders)
{
    items.clear();
    error.clear();
    if (folders)
        folders->clear();
    std::error_code ec;
    fs::directory_iterator it(classes, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    std::vector<std::pair<std::string, std::string>> listed;  // item, folder name
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            error = ec.message();
            return false;
        }
        std::error_code dirEc;
        if (!it->is_directory(dirEc))
            continue;
        std::string item = listedName(it->path());
        if (CourseWebVotingEnabled(store, it->path().string()))
            item += kWebVotingMark;
        listed.emplace_back(std::move(item), it->path().filename().string());
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return Upper(a.first) < Upper(b.first); });
    for (auto& [item, folder] : listed) {
        items.push_back(std::move(item));
        if (folders)
            folders->push_back(std::move(folder));
    }
    return true;
}

bool HasWebVotingMark(const std::string& item) { return Trim(item).ends_with("(*)"); }

std::string CourseFolderName(const std::string& item)
{
    const std::string s = Trim(item);
    return HasWebVotingMark(s) ? Trim(s.substr(0, s.size() - 3)) : s;
}

fs::path CourseFolderPath(const fs::path& classes, const std::string& folderName)
{
    const fs::path named = classes / AnsiToFileName(folderName);
    std::error_code ec;
    if (fs::is_directory(named, ec))
        return named;
    // A folder made by hand whose name holds a character the code page
    // lacks or blanks around it, or one an older version named in the code
    // page's bytes: the one the list showed as this name.
    for (fs::directory_iterator it(classes, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dirEc;
        if (it->is_directory(dirEc) && listedName(it->path()) == folderName)
            return it->path();
    }
    return named;
}

namespace {

// A folder's name on disk as Options.csv names it: every byte but a letter,
// a digit, "-", "_" and "." as "%XX".
std::string escapedFolderName(const std::string& folder)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "/";
    for (const char ch : folder) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

// The rows whose item, trimmed, `matches`.
template <typename Matches>
std::vector<int> rowsWhere(const std::vector<std::string>& items, const Matches& matches)
{
    std::vector<int> rows;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (matches(Trim(items[i])))
            rows.push_back(static_cast<int>(i));
    return rows;
}

} // namespace

int ListedCourseRow(const std::vector<std::string>& items, const std::vector<std::string>& folders,
                    const std::string& name)
{
    const std::string wanted = Trim(name);
    if (wanted.empty())
        return -1;
    if (wanted.front() == '/') {
        // The folder as it is written on disk; the mark written after it
        // (no escaped name holds a blank) may have changed since.
        const std::string folder =
            wanted.ends_with(kWebVotingMark) ? wanted.substr(0, wanted.size() - std::strlen(kWebVotingMark)) : wanted;
        for (std::size_t i = 0; i < items.size() && i < folders.size(); ++i)
            if (escapedFolderName(folders[i]) == folder)
                return static_cast<int>(i);
        return -1;
    }
    // The course whose name is the one kept, as written, whatever its mark
    // now: web voting may have been turned on or off for it since. A name
    // that more than one folder reads as, marks aside, names none: it may
    // have been kept while its course was alone, and since the marks may
    // have moved between the two, the item that equals it now can be the
    // other course's. The instructor chooses.
    const std::string wantedFolder = CourseFolderName(wanted);
    std::vector<int> rows =
        rowsWhere(items, [&](const std::string& item) { return CourseFolderName(item) == wantedFolder; });
    // Where no course goes by the name as written: for a name typed or
    // written by hand in another case, the item equal to it without regard
    // to case.
    if (rows.empty())
        rows = rowsWhere(items, [&](const std::string& item) { return Upper(item) == Upper(wanted); });
    return rows.size() == 1 ? rows.front() : -1;
}

std::string RememberedItem(const std::vector<std::string>& items, const std::vector<std::string>& folders,
                           std::size_t row)
{
    const std::string& item = items[row];
    const std::string listed = listedName(fs::path(folders[row]));
    // The name comes back whole with the folder's mark on or off (a name
    // that ends in "(*)" would not) and leads back to this row.
    if (OutsideCodePage(FileNameText(folders[row])).isEmpty() && CourseListReadsBack(listed) &&
        ListedCourseRow(items, folders, SelectedCourseIn(OptionsFileText(item))) == static_cast<int>(row))
        return item;
    return escapedFolderName(folders[row]) + (item != listed ? kWebVotingMark : "");
}

std::string OptionsFileText(const std::string& item)
{
    // A double quote in the item (a folder copied in by hand) is doubled, so
    // the reader can tell it from the closing one.
    std::string quoted;
    for (char c : item) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    return "\"SelectedClass\",\"" + quoted + "\"\r\n";
}

bool SaveSelectedCourse(const fs::path& optionsFile, const std::string& item, const EventLog* log)
{
    return WriteFileAtomic(optionsFile, OptionsFileText(item), log);
}

namespace {

std::string withoutQuotes(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
    return Trim(s);
}

// The item of a line's value: a quoted text with its doubled quotes made
// single again, as the writer makes it; any other value (written by hand
// or by an older version) without its double quotes.
std::string itemValue(const std::string& field)
{
    const std::string v = Trim(field);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"')
        return withoutQuotes(v);
    std::string item;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i] == '"') {
            if (v[i + 1] != '"' || i + 2 == v.size())
                return withoutQuotes(v);  // a lone quote inside: not the writer's
            ++i;
        }
        item.push_back(v[i]);
    }
    return Trim(item);
}

} // namespace

std::string SelectedCourseIn(const std::string& text)
{
    for (const auto& line : SplitLines(text)) {
        const auto comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        if (Upper(withoutQuotes(line.substr(0, comma))) == "SELECTEDCLASS")
            return itemValue(line.substr(comma + 1));
    }
    return {};
}

std::string ReadSelectedCourse(const fs::path& optionsFile)
{
    std::string text;
    if (!ReadWholeFile(optionsFile, text))
        return {};
    return SelectedCourseIn(text);
}

bool CourseListReadsBack(const std::string& folderName)
{
    for (const std::string& item : {folderName, folderName + kWebVotingMark})
        if (CourseFolderName(item) != folderName || SelectedCourseIn(OptionsFileText(item)) != item)
            return false;
    return true;
}

bool IsSafeFolderName(const std::string& name)
{
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

NewCourseCheck CheckNewCourse(const std::string& courseName, const std::string& courseNumber,
                              const std::string& sectionNumber, bool webVoting, const fs::path& classes)
{
    NewCourseCheck c;
    c.title = "Quibbo";
    std::string suffix;
    if (webVoting) {
        if (Trim(courseNumber).empty()) {
            c.message = "Please enter your course number";
            c.focus = "txtCourseNumber";
            return c;
        }
        if (Trim(sectionNumber).empty()) {
            c.message = "Please enter your section number";
            c.focus = "txtSectionNumber";
            return c;
        }
        suffix = Trim(courseNumber) + "-" + Trim(sectionNumber);
    }
    if (Trim(courseName).empty()) {
        c.message = "Please enter your course name";
        c.focus = "txtCourseName";
        return c;
    }
    const std::string folder = Trim(courseName) + (suffix.empty() ? "" : "-" + suffix);
    // The typed name becomes a folder under Classes and must stay there.
    if (!IsSafeFolderName(folder)) {
        c.message = "Please enter a course name without \"\\\", \"/\" or \"..\"";
        c.focus = !IsSafeFolderName(Trim(courseName)) ? "txtCourseName"
                  : !IsSafeFolderName(Trim(courseNumber)) ? "txtCourseNumber"
                                                          : "txtSectionNumber";
        return c;
    }
    // The list names the course by its folder and gives the folder back
    // from its item, also from the item remembered in Options.csv; a name
    // that would come back otherwise would open another folder. Double
    // quotes, which a folder copied in by hand may hold, are kept out of a
    // typed name as they are out of every typed text of the course files.
    const auto accepted = [](const std::string& name) {
        return CourseListReadsBack(name) && name.find("(*)") == std::string::npos &&
               name.find('"') == std::string::npos;
    };
    if (!accepted(folder)) {
        c.message = "Please enter a course name without \"(*)\", double quotes or line breaks";
        c.focus = !accepted(Trim(courseName)) ? "txtCourseName"
                  : !accepted(Trim(courseNumber)) ? "txtCourseNumber"
                                                  : "txtSectionNumber";
        return c;
    }
    if (FolderExists(CourseFolderPath(classes, folder))) {
        c.message = "Folder already exists please specify a unique folder name";
        c.title = "Foler Exists";
        return c;
    }
    c.ok = true;
    c.folderName = folder;
    return c;
}

} // namespace quibbo
