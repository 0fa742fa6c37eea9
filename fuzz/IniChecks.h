#pragma once
// What the INI round trips compare: every key of a set of names read before
// and after a write.
#include "FuzzCourse.h"

#include "store/Ini.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quibbo::fuzz {

// Sections and keys that the program's INI files hold.
inline const std::vector<std::string> kIniSections = {"frmCommand", "frmCommandMinimize", "frmHistogram",
                                                       "frmRegister", "FrmRegistrationExport", "frmWarnBaseCode",
                                                       "WebVoting", "InstDetails"};
inline const std::vector<std::string> kIniKeys = {"Top", "Left", "Height", "Width", "ScrollingSpeed",
                                                   "ScrollingSpeedCourse", "PreviousCMS", "KillTimerSession",
                                                   "wsHost", "Email", "pwd"};

// A name from the pool, or now and then any text.
inline std::string IniName(FuzzedDataProvider& in, const std::vector<std::string>& pool)
{
    if (in.ConsumeIntegralInRange(0, 3) == 0)
        return in.ConsumeRandomLengthString(12);
    return pool[in.ConsumeIntegralInRange<size_t>(0, pool.size() - 1)];
}

// An INI file as another program or an earlier run may leave it: sections,
// keys, comments and lines of any kind, with any line ends.
inline std::string IniFileText(FuzzedDataProvider& in)
{
    std::string text;
    const int lines = in.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < lines; ++i) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: text += "[" + IniName(in, kIniSections) + "]"; break;
        case 1:
        case 2: text += IniName(in, kIniKeys) + "=" + in.ConsumeRandomLengthString(16); break;
        case 3: text += ";" + in.ConsumeRandomLengthString(16); break;
        case 4: text += in.ConsumeRandomLengthString(16); break;
        default: break;
        }
        text += in.PickValueInArray({"\r\n", "\n", "\r", "\r\n"});
    }
    return text;
}

using IniValues = std::map<std::pair<std::string, std::string>, std::string>;

// Every section with every key, as ReadIniString gives them.
inline IniValues ReadAll(const std::string& file, const std::vector<std::string>& sections,
                         const std::vector<std::string>& keys)
{
    IniValues values;
    for (const auto& s : sections)
        for (const auto& k : keys)
            values[{s, k}] = ReadIniString(s, k, file);
    return values;
}

inline bool SameName(const std::string& a, const std::string& b)
{
    auto norm = [](std::string s) {
        const auto first = s.find_first_not_of(" \t");
        const auto last = s.find_last_not_of(" \t");
        s = first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    return norm(a) == norm(b);
}

// A value that reads back as written: on one line, no NUL, no blank or tab
// at either end, not wrapped in a pair of quotes (the reader takes those
// off), within the reader's 9,999 characters.
inline bool IniValueCarried(const std::string& v)
{
    if (v.size() > 9999 || v.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return false;
    if (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t'))
        return false;
    return !(v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front());
}

// Writes one key and checks that it reads back (when the value is one the
// file carries) and that no other key of the names changed.
inline void WriteAndCheck(const std::string& file, const std::vector<std::string>& sections,
                          const std::vector<std::string>& keys, const std::string& section, const std::string& key,
                          const std::string& value)
{
    const IniValues before = ReadAll(file, sections, keys);
    if (!WriteIniString(section, key, value, file))
        return;
    if (IniValueCarried(value))
        ExpectSame("[" + section + "] " + key + " written and read", value, ReadIniString(section, key, file));
    const IniValues after = ReadAll(file, sections, keys);
    for (const auto& [name, was] : before) {
        if (SameName(name.first, section) && SameName(name.second, key))
            continue;
        ExpectSame("[" + name.first + "] " + name.second + " after writing [" + section + "] " + key, was,
                   after.at(name));
    }
}

} // namespace quibbo::fuzz
