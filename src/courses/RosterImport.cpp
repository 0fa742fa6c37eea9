/*
 * Supplies what every course-system roster reader shares. ReadCmsExport starts each reader: it
 * reads the export from the course folder into an ExportLines, whose rows are views into its own
 * text, then runs the reader's pass. A failed read or pass becomes the missing-roster box. Inside
 * a pass each data row goes through TakeDataRow, where RowField, TakeRowStudentID and
 * NextRosterRecord throw RosterRowFailure for a row they cannot take and LeaveRowOut logs it;
 * RosterReaders picks the reader by the CMS setting.
 */
#include "courses/RosterImport.h"

#include "courses/CmsRosterReaders.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "store/Files.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>

namespace quibbo {

bool ReadExportLines(const std::filesystem::path& file, ExportLines& read, char delimiter,
                     StudentCellsOf studentCells, bool* utf8, std::vector<std::string>* log)
{
    bool isUtf8 = false;
    // Rows are cleared first, so a file that cannot be read leaves none behind.
    read.rows.clear();
    if (!ReadRosterText(file, read.text, isUtf8))
        return false;
    if (utf8)
        *utf8 = isUtf8;
    read.file = file.string();
    read.utf8 = isUtf8;
    read.log = log;
    const std::string_view text = read.text;
    // No CR anywhere means every line ends in LF alone.
    read.oneLine = text.find('\r') == std::string_view::npos;
    CsvRows rows(text, delimiter);
    for (std::string_view row; rows.Next(row);) {
        read.rows.push_back({row, rows.Cells()});
        // Once the header row is cut, the cells it names get the student-ID and name treatment in
        // every later row.
        if (read.rows.size() == 1 && studentCells)
            rows.TakeCells(studentCells(read.rows.front().cells));
    }
    // The text after the last line end, when there is any, is a row.
    if (read.rows.size() > 1 && read.rows.back().text.empty())
        read.rows.pop_back();
    if (log)
        LogQuotes(file.string(), text, rows, isUtf8, *log);
    return true;
}

std::filesystem::path ExportFile(const Store& store, const std::string& fileName)
{
    return store.CourseFolder / fileName;
}

bool IsBlank(std::string_view text)
{
    // Only spaces count as blank: an empty text is blank, while one holding a tab is not.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string RemoveAll(std::string text, std::string_view part)
{
    // With nothing to remove, or no occurrence, the text comes back as it is.
    if (part.empty() || text.find(part) == std::string::npos)
        return text;
    if (part.size() == 1) {
        text.erase(std::remove(text.begin(), text.end(), part[0]), text.end());
        return text;
    }
    // One pass, copying the stretches between the parts.
    std::string kept;
    kept.reserve(text.size());
    size_t from = 0;
    // Matches are found left to right without overlap: removing "--" turns "a--b--c" into "abc"
    // and "---" into "-".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
        kept.append(text, from, at - from);
        from = at + part.size();
    }
    kept.append(text, from);
    return kept;
}

namespace {

// Fails the row when it has no field `column`.
void NeedField(size_t fields, int column)
{
    // A column the header did not name fails every row alike, so rest ends the pass.
    if (column < 0)
        throw RosterRowFailure{"the header names no column that the reader takes", true};
    if (static_cast<size_t>(column) >= fields)
        throw RosterRowFailure{"it has " + std::to_string(fields) + (fields == 1 ? " cell" : " cells") +
                               " and the reader takes cell " + std::to_string(column + 1)};
}

} // namespace

std::string RowField(const RowCells& cells, int column)
{
    NeedField(cells.size(), column);
    // Quotes come off before trimming, so blanks that were inside the quotes go too.
    return Trim(RemoveQuotes(cells[static_cast<size_t>(column)]));
}

void TakeRowStudentID(RosterEntry& entry, std::string id, std::string_view written)
{
    // Only this row is left out; later rows are still tried.
    if (IsBlank(id))
        throw RosterRowFailure{ShortStudentId(0)};
    TakeStudentID(entry, std::move(id), std::string(written));
}

RosterEntry& NextRosterRecord(RosterTable& roster)
{
    // Any count from 0 to kMaxRow, the last included, names a record; past that no later row fits
    // either, hence rest.
    if (roster.RosterCount < 0 || roster.RosterCount > RosterTable::kMaxRow)
        throw RosterRowFailure{TableFull(), true};
    return roster.Roster[static_cast<size_t>(roster.RosterCount)];
}

void LeaveRowOut(RosterTable& roster, ExportLines& read, const ExportRow& row, const RosterRowFailure& failure,
                 int record)
{
    // The record is blanked only while RosterCount still names it, that is, when the row failed
    // before it was counted.
    if (roster.RosterCount == record && record >= 0 && record <= RosterTable::kMaxRow)
        roster.Roster[static_cast<size_t>(record)] = RosterEntry{};
    // Without a log, or once leftOut stops naming rows one by one, nothing more is written here.
    if (!read.log || !read.leftOut.Name(*read.log, [&](size_t more) { return MoreRowsLeftOutLine(read.file, more); }))
        return;
    // The row's offset in the text gives its line, which needs the row views to point into
    // read.text.
    const size_t line = read.counted.LineAt(read.text, static_cast<size_t>(row.text.data() - read.text.data()));
    read.log->push_back(RowLeftOutLine(read.file, line, failure.why, failure.rest, row.text, read.utf8));
}

std::string DownloadRosterText(const std::string& request, const std::string& file, const std::string& gap)
{
    return request + "and place a copy in your course folder with the filename \"" + file + "\".\r\n\r\n" +
           kSessionsWithoutRoster + gap + "but may not display or export in the proper format until after the \"" +
           file + "\" file has been added to your course folder.";
}

void MissingRoster(Store& store, const std::string& system, const std::string& rosterToolText,
                   const std::string& downloadText, const std::string& downloadSystem)
{
    RosterTable& roster = store.roster;
    // The box shows only while RosterMessageShown is unset; later calls only zero the count.
    if (!roster.RosterMessageShown) {
        // The roster tool's text needs both a tool text and Rostavon.exe in the course folder.
        const bool tool = !rosterToolText.empty() && FileExists(store.CourseFolder / "Rostavon.exe");
        // The download text goes under downloadSystem when one is given; otherwise the system's
        // name is the title.
        const std::string& title = tool || downloadSystem.empty() ? system : downloadSystem;
        store.messages.Show(tool ? rosterToolText : downloadText, MsgButtons::Ok, MsgIcon::Information,
                            title + " Roster not found");
        roster.RosterMessageShown = true;
    }
    roster.RosterCount = 0;
}

void MissingRoster(Store& store, const CmsExport& cms)
{
    MissingRoster(store, cms.system, cms.toolText, cms.downloadText, cms.downloadSystem);
}

bool ReadCmsExport(Store& store, const CmsExport& cms, ExportLines& read, const RosterPass& pass)
{
    RosterTable& roster = store.roster;
    // Counting starts at 1, so the first row taken goes to record 1 (NextRosterRecord).
    roster.RosterCount = 1;
    roster.ReadLog.clear();
    bool ok = ReadExportLines(ExportFile(store, cms.file), read, cms.delimiter, cms.studentCells, &roster.TextIsUtf8,
                              store.log.Above(0) ? &roster.ReadLog : nullptr);
    if (ok) {
        try {
            pass(roster, read);
        } catch (const RosterRowFailure& failure) {
            // A rest failure passed on by TakeDataRow keeps the rows taken and counts as success;
            // any other failure arriving here came from outside a row and fails the read.
            ok = failure.rest;
        }
    }
    if (!ok)
        MissingRoster(store, cms);
    return ok;
}

void ReadCmsExportRows(Store& store, const CmsExport& cms, const RosterPass& pass)
{
    ExportLines read;
    // A count still at 1 or below after a successful pass means no row was taken, which is shown
    // the same way as a missing export.
    if (ReadCmsExport(store, cms, read, pass) && store.roster.RosterCount <= 1)
        MissingRoster(store, cms);
}

RosterReaders::RosterReaders()
{
    const struct {
        const char* cms;
        void (*reader)(Store&);
        const char* file;
    } table[] = {
        {"WEB CT V", ReadWebCtRoster, "class.txt"},
        {"WEB CT", ReadWebCtRoster, "class.txt"},
        {"ANGEL", ReadAngelRoster, "gradebook.csv"},
        {"D2L", ReadD2LRoster, "gradesexport.csv"},
        {"BB", ReadBlackboardRoster, "gb_export.csv"},
        {"BLACKBOARD", ReadBlackboardRoster, "gb_export.csv"},
        {"BB73", ReadBlackboardRoster, "gb_export.csv"},
        {"BB80", ReadBlackboardRoster, "gb_export.csv"},
        {"MOODLE", ReadMoodleRoster, "MoodleRoster.txt"},
        {"SAKAI", ReadSakaiRoster, "sakaigradebook.csv"},
        {"WEB CT CE 4.1", ReadWebCtCE41Roster, "class.txt"},
        {"WEB CT CE 6.1", ReadWebCtCE61Roster, "class.txt"},
    };
    for (const auto& system : table) {
        // Several CMS values share a reader and a file, e.g. "BB" and "BLACKBOARD".
        readers_[system.cms] = system.reader;
        files_[system.cms] = system.file;
    }
}

std::string RosterReaders::ExportFileName(const std::string& cms) const
{
    // Names are matched exactly, case and spacing included; an unknown name gives an empty file
    // name.
    const auto file = files_.find(cms);
    return file == files_.end() ? std::string() : file->second;
}

bool RosterReaders::ReadCmsRoster(Store& store, const std::string& cms)
{
    const auto reader = readers_.find(cms);
    // An unknown CMS value runs nothing and returns false.
    if (reader == readers_.end())
        return false;
    reader->second(store);
    return true;
}

} // namespace quibbo
