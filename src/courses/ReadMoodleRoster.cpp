// Moodle: MoodleRoster.txt, a TAB-separated participant list. The student ID
// is the e-mail column (a header containing "Email"), the names are under
// "First name" and "Surname"; a name not found reads column 0. Cells as
// spreadsheets read them (ReadExportLines): a quoted cell keeps its TABs.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "MoodleRoster.txt";

StudentCells TakenCells(const RowCells& header);

const CmsExport kExport{
    kFile, "Moodle",
    "To integrate Quibbo with your Moodle system, please open the 'Rostavon' \r\n"
    "executable and follow instructions to synchronize your Moodle gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "you won't be able to easily upload it to your Moodle gradebook until after you've first imported your "
        "student roster using the  'Rostavon'.",
    DownloadRosterText("To integrate Quibbo with your Moodle system, you must download your Moodle Gradebook \r\n",
                       kFile, "\r\n"),
    "", '\t', TakenCells};

struct Columns {
    int id = 0;
    int first = 0;
    int last = 0;
};

// The rightmost of a name counts.
Columns LookUpHeader(const RowCells& header)
{
    Columns c;
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string name = Upper(Trim(std::string(header[i])));
        const int at = static_cast<int>(i);
        if (name == "FIRST NAME")
            c.first = at;
        if (name == "SURNAME")
            c.last = at;
        if (name.find("EMAIL") != std::string::npos)
            c.id = at;
    }
    return c;
}

StudentCells TakenCells(const RowCells& header)
{
    const Columns c = LookUpHeader(header);
    return {{static_cast<size_t>(c.id)}, {static_cast<size_t>(c.first), static_cast<size_t>(c.last)}};
}

// A row is taken when its first field is not blank; one that lacks a column
// read, or whose student ID is empty, cannot be.
void TakeRow(RosterTable& roster, const Columns& c, const RowCells& cells)
{
    std::string id = RowField(cells, c.id);
    if (IsBlank(RowField(cells, 0)) && !IsBlank(id))
        return;
    RosterEntry& e = NextRosterRecord(roster);
    e.LastName = RowField(cells, c.last);
    e.FirstName = RowField(cells, c.first);
    TakeRowStudentID(e, std::move(id), cells[static_cast<size_t>(c.id)]);
    ++roster.RosterCount;
}

} // namespace

void ReadMoodleRoster(Store& store)
{
    ReadCmsExportRows(store, kExport, RowsUnderHeader(LookUpHeader, TakeRow));
}

} // namespace quibbo
