// WebCT Vista: class.txt, cells as spreadsheets read them (ReadExportLines),
// without their quotes, the header's names too; columns by the
// header's names "User ID", "First Name" and "Last Name" (each name not found
// is announced and read from a default column). Rows are kept in order of
// student ID while they are read; a student ID needs two characters.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "platform/MessageBoxes.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quibbo {

namespace {

const char* const kFile = "class.txt";

StudentCells TakenCells(const RowCells& header);

const CmsExport kExport{
    kFile, "WebCT Vista",
    "To integrate Quibbo with your WebCT Vista, please open the 'Rostavon'\r\n"
    "executable and follow instructions to synchronize your WebCT Vista gradebook into your course folder .\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "but you won't be able to easily upload it to your WebCT Vista gradebook until after \r\n"
        " you've first imported your student roster using the  'Rostavon'",
    DownloadRosterText("To integrate Quibbo with your WebCT Vista {Ver 3, 4}, you must "
                       "download your WebCT Vista {Ver 3, 4} Gradebook \r\n",
                       kFile, "\r\n"),
    "", ',', TakenCells};

// A row's cells as the export writes them, quotes and all (for the student
// ID's guard); a field read for the roster is the same without its quotes,
// trimmed, and a column beyond the row's last cell reads empty.
struct Row {
    const RowCells& cells;

    std::string Field(int column) const { return Trim(RemoveQuotes(Written(column))); }
    std::string_view Written(int column) const
    {
        return column >= 0 && column < Cells() ? cells[static_cast<size_t>(column)] : std::string_view();
    }
    int Cells() const { return static_cast<int>(cells.size()); }
};

struct Columns {
    int id = -1;
    int first = -1;
    int last = -1;
};

Columns LookUpHeader(const Row& header)
{
    Columns c;
    for (int i = 0; i < header.Cells(); ++i) {
        const std::string field = header.Field(i);
        if (c.id < 0 && SameText(field, "User ID"))
            c.id = i;
        if (c.first < 0 && SameText(field, "First Name"))
            c.first = i;
        if (c.last < 0 && SameText(field, "Last Name"))
            c.last = i;
    }
    return c;
}

// The columns read, those not found at their default places.
StudentCells TakenCells(const RowCells& header)
{
    const Columns c = LookUpHeader(Row{header});
    return {{static_cast<size_t>(c.id < 0 ? 2 : c.id)},
            {static_cast<size_t>(c.first < 0 ? 1 : c.first), static_cast<size_t>(c.last < 0 ? 2 : c.last)}};
}

void AnnounceDefaults(Store& store, Columns& c, const Row& header)
{
    const RosterTable& roster = store.roster;
    if (c.id < 0) {
        c.id = 2;
        store.messages.Show("Unable to find UserID field using " + roster.InCodePage(header.Field(2)));
    }
    if (c.last < 0) {
        store.messages.Show("Unable to find Last Name field in class.txt using " + roster.InCodePage(header.Field(2)));
        c.last = 2;
    }
    if (c.first < 0) {
        store.messages.Show("Unable to find First Name field in class.txt using " + roster.InCodePage(header.Field(1)));
        c.first = 1;
    }
}

// The rows as they are added: the first goes to record 0, the later ones to
// records 1 onward in order of student ID (by character codes), a row going
// before those with the same ID added earlier. RosterCount counts the rows.
class VistaRows {
public:
    explicit VistaRows(RosterTable& roster) : roster_(roster) {}

    // A row whose student ID holds fewer than two characters is no student:
    // the header passed over, a data row left out (RosterRowFailure); so is
    // a row beyond the table's 4000 students.
    void Add(const Columns& c, const Row& row, bool header)
    {
        RosterEntry e;
        TakeStudentID(e, row.Field(c.id), std::string(row.Written(c.id)));
        e.LastName = row.Field(c.last);
        e.LastNameCopy = e.LastName;
        e.FirstName = row.Field(c.first);
        if (const size_t characters = roster_.Characters(e.StudentID); characters < 2) {
            if (header)
                return;
            throw RosterRowFailure{ShortStudentId(characters)};
        }
        if (roster_.RosterCount == 0) {
            roster_.Roster[0] = std::move(e);
            roster_.RosterCount = 1;
            headerAdded_ = header;
            return;
        }
        if (Students() >= RosterTable::kMaxRow)
            throw RosterRowFailure{TableFull(), true};
        later_.push_back(std::move(e));
        ++roster_.RosterCount;
    }

