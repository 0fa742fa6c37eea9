#include "store/Roster.h"

#include "store/EventLog.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>

namespace quibbo {

void RosterTable::ClearRoster()
{
    for (auto& r : Roster)
        r = RosterEntry{};
}

void RosterTable::StripRosterQuotes()
{
    auto strip = [](std::string& s) { s.erase(std::remove(s.begin(), s.end(), '"'), s.end()); };
    for (auto& r : Roster) {
        strip(r.StudentID);
        strip(r.LastNameCopy);
        strip(r.FirstName);
        strip(r.LastName);
    }
}

namespace {

std::string blanksToUnderscores(std::string s)
{
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

std::string underscoresToBlanks(std::string s)
{
    std::replace(s.begin(), s.end(), '_', ' ');
    return Trim(s);
}

std::vector<std::string> splitAtBlanks(const std::string& s)
{
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == ' ')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

} // namespace

void RosterTable::SortRoster(const std::string& classRegistration)
{
    const std::string mode = Upper(Trim(classRegistration));
    const int modeNumber = IsNumeric(mode) ? static_cast<int>(Val(mode)) : 0;
    const bool idFirst = modeNumber != 0 && modeNumber != 2;

    std::vector<std::string> lines;
    for (const auto& r : Roster) {
        const std::string id = Trim(r.StudentID);
        if (id.empty())
            continue;
        const std::string last = blanksToUnderscores(Trim(r.LastName));
        const std::string first = blanksToUnderscores(Trim(r.FirstName));
        lines.push_back(idFirst ? id + " " + last + " " + first : last + " " + first + " " + id);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });

    ClearRoster();
    size_t row = 1;
    for (const auto& line : lines) {
        if (Trim(line).empty())
            continue;
        const auto parts = splitAtBlanks(line);
        if (parts.size() < 3)
            continue;
        const std::string id = Trim(idFirst ? parts[0] : parts[2]);
        if (id.empty() || row > static_cast<size_t>(kMaxRow))
            continue;
        RosterEntry& e = Roster[row++];
        e.StudentID = id;
        e.LastName = underscoresToBlanks(idFirst ? parts[1] : parts[0]);
        e.FirstName = underscoresToBlanks(idFirst ? parts[2] : parts[1]);
        e.LastNameCopy = e.LastName;
    }
}

void RosterTable::ReadRosterFile(const std::string& path, const EventLog* log)
{
    RosterMessageShown = false;
    std::vector<std::string> lines;
    if (path.empty() || !FileExists(path) || !ReadLines(path, lines)) {
        // Nothing to read: the roster is empty, whatever an earlier load left.
        ClearRoster();
        RosterCount = 0;
        return;
    }
    // Students so far, sorted by upper-case ID; a new student goes before
    // any with the same ID.
    std::vector<std::pair<std::string, RosterEntry>> sorted;
    bool overflowLogged = false;
    std::vector<std::string> fields(6);
    for (const auto& line : lines) {
        const int last = SplitCsvLine(line, fields, ',');
        if (last < 0 || (!fields[0].empty() && fields[0][0] == '!'))
            continue;
        RosterEntry e;
        if (last == 0) {
            e.StudentID = Trim(fields[0]);
            e.LastNameCopy = e.StudentID;
        } else if (last == 1) {
            e.StudentID = Trim(fields[0]);
            e.LastNameCopy = e.StudentID;
            e.FirstName = Trim(fields[1]);
        } else {
            e.LastName = Trim(fields[0]);
            e.FirstName = Trim(fields[1]);
            e.StudentID = Trim(fields[2]);
            e.LastNameCopy = Trim(fields[1]);
        }
        if (e.StudentID.size() < 2)
            continue;
        // Rows 1..3999 hold students; the row behind the last is the table's
        // working room.
        if (static_cast<int>(sorted.size()) >= kMaxRow - 1) {
            if (log && log->Above(0) && !overflowLogged)
                log->LogEvent("Roster file " + path + " holds more students than the roster table; the rest are not read");
            overflowLogged = true;
            continue;
        }
        std::string key = Upper(e.StudentID);
        auto at = std::lower_bound(sorted.begin(), sorted.end(), key,
                                   [](const auto& row, const std::string& k) { return row.first < k; });
        sorted.insert(at, {std::move(key), std::move(e)});
    }
    ClearRoster();
    for (size_t i = 0; i < sorted.size(); ++i)
        Roster[i + 1] = std::move(sorted[i].second);
    const int count = static_cast<int>(sorted.size());
    RosterCount = static_cast<std::int16_t>(count);
}

void LoadRoster(Store& store, CmsRosterReader* cmsReader)
{
    store.registrations.ReadRemoteIDFile(store.registrations.RemoteIDFile);
    RosterTable& roster = store.roster;
    std::string previous = Upper(Trim(ReadIniString("FrmRegistrationExport", "PreviousCMS",
                                                    WindowPlaceFile(store))));
    previous.erase(std::remove(previous.begin(), previous.end(), '\0'), previous.end());
    const std::string cms = Upper(Trim(store.settings.CMS));
    if (cms == previous)
        roster.RosterMessageShown = true;
    else
        WriteIniValue(store, "FrmRegistrationExport", "PreviousCMS", store.settings.CMS);

    roster.ClearRoster();
    if (cms == "GENERAL")
        roster.ReadRosterFile((store.CourseFolder / "Roster.Txt").string(), &store.log);
    else if (!cmsReader || !cmsReader->ReadCmsRoster(store, cms))
        roster.ReadRosterFile(roster.RosterFile, &store.log);
    roster.StripRosterQuotes();
    roster.SortRoster(store.settings.CLASSREGISTRATION);
}

} // namespace quibbo
