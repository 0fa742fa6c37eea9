// Sakai: sakaigradebook.csv, the student ID under "Student ID" and the name
// under "Student Name" as "last, first" in quotes. Quotes are dropped from a
// data row before it is split, so the name becomes two fields: the last name
// in the header's column and the first name in the next one.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "sakaigradebook.csv";

const CmsExport kExport{
    kFile, "Sakai",
    "To integrate Quibbo with your Sakai system, please open the 'Rostavon' "
    "executable and follow instructions to synchronize your Sakai gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster +
        "but you won't be able to easily upload it to your Sakai gradebook until after\r\n"
        " you've first imported your student roster using the 'Rostavon'.",
    DownloadRosterText("To integrate Quibbo with your Sakai system, you must download your Sakai Gradebook ", kFile,
                       "")};

// -1 while a name is not found; the rightmost of a name counts. The header
// keeps its quotes, so a quoted name is not found.
struct Columns {
    int id = -1;
    int name = -1;
};

Columns LookUpHeader(std::string_view header)
{
    Columns c;
    const auto fields = SplitPieceViews(header, ',');
    for (size_t i = 0; i < fields.size(); ++i) {
        if (SameText(fields[i], "Student ID"))
            c.id = static_cast<int>(i);
        if (SameText(fields[i], "Student Name"))
            c.name = static_cast<int>(i);
    }
    return c;
}

// Without a "Student ID" column no row can be taken. The student ID keeps
// the row as the export writes it beside it, for its guard (the quotes are
// no comma, so the row splits alike with and without them).
void TakeRow(RosterTable& roster, const Columns& c, std::string_view row)
{
    const auto fields = SplitPieces(RemoveAll(std::string(row), "\""), ',');
    if (IsBlank(RowField(fields, c.id)))
        return;
    RosterEntry& e = NextRosterRecord(roster);
    if (c.name >= 0) {
        e.FirstName = RowField(fields, c.name + 1);
        e.LastName = RowField(fields, c.name);
    }
    TakeStudentID(e, RowField(fields, c.id), RowField(SplitPieces(row, ','), c.id));
    ++roster.RosterCount;
}

// Line by line.
void ReadEachLine(RosterTable& roster, ExportLines& read)
{
    if (read.lines.empty())
        return;
    const Columns c = LookUpHeader(read.lines[0]);
    ForEachDataRow(roster, read, [&](std::string_view row) { TakeRow(roster, c, row); });
}

// The first line walked as rows: the whole export when its lines end in LF.
void ReadFirstLineSplit(RosterTable& roster, ExportLines& read)
{
    CsvRows rows(read.lines.empty() ? std::string_view() : read.lines[0], kExport.delimiter);
    std::string_view header, row;
    if (!rows.Next(header) || !rows.Next(row))
        return;
    const Columns c = LookUpHeader(header);
    const auto take = [&](std::string_view data) { TakeRow(roster, c, data); };
    if (!IsBlank(row))
        TakeDataRow(roster, read, read.text, row, [&] { take(row); });
    ForEachDataRow(roster, read, rows, take);
}

} // namespace

// A read without rows shows the missing-roster message.
void ReadSakaiRoster(Store& store)
{
    ReadCmsExportTwice(store, kExport, ReadEachLine, ReadFirstLineSplit);
}

} // namespace quibbo
