#pragma once
// A course folder of 3,999 students, each with a registered remote, for the
// benchmarks of the roster load and the start-up.
#include "support/TempDir.h"

#include <cstdio>
#include <string>

namespace quibbo::test {

inline void WriteLargeCourse(const std::filesystem::path& dir)
{
    std::string roster, remotes;
    for (int i = 0; i < 3999; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "Last%04d,First%04d,S%06d\r\n", (i * 7919) % 3999, i, i);
        roster += line;
        std::snprintf(line, sizeof line, "#%X,\"S%06d\"\r\n", 0x100000 + i, i);
        remotes += line;
    }
    WriteBytes(dir / "Roster.txt", roster);
    WriteBytes(dir / "SessionData/RemoteID.csv", remotes);
}

inline void WriteLargeCourse(const TempDir& dir) { WriteLargeCourse(dir.path()); }

} // namespace quibbo::test
