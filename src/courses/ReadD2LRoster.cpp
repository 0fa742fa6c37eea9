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

const std::string kDownloadText = DownloadRosterText(
    "To integrate Quibbo with your Desire2Learn system, you must download your Desire2Learn Gradebook ", kFile, "");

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

// A row counts whether or not any column was found.
void TakeRow(RosterTable& roster, const Columns& c, std::string_view row)
{
    const auto fields = SplitPieces(row, ',');
    RosterEntry& e = NextRosterRecord(roster);
    if (c.id >= 0)
        e.StudentID = RowField(fields, c.id);
    if (c.last >= 0) {
        e.LastName = RowField(fields, c.last);
        e.LastNameCopy = e.LastName;
    }
    if (c.first >= 0)
        e.FirstName = RowField(fields, c.first);
    ++roster.RosterCount;
}

// The whole export as the one text of an LF file.
void ReadOneText(RosterTable& roster, const std::vector<std::string>& lines)
{
    std::string text = lines.empty() ? std::string() : lines.front();
    text = RemoveAll(std::move(text), "\"");
    if (IsBlank(text))
        return;
    text = RemoveAll(std::move(text), kUtf8Mark);
    const auto pieces = SplitPieceViews(text, '\n');
    Columns c;
    if (!pieces.empty() && !IsBlank(pieces[0]))
        c = LookUpHeader(pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i)
        if (!IsBlank(pieces[i]))
            TakeRow(roster, c, pieces[i]);
}

// Line by line; a failure leaves RosterCount 0 without a word.
void ReadD2LRosterLines(RosterTable& roster, const std::vector<std::string>& lines)
{
    roster.RosterCount = 1;
    try {
        if (lines.empty())
            return;
        Columns c;
        if (!IsBlank(lines[0]))
            c = LookUpHeader(RemoveAll(RemoveAll(RemoveAll(lines[0], "\""), kUtf16Mark), kUtf8Mark));
        for (size_t i = 1; i < lines.size(); ++i)
            if (!IsBlank(lines[i]))
                TakeRow(roster, c, RemoveAll(RemoveAll(lines[i], "\""), kUtf8Mark));
    } catch (const RosterRowFailure&) {
        roster.RosterCount = 0;
    }
}

} // namespace

void ReadD2LRoster(Store& store)
{
    RosterTable& roster = store.roster;
    roster.RosterCount = 1;
    std::vector<std::string> lines;
    bool failed = !ReadExportLines(ExportFile(store, kFile), lines);
    if (!failed) {
        try {
            ReadOneText(roster, lines);
            if (roster.RosterCount <= 1)
                ReadD2LRosterLines(roster, lines);
        } catch (const RosterRowFailure&) {
            failed = true;
        }
    }
    if (failed || roster.RosterCount <= 1)
        MissingRoster(store, "Desire2Learn", "", kDownloadText);
}

} // namespace quibbo
