// Blackboard: gb_export.csv. A header of "Last Name", "First Name",
// "UserName" marks the new layout (last name, first name, user name); any
// other header the old one, whose second column holds the first name and
// the user name in parentheses ("Jane (jdoe)|..."). Quotes and the UTF-16
// mark FF FE are dropped before a row is split.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "gb_export.csv";
const char* const kUtf16Mark = "\xFF\xFE";

const CmsExport kExport{
    kFile, "Blackboard",
    "To integrate Quibbo with your Blackboard system, please open the 'Rostavon' "
    "executable and follow instructions to synchronize your Blackboard gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster +
        "you won't be able to easily upload it to your Blackboard gradebook until after you've first imported your "
        "student roster using the 'Rostavon'.",
    DownloadRosterText("To integrate Quibbo with your Blackboard system, you must download your Blackboard Gradebook ",
                       kFile, "")};

std::string Clean(std::string text)
{
    return RemoveAll(RemoveAll(std::move(text), "\""), kUtf16Mark);
}

bool IsNewLayout(std::string_view header)
{
    const auto fields = SplitPieces(header, ',');
    return fields.size() >= 3 && SameText(fields[0], "LAST NAME") && SameText(fields[1], "FIRST NAME") &&
           SameText(fields[2], "USERNAME");
}

// The old layout's student ID: within the names' column up to its first
// "|", the text after the first "(" up to the next "(", without ")". A
// column without "(" there fails the row.
std::string OldLayoutId(const std::string& names)
{
    const auto beforeBar = SplitPieces(names, '|');
    const auto parts = SplitPieces(beforeBar.empty() ? std::string() : beforeBar[0], '(');
    if (parts.size() < 2)
        throw RosterRowFailure{"its second cell holds no user name in parentheses"};
    return Trim(RemoveAll(parts[1], ")"));
}

// Every data row counts; one that breaks its layout cannot be taken. `row` is cleaned;
// `written` the same row with its double quotes, for the student ID's guard
// (the quotes are none of the characters the row is split at).
void TakeRow(RosterTable& roster, bool newLayout, std::string_view row, std::string_view written)
{
    const auto fields = SplitPieces(row, ',');
    const auto writtenFields = SplitPieces(written, ',');
    RosterEntry& e = NextRosterRecord(roster);
    e.LastName = RowField(fields, 0);
    e.LastNameCopy = e.LastName;
    if (newLayout) {
        e.FirstName = RowField(fields, 1);
        TakeStudentID(e, RowField(fields, 2), RowField(writtenFields, 2));
    } else {
        const std::string names = RowField(fields, 1);
        TakeStudentID(e, OldLayoutId(names), OldLayoutId(RowField(writtenFields, 1)));
        e.FirstName = Trim(SplitPieces(names, '(')[0]);
    }
    ++roster.RosterCount;
}

// The lines read one after the other, run together: the whole export when
// its lines end in LF. The lines of an export that holds a CR each ended at
// a line end, so run together they hold no line end outside a quoted cell:
// one row, the header, and no data row.
void ReadJoinedLines(RosterTable& roster, ExportLines& read)
{
    if (read.lines.size() != 1 || IsBlank(read.lines[0]))
        return;
    std::string withoutMarks;
    const std::string_view text = RemoveAll(read.lines[0], kUtf16Mark, withoutMarks);
    CsvRows rows(text, kExport.delimiter);
    std::string_view header;
    rows.Next(header);
    const std::string cleanHeader = Clean(std::string(header));
    const bool newLayout = !IsBlank(cleanHeader) && IsNewLayout(cleanHeader);
    std::string row;
    for (std::string_view piece; rows.Next(piece);) {
        row = Clean(std::string(piece));
        if (!IsBlank(row))
            TakeDataRow(roster, read, text, piece, [&] { TakeRow(roster, newLayout, row, piece); });
    }
}

// Line by line.
void ReadEachLine(RosterTable& roster, ExportLines& read)
{
    if (read.lines.empty())
        return;
    const bool newLayout = !IsBlank(read.lines[0]) && IsNewLayout(Clean(std::string(read.lines[0])));
    ForEachDataRow(roster, read, [&](std::string_view row) {
        TakeRow(roster, newLayout, Clean(std::string(row)), RemoveAll(std::string(row), kUtf16Mark));
    });
}

} // namespace

// An export of CR LF lines is read line by line.
void ReadBlackboardRoster(Store& store)
{
    ReadCmsExportTwice(store, kExport, ReadJoinedLines, ReadEachLine);
}

} // namespace quibbo
