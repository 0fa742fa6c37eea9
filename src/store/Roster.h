#pragma once
// The class roster: student IDs (what remotes are registered to) and names,
// loaded from Roster.txt or a course-management system's export, cleaned
// and kept sorted.
#include "store/Text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

namespace quibbo {

class EventLog;
class Store;

struct RosterEntry {
    std::string StudentID;
    std::string LastNameCopy;
    std::string FirstName;
    std::string LastName;
    // The ID as the roster file writes it, when the reader dropped double
    // quotes from it ("A\"1" for A1), or when the code page holds it only
    // composed or read from a stray byte (named: "jose<U+0301>1" for
    // "jos\xE9" "1"); empty when StudentID is as written. The sort refuses an
    // ID that the quotes or the reading alone set apart from another.
    std::string StudentIDAsRead = {};
};

// Stores a student ID that a reader took (`id`) with the same field as the
// file writes it (`asRead`, its double quotes kept), for the sort's guard.
void TakeStudentID(RosterEntry& entry, std::string id, const std::string& asRead);

// The lines of a roster file's text, ended as its rows are (CR LF, CR and LF
// alone each end one), counted up to places in it: the line that the place
// `at` of `text` stands on, 1 for the first. Asked for places in order, it
// counts on from the last one; another text, or a place before the last,
// is counted from the text's start.
class LineCounter {
public:
    std::size_t LineAt(std::string_view text, std::size_t at);

private:
    const char* text_ = nullptr;
    std::size_t counted_ = 0;  // the place counted up to
    std::size_t line_ = 1;     // the line it stands on
};

// A cell of a roster file's row (CsvRows::Cells) as the readers take it:
// without its double quotes, the quotes of a quoted cell and any other.
std::string RemoveQuotes(std::string_view cell);
// Whether a row holds nothing but blanks and quotes in every cell.
bool IsBlankRow(const std::vector<std::string_view>& cells);
// Why a row beyond the table's last student is left out.
std::string TableFull();
// Why a row whose student ID holds fewer than two characters (0 or 1) is left
// out.
std::string ShortStudentId(std::size_t characters);

// The event-log lines of one kind that a read of a roster file writes (its
// rows left out, its quotes): the first kNamed named each, the rest counted
// in one line after them, so a file of many faulty rows costs a short log.
class RowNotes {
public:
    static constexpr std::size_t kNamed = 100;
    // Whether the next line of this kind is named (the caller adds it to
    // `log`); once kNamed are, false, and the line countLine(n) in `log`
    // counts the n more.
    template <class CountLine>
    bool Name(std::vector<std::string>& log, CountLine&& countLine)
    {
        if (named_ < kNamed) {
            ++named_;
            return true;
        }
        if (more_++ == 0) {
            countAt_ = log.size();
            log.emplace_back();
        }
        log[countAt_] = countLine(more_);
        return false;
    }

private:
    std::size_t named_ = 0, more_ = 0, countAt_ = 0;
};

// Event-log lines for the quoted cells of a walk of a roster file's rows
// (`rows`, walked whole over `text`, the file's text without its
// byte-order mark): each double quote read as a character
// (CsvRows::UnclosedQuotes) and each quoted cell that takes in a line that
// could be a row by itself (CsvRows::RowsTakenIn), in the order of the
// file, naming the lines, so the instructor can mend them. `utf8`: the text
// is UTF-8.
void LogQuotes(const std::string& file, std::string_view text, const CsvRows& rows, bool utf8,
               std::vector<std::string>& log);

// The event-log line of a row of a roster file left out (`rest`: and every
// row after it): the file, its line, why, and the row as the file writes it.
std::string RowLeftOutLine(const std::string& file, std::size_t line, const std::string& why, bool rest,
                           std::string_view row, bool utf8);
// The line that counts the rows left out beyond those named (RowNotes).
std::string MoreRowsLeftOutLine(const std::string& file, std::size_t more);

// Reads a roster file whole, without a leading UTF-8 byte-order mark. `utf8`
// tells whether its text is UTF-8 (it had the mark, whatever stray byte it
// holds; or, without the mark, it is valid UTF-8 holding a character beyond
// ASCII), which the roster then carries into the code page
// (RosterTable::TextIntoCodePage); otherwise it is in the code page already.
// False when the file cannot be read.
bool ReadRosterText(const std::filesystem::path& path, std::string& text, bool& utf8);

class RosterTable {
public:
    static constexpr int kMaxRow = 4000;

    RosterTable() : Roster(kMaxRow + 1) {}

