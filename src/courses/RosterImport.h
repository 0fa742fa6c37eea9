#pragma once
// What the readers of the course-management systems' roster exports share:
// how an export is read into rows and cells and its rows are taken, the
// choice of reader by the CMS setting, and the message that the export was
// not found.
#include "store/Roster.h"
#include "store/Text.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quibbo {

class Store;

// The cells of a row as the walk cut them (CsvRows::Cells): views into the
// export's text, each as the export writes it, quotes and blanks kept.
using RowCells = std::vector<std::string_view>;

// The cells that a reader takes as a student ID or a name, by the export's
// header row (CsvRows::TakeCells).
using StudentCellsOf = StudentCells (*)(const RowCells& header);

// One row of an export, a view into its text, and its cells.
struct ExportRow {
    std::string_view text;
    RowCells cells;
};

// An export as its readers see it: the file's text, without a UTF-8
// byte-order mark in front, and its rows (views into that text, so it stays
// where it is); and where the rows that a reader leaves out are named.
struct ExportLines {
    ExportLines() = default;
    ExportLines(const ExportLines&) = delete;
    ExportLines& operator=(const ExportLines&) = delete;

    std::string text;
    // Every row of the text, the header first, as one walk cut them
    // (CsvRows): a line ends at CR LF, CR or LF alone outside a quoted cell.
    std::vector<ExportRow> rows;
    // The file's lines end in LF alone: read line by line, it is one line
    // holding every row (the WebCT Campus Edition 4.1 reader reads only
    // such a file).
    bool oneLine = false;
    // The file, as the event log names it, and whether its text is UTF-8.
    std::string file;
    bool utf8 = false;
    // The event-log lines of the read; none when the log takes none.
    std::vector<std::string>* log = nullptr;
    // The lines counted up to the last row left out, and the rows left out
    // named so far.
    LineCounter counted;
    RowNotes leftOut;
};

// Reads the export's text and walks it into rows (CsvRows), read as
// spreadsheets read them whatever the line ends: every CR LF, CR and LF
// alone outside a quoted cell ends a row, and a line break inside a quoted
// cell (a spreadsheet's line break within one cell) stays in its row; the
// cells of each row are cut at `delimiter` outside quoted cells, and those
// that `studentCells` names by the header, when given, hold a student ID's
// one line or a name's two at most. `utf8`, when given, tells whether the text is UTF-8
// (ReadRosterText); `log`, when given, gets the lines of the walk's quotes
// (LogQuotes), and is where the rows left out are named later
// (TakeDataRow). False when the file cannot be read.
bool ReadExportLines(const std::filesystem::path& file, ExportLines& read, char delimiter,
                     StudentCellsOf studentCells = nullptr, bool* utf8 = nullptr,
                     std::vector<std::string>* log = nullptr);

// A row that a reader cannot take, and why: it lacks a column that the
// reader reads, or the header names none (`rest`), or it would go beyond the
// table's last record (`rest`). Thrown inside a reader's pass: within
// TakeDataRow, the row is left out and the pass goes on, or, with `rest`,
// ends there, keeping the rows taken; outside a row the pass fails.
struct RosterRowFailure {
    std::string why;
    bool rest = false;  // no row after it can be taken either
};

// The export `fileName` in the course folder.
std::filesystem::path ExportFile(const Store& store, const std::string& fileName);
// True when the text is empty once trimmed.
bool IsBlank(std::string_view text);
// The text with every occurrence of `part` removed.
std::string RemoveAll(std::string text, std::string_view part);
// Cell `column` of a row as a reader takes it: without its double quotes,
// trimmed; RosterRowFailure when the row has no such cell (a column index
// of -1, which the header did not name: for every row).
std::string RowField(const RowCells& cells, int column);
// Stores the student ID that a reader took (`id`, as RowField gives it)
// beside the cell as the export writes it (TakeStudentID); a row whose ID
// is empty cannot be taken (RosterRowFailure).
void TakeRowStudentID(RosterEntry& entry, std::string id, std::string_view written);
// The record that the next row goes to (the one RosterCount names);
// RosterRowFailure when the table has no such record.
RosterEntry& NextRosterRecord(RosterTable& roster);

// What every "Roster not found" text says: sessions go on without the export.
// (Inline, so that it is set up before the readers' texts built from it.)
inline const std::string kSessionsWithoutRoster =
    "You may conduct sessions without this file in place; your student's voting information will be saved,";

// The "Roster not found" text for an export downloaded by hand: `request`
// (to download the system's gradebook), where the copy goes, the sentence
// above, `gap`, and that the data may not show or export properly until the
// file is there.
std::string DownloadRosterText(const std::string& request, const std::string& file, const std::string& gap);

