// WebCT Campus Edition: class.txt, columns by the header's names "User ID",
// "First Name" and "Last Name", else columns 2, 1 and 0. A row is taken when
// its second field is not blank. Cells as spreadsheets read them
// (ReadExportLines), without their quotes; the header's names keep theirs.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "platform/MessageBoxes.h"
#include "store/Files.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "class.txt";
const char* const kSystem = "WebCT Campus Edition";

StudentCells TakenCells(const RowCells& header);

const CmsExport kExport41{
    kFile, kSystem,
    "To integrate Quibbo with your WebCT Campus Edition, please open the 'Rostavon' \r\n"
    "executable and follow instructions to synchronize your WebCT Campus Edition gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "but you won't be able to easily upload it to your WebCT Campus Edition gradebook until after \r\n"
        "you've first imported your student roster using the 'Rostavon'.",
    DownloadRosterText(
        "To integrate Quibbo with your WebCT Campus Edition , you must download your WebCT Campus Edition Gradebook \r\n",
        kFile, "\r\n"),
    "", ',', TakenCells};

// The download text of the 6.1 reader has a title of its own.
const CmsExport kExport61{
    kFile, kSystem,
    "To integrate Quibbo with your WebCT Campus Edition, please open the 'Rostavon' "
    "executable and follow instructions to synchronize your WebCT Campus Edition gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "but you won't be able to easily upload it to your WebCT Campus Edition gradebook until after \r\n"
        "you've first imported your student roster using the 'Rostavon'.",
    DownloadRosterText("To integrate Quibbo with your WebCT Campus Edition {Ver 6, 6.1, 6.1.2}, "
                       "you must download your WebCT Campus Edition {Ver 6, 6.1, 6.1.2}\r\n"
                       "Gradebook ",
                       kFile, "\r\n"),
    "WebCT Campus Edition {Ver 6, 6.1, 6.1.2}", ',', TakenCells};

struct Columns {
    int id = 2;
    int first = 1;
    int last = 0;
};

// Names not found keep their default columns; the rightmost of a name
// counts. The header keeps its quotes, so a quoted name is not found.
Columns LookUpHeader(const RowCells& header)
{
    int id = -1, first = -1, last = -1;
    for (size_t i = 0; i < header.size(); ++i) {
        const int at = static_cast<int>(i);
        if (SameText(header[i], "User ID"))
            id = at;
        if (SameText(header[i], "First Name"))
            first = at;
        if (SameText(header[i], "Last Name"))
            last = at;
    }
    Columns c;
    if (id >= 0)
        c.id = id;
    if (first >= 0)
        c.first = first;
    if (last >= 0)
        c.last = last;
    return c;
}

StudentCells TakenCells(const RowCells& header)
{
    const Columns c = LookUpHeader(header);
    return {{static_cast<size_t>(c.id)}, {static_cast<size_t>(c.first), static_cast<size_t>(c.last)}};
}

// A row is taken when its second field is not blank.
void TakeRow(RosterTable& roster, const Columns& c, const RowCells& cells)
{
    if (RowField(cells, 1).empty())
        return;
    std::string id = RowField(cells, c.id);
    RosterEntry& e = NextRosterRecord(roster);
    e.FirstName = RowField(cells, c.first);
    e.LastName = RowField(cells, c.last);
    TakeRowStudentID(e, std::move(id), cells[static_cast<size_t>(c.id)]);
    ++roster.RosterCount;
}

// Blanks the IDs and names of every record, not LastNameCopy.
void ClearRosterNames(RosterTable& roster)
{
    for (auto& e : roster.Roster) {
        e.StudentID.clear();
        e.FirstName.clear();
        e.LastName.clear();
    }
}

// The rows under the header (a blank header, an empty first line
// included, names no column: the default columns).
void ReadRows(RosterTable& roster, ExportLines& read)
{
    if (read.rows.empty())
        return;
    ClearRosterNames(roster);
    RowsUnderHeader(LookUpHeader, TakeRow)(roster, read);
}

// The 4.1 reader reads the first line read as its text: the whole export
// when its lines end in LF alone, else its header alone, so that it finds
// no row. An empty first line (a CR LF file that starts with a blank line)
// holds no header row: the read fails rather than taking the real header
// row for a student.
void Read41Export(RosterTable& roster, ExportLines& read)
{
    if (read.rows.empty())
        return;
    if (read.oneLine)
        ReadRows(roster, read);
    else if (read.rows.front().text.empty())
        throw RosterRowFailure{"the file has no header"};
}

} // namespace

// An export there but without rows is read again by the 6.1 reader.
void ReadWebCtCE41Roster(Store& store)
{
    ExportLines read;
    if (!ReadCmsExport(store, kExport41, read, Read41Export) || store.roster.RosterCount > 1)
        return;
    if (FileExists(ExportFile(store, kFile)))
        ReadWebCtCE61Roster(store);
    else
        MissingRoster(store, kExport41);
}

// An export there but without rows is reported as unreadable.
void ReadWebCtCE61Roster(Store& store)
{
    store.roster.ClearRoster();
    ExportLines read;
    if (!ReadCmsExport(store, kExport61, read, ReadRows) || store.roster.RosterCount > 1)
        return;
    if (FileExists(ExportFile(store, kFile))) {
        const std::string unable = std::string("Unable to read ") + kFile;
        store.messages.Show(unable + ", The file may be corrupt.", MsgButtons::Ok, MsgIcon::Information, unable);
        return;
    }
    MissingRoster(store, kExport61);
}

} // namespace quibbo
