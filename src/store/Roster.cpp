#include "store/Roster.h"

#include "platform/CodePage.h"

#include <QList>
#include "store/EventLog.h"
#include "store/Files.h"
#include "store/Ini.h"
#include "store/Registrations.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace quibbo {

void TakeStudentID(RosterEntry& entry, std::string id, const std::string& asRead)
{
    entry.StudentID = std::move(id);
    entry.StudentIDAsRead = asRead.find('"') == std::string::npos ? std::string() : Trim(asRead);
}

size_t LineCounter::LineAt(std::string_view text, size_t at)
{
    if (text.data() != text_ || at < counted_) {
        text_ = text.data();
        counted_ = 0;
        line_ = 1;
    }
    for (; counted_ < at && counted_ < text.size(); ++counted_) {
        const char c = text[counted_];
        if (c == '\n' || (c == '\r' && (counted_ + 1 == text.size() || text[counted_ + 1] != '\n')))
            ++line_;
    }
    return line_;
}

std::string RemoveQuotes(std::string_view cell)
{
    std::string value(cell);
    std::erase(value, '"');
    return value;
}

bool IsBlankRow(const std::vector<std::string_view>& cells)
{
    return std::all_of(cells.begin(), cells.end(),
                       [](std::string_view cell) { return cell.find_first_not_of(" \"") == std::string_view::npos; });
}

std::string TableFull()
{
    return "the roster holds no more than " + std::to_string(RosterTable::kMaxRow) + " students";
}

std::string ShortStudentId(size_t characters)
{
    return characters == 0 ? "its student ID is empty" : "its student ID is a single character";
}

namespace {

// The line of `text` that the place `at` stands on, as the file writes it.
std::string_view LineAround(std::string_view text, size_t at)
{
    const auto isEnd = [](char c) { return c == '\r' || c == '\n'; };
    size_t from = at, to = at;
    while (from > 0 && !isEnd(text[from - 1]))
        --from;
    while (to < text.size() && !isEnd(text[to]))
        ++to;
    return text.substr(from, to - from);
}

std::string AsWritten(std::string_view text, bool utf8)
{
    return PrintableText(utf8 ? Utf8ToAnsiNamed(text) : std::string(text));
}

} // namespace

void LogQuotes(const std::string& file, std::string_view text, const CsvRows& rows, bool utf8,
               std::vector<std::string>& log)
{
    const std::vector<CsvRows::Unclosed>& quotes = rows.UnclosedQuotes();
    const std::vector<CsvRows::TakenIn> taken = rows.RowsTakenIn();
    LineCounter lines, closes;
    RowNotes notes;
    const auto more = [&](size_t n) {
        return "Roster file " + file + ": " + std::to_string(n) + " more quoted cells as those above, not named here";
    };
    // Both lists are in the order of the text; merged, so is the log.
    size_t q = 0, t = 0;
    while (q < quotes.size() || t < taken.size()) {
        const bool quote = t == taken.size() || (q < quotes.size() && quotes[q].at < taken[t].open);
        const size_t at = quote ? quotes[q].at : taken[t].open;
        const size_t line = lines.LineAt(text, at);
        if (!notes.Name(log, more)) {
            quote ? ++q : ++t;
            continue;
        }
        const std::string where = "Roster file " + file + " line " + std::to_string(line);
        if (!quote) {
            const size_t last = closes.LineAt(text, taken[t++].close);
            log.push_back(where + ": a quoted cell runs to line " + std::to_string(last) + "; " +
                          (last == line + 1 ? "line " + std::to_string(last) + " is"
                                            : "lines " + std::to_string(line + 1) + "-" + std::to_string(last) +
                                                  " are") +
                          " read as part of it");
            continue;
        }
        const CsvRows::Unclosed& u = quotes[q++];
        const std::string runsTo =
            " there that would run to line " + std::to_string(closes.LineAt(text, u.close));
        const std::string why =
            u.why == CsvRows::Why::IdOverLines
                ? ": a double quote opens a student ID" + runsTo + ", but a student ID is one line"
            : u.why == CsvRows::Why::NameOverLines
                ? ": a double quote opens a name" + runsTo + ", but a name is two lines at most"
                : ": a double quote opens a cell there that is not closed as spreadsheets close one";
        log.push_back(where + why + ", so it holds no line break and the line is read as it stands: " +
                      AsWritten(LineAround(text, u.at), utf8));
    }
}

std::string RowLeftOutLine(const std::string& file, size_t line, const std::string& why, bool rest,
                           std::string_view row, bool utf8)
{
    return "Error: roster file " + file + " line " + std::to_string(line) +
           (rest ? " and every row after it left out: " : " left out: ") + why + ": " + AsWritten(row, utf8);
}

