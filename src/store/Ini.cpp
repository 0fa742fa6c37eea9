/*
 * Reads and writes INI keys by loading every line of the file, finding the section and key with
 * locate, and either returning the value or rewriting the whole file through WriteFileAtomic.
 * locate scans for the first section whose name matches without regard to case and stops at the
 * next section header. It records the first matching key and the end of the section's last
 * non-blank line, so a new key goes in before any blank lines that follow. The Store-based helpers
 * aim every read and write at the window-place file of the course folder.
 */
#include "store/Ini.h"

#include "store/Files.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cmath>
#include <cstdio>

namespace quibbo {

namespace {

// Longer values are cut to this many characters.
constexpr size_t kMaxValue = 9999;

std::string trimWhite(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// A header is a trimmed line starting with '[' that contains a ']'; text after the first ']' is
// ignored, so "[Main] ; note" names Main.
bool isSection(const std::string& line, std::string* name)
{
    const std::string t = trimWhite(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return false;
    if (name)
        *name = trimWhite(t.substr(1, close - 1));
    return true;
}

// The key of a "key=value" line, or false for other lines.
bool keyOf(const std::string& line, std::string& key, std::string& value)
{
    // The split is at the first '=', so the value may hold more: "a=b=c" gives key "a" and value
    // "b=c".
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = trimWhite(line.substr(0, eq));
    value = trimWhite(line.substr(eq + 1));
    // A key starting with ';' marks a comment line, and "=x" has an empty key; neither counts as a
    // key.
    return !key.empty() && key[0] != ';';
}

struct Located {
    int sectionLine = -1;  // index of the "[section]" line
    // Trailing blank lines are left out, so with ["[A]","x=1","","[B]"] this is 2 and a new key
    // lands between "x=1" and the blank line.
    int sectionEnd = -1;   // one past its last non-blank line
    int keyLine = -1;
    std::string value;
};

Located locate(const std::vector<std::string>& lines, const std::string& section,
               const std::string& key)
{
    Located at;
    const std::string wantSection = Upper(trimWhite(section));
    const std::string wantKey = Upper(trimWhite(key));
    bool inside = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        std::string name;
        if (isSection(lines[static_cast<size_t>(i)], &name)) {
            // Only the first section with the wanted name is searched; any later header ends the
            // scan, so a repeated section of that name is never read or written.
            if (inside)
                break;
            if (Upper(name) == wantSection) {
                inside = true;
                at.sectionLine = i;
                at.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trimWhite(lines[static_cast<size_t>(i)]).empty())
            at.sectionEnd = i + 1;
        std::string k, v;
        // The first matching key wins, but the loop goes on so that sectionEnd still reaches the
        // section's last non-blank line.
        if (at.keyLine < 0 && keyOf(lines[static_cast<size_t>(i)], k, v) && Upper(k) == wantKey) {
            at.keyLine = i;
            at.value = v;
        }
    }
    return at;
}

} // namespace

std::string ReadIniString(const std::string& section, const std::string& key, const std::string& file)
{
    std::vector<std::string> lines;
    if (file.empty() || !ReadLines(file, lines))
        return "NULL";
    const Located at = locate(lines, section, key);
    if (at.keyLine < 0)
        return "NULL";
    std::string v = at.value;
    // One pair of matching quotes around the whole value is removed: 'x' gives x, while "x' is
    // kept as written.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    v = CutAtNul(v);
    if (v.size() > kMaxValue)
        v.resize(kMaxValue);
    return v;
}

bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file, const EventLog* log)
{
    if (file.empty())
        return false;
    std::vector<std::string> lines;
    // A missing file starts from no lines; an existing file that cannot be read fails here rather
    // than being replaced by a file holding only the new key.
    if (FileExists(file) && !ReadLines(file, lines))
        return false;
    const Located at = locate(lines, section, key);
    const std::string entry = OneLine(trimWhite(key)) + "=" + OneLine(value);
    // An existing key line is replaced whole, so its old spacing and spelling case give way to the
    // trimmed key as passed.
    if (at.keyLine >= 0) {
        lines[static_cast<size_t>(at.keyLine)] = entry;
    } else if (at.sectionLine >= 0) {
        lines.insert(lines.begin() + at.sectionEnd, entry);
    } else {
        // A blank line separates the new section from the file's last non-blank line.
        if (!lines.empty() && !trimWhite(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + OneLine(section) + "]");
        lines.push_back(entry);
    }
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return WriteFileAtomic(file, text, log);
}

std::string WindowPlaceFile(const Store& store)
{
    return (store.CourseFolder / "ROVEVEVUDUVU.INI").string();
}

int ReadIniInt(const Store& store, const std::string& section, const std::string& key)
{
    const std::string v = ReadIniString(section, key, WindowPlaceFile(store));
    if (v == "NULL")
        return 0;
    // Only a sign and the digits right after it count: "12px" gives 12, "-" or "px" gives 0.
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) {
        negative = v[i] == '-';
        ++i;
    }
    long long n = 0;
    bool any = false;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        any = true;
        n = n * 10 + (v[i] - '0');
        // The magnitude is capped at 2147483647 while digits are read, so "-99999999999" gives
        // -2147483647.
        if (n > 0x7FFFFFFF)
            n = 0x7FFFFFFF;
    }
    if (!any)
        return 0;
    return static_cast<int>(negative ? -n : n);
}

bool WriteIniValue(const Store& store, const std::string& section, const std::string& key,
                   const std::string& value)
{
    return WriteIniString(section, key, value, WindowPlaceFile(store), &store.log);
}

std::string TwipsText(double twips)
{
    char buf[64];
    // The value is narrowed to float before printing: 1440.0 gives "1440" and 1234.5678 gives
    // "1234.568".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(static_cast<float>(twips)));
    std::string s = buf;
    // snprintf follows LC_NUMERIC; the file always holds ".".
    for (char& c : s)
        if (c == ',')
            c = '.';
    return s;
}

void SaveWindowPlace(const Store& store, const std::string& formName, double heightTwips,
                     double widthTwips, double topTwips, double leftTwips)
{
    // Each call reads and rewrites the whole file, so this makes four rewrites; a failed one does
    // not stop the others, and results are ignored.
    WriteIniValue(store, formName, "Height", TwipsText(heightTwips));
    WriteIniValue(store, formName, "Width", TwipsText(widthTwips));
    WriteIniValue(store, formName, "Top", TwipsText(topTwips));
    WriteIniValue(store, formName, "Left", TwipsText(leftTwips));
}

} // namespace quibbo