// A reader that ended without rows: unless RosterMessageShown is set, an
// information box titled `system` + " Roster not found" (the roster tool's
// text when the course folder holds Rostavon.exe and a tool text is given,
// else the download text, under `downloadSystem` when one is given), and
// RosterMessageShown is set; in every case RosterCount becomes 0.
void MissingRoster(Store& store, const std::string& system, const std::string& rosterToolText,
                   const std::string& downloadText, const std::string& downloadSystem = "");

// One system's export: its file in the course folder and what its
// "Roster not found" box says (see MissingRoster).
struct CmsExport {
    std::string file;
    std::string system;
    std::string toolText;  // "" when the system has no roster tool
    std::string downloadText;
    std::string downloadSystem = "";  // "": the download text is titled `system` too
    char delimiter = ',';             // between the cells of a row
    StudentCellsOf studentCells = nullptr;  // the cells taken as a student ID or a name
};

void MissingRoster(Store& store, const CmsExport& cms);

// A pass of a reader over its export's rows (`read.rows`), writing the
// roster table; each data row taken through TakeDataRow.
using RosterPass = std::function<void(RosterTable& roster, ExportLines& read)>;

// Leaves out the row that `failure` refused, the record it was going to
// (`record`) blanked unless it was taken, with a line in the event log
// naming the row by its line in the export (the first RowNotes::kNamed
// rows so; the rest counted in one line).
void LeaveRowOut(RosterTable& roster, ExportLines& read, const ExportRow& row, const RosterRowFailure& failure,
                 int record);

// Takes one data row of a pass: `take` stores it. A row that it cannot take
// (RosterRowFailure) is left out and the pass goes on; one after which no
// row can be taken ends the pass, the failure going on to the pass's
// caller, which keeps the rows taken.
template <class Take>
void TakeDataRow(RosterTable& roster, ExportLines& read, const ExportRow& row, Take&& take)
{
    const int record = roster.RosterCount;
    try {
        take();
    } catch (const RosterRowFailure& failure) {
        LeaveRowOut(roster, read, row, failure, record);
        if (failure.rest)
            throw;
    }
}

// How every reader starts: RosterCount becomes 1, the export is read from
// the course folder into `read` (TextIsUtf8 telling whether its text is
// UTF-8, its quotes and the rows left out going to ReadLog) and `pass` runs
// over its rows. False, once the missing-roster box is done (RosterCount
// 0), when the export cannot be read or the pass fails outside a row; true
// otherwise, the roster as the pass left it, for the reader to go on.
bool ReadCmsExport(Store& store, const CmsExport& cms, ExportLines& read, const RosterPass& pass);

// The read of a reader whose export without a row to take shows the
// missing-roster box as a missing export does.
void ReadCmsExportRows(Store& store, const CmsExport& cms, const RosterPass& pass);

// Calls `take` with each row of the export after the first (the header)
// that holds more than blanks and quotes, each taken through TakeDataRow.
template <class Take>
void ForEachDataRow(RosterTable& roster, ExportLines& read, Take&& take)
{
    for (size_t i = 1; i < read.rows.size(); ++i) {
        const ExportRow& row = read.rows[i];
        if (!IsBlankRow(row.cells))
            TakeDataRow(roster, read, row, [&] { take(row); });
    }
}

// The pass of a reader that reads its layout off the header: `layoutOf(the
// header's cells)` once, then `take(roster, layout, cells)` for each data
// row (ForEachDataRow). An export without rows takes none.
template <class LayoutOf, class Take>
RosterPass RowsUnderHeader(LayoutOf layoutOf, Take take)
{
    return [layoutOf, take](RosterTable& roster, ExportLines& read) {
        if (read.rows.empty())
            return;
        const auto layout = layoutOf(read.rows.front().cells);
        ForEachDataRow(roster, read, [&](const ExportRow& row) { take(roster, layout, row.cells); });
    };
}

// The readers of the course-management systems by CMS value ("ANGEL",
// "WEB CT V", "WEB CT", "D2L", "BB", "BLACKBOARD", "BB73", "BB80", "MOODLE",
// "SAKAI", "WEB CT CE 4.1", "WEB CT CE 6.1"), each one's reader in place
// from construction. Any other value is not taken, so the plain roster file
// is read instead.
class RosterReaders final : public CmsRosterReader {
public:
    using Reader = std::function<void(Store&)>;
    RosterReaders();

    bool ReadCmsRoster(Store& store, const std::string& cms) override;
    std::string ExportFileName(const std::string& cms) const override;
    // Puts another reader in the place of a system's (a test's own).
    void Install(const std::string& cms, Reader reader) { readers_[cms] = std::move(reader); }

private:
    std::map<std::string, Reader> readers_;
    std::map<std::string, std::string> files_;
};

} // namespace quibbo
