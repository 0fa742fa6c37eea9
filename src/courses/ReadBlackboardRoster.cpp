// Blackboard: gb_export.csv. A header of "Last Name", "First Name",
// "UserName" marks the new layout (last name, first name, user name); any
// other header the old one, whose second column holds the first name and
// the user name in parentheses ("Jane (jdoe)|..."). Cells as spreadsheets
// read them, without their quotes and the UTF-16 mark FF FE.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "gb_export.csv";
const char* const kUtf16Mark = "\xFF\xFE";

StudentCells TakenCells(const RowCells& header);

const CmsExport kExport{
    kFile, "Blackboard",
    "To integrate Quibbo with your Blackboard system, please open the 'Rostavon' "
    "executable and follow instructions to synchronize your Blackboard gradebook into your course folder.\r\n\r\n" +
        kSessionsWithoutRoster +
        "you won't be able to easily upload it to your Blackboard gradebook until after you've first imported your "
        "student roster using the 'Rostavon'.",
    DownloadRosterText("To integrate Quibbo with your Blackboard system, you must download your Blackboard Gradebook ",
                       kFile, ""),
    "", ',', TakenCells};

// A cell without the UTF-16 mark that an export may hold anywhere.
std::string Field(const RowCells& cells, int column)
{
    return Trim(RemoveAll(RowField(cells, column), kUtf16Mark));
}

bool IsNewLayout(const RowCells& header)
{
    return header.size() >= 3 && SameText(Field(header, 0), "LAST NAME") && SameText(Field(header, 1), "FIRST NAME") &&
           SameText(Field(header, 2), "USERNAME");
}

// The new layout's names and ID, or the old one's names, the second
// holding the ID.
StudentCells TakenCells(const RowCells& header)
{
    if (IsNewLayout(header))
        return {{2}, {0, 1}};
    return {{1}, {0}};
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

// Every data row counts; one that breaks its layout cannot be taken.
void TakeRow(RosterTable& roster, bool newLayout, const RowCells& cells)
{
    RosterEntry& e = NextRosterRecord(roster);
    e.LastName = Field(cells, 0);
    e.LastNameCopy = e.LastName;
    if (newLayout) {
        e.FirstName = Field(cells, 1);
        std::string id = Field(cells, 2);
        TakeRowStudentID(e, std::move(id), cells[2]);
    } else {
        const std::string names = Field(cells, 1);
        std::string id = OldLayoutId(names);
        // The ID as the cell writes it, quotes and all, for the sort's guard.
        TakeRowStudentID(e, std::move(id), OldLayoutId(RemoveAll(std::string(cells[1]), kUtf16Mark)));
        e.FirstName = Trim(SplitPieces(names, '(')[0]);
    }
    ++roster.RosterCount;
}

} // namespace

void ReadBlackboardRoster(Store& store)
{
    ReadCmsExportRows(store, kExport, RowsUnderHeader(IsNewLayout, TakeRow));
}

} // namespace quibbo
