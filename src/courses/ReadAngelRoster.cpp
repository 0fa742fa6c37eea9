// Angel: gradebook.csv with fixed columns (last name, first name, student ID)
// under a header row that is never looked at. Cells as spreadsheets read
// them (ReadExportLines), without their quotes.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "gradebook.csv";

StudentCells TakenCells(const RowCells&) { return {{2}, {0, 1}}; }

const CmsExport kExport{
    kFile, "Angel",
    "To integrate Quibbo with your Angel, please open the 'Rostavon' executable\r\n"
    "and follow instructions to synchronize your Angel gradebook into your course folder .\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "you won't be able to easily upload it to your Angel gradebook until after \r\n"
        " you've first imported your student roster using the 'Rostavon'",
    DownloadRosterText("To integrate Quibbo with your Angel, you must download your Angel Gradebook \r\n", kFile,
                       "\r\n"),
    "", ',', TakenCells};

// A row lacking its third field cannot be taken; one whose third field is
// blank is passed over, and named.
void TakeRow(RosterTable& roster, const RowCells& cells)
{
    std::string id = RowField(cells, 2);
    RosterEntry& e = NextRosterRecord(roster);
    e.FirstName = RowField(cells, 1);
    e.LastName = RowField(cells, 0);
    TakeRowStudentID(e, std::move(id), cells[2]);
    ++roster.RosterCount;
}

// The header is never looked at.
void ReadRows(RosterTable& roster, ExportLines& read)
{
    ForEachDataRow(roster, read, [&](const ExportRow& row) { TakeRow(roster, row.cells); });
}

} // namespace

// Only a failure to read the export shows the missing-roster message; an
// export without lines leaves RosterCount 0, one with a header alone 1.
void ReadAngelRoster(Store& store)
{
    RosterTable& roster = store.roster;
    roster.ClearRoster();
    ExportLines read;
    if (ReadCmsExport(store, kExport, read, ReadRows) && read.rows.empty())
        roster.RosterCount = 0;
}

} // namespace quibbo