    // The students added: the rows, but for a header row in record 0.
    int Students() const { return roster_.RosterCount - (headerAdded_ ? 1 : 0); }
    bool HeaderAdded() const { return headerAdded_; }

    // Writes the later rows into records 1 onward, in order.
    void Place()
    {
        std::reverse(later_.begin(), later_.end());
        std::stable_sort(later_.begin(), later_.end(),
                         [](const RosterEntry& a, const RosterEntry& b) { return a.StudentID < b.StudentID; });
        for (size_t i = 0; i < later_.size(); ++i)
            roster_.Roster[i + 1] = std::move(later_[i]);
        later_.clear();
    }

private:
    RosterTable& roster_;
    std::vector<RosterEntry> later_;
    bool headerAdded_ = false;
};

} // namespace

void NormalizeRosterColumns(RosterTable& roster, int count)
{
    auto& records = roster.Roster;
    const int upTo = std::min<int>(count, RosterTable::kMaxRow);
    auto swapAll = [&](std::string RosterEntry::*a, std::string RosterEntry::*b) {
        const bool id = a == &RosterEntry::StudentID || b == &RosterEntry::StudentID;
        for (int i = 0; i <= upTo; ++i) {
            RosterEntry& r = records[static_cast<size_t>(i)];
            std::swap(r.*a, r.*b);
            if (id)  // the ID now comes from another column
                r.StudentIDAsRead.clear();
        }
    };
    if (!SameText(records[0].LastNameCopy, "Last Name")) {
        if (SameText(records[0].FirstName, "Last Name"))
            swapAll(&RosterEntry::LastNameCopy, &RosterEntry::FirstName);
        else if (SameText(records[0].StudentID, "Last Name"))
            swapAll(&RosterEntry::LastNameCopy, &RosterEntry::StudentID);
    }
    if (!SameText(records[0].StudentID, "User ID")) {
        if (SameText(records[0].FirstName, "User ID"))
            swapAll(&RosterEntry::StudentID, &RosterEntry::FirstName);
        else if (SameText(records[0].LastNameCopy, "User ID"))
            swapAll(&RosterEntry::StudentID, &RosterEntry::LastNameCopy);
    }
}

namespace {

// The rows of an export that was read; no row fails the read, and
// RosterCount ends as the number of students.
void ReadVistaRows(Store& store, ExportLines& read)
{
    RosterTable& roster = store.roster;
    roster.RosterCount = 0;
    if (read.rows.empty()) {
        MissingRoster(store, kExport);
        return;
    }

    const Row header{read.rows.front().cells};
    Columns c = LookUpHeader(header);
    AnnounceDefaults(store, c, header);

    // Record 0 takes the header row when its student-ID column holds two
    // characters; it is no student, and is blanked once the read is done so
    // the sort does not list it. Otherwise record 0 holds the first student.
    // A row that holds no field is passed over.
    VistaRows added(roster);
    bool full = false;
    try {
        added.Add(c, header, true);
        for (size_t i = 1; i < read.rows.size(); ++i) {
            const ExportRow& row = read.rows[i];
            if (!row.text.empty())
                TakeDataRow(roster, read, row, [&] { added.Add(c, Row{row.cells}, false); });
        }
    } catch (const RosterRowFailure&) {
        full = true;
    }

    added.Place();
    const int students = added.Students();
    if (full) {
        store.messages.Show(std::string("Error reading WebCT file ") + kFile + "\r\n Read first " +
                            std::to_string(students) + " before error. ");
        NormalizeRosterColumns(roster, roster.RosterCount - 1);
    } else if (roster.RosterCount == 0) {
        MissingRoster(store, kExport);
        return;
    }
    if (added.HeaderAdded())
        roster.Roster[0] = RosterEntry{};
    roster.RosterCount = static_cast<std::int16_t>(students);
}

} // namespace

void ReadWebCtRoster(Store& store)
{
    ExportLines read;
    ReadCmsExport(store, kExport, read,
                  [&store](RosterTable&, ExportLines& exported) { ReadVistaRows(store, exported); });
}

} // namespace quibbo
