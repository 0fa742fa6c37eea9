#pragma once
// Text helpers that every part of the program shares. Texts are byte strings
// in the program's single-byte code page; "blank" means the space character.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quibbo {

// Leading and trailing blanks removed (spaces only, as the program trims).
std::string Trim(const std::string& s);
// The same, as a view into the text.
std::string_view TrimView(std::string_view s);
// ASCII upper case; other bytes unchanged.
std::string Upper(std::string s);
// Trimmed and upper-cased comparison: the program's comparison of names and IDs.
bool SameText(std::string_view a, std::string_view b);
// A setting that reads "TRUE", trimmed and in any case.
bool ReadsTrue(std::string_view text);

// How a double quote reads in delimited text.
enum class CsvQuotes {
    // As spreadsheets and course-management systems write cells (roster
    // exports, Roster.txt): a double quote where a cell starts (at the start
    // of the text or of a line, or after the delimiter, blanks allowed
    // before it) opens a quoted cell, in which the delimiter is text and two
    // quotes in a row stand for one; the next lone quote closes it, and the
    // cell goes on after it. Any other quote is a character of its cell
    // ("O\"Brien", "A\"1").
    AtCellStart,
    // As the program reads the files it writes itself (question list,
    // registrations, parameter rows): every double quote switches quoting on
    // and off, so a delimiter between two quotes is text wherever the quotes
    // stand ("What does \"x, y\" mean?"). In a line whose quotes do not pair
    // up (an odd number of them) a quote where a cell starts still switches
    // quoting on, and one left open quotes the rest of the line
    // ("#1234ABCD,\"Doe, Jane"); a quote within a cell is a character of its
    // field and stays in it ("It's 5\" long,D").
    Switch,
};

// The cells of a row that a reader takes as a student ID or as a name, by
// place (from 0).
struct StudentCells {
    std::vector<std::size_t> ids;    // a student ID: one line
    std::vector<std::size_t> names;  // a name: two lines at most
};

// The rows of a delimited text (CsvQuotes::AtCellStart), walked one after
// the other as views into `text`, which must outlive them, and each row's
// cells: the pieces between its line ends (CR LF, CR, LF alone) outside
// quoted cells, read as RFC 4180 and as spreadsheets read them. An empty
// text has no row; the text after the last line end is a row. A quoted cell
// runs across line breaks to the quote that closes it (two quotes in a row
// stand for one) and is kept whole whatever its lines hold, when it is
// written well: its closing quote followed (after blanks) by the delimiter,
// a line end or the end of the text. Its opening quote is a character
// instead, so the line it stands on is a row of its own (or ends a row begun
// by a well-written cell above it), when the cell is not written well (never
// closed, or closed and followed by anything else), or when it is a cell
// that a reader takes as a student ID or a name (TakeCells) and would hold
// more lines than such a cell holds: a student ID is one line, a name two
// at most, so one stray quote there costs at most the one row it would take
// in. Such quotes are listed (UnclosedQuotes), and so is each quoted cell
// that may hold a row by itself (RowsTakenIn), for the event log.
class CsvRows {
public:
    CsvRows(std::string_view text, char delimiter);

    // The cells of each row walked from now on that a reader takes as a
    // student ID or a name; and the cells that a line read by itself must
    // fill to be a row of the text by itself (those IDs and names when none
    // are given: a line that would give a student). Until it is called
    // every cell holds two lines at most, as a header's names do.
    void TakeCells(const StudentCells& cells, std::vector<std::size_t> rowCells = {});

    // The next row; false once the whole text is walked.
    bool Next(std::string_view& row);
    // The cells of the row that Next gave last, as the walk cut them: views
    // into the text, each as the text writes it (its quotes and blanks kept).
    std::vector<std::string_view> Cells() const;

