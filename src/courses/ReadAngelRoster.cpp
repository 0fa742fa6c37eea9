// Angel: gradebook.csv with fixed columns (last name, first name, student ID)
// under a header row that is never looked at. Quotes stay in the fields.
#include "courses/CmsRosterReaders.h"
#include "courses/RosterImport.h"
#include "store/Store.h"
#include "store/Text.h"

namespace quibbo {

namespace {

const char* const kFile = "gradebook.csv";
const char* const kSystem = "Angel";

const std::string kToolText =
    "To integrate Quibbo with your Angel, please open the 'Rostavon' executable\r\n"
    "and follow instructions to synchronize your Angel gradebook into your course folder .\r\n\r\n" +
    kSessionsWithoutRoster + "\r\n" +
    "you won't be able to easily upload it to your Angel gradebook until after \r\n"
    " you've first imported your student roster using the 'Rostavon'";
const std::string kDownloadText = DownloadRosterText(
    "To integrate Quibbo with your Angel, you must download your Angel Gradebook \r\n", kFile, "\r\n");

// A row lacking its third field fails.
void TakeRow(RosterTable& roster, std::string_view row)
{
    const auto fields = SplitPieces(row, ',');
    const std::string id = RowField(fields, 2);
    if (id.empty())
        return;
    RosterEntry& e = NextRosterRecord(roster);
    e.FirstName = RowField(fields, 1);
    e.LastName = RowField(fields, 0);
    e.StudentID = id;
    ++roster.RosterCount;
}

// Line by line after the header; a failure leaves RosterCount 0, silently.
void ReadAngelRosterLines(RosterTable& roster, const std::vector<std::string>& lines)
{
    roster.RosterCount = 1;
    if (lines.empty()) {
        roster.RosterCount = 0;
        return;
    }
    try {
        for (size_t i = 1; i < lines.size(); ++i)
            if (!IsBlank(lines[i]))
                TakeRow(roster, lines[i]);
    } catch (const RosterRowFailure&) {
        roster.RosterCount = 0;
    }
}

} // namespace

// The last line read is the whole export when its lines end in LF; an export
// of CR LF lines is read line by line. Only a failure of the first pass shows
// the missing-roster message.
void ReadAngelRoster(Store& store)
{
    RosterTable& roster = store.roster;
    roster.ClearRoster();
    roster.RosterCount = 1;
    std::vector<std::string> lines;
    if (!ReadExportLines(ExportFile(store, kFile), lines)) {
        MissingRoster(store, kSystem, kToolText, kDownloadText);
        return;
    }
    try {
        const std::string text = lines.empty() ? std::string() : lines.back();
        if (!IsBlank(text)) {
            const auto pieces = SplitPieceViews(text, '\n');
            for (size_t i = 1; i < pieces.size(); ++i)
                if (!IsBlank(pieces[i]))
                    TakeRow(roster, pieces[i]);
        }
    } catch (const RosterRowFailure&) {
        MissingRoster(store, kSystem, kToolText, kDownloadText);
        return;
    }
    if (roster.RosterCount <= 1)
        ReadAngelRosterLines(roster, lines);
}

} // namespace quibbo
