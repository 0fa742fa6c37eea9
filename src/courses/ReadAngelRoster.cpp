// Angel: gradebook.csv with fixed columns (last name, first name, student ID)
// under a header row that is never looked at. Quotes stay in the fields.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "gradebook.csv";

const CmsExport kExport{
    kFile, "Angel",
    "To integrate Quibbo with your Angel, please open the 'Rostavon' executable\r\n"
    "and follow instructions to synchronize your Angel gradebook into your course folder .\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "you won't be able to easily upload it to your Angel gradebook until after \r\n"
        " you've first imported your student roster using the 'Rostavon'",
    DownloadRosterText("To integrate Quibbo with your Angel, you must download your Angel Gradebook \r\n", kFile,
                       "\r\n")};

// A row lacking its third field cannot be taken.
void TakeRow(RosterTable& roster, std::string_view row)
{
    const auto fields = SplitPieces(row, ',');
    const std::string id = RowField(fields, 2);
    if (id.empty())
        return;
    RosterEntry& e = NextRosterRecord(roster);
    e.FirstName = RowField(fields, 1);
    e.LastName = RowField(fields, 0);
    e.StudentID = id;
    ++roster.RosterCount;
}

// The last line read: the whole export when its lines end in LF.
void ReadLastLine(RosterTable& roster, ExportLines& read)
{
    const std::string_view text = read.lines.empty() ? std::string_view() : read.lines.back();
    if (IsBlank(text))
        return;
    CsvRows rows(text, kExport.delimiter);
    std::string_view header;
    if (rows.Next(header))
        ForEachDataRow(roster, read, rows, [&](std::string_view row) { TakeRow(roster, row); });
}

// Line by line after the header; an export without lines leaves RosterCount 0.
void ReadEachLine(RosterTable& roster, ExportLines& read)
{
    if (read.lines.empty()) {
        roster.RosterCount = 0;
        return;
    }
    ForEachDataRow(roster, read, [&](std::string_view row) { TakeRow(roster, row); });
}

} // namespace

// An export of CR LF lines is read line by line. Only a failure of the first
// pass shows the missing-roster message.
void ReadAngelRoster(Store& store)
{
    RosterTable& roster = store.roster;
    roster.ClearRoster();
    ExportLines read;
    if (ReadCmsExport(store, kExport, read, ReadLastLine) && roster.RosterCount <= 1)
        RetryRosterPass(roster, read, ReadEachLine);
}

} // namespace quibbo
