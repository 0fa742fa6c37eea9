#pragma once
// Session resume: the newest session log read back into the question and
// student tables and the answer key, the loans of its named rows made again,
// and the question counter set after its last question.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quibbo {

class Store;

// The remotes' roles and the start-up's flag that the resume sets.
struct ResumeBarState {
    bool& Registering;
    std::string& InstructorID;
    bool& StartUpMode;
};

// 5 when the cell holds "E" or "e" anywhere, else 4 for D, 3 for C, 2 for B,
// 1 for A; 6 (no answer) for anything else.
std::int16_t AnswerFromLogCell(std::string_view cell);

// Splits one log row at commas outside double quotes into `cells` (reused
// between calls; its size is the number of cells). Quotes are dropped, two
// quotes inside quotes stand for one, cells are not trimmed, and an empty
// last cell is dropped, so an empty line gives no cell.
void SplitLogRow(std::string_view line, std::vector<std::string>& cells);

struct SessionLogRead {
    bool Opened = false;   // the file could be read
    int Questions = 0;     // Q; 0 when the header could not be read
    int Rows = 0;          // remote rows restored (StudentCount)
    int SkippedRows = 0;   // rows that could not be read (each logged)
    bool Readable() const { return Opened && Questions > 0; }
};

// Reads CourseFolder/name into the tables (emptied first) and the answer
// key, lends the named rows' remotes again, sets StudentCount and
// NextQuestionNumber := Q, and renames the last title of the question box's
// list to the default title of the next question.
SessionLogRead LoadSessionLog(Store& store, const std::string& name);

// The welcome screen's Resume tile: prepares the course data as the Start
// tile does, reads the newest log back and goes on with its numbering under
// its name. When there is no log, or it cannot be read, a new session is
// named instead (so an unreadable log is never overwritten). Ends the
// start-up loop; the caller unloads the welcome screen.
SessionLogRead ResumeLastSession(Store& store, ResumeBarState bar);

} // namespace quibbo
