// Sakai: sakaigradebook.csv, the student ID under "Student ID" and the name
// under "Student Name", written in one quoted cell as "last, first" and
// split at its comma; a name without a comma takes the next cell as the
// first name.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "sakaigradebook.csv";

StudentCells TakenCells(const RowCells& header);

const CmsExport kExport{
    kFile, "Sakai",
    "To integrate Quibbo with your Sakai system, please open the 'Rostavon' "
    "executable and follow instructions to synchronize your Sakai gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster +
        "but you won't be able to easily upload it to your Sakai gradebook until after\r\n"
        " you've first imported your student roster using the 'Rostavon'.",
    DownloadRosterText("To integrate Quibbo with your Sakai system, you must download your Sakai Gradebook ", kFile,
                       ""),
    "", ',', TakenCells};

// -1 while a name is not found; the rightmost of a name counts. The header
// keeps its quotes, so a quoted name is not found.
struct Columns {
    int id = -1;
    int name = -1;
};

Columns LookUpHeader(const RowCells& header)
{
    Columns c;
    for (size_t i = 0; i < header.size(); ++i) {
        if (SameText(header[i], "Student ID"))
            c.id = static_cast<int>(i);
        if (SameText(header[i], "Student Name"))
            c.name = static_cast<int>(i);
    }
    return c;
}

StudentCells TakenCells(const RowCells& header)
{
    const Columns c = LookUpHeader(header);
    StudentCells cells;
    if (c.id >= 0)
        cells.ids.push_back(static_cast<size_t>(c.id));
    if (c.name >= 0)
        cells.names.push_back(static_cast<size_t>(c.name));
    return cells;
}

// Without a "Student ID" column no row can be taken.
void TakeRow(RosterTable& roster, const Columns& c, const RowCells& cells)
{
    std::string id = RowField(cells, c.id);
    RosterEntry& e = NextRosterRecord(roster);
    if (c.name >= 0) {
        const std::string name = RowField(cells, c.name);
        const size_t comma = name.find(',');
        e.LastName = Trim(name.substr(0, comma));
        e.FirstName = comma == std::string::npos ? RowField(cells, c.name + 1) : Trim(name.substr(comma + 1));
    }
    TakeRowStudentID(e, std::move(id), cells[static_cast<size_t>(c.id)]);
    ++roster.RosterCount;
}

} // namespace

// A read without rows shows the missing-roster message.
void ReadSakaiRoster(Store& store)
{
    ReadCmsExportRows(store, kExport, RowsUnderHeader(LookUpHeader, TakeRow));
}

} // namespace quibbo
