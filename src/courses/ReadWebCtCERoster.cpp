// WebCT Campus Edition: class.txt, columns by the header's names "User ID",
// "First Name" and "Last Name", else columns 2, 1 and 0. Quotes stay in the
// fields (the roster drops them after the read). A row is taken when its
// second field is not blank.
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

const CmsExport kExport41{
    kFile, kSystem,
    "To integrate Quibbo with your WebCT Campus Edition, please open the 'Rostavon' \r\n"
    "executable and follow instructions to synchronize your WebCT Campus Edition gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "but you won't be able to easily upload it to your WebCT Campus Edition gradebook until after \r\n"
        "you've first imported your student roster using the 'Rostavon'.",
    DownloadRosterText(
        "To integrate Quibbo with your WebCT Campus Edition , you must download your WebCT Campus Edition Gradebook \r\n",
        kFile, "\r\n")};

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
    "WebCT Campus Edition {Ver 6, 6.1, 6.1.2}"};

struct Columns {
    int id = 2;
    int first = 1;
    int last = 0;
};

// Names not found keep their default columns; the rightmost of a name counts.
Columns LookUpHeader(std::string_view header)
{
    int id = -1, first = -1, last = -1;
    if (!IsBlank(header)) {
        const auto fields = SplitPieces(header, ',');
        for (size_t i = 0; i < fields.size(); ++i) {
            const int at = static_cast<int>(i);
            if (SameText(fields[i], "User ID"))
                id = at;
            if (SameText(fields[i], "First Name"))
                first = at;
            if (SameText(fields[i], "Last Name"))
                last = at;
        }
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

void TakeRow(RosterTable& roster, const Columns& c, std::string_view row)
{
    const auto fields = SplitPieceViews(row, ',');
    if (RowField(fields, 1).empty())
        return;
    RosterEntry& e = NextRosterRecord(roster);
    e.StudentID = RowField(fields, c.id);
    e.FirstName = RowField(fields, c.first);
    e.LastName = RowField(fields, c.last);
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

// The first line split into rows: the whole export when its lines end in LF.
// An empty first line (a CR LF file that starts with a blank line) has no
// header row: the read fails rather than taking the real header row for a
// student.
void Read41Export(RosterTable& roster, ExportLines& read)
{
    if (read.lines.empty())
        return;
    ClearRosterNames(roster);
    CsvRows rows(read.lines.front(), kExport41.delimiter);
    std::string_view header;
    if (!rows.Next(header))
        throw RosterRowFailure{"the file has no header"};
    const Columns c = LookUpHeader(header);
    ForEachDataRow(roster, read, rows, [&](std::string_view row) { TakeRow(roster, c, row); });
}

// Line by line, a line ending at CR LF, CR or LF alone (an export saved on
// Linux): the lines read are walked again as rows. An empty line stays a
// row, so an empty first line is still the (blank) header.
void Read61Export(RosterTable& roster, ExportLines& read)
{
    if (read.lines.empty())
        return;
    ClearRosterNames(roster);
    bool header = true;
    Columns c;
    const auto take = [&](std::string_view row) {
        if (header)
            c = LookUpHeader(row);
        else if (!IsBlank(row))
            TakeDataRow(roster, read, read.text, row, [&] { TakeRow(roster, c, row); });
        header = false;
    };
    for (const std::string_view line : read.lines) {
        CsvRows rows(line, kExport41.delimiter);
        std::string_view row;
        if (!rows.Next(row)) {
            take(row);
            continue;
        }
        do
            take(row);
        while (rows.Next(row));
    }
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
    if (!ReadCmsExport(store, kExport61, read, Read61Export) || store.roster.RosterCount > 1)
        return;
    if (FileExists(ExportFile(store, kFile))) {
        const std::string unable = std::string("Unable to read ") + kFile;
        store.messages.Show(unable + ", The file may be corrupt.", MsgButtons::Ok, MsgIcon::Information, unable);
        return;
    }
    MissingRoster(store, kExport61);
}

} // namespace quibbo