    std::vector<RosterEntry> Roster;  // rows 0..4000
    // An upper bound of the rows in use: users walk 0..RosterCount and skip
    // rows with a blank StudentID.
    std::int16_t RosterCount = 0;
    // The missing-roster message was shown (or is not due).
    bool RosterMessageShown = false;
    // Roster.txt of the course when the welcome screen could open it.
    std::string RosterFile;
    // The file the last reader read is UTF-8 text, and so are the texts it
    // stored, until TextIntoCodePage.
    bool TextIsUtf8 = false;
    // The event-log lines of a course-management system's export as its
    // reader read it (the quotes read as characters), which LoadRoster logs
    // with its own.
    std::vector<std::string> ReadLog;

    // A text that a reader took, in the code page (for a message while it
    // reads).
    std::string InCodePage(const std::string& text) const;
    // The number of characters of a text that a reader took.
    size_t Characters(const std::string& text) const;
    // Carries the texts of a UTF-8 file into the code page (Utf8ToAnsi): a
    // letter the code page lacks becomes its Latin spelling (a name whose
    // letters fit several alphabets by the one that the roster's names
    // single out, RosterAlphabets, counted once a load), and a student
    // whose name changed so gets a line in `log`, as does one whose texts
    // held a byte that is not UTF-8; a student whose ID would change so is
    // left out, with a line in `log` naming the ID as the file writes it.
    // An ID that comes over composed, or holds a byte read in the code page,
    // keeps its written form in StudentIDAsRead for the sort's guard.
    // Nothing when the text is in the code page already.
    void TextIntoCodePage(std::vector<std::string>* log = nullptr);

    void ClearRoster();
    // Drops the double quotes of the names (the IDs' are SortRoster's).
    void StripRosterQuotes();
    // Sorts by last name, first name, ID; by ID first when the number value
    // of CLASSREGISTRATION is other than 0 and 2. Rows without an ID are
    // dropped; every field stays whole (blanks included), a "_" in a name
    // becomes a blank, and each ID is kept to the text that a registration
    // stores (StorableStudent). A row whose ID as the roster file writes it
    // (StudentIDAsRead; quotes that enclose a whole field are no part of it)
    // that changes, beyond its outer blanks, into another row's ID (case
    // ignored: "A\"1" and "a1", "jd<LF>oe" and "jd oe", "jose<U+0301>1" and
    // "jos\xE9" "1") is dropped, and the refusal goes to `log`.
    void SortRoster(const std::string& classRegistration, std::vector<std::string>* log = nullptr);
    // Reads a plain roster file in student-ID order: its lines end at CR LF,
    // CR or LF alone outside a quoted cell (CsvRows; its first three fields
    // are names and the ID, each on two lines at most), a quote read as a
    // character logged. A line whose ID holds fewer than two characters, or
    // beyond the table's 4000 students, is left out, and logged. A blank
    // path or a missing file leaves an empty table with RosterCount 0. The
    // texts of a UTF-8 file stay UTF-8 (TextIsUtf8) until TextIntoCodePage.
    void ReadRosterFile(const std::string& path, std::vector<std::string>* log = nullptr);

    // Writes the event-log lines of a load of the roster read for `source`
    // (the CMS value) in one append, unless the last load of that source
    // into the same event log (this session's) gave the same lines: the
    // roster is loaded again at every Start and every settings save, and
    // its lines go into each session's log once, and again when the file
    // changes them.
    void LogLoad(const EventLog& log, const std::string& source, const std::vector<std::string>& lines);

private:
    // The lines of the last load of each source into each event log, by
    // their hash.
    std::unordered_map<std::string, std::size_t> loggedLoads_;
};

} // namespace quibbo

namespace quibbo {

// Reads the export of a course-management system into the (cleared) roster
// table. `cms` is the trimmed, upper-cased CMS setting; false when the value
// names no system this reader knows.
class CmsRosterReader {
public:
    virtual ~CmsRosterReader() = default;
    virtual bool ReadCmsRoster(Store& store, const std::string& cms) = 0;
    // The name of the export file in the course folder that the reader of
    // `cms` reads; empty when the value names no system this reader knows.
    virtual std::string ExportFileName(const std::string& /*cms*/) const { return {}; }
};

// Re-reads the registrations, then the roster for the course's CMS setting:
// Roster.txt for "GENERAL" (and, through RosterFile, any value no reader
// knows), else the system's export; then carries a UTF-8 file's texts into
// the code page, removes quotes and sorts.
void LoadRoster(Store& store, CmsRosterReader* cmsReader);

// The roster file that LoadRoster reads when the CMS setting is `cms`: the
// course folder's Roster.txt for "GENERAL", the system's export when
// `cmsReader` knows the value, else RosterFile; as the folder writes its
// name. Empty when there is none.
std::filesystem::path RosterFileToLoad(const Store& store, const std::string& cms, const CmsRosterReader* cmsReader);

} // namespace quibbo
