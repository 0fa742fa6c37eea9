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
const char* const kSystem = "Moodle";

const std::string kToolText =
    "To integrate Quibbo with your Moodle system, please open the 'Rostavon' \r\n"
    "executable and follow instructions to synchronize your Moodle gradebook into your course folder.\r\n\r\n" +
    kSessionsWithoutRoster + "\r\n" +
    "you won't be able to easily upload it to your Moodle gradebook until after you've first imported your "
    "student roster using the  'Rostavon'.";
const std::string kDownloadText = DownloadRosterText(
    "To integrate Quibbo with your Moodle system, you must download your Moodle Gradebook \r\n", kFile, "\r\n");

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
// read fails.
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

// Line by line; a failure leaves RosterCount 0, silently.
void ReadMoodleRosterLines(RosterTable& roster, const std::vector<std::string>& lines)
{
    roster.RosterCount = 1;
    try {
        Columns c;
        if (!IsBlank(lines[0]))
            c = LookUpHeader(lines[0]);
        for (size_t i = 1; i < lines.size(); ++i)
            if (!IsBlank(lines[i]))
                TakeRow(roster, c, lines[i]);
    } catch (const RosterRowFailure&) {
        roster.RosterCount = 0;
    }
}

} // namespace

// The first line holds the whole export when its lines end in LF; otherwise
// the export is read line by line.
void ReadMoodleRoster(Store& store)
{
    RosterTable& roster = store.roster;
    roster.RosterCount = 1;
    std::vector<std::string> lines;
    if (ReadExportLines(ExportFile(store, kFile), lines) && !lines.empty()) {
        try {
            const auto pieces = SplitPieceViews(lines[0], '\n');
            if (pieces.size() >= 2) {
                const Columns c = LookUpHeader(pieces[0]);
                for (size_t i = 1; i < pieces.size(); ++i)
                    if (!IsBlank(pieces[i]))
                        TakeRow(roster, c, pieces[i]);
            } else {
                ReadMoodleRosterLines(roster, lines);
            }
            if (roster.RosterCount > 1)
                return;
        } catch (const RosterRowFailure&) {
        }
    }
    MissingRoster(store, kSystem, kToolText, kDownloadText);
}

} // namespace quibbo
