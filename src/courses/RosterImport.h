#pragma once
// What the readers of the course-management systems' roster exports share:
// how an export is read and its passes run, the choice of reader by the CMS
// setting, and the message that the export was not found.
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

// An export as its readers see it: the file's text, without a UTF-8
// byte-order mark in front, and its lines as views into that text (so it
// stays where it is); and where the rows that a reader leaves out are named.
struct ExportLines {
    ExportLines() = default;
    ExportLines(const ExportLines&) = delete;
    ExportLines& operator=(const ExportLines&) = delete;

    std::string text;
    std::vector<std::string_view> lines;
    // The file, as the event log names it, and whether its text is UTF-8.
    std::string file;
    bool utf8 = false;
    // The event-log lines of the read; none when the log takes none.
    std::vector<std::string>* log = nullptr;
    // The lines counted up to the last row left out.
    LineCounter counted;
};

// Reads the export's lines, its cells split at `delimiter`. A file whose
// lines end in LF alone reads as one line holding them all, LFs included
// (the readers' one-text passes walk it as rows, CsvRows). A file that holds
// a CR reads as a file of CR LF lines: every CR LF, CR and LF alone outside
// a quoted cell ends a line (CsvRows), so lines ended one way and another
// give the rows that CR LF throughout gives, and a line break inside a
// quoted cell (a spreadsheet's line break within one cell) stays in its
// line. `utf8`, when given, tells whether the text is UTF-8
// (ReadRosterText); `log`, when given, gets a line for each double quote
// that would open a cell over a line break but is read as a character
// (LogUnclosedQuotes), and is where the rows left out are named later
// (TakeDataRow). False when the file cannot be read.
bool ReadExportLines(const std::filesystem::path& file, ExportLines& read, char delimiter, bool* utf8 = nullptr,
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
// The same, without a copy where the text holds no `part`: the text itself,
// else the text without it, kept in `kept`.
std::string_view RemoveAll(std::string_view text, std::string_view part, std::string& kept);
// True when the text is empty once its blanks and double quotes are gone.
bool IsBlankWithoutQuotes(std::string_view text);
// Field `column` of a split row, trimmed; RosterRowFailure when the row has
// no such column (a column index of -1, which the header did not name: for
// every row).
std::string RowField(const std::vector<std::string>& fields, int column);
std::string_view RowField(const std::vector<std::string_view>& fields, int column);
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
};

void MissingRoster(Store& store, const CmsExport& cms);

// The lines of an export, as ExportLines holds them.
using ExportLineViews = std::vector<std::string_view>;

// A pass of a reader over its export's lines (`read.lines`), writing the
// roster table; each data row taken through TakeDataRow.
using RosterPass = std::function<void(RosterTable& roster, ExportLines& read)>;

// Leaves out the row that `failure` refused, the record it was going to
// (`record`) blanked unless it was taken, with a line in the event log
// naming the row by its line in `text`, the text that the row is a view
// into, whose first line is the file's first.
void LeaveRowOut(RosterTable& roster, ExportLines& read, std::string_view text, std::string_view row,
                 const RosterRowFailure& failure, int record);

// Takes one data row of a pass (a view into `text`, as LeaveRowOut): `take`
// stores it. A row that it cannot take (RosterRowFailure) is left out and
// the pass goes on; one after which no row can be taken ends the pass, the
// failure going on to the pass's caller, which keeps the rows taken.
template <class Take>
void TakeDataRow(RosterTable& roster, ExportLines& read, std::string_view text, std::string_view row, Take&& take)
{
    const int record = roster.RosterCount;
    try {
        take();
    } catch (const RosterRowFailure& failure) {
        LeaveRowOut(roster, read, text, row, failure, record);
        if (failure.rest)
            throw;
    }
}

// How every reader starts: RosterCount becomes 1, the export is read from
// the course folder into `read` (TextIsUtf8 telling whether its text is
// UTF-8, its quotes read as characters and the rows left out going to
// ReadLog) and `firstPass` runs over its lines. False, once the
// missing-roster box is done (RosterCount 0), when the export cannot be
// read or the pass fails outside a row; true otherwise, the roster as the
// pass left it, for the reader to go on.
bool ReadCmsExport(Store& store, const CmsExport& cms, ExportLines& read, const RosterPass& firstPass);

// A later pass over the same lines, RosterCount starting again at 1; a
// failure outside a row leaves RosterCount 0, without a word.
void RetryRosterPass(RosterTable& roster, ExportLines& read, const RosterPass& pass);

// The read of a reader that tries its export twice: `firstPass` as in
// ReadCmsExport and, when that left no row, `retryPass` as in
// RetryRosterPass; a retry that leaves no row shows the missing-roster box
// as well.
void ReadCmsExportTwice(Store& store, const CmsExport& cms, const RosterPass& firstPass, const RosterPass& retryPass);

// Calls `take` with each line of the export after the first (the header)
// that is not blank, each taken through TakeDataRow.
template <class Take>
void ForEachDataRow(RosterTable& roster, ExportLines& read, Take&& take)
{
    for (size_t i = 1; i < read.lines.size(); ++i) {
        const std::string_view row = read.lines[i];
        if (!IsBlank(row))
            TakeDataRow(roster, read, read.text, row, [&] { take(row); });
    }
}

// The same with each row that a walk (CsvRows) of the export's text, or of
// a line of it, has still to give, after its header: the rows are walked as
// they are taken, so a pass that stops at a row leaves the rest of the text
// alone.
template <class Take>
void ForEachDataRow(RosterTable& roster, ExportLines& read, CsvRows& rows, Take&& take)
{
    for (std::string_view row; rows.Next(row);)
        if (!IsBlank(row))
            TakeDataRow(roster, read, read.text, row, [&] { take(row); });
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
