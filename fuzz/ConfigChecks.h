#pragma once
// What the Config.CSV round trips compare: the parameter rows as the file
// carries them, and the typed settings.
#include "FuzzCourse.h"

#include "store/CourseSettings.h"
#include "store/Parameters.h"
#include "store/Text.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quibbo::fuzz {

// Every parameter row of a table: name and value.
inline std::vector<std::pair<std::string, std::string>> ParameterRows(const Parameters& p)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 1; i <= p.ParameterCount(); ++i)
        rows.emplace_back(p.Row(i).Name, p.Row(i).Value);
    return rows;
}

// The rows a table saves, as a load of that file gives them back: the
// layout carries the name in upper case and the value without outer
// blanks (the reader trims a field that a separator closes).
inline void ExpectRowsReadBack(const std::string& what, const Parameters& saved, const Parameters& loaded)
{
    ExpectSame(what + ": row count", saved.ParameterCount(), loaded.ParameterCount());
    for (int i = 1; i <= saved.ParameterCount(); ++i) {
        const std::string at = what + ": row " + std::to_string(i);
        ExpectSame(at + " name", Upper(Trim(saved.Row(i).Name)), loaded.Row(i).Name);
        ExpectSame(at + " value", Trim(saved.Row(i).Value), loaded.Row(i).Value);
    }
}

// The typed settings by key, for comparing two sets.
inline std::vector<std::pair<std::string, std::string>> TextSettings(const CourseSettings& s)
{
    return {
        {"MARKORA.EXE.MAJOR", s.MarkoraExeMajor},
        {"MARKORA.EXE.MINOR", s.MarkoraExeMinor},
        {"MARKORA.EXE.REV", s.MarkoraExeRev},
        {"COURSENAME", s.COURSENAME},
        {"FREQUENCY1", s.FREQUENCY1},
        {"FREQUENCY2", s.FREQUENCY2},
        {"COMMANDBARSIZE", s.COMMANDBARSIZE},
        {"INSTRUCTORREMOTE", s.INSTRUCTORREMOTE},
        {"FREQUENCYALERT", s.FREQUENCYALERT},
        {"TIMER", s.TIMER},
        {"SHOWGRID", s.SHOWGRID},
        {"SHOWGRIDVOTES", s.SHOWGRIDVOTES},
        {"CHARTTYPE", s.CHARTTYPE},
        {"SHOWQUESTIONBOX", s.SHOWQUESTIONBOX},
        {"PARTICIPATIONPOINTS", s.PARTICIPATIONPOINTS},
        {"PARTICIPATIONREQUIREMENT", s.PARTICIPATIONREQUIREMENT},
        {"PERFORMANCEANYCHOICE", s.PERFORMANCEANYCHOICE},
        {"PERFORMANCECORRECTCHOICE", s.PERFORMANCECORRECTCHOICE},
        {"PERFORMANCEMAXPOINTS", s.PERFORMANCEMAXPOINTS},
        {"CLASSREGISTRATION", s.CLASSREGISTRATION},
        {"CMS", s.CMS},
        {"WEBCODE", s.WEBCODE},
    };
}

// A setting's value that the typed layout gives back as it was: the reader
// trims it, and takes each character ConfigFileCarries names as written.
inline bool SettingCarried(const std::string& v)
{
    return v == Trim(v) && std::all_of(v.begin(), v.end(), ConfigFileCarries);
}

// The settings saved and loaded again: every value the layout carries comes
// back as it was, the version keys as the running program's, and the flags
// as the edition takes them.
inline void ExpectSettingsReadBack(const std::string& what, const CourseSettings& saved,
                                   const CourseSettings& loaded, bool k12)
{
    const auto was = TextSettings(saved);
    const auto now = TextSettings(loaded);
    for (size_t i = 0; i < was.size(); ++i)
        if (SettingCarried(was[i].second))
            ExpectSame(what + ": " + was[i].first, was[i].second, now[i].second);
    ExpectSame(what + ": QUIBBO.EXE.MAJOR", ProgramVersionMajor(), loaded.QuibboExeMajor);
    ExpectSame(what + ": QUIBBO.EXE.MINOR", ProgramVersionMinor(), loaded.QuibboExeMinor);
    ExpectSame(what + ": QUIBBO.EXE.REV", ProgramVersionRev(), loaded.QuibboExeRev);
    ExpectSame(what + ": ENABLEWEBVOTING", saved.ENABLEWEBVOTING, loaded.ENABLEWEBVOTING);
    ExpectSame(what + ": ACCEPTUNREGISTEREDVOTES", k12 ? saved.ACCEPTUNREGISTEREDVOTES : true,
               loaded.ACCEPTUNREGISTEREDVOTES);
    ExpectSame(what + ": DISPLAYSTUDENTID", k12 && saved.DISPLAYSTUDENTID, loaded.DISPLAYSTUDENTID);
}

} // namespace quibbo::fuzz
