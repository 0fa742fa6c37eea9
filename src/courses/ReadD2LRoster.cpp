// Desire2Learn: gradesexport.csv, columns found by the header's names
// "Username", "Last Name" and "First Name". Cells as spreadsheets read them:
// a quoted cell keeps its commas ("Doe, Jr."); the quotes are dropped.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "gradesexport.csv";
const char* const kUtf8Mark = "\xEF\xBB\xBF";
const char* const kUtf16Mark = "\xFF\xFE";

StudentCells TakenCells(const RowCells& header);

const CmsExport kExport{
    kFile, "Desire2Learn", "",
    DownloadRosterText("To integrate Quibbo with your Desire2Learn system, you must download your Desire2Learn Gradebook ",
                       kFile, ""),
    "", ',', TakenCells};

// Column of each name; -1 while not found, and the field is then not written.
struct Columns {
    int id = -1;
    int last = -1;
    int first = -1;
};

// A cell without the byte-order marks that an export may hold anywhere.
std::string Field(const RowCells& cells, int column)
{
    return Trim(RemoveAll(RemoveAll(RowField(cells, column), kUtf8Mark), kUtf16Mark));
}

// Looked up when the header has three cells or more.
Columns LookUpHeader(const RowCells& header)
{
    Columns c;
    if (header.size() < 3 || IsBlankRow(header))
        return c;
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string name = Field(header, static_cast<int>(i));
        const int at = static_cast<int>(i);
        if (SameText(name, "Username"))
            c.id = at;
        if (SameText(name, "Last Name"))
            c.last = at;
        if (SameText(name, "First Name"))
            c.first = at;
    }
    return c;
}

StudentCells TakenCells(const RowCells& header)
{
    const Columns c = LookUpHeader(header);
    StudentCells cells;
    if (c.id >= 0)
        cells.ids.push_back(static_cast<size_t>(c.id));
    for (const int column : {c.last, c.first})
        if (column >= 0)
            cells.names.push_back(static_cast<size_t>(column));
    return cells;
}

// A row counts whether or not any column was found.
void TakeRow(RosterTable& roster, const Columns& c, const RowCells& cells)
{
    RosterEntry& e = NextRosterRecord(roster);
    if (c.id >= 0) {
        std::string id = Field(cells, c.id);
        TakeRowStudentID(e, std::move(id), cells[static_cast<size_t>(c.id)]);
    }
    if (c.last >= 0) {
        e.LastName = Field(cells, c.last);
        e.LastNameCopy = e.LastName;
    }
    if (c.first >= 0)
        e.FirstName = Field(cells, c.first);
    ++roster.RosterCount;
}

} // namespace

void ReadD2LRoster(Store& store)
{
    ReadCmsExportRows(store, kExport, RowsUnderHeader(LookUpHeader, TakeRow));
}

} // namespace quibbo
