#pragma once
// A course folder with the roster readers installed, and helpers to place an
// export in it and to see what a reader left in the roster table.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Files.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quibbo::test {

inline std::filesystem::path RosterFixture(const std::string& name)
{
    return std::filesystem::path(QUIBBO_FIXTURES) / "rosters" / name;
}

// The text with each LF in it ended by `end` instead.
inline std::string EndedBy(std::string text, const std::string& end)
{
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + end.size()))
        text.replace(at, 1, end);
    return text;
}

// One student as a reader stores it: ID, first name, last name.
struct Student {
    std::string id, first, last;
    bool operator==(const Student&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Student& s)
{
    return os << "{" << s.id << ", " << s.first << ", " << s.last << "}";
}

// One format: the CMS value, its reader and its export's name.
struct Format {
    const char* cms;
    void (*read)(Store&);
    const char* exportName;
};

struct RosterReaderTest : ::testing::Test {
    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    Store store{clock, boxes};
    RosterReaders readers;

    RosterReaderTest()
    {
        store.CourseFolder = dir.path();
        store.registrations.RemoteIDFile = (dir / "SessionData/RemoteID.csv").string();
        store.settings.CLASSREGISTRATION = "2";
    }

    void Place(const std::string& fixture, const std::string& exportName)
    {
        WriteBytes(dir / exportName, ReadBytes(RosterFixture(fixture)));
    }
    void Write(const std::string& exportName, const std::string& bytes) { WriteBytes(dir / exportName, bytes); }

    // Runs a reader as LoadRoster does: on an emptied table, the message not
    // shown yet.
    void Read(void (*read)(Store&))
    {
        boxes.shown.clear();
        store.roster.ClearRoster();
        store.roster.RosterMessageShown = false;
        read(store);
    }

    // Records 1 to RosterCount - 1: the rows of a reader that counts N + 1.
    std::vector<Student> Rows(int first = 1, int last = -1) const
    {
        if (last < 0)
            last = store.roster.RosterCount - 1;
        std::vector<Student> out;
        for (int i = first; i <= last; ++i) {
            const auto& e = store.roster.Roster[i];
            out.push_back({e.StudentID, e.FirstName, e.LastName});
        }
        return out;
    }
    // Every record whose student ID is not blank, from record 0 on.
    std::vector<Student> Filled() const
    {
        std::vector<Student> out;
        for (const auto& e : store.roster.Roster)
            if (!e.StudentID.empty())
                out.push_back({e.StudentID, e.FirstName, e.LastName});
        return out;
    }
    // The event log's lines, each without its time and the quotes around.
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> out;
        for (const auto& line : SplitLines(ReadBytes(store.log.EventLogFile))) {
            const size_t from = line.find(" , ") + 3;
            out.push_back(line.substr(from, line.size() - from - 1));
        }
        return out;
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> out;
        for (const auto& b : boxes.shown)
            out.push_back(b.title);
        return out;
    }
};

} // namespace quibbo::test