std::string MoreRowsLeftOutLine(const std::string& file, size_t more)
{
    return "Error: roster file " + file + ": " + std::to_string(more) + " more rows left out, not named here";
}

bool ReadRosterText(const std::filesystem::path& path, std::string& text, bool& utf8)
{
    if (!ReadWholeFile(path, text))
        return false;
    const bool mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (mark)
        text.erase(0, 3);
    utf8 = mark || HoldsUtf8(text);
    return true;
}

std::string RosterTable::InCodePage(const std::string& text) const
{
    return TextIsUtf8 ? Utf8ToAnsi(text) : text;
}

size_t RosterTable::Characters(const std::string& text) const
{
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (!TextIsUtf8 || std::all_of(text.begin(), text.end(), ascii))
        return text.size();
    // Counted as the code page will hold them: composed first, so a letter
    // written with its accent apart ("E" and U+0301) is one character.
    const QString composed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                 .normalized(QString::NormalizationForm_C);
    return static_cast<size_t>(composed.toUcs4().size());
}

namespace {

// Bytes as a log line names them: "FC E9".
std::string ByteNames(const std::string& bytes)
{
    std::string out;
    for (const unsigned char b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        out += (out.empty() ? "" : " ") + std::string(hex);
    }
    return out;
}

} // namespace

void RosterTable::TextIntoCodePage(std::vector<std::string>* log)
{
    if (!TextIsUtf8)
        return;
    TextIsUtf8 = false;
    // The alphabets that the students' names single out spell the names
    // whose letters fit several ("Айгерім" of a Kazakh class).
    RosterAlphabets alphabets;
    for (const RosterEntry& r : Roster)
        if (!r.FirstName.empty() || !r.LastName.empty())
            alphabets.Add(r.FirstName, r.LastName);
    for (RosterEntry& r : Roster) {
        if (r.StudentID.empty() && r.FirstName.empty() && r.LastName.empty() && r.LastNameCopy.empty())
            continue;
        // The ID as the roster writes it, for a line that refuses it.
        const std::string idRead = r.StudentIDAsRead.empty() ? r.StudentID : r.StudentIDAsRead;
        QString lacking, lackingInId, lackingInAsRead;
        std::string notUtf8, strayBytes;
        const auto noteStray = [&] {
            for (const char b : notUtf8)
                if (strayBytes.find(b) == std::string::npos)
                    strayBytes.push_back(b);
        };
        r.StudentID = Utf8ToAnsi(r.StudentID, &lackingInId, &notUtf8);
        noteStray();
        r.StudentIDAsRead = Utf8ToAnsi(r.StudentIDAsRead, &lackingInAsRead);
        QString inName;
        // The letters of the whole name tell the alphabet that spells each
        // part of it ("Ірина Кириленко" is "Iryna Kyrylenko").
        const std::string wholeName = r.FirstName + " " + r.LastName;
        for (std::string* name : {&r.FirstName, &r.LastName, &r.LastNameCopy}) {
            *name = Utf8ToAnsi(*name, &lacking, &notUtf8, wholeName, &alphabets);
            noteStray();
            for (const QChar c : lacking)
                if (!inName.contains(c))
                    inName += c;
        }
        if (Trim(r.StudentID).empty())
            continue;
        const std::string student = PrintableText(Trim(r.FirstName) + " " + Trim(r.LastName));
        if (!lackingInId.isEmpty() || !lackingInAsRead.isEmpty()) {
            // A remote is registered to the ID as the roster writes it: one
            // with other letters is another student's ID, or nobody's.
            if (log)
                log->push_back("Error: roster student ID " + PrintableText(Utf8ToAnsiNamed(idRead)) + " of " +
                               student + " refused: the code page has no letter " +
                               CodePointNames(lackingInId.isEmpty() ? lackingInAsRead : lackingInId) +
                               " of the ID as the roster writes it");
            r = RosterEntry{};
            continue;
        }
        // An ID that the code page holds only composed (a letter and its
        // accent apart, the Kelvin sign as K), or that holds a byte read in
        // the code page, is another text as the file writes it than the ID it
        // becomes: the sort refuses it beside an ID written as that ID.
        const std::string& held = r.StudentIDAsRead.empty() ? r.StudentID : r.StudentIDAsRead;
        if (FromAnsi(held).toStdString() != idRead)
            r.StudentIDAsRead = Utf8AsWrittenNamed(idRead);
        if (!log)
            continue;
        if (!inName.isEmpty())
            log->push_back("Roster student ID " + PrintableText(r.StudentID) + ": the code page has no letter " +
                           CodePointNames(inName) + " of the name, shown as " + student);
        if (!strayBytes.empty())
            log->push_back("Roster student ID " + PrintableText(r.StudentID) + ": the " +
                           (strayBytes.size() == 1 ? "byte " : "bytes ") + ByteNames(strayBytes) +
                           (strayBytes.size() == 1 ? " is" : " are") +
                           " not UTF-8 though the roster file is marked UTF-8; read in the code page, shown as " +
                           student);
    }
}

