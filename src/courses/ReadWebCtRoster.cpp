// WebCT Vista: class.txt, split by the quote-aware splitter, columns by the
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
constexpr size_t kSplitFields = 100;

const CmsExport kExport{
    kFile, "WebCT Vista",
    "To integrate Quibbo with your WebCT Vista, please open the 'Rostavon'\r\n"
    "executable and follow instructions to synchronize your WebCT Vista gradebook into your course folder .\r\n\r\n" +
        kSessionsWithoutRoster + "\r\n" +
        "but you won't be able to easily upload it to your WebCT Vista gradebook until after \r\n"
        " you've first imported your student roster using the  'Rostavon'",
    DownloadRosterText("To integrate Quibbo with your WebCT Vista {Ver 3, 4}, you must "
                       "download your WebCT Vista {Ver 3, 4} Gradebook \r\n",
                       kFile, "\r\n")};

// One row split into fields, as the row writes them, quotes and all (for the
// student ID's guard); a field read for the roster is the same without its
// quotes, trimmed, and a column beyond the row's last field reads empty.
// The fields are kept from row to row, so each row is split without making
// them anew.
class Row {
public:
    void Split(std::string_view text) { last_ = SplitCsvLineKeepingQuotes(text, written_, ',', CsvQuotes::AtCellStart); }
    int Last() const { return last_; }
    std::string Field(int column) const
    {
        std::string field = Written(column);
        std::erase(field, '"');
        return Trim(field);
    }
    std::string Written(int column) const
    {
        if (column < 0 || column > last_)
            return {};
        return written_[static_cast<size_t>(column)];
    }

private:
    std::vector<std::string> written_ = std::vector<std::string>(kSplitFields);
    int last_ = -1;
};

struct Columns {
    int id = -1;
    int first = -1;
    int last = -1;
};

Columns LookUpHeader(const Row& header)
{
    Columns c;
    for (int i = 0; i <= header.Last(); ++i) {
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

    // False when the table has no record left for the row: records 0..3999
    // take rows, the table's last record stays free.
    bool Add(const Columns& c, const Row& row)
    {
        RosterEntry e;
        TakeStudentID(e, row.Field(c.id), row.Written(c.id));
        e.LastName = row.Field(c.last);
        e.LastNameCopy = e.LastName;
        e.FirstName = row.Field(c.first);
        if (roster_.Characters(e.StudentID) < 2)
            return true;
        if (roster_.RosterCount == 0) {
            roster_.Roster[0] = std::move(e);
            roster_.RosterCount = 1;
            return true;
        }
        if (roster_.RosterCount >= RosterTable::kMaxRow)
            return false;
        later_.push_back(std::move(e));
        ++roster_.RosterCount;
        return true;
    }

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
void ReadVistaRows(Store& store, const ExportLineViews& lines)
{
    RosterTable& roster = store.roster;
    roster.RosterCount = 0;
    if (lines.empty()) {
        MissingRoster(store, kExport);
        return;
    }

    std::string_view first;
    CsvRows(lines[0], kExport.delimiter).Next(first);
    Row header;
    header.Split(first);
    Columns c = LookUpHeader(header);
    AnnounceDefaults(store, c, header);

    // Record 0 takes the header row when its student-ID column holds two
    // characters; it is no student, and is blanked once the read is done so
    // the sort does not list it. Otherwise record 0 holds the first student.
    VistaRows added(roster);
    bool headerAdded = false;
    bool full = false;
    Row row;
    for (size_t i = 0; i < lines.size() && !full; ++i) {
        CsvRows rows(lines[i], kExport.delimiter);
        std::string_view text;
        for (size_t j = 0; !full && rows.Next(text); ++j) {
            row.Split(text);
            if (row.Last() < 0)
                continue;
            const int before = roster.RosterCount;
            full = !added.Add(c, row);
            if (i == 0 && j == 0 && before == 0 && roster.RosterCount == 1)
                headerAdded = true;
        }
    }

    added.Place();
    const int students = roster.RosterCount - (headerAdded ? 1 : 0);
    if (full) {
        store.messages.Show(std::string("Error reading WebCT file ") + kFile + "\r\n Read first " +
                            std::to_string(students) + " before error. ");
        NormalizeRosterColumns(roster, roster.RosterCount - 1);
    } else if (roster.RosterCount == 0) {
        MissingRoster(store, kExport);
        return;
    }
    if (headerAdded)
        roster.Roster[0] = RosterEntry{};
    roster.RosterCount = static_cast<std::int16_t>(students);
}

} // namespace

void ReadWebCtRoster(Store& store)
{
    ExportLines read;
    ReadCmsExport(store, kExport, read,
                  [&store](RosterTable&, ExportLines& exported) { ReadVistaRows(store, exported.lines); });
}

} // namespace quibbo
