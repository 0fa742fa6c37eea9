#pragma once
// The roster readers of the course-management systems' exports. Each reads
// its export from the course folder into the roster table, which LoadRoster
// has emptied, and leaves RosterCount as the roster's users expect: one above
// the last row written (WebCT Vista: the last row), or 0 after a failure, when
// the "... Roster not found" box may have been shown (once per load).
#include <vector>
#include <string>

namespace quibbo {

class RosterTable;
class Store;

// gradesexport.csv ("D2L").
void ReadD2LRoster(Store& store);
// class.txt of WebCT Campus Edition: "WEB CT CE 4.1" (LF lines, else the
// 6.1 reader) and "WEB CT CE 6.1".
void ReadWebCtCE41Roster(Store& store);
void ReadWebCtCE61Roster(Store& store);
// class.txt of WebCT Vista ("WEB CT V", "WEB CT").
void ReadWebCtRoster(Store& store);
// sakaigradebook.csv ("SAKAI").
void ReadSakaiRoster(Store& store);
// gradebook.csv ("ANGEL").
void ReadAngelRoster(Store& store);
// gb_export.csv ("BB", "BLACKBOARD", "BB73", "BB80").
void ReadBlackboardRoster(Store& store);
// MoodleRoster.txt ("MOODLE").
void ReadMoodleRoster(Store& store);

// Swaps columns of records 0..count back under the header's names kept in
// record 0, after a WebCT Vista read that stopped early.
void NormalizeRosterColumns(RosterTable& roster, int count);

} // namespace quibbo
