/*
 * Test helpers that turn ordered (key, value) rows into the exact bytes of Config.CSV, so tests
 * can compare a saved file byte for byte or seed one before a load. DefaultRows supplies the
 * expected default rows, and AllSettings flattens a CourseSettings into texts for comparing two
 * stores. CourseFolderTest gives each test its own temporary course folder and a Store built on a
 * fake clock and scripted message boxes.
 */
#pragma once
// Shared by the Config.CSV tests: a course folder with a fresh store, and the
// two line layouts of the file built from (key, value) rows.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/CourseSettings.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quibbo::test {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Each row becomes three quoted fields, the last one empty, ended by CR LF: {"TIMER", "0"} gives
// "TIMER","0","" then CR LF. Keys and values are pasted in unescaped, so a quote or comma in them
// lands in the text as is.
inline std::string TypedLayout(const Rows& rows)
{
    std::string text;
    for (const auto& [k, v] : rows)
        text += '"' + k + "\",\"" + v + "\",\"\"\r\n";
    return text;
}

// Same as TypedLayout except for a blank before each comma: {"TIMER", "0"} gives "TIMER" ,"0" ,""
// then CR LF.
inline std::string ParameterLayout(const Rows& rows)
{
    std::string text;
    for (const auto& [k, v] : rows)
        text += '"' + k + "\" ,\"" + v + "\" ,\"\"\r\n";
    return text;
}

// The 29 keys of a default Config.CSV in file order, with their values.
inline Rows DefaultRows()
{
    // The three version rows come from the running program, so the expected text follows whatever
    // build runs the tests.
    return {{"QUIBBO.EXE.MAJOR", ProgramVersionMajor()},
            {"QUIBBO.EXE.MINOR", ProgramVersionMinor()},
            {"QUIBBO.EXE.REV", ProgramVersionRev()},
            {"MARKORA.EXE.MAJOR", ""},
            {"MARKORA.EXE.MINOR", ""},
            {"MARKORA.EXE.REV", ""},
            {"COURSENAME", ""},
            {"FREQUENCY1", "A"},
            {"FREQUENCY2", "A"},
            {"COMMANDBARSIZE", "SMALL"},
            {"INSTRUCTORREMOTE", ""},
            {"FREQUENCYALERT", "0"},
            {"TIMER", "0"},
            {"SHOWGRID", "FALSE"},
            {"SHOWGRIDVOTES", "FALSE"},
            {"CHARTTYPE", "1"},
            {"SHOWQUESTIONBOX", "FALSE"},
            {"PARTICIPATIONPOINTS", ""},
            {"PARTICIPATIONREQUIREMENT", "1"},
            {"PERFORMANCEANYCHOICE", "0"},
            {"PERFORMANCECORRECTCHOICE", "1"},
            {"PERFORMANCEMAXPOINTS", "-1"},
            {"CLASSREGISTRATION", "2"},
            {"CMS", "GENERAL"},
            {"WEBCODE", ""},
            {"ACCEPTUNREGISTEREDVOTES", "TRUE"},
            {"INTEGRATE", "0"},
            {"DISPLAYSTUDENTID", "FALSE"},
            {"ENABLEWEBVOTING", "FALSE"}};
}

// Every setting as text, the version texts held in memory included.
inline std::vector<std::string> AllSettings(const CourseSettings& s)
{
    // Four entries: the three version texts, then everything else as the single text
    // CourseSettingsText makes, so a mismatch shows whether the versions or the rest differ.
    std::vector<std::string> all = {s.QuibboExeMajor, s.QuibboExeMinor, s.QuibboExeRev};
    all.push_back(CourseSettingsText(s));
    return all;
}

inline std::string Fixture(const std::string& name)
{
    // QUIBBO_FIXTURES names the fixture root; the file is returned as raw bytes, line ends
    // included.
    return ReadBytes(std::filesystem::path(QUIBBO_FIXTURES) / "store" / name);
}

class CourseFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SessionData must exist before any save, because SaveCourseSettings returns false without
        // that folder and creates nothing.
        store.CourseFolder = dir.path();
        std::filesystem::create_directories(dir / "SessionData");
    }
    // Spelled in the program's own case; tests that put the file on disk in another case rely on
    // the lookup ignoring case.
    std::filesystem::path Config() const { return dir / "SessionData" / "Config.CSV"; }

    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    // Declared after clock and boxes, so both are built before the Store that is given them, and
    // the Store is destroyed first.
    Store store{clock, boxes};
};

} // namespace quibbo::test
