// Desire2Learn: gradesexport.csv, columns found by the header's names
// "Username", "Last Name" and "First Name". Quotes are dropped before a
// row is split, so they do not protect commas.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "gradesexport.csv";
const char* const kUtf8Mark = "\xEF\xBB\xBF";
const char* const kUtf16Mark = "\xFF\xFE";

const CmsExport kExport{
    kFile, "Desire2Learn", "",
    DownloadRosterText("To integrate Quibbo with your Desire2Learn system, you must download your Desire2Learn Gradebook ",
                       kFile, "")};

// Column of each name; -1 while not found, and the field is then not written.
struct Columns {
    int id = -1;
    int last = -1;
    int first = -1;
};

Columns LookUpHeader(std::string_view header)
{
    Columns c;
    const auto fields = SplitPieces(header, ',');
    if (fields.size() < 3)
        return c;
    for (size_t i = 0; i < fields.size(); ++i) {
        const int at = static_cast<int>(i);
        if (SameText(fields[i], "Username"))
            c.id = at;
        if (SameText(fields[i], "Last Name"))
            c.last = at;
        if (SameText(fields[i], "First Name"))
            c.first = at;
    }
    return c;
}

// A row counts whether or not any column was found. `row` is without its
// double quotes; `written` the same row as the export writes it, for the
// student ID's guard (the quotes are no comma, so both split alike).
void TakeRow(RosterTable& roster, const Columns& c, std::string_view row, std::string_view written)
{
    const auto fields = SplitPieces(row, ',');
    RosterEntry& e = NextRosterRecord(roster);
    if (c.id >= 0)
        TakeStudentID(e, RowField(fields, c.id), RowField(SplitPieces(written, ','), c.id));
    if (c.last >= 0) {
        e.LastName = RowField(fields, c.last);
        e.LastNameCopy = e.LastName;
    }
    if (c.first >= 0)
        e.FirstName = RowField(fields, c.first);
    ++roster.RosterCount;
}

// The whole export as the one text of an LF file.
void ReadOneText(RosterTable& roster, ExportLines& read)
{
    std::string withoutMarks;
    const std::string_view written =
        RemoveAll(read.lines.empty() ? std::string_view() : read.lines.front(), kUtf8Mark, withoutMarks);
    if (IsBlankWithoutQuotes(written))
        return;
    CsvRows rows(written, kExport.delimiter);
    std::string_view header;
    rows.Next(header);
    Columns c;
    if (!IsBlankWithoutQuotes(header))
        c = LookUpHeader(RemoveAll(std::string(header), "\""));
    std::string row;
    for (std::string_view piece; rows.Next(piece);) {
        row = RemoveAll(std::string(piece), "\"");
        if (!IsBlank(row))
            TakeDataRow(roster, read, written, piece, [&] { TakeRow(roster, c, row, piece); });
    }
}

// Line by line.
void ReadEachLine(RosterTable& roster, ExportLines& read)
{
    if (read.lines.empty())
        return;
    Columns c;
    if (!IsBlank(read.lines[0]))
        c = LookUpHeader(RemoveAll(RemoveAll(RemoveAll(std::string(read.lines[0]), "\""), kUtf16Mark), kUtf8Mark));
    ForEachDataRow(roster, read, [&](std::string_view row) {
        const std::string written = RemoveAll(std::string(row), kUtf8Mark);
        TakeRow(roster, c, RemoveAll(written, "\""), written);
    });
}

} // namespace

void ReadD2LRoster(Store& store)
{
    ReadCmsExportTwice(store, kExport, ReadOneText, ReadEachLine);
}

} // namespace quibbo
