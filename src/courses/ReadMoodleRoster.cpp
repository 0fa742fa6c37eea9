// Moodle: MoodleRoster.txt, a TAB-separated participant list. The student ID
// is the e-mail column (a header containing "Email"), the names are under
// "First name" and "Surname"; a name not found reads column 0.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "MoodleRoster.txt";

const CmsExport kExport{
    kFile, "Moodle",
    "To integrate Quibbo with your Moodle system, please open the 'Rostavon' \r\n"
    "executable and follow instructions to synchronize your Moodle gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "you won't be able to easily upload it to your Moodle gradebook until after you've first imported your "
        "student roster using the  'Rostavon'.",
    DownloadRosterText("To integrate Quibbo with your Moodle system, you must download your Moodle Gradebook \r\n",
                       kFile, "\r\n"),
    "", '\t'};

struct Columns {
    int id = 0;
    int first = 0;
    int last = 0;
};

// The rightmost of a name counts.
Columns LookUpHeader(std::string_view header)
{
    Columns c;
    const auto fields = SplitPieces(header, '\t');
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string name = Upper(Trim(fields[i]));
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

// A row is taken when its first field is not blank; one that lacks a column
// read cannot be.
void TakeRow(RosterTable& roster, const Columns& c, std::string_view row)
{
    const auto fields = SplitPieces(row, '\t');
    if (IsBlank(RowField(fields, 0)))
        return;
    RosterEntry& e = NextRosterRecord(roster);
    e.StudentID = RowField(fields, c.id);
    e.LastName = RowField(fields, c.last);
    e.FirstName = RowField(fields, c.first);
    ++roster.RosterCount;
}

// Line by line; there is a first line, the header.
void ReadEachLine(RosterTable& roster, ExportLines& read)
{
    Columns c;
    if (!IsBlank(read.lines[0]))
        c = LookUpHeader(read.lines[0]);
    ForEachDataRow(roster, read, [&](std::string_view row) { TakeRow(roster, c, row); });
}

// The first line holds the whole export when its lines end in LF; otherwise
// the export is read line by line.
void ReadExport(RosterTable& roster, ExportLines& read)
{
    if (read.lines.empty())
        return;
    CsvRows rows(read.lines[0], kExport.delimiter);
    std::string_view header, row;
    if (!rows.Next(header) || !rows.Next(row)) {
        RetryRosterPass(roster, read, ReadEachLine);
        return;
    }
    const Columns c = LookUpHeader(header);
    const auto take = [&](std::string_view data) { TakeRow(roster, c, data); };
    if (!IsBlank(row))
        TakeDataRow(roster, read, read.text, row, [&] { take(row); });
    ForEachDataRow(roster, read, rows, take);
}

} // namespace

void ReadMoodleRoster(Store& store)
{
    ExportLines read;
    if (ReadCmsExport(store, kExport, read, ReadExport) && store.roster.RosterCount <= 1)
        MissingRoster(store, kExport);
}

} // namespace quibbo