    // Each quote so far, by its place in the text, that would have opened a
    // quoted cell holding a line break but is read as a character.
    enum class Why {
        NotClosedWell,
        IdOverLines,    // written well, but a student ID over two lines or more
        NameOverLines,  // written well, but a name over three lines or more
    };
    struct Unclosed {
        std::size_t at;
        Why why;
        std::size_t close = 0;  // IdOverLines, NameOverLines: the quote that would have closed it
    };
    const std::vector<Unclosed>& UnclosedQuotes() const { return unclosed_; }
    // Each quoted cell so far that holds a line break, opens on a line that
    // could be a row by itself and takes in another such line (each, read
    // by itself, fills the cells that make a row, see TakeCells): it may
    // hold a row that was not meant to be in it. By the places of its
    // opening and closing quotes.
    struct TakenIn {
        std::size_t open, close;
    };
    std::vector<TakenIn> RowsTakenIn() const;

private:
    bool startsCell(std::size_t at) const;
    bool closedWell(std::size_t close) const;
    std::size_t mostBreaks(std::size_t cell) const;
    bool isRow(std::string_view line) const;
    std::size_t slowRow(std::size_t start);

    std::string_view text_;
    char delimiter_;
    std::size_t at_ = 0;
    bool done_;
    std::size_t rowStart_ = 0, rowEnd_ = 0;  // the row Next gave last
    bool allNames_ = true;
    std::vector<std::size_t> mostBreaks_;  // by cell: the line breaks it may hold
    std::vector<std::size_t> rowCells_;
    std::vector<Unclosed> unclosed_;
    std::vector<TakenIn> overLines_;  // every quoted cell holding a line break
};

// Splits one line at `delimiter` outside quoted cells, `quotes` saying
// which quotes quote, into fields[0..n]. `fields` comes dimensioned by the
// caller (its size is the upper bound + 1) and keeps what earlier calls left
// above the returned index. Quotes that quote are dropped (AtCellStart: every
// quote); fields closed by a delimiter are trimmed, the last one is not;
// once the array is full the rest runs into the last field joined by ":". A
// quoted cell never closed runs to the end of the line. Returns the last
// index, -1 for an empty line.
int SplitCsvLine(std::string_view line, std::vector<std::string>& fields, char delimiter, CsvQuotes quotes);
// The pieces between delimiters, the first being piece 0; an empty text
// has no piece at all.
std::vector<std::string> SplitPieces(std::string_view text, char delimiter);
// The same pieces as views into `text`, which must outlive them: a long
// text is split without a copy of each piece.
std::vector<std::string_view> SplitPieceViews(std::string_view text, char delimiter);

// The text before its first NUL character.
std::string CutAtNul(const std::string& s);
// The text as one line of the event log can show it: in double quotes, a
// double quote doubled, and every control character as its code in hex
// between "<" and ">" ("<0D>" for CR, "<0A>" for LF).
std::string PrintableText(const std::string& s);
// "Smith, John (1234)" -> "Smith, John" when "(" stands at position 3 or later.
std::string StripBracketSuffix(const std::string& s);
// Removes leading blanks, never the last character.
void TrimLeadingBlanks(std::string& s);
// Remove leading "0" / "#" characters, never the last character.
void StripLeadingZeros(std::string& s);
void StripLeadingHashes(std::string& s);

// The leading number of a text, as the program's Val reads it: blanks
// skipped, optional sign, digits, one ".", an exponent; 0 when none.
double Val(const std::string& s);
// True when the whole trimmed text is one number (sign, digits, ".", exponent).
bool IsNumeric(const std::string& s);
// A whole number from text, or `fallback` when the text is not a number or
// does not fit in 16 bits. Halves round to even, as the program converts.
int ToInt16Or(const std::string& s, int fallback);

// To the nearest whole number, a half to the even neighbour (2.5 -> 2),
// as the program rounds everywhere.
double RoundHalfEven(double value);

// A number as the session log, the timing file and the USB trace print it:
// a blank (or "-"), plain decimal with at most 15 significant digits, no 0
// before the point of a number between -1 and 1, "." as the point, and a
// trailing blank. 10 -> " 10 ", 0.25 -> " .25 ", -2.5 -> "-2.5 ".
std::string PrintNumber(double value);

// The text with every CR and LF turned into a blank, so a value written into
// a line of a file cannot end that line early or add lines of its own.
std::string OneLine(std::string s);

bool StartsWithNoCase(const std::string& s, const std::string& prefix);
bool ContainsText(const std::string& s, const std::string& part);

} // namespace quibbo