void RosterTable::ClearRoster()
{
    for (auto& r : Roster)
        r = RosterEntry{};
}

void RosterTable::StripRosterQuotes()
{
    auto strip = [](std::string& s) { s.erase(std::remove(s.begin(), s.end(), '"'), s.end()); };
    // The IDs' quotes are left to SortRoster, which tells an ID that only
    // its quotes set apart from another.
    for (auto& r : Roster) {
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

// A name as the sorted roster holds it: trimmed, every "_" a blank.
std::string sortedName(const std::string& name)
{
    std::string s = Trim(name);
    std::replace(s.begin(), s.end(), '_', ' ');
    return Trim(s);
}

// The ID that a roster field means: a field wholly in double quotes is read
// as a CSV file writes it, without its enclosing quotes and with a doubled
// quote inside as one ("\"A1\"" is A1, "\"A\"\"1\"" is A"1); any other
// quote is the ID's own. Trimmed.
std::string MeantId(const std::string& field)
{
    std::string s = Trim(field);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return s;
    std::string inner;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        inner.push_back(s[i]);
        if (s[i] == '"' && i + 2 < s.size() && s[i + 1] == '"')
            ++i;
    }
    return Trim(inner);
}

} // namespace

void RosterTable::SortRoster(const std::string& classRegistration, std::vector<std::string>* log)
{
    // The setting's number value, as any setting read as a number: "1x" is
    // 1, "2.5" is 2.5, no number 0.
    const double mode = Val(Upper(Trim(classRegistration)));
    const bool idFirst = mode != 0 && mode != 2;

    // Each student is ordered by one line of text (names first: last name,
    // first name, ID; ID first: ID, last name, first name; blanks in names
    // as "_"), compared without regard to case. The fields themselves are
    // carried beside their line, so an ID or a name holding blanks stays
    // whole.
    struct Line {
        std::string key;
        RosterEntry entry;
    };
    // The ID is what registrations store: kept to a text that RemoteID.csv
    // reads back the same. An ID that this changes from what the roster
    // file means (beyond its outer blanks, and the quotes that enclose a
    // whole CSV field) and that then equals another student's, case
    // ignored, is refused: two students never become one. (The same ID
    // twice stays as it was.)
    const auto asRead = [](const RosterEntry& r) -> const std::string& {
        return r.StudentIDAsRead.empty() ? r.StudentID : r.StudentIDAsRead;
    };
    std::vector<std::string> ids(Roster.size()), meant(Roster.size());
    std::unordered_map<std::string, std::unordered_set<std::string>> readAs;
    for (size_t i = 0; i < Roster.size(); ++i) {
        ids[i] = StorableStudent(Roster[i].StudentID);
        meant[i] = MeantId(asRead(Roster[i]));
        if (!ids[i].empty())
            readAs[Upper(ids[i])].insert(Upper(meant[i]));
    }
    std::vector<Line> lines;
    for (size_t i = 0; i < Roster.size(); ++i) {
        const RosterEntry& r = Roster[i];
        std::string id = std::move(ids[i]);
        if (id.empty())
            continue;
        if (id != meant[i] && readAs[Upper(id)].size() > 1) {
            if (log)
                log->push_back("Error: roster student ID " + PrintableText(asRead(r)) + " of " +
                               PrintableText(Trim(r.FirstName) + " " + Trim(r.LastName)) +
                               (StorableStudent(meant[i]) == meant[i]
                                    ? " refused: as the code page holds it, it is another student's ID "
                                    : " refused: without its double quotes and line breaks it is another student's ID ") +
                               PrintableText(id));
            continue;
        }
        const std::string last = blanksToUnderscores(Trim(r.LastName));
        const std::string first = blanksToUnderscores(Trim(r.FirstName));
        Line line;
        line.key = Upper(idFirst ? id + " " + last + " " + first : last + " " + first + " " + id);
        line.entry.StudentID = std::move(id);
        line.entry.LastName = sortedName(r.LastName);
        line.entry.FirstName = sortedName(r.FirstName);
        line.entry.LastNameCopy = line.entry.LastName;
        lines.push_back(std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; });

    ClearRoster();
    const size_t rows = std::min(lines.size(), static_cast<size_t>(kMaxRow));
    for (size_t i = 0; i < rows; ++i)
        Roster[i + 1] = std::move(lines[i].entry);
}

void RosterTable::ReadRosterFile(const std::string& path, std::vector<std::string>* log)
{
    RosterMessageShown = false;
    std::string text;
    if (path.empty() || !FileExists(path) || !ReadRosterText(path, text, TextIsUtf8)) {
        // Nothing to read: the roster is empty, whatever an earlier load left.
        ClearRoster();
        RosterCount = 0;
        return;
    }
    // Students in the order read, each with its upper-case ID.
    std::vector<std::pair<std::string, RosterEntry>> students;
    // The lines' first three fields are the names and the ID (the ID alone,
    // or with a first name, on a line of one or two: the first field is a
    // name's, as long as it may be); every line with a first field is a row.
    CsvRows rows(text, ',');
    rows.TakeCells({{2}, {0, 1}}, {0});
    // The rows left out, logged after the quotes, as an export's are.
    std::vector<std::string> leftOutLines;
    LineCounter lines;
    RowNotes leftOut;
    const auto leaveOut = [&](std::string_view row, const std::string& why, bool rest) {
        if (log && leftOut.Name(leftOutLines, [&](size_t more) { return MoreRowsLeftOutLine(path, more); }))
            leftOutLines.push_back(RowLeftOutLine(
                path, lines.LineAt(text, static_cast<size_t>(row.data() - text.data())), why, rest, row, TextIsUtf8));
    };
    for (std::string_view row; rows.Next(row);) {
        // The fields as the line writes them, and without their quotes:
        // those a delimiter closes trimmed; an empty last field not counted.
        const std::vector<std::string_view> written = rows.Cells();
        const auto field = [&](size_t i) {
            std::string value = RemoveQuotes(written[i]);
            return i + 1 < written.size() ? Trim(value) : value;
        };
        const int last = static_cast<int>(written.size()) - (RemoveQuotes(written.back()).empty() ? 2 : 1);
        if (last < 0 || field(0).starts_with('!') || IsBlankRow(written))
            continue;
        RosterEntry e;
        const size_t id = last < 2 ? 0 : 2;
        TakeStudentID(e, Trim(field(id)), std::string(written[id]));
        if (last < 2) {
            e.LastNameCopy = e.StudentID;
            if (last == 1)
                e.FirstName = Trim(field(1));
        } else {
            e.LastName = Trim(field(0));
            e.FirstName = Trim(field(1));
            e.LastNameCopy = Trim(field(1));
        }
        if (const size_t characters = Characters(e.StudentID); characters < 2) {
            leaveOut(row, ShortStudentId(characters), false);
            continue;
        }
        // Rows 1..4000 hold students. The rest of the file is not read.
        if (static_cast<int>(students.size()) >= kMaxRow) {
            leaveOut(row, TableFull(), true);
            break;
        }
        std::string key = Upper(e.StudentID);
        students.emplace_back(std::move(key), std::move(e));
    }
    if (log) {
        LogQuotes(path, text, rows, TextIsUtf8, *log);
        log->insert(log->end(), leftOutLines.begin(), leftOutLines.end());
    }
    // In order of the upper-case ID; a student goes before those with the
    // same ID read earlier.
    std::reverse(students.begin(), students.end());
    std::stable_sort(students.begin(), students.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ClearRoster();
    for (size_t i = 0; i < students.size(); ++i)
        Roster[i + 1] = std::move(students[i].second);
    RosterCount = static_cast<std::int16_t>(students.size());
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
    roster.TextIsUtf8 = false;
    roster.ReadLog.clear();
    std::vector<std::string> lines;
    std::vector<std::string>* log = store.log.Above(0) ? &lines : nullptr;
    if (cms == "GENERAL")
        roster.ReadRosterFile((store.CourseFolder / "Roster.Txt").string(), log);
    else if (!cmsReader || !cmsReader->ReadCmsRoster(store, cms))
        roster.ReadRosterFile(roster.RosterFile, log);
    else if (log)
        lines.insert(lines.end(), roster.ReadLog.begin(), roster.ReadLog.end());
    roster.TextIntoCodePage(log);
    roster.StripRosterQuotes();
    roster.SortRoster(store.settings.CLASSREGISTRATION, log);
    roster.LogLoad(store.log, cms, lines);
}

std::filesystem::path RosterFileToLoad(const Store& store, const std::string& cms, const CmsRosterReader* cmsReader)
{
    const std::string system = Upper(Trim(cms));
    std::string exportFile;
    if (system == "GENERAL")
        exportFile = "Roster.Txt";
    else if (cmsReader)
        exportFile = cmsReader->ExportFileName(system);
    if (exportFile.empty())
        return store.roster.RosterFile;
    return FindNoCase(store.CourseFolder / exportFile);
}

void RosterTable::LogLoad(const EventLog& log, const std::string& source, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    const std::size_t hash = std::hash<std::string>{}(text);
    const std::string loaded = log.EventLogFile.string() + '\n' + source;
    const auto last = loggedLoads_.find(loaded);
    if (last != loggedLoads_.end() && last->second == hash)
        return;
    loggedLoads_[loaded] = hash;
    log.LogEvents(lines);
}

} // namespace quibbo
