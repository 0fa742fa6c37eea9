#include "store/Text.h"

#include <cctype>
#include <charconv>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

namespace quibbo {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

namespace {

char upperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compared in place: header lookups call this for every field of a row, vote
// intake for every vote.
bool sameTextView(std::string_view a, std::string_view b)
{
    const std::string_view x = TrimView(a), y = TrimView(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (upperChar(x[i]) != upperChar(y[i]))
            return false;
    return true;
}

} // namespace

bool SameText(std::string_view a, std::string_view b) { return sameTextView(a, b); }

bool ReadsTrue(std::string_view text) { return sameTextView(text, "TRUE"); }

namespace {

constexpr size_t npos = std::string_view::npos;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The quote that closes the quoted cell whose opening quote stands before
// `from`: the next quote that is not one of two in a row; npos when none.
size_t closingQuote(std::string_view text, size_t from)
{
    for (;;) {
        const size_t at = text.find('"', from);
        if (at == npos || at + 1 == text.size() || text[at + 1] != '"')
            return at;
        from = at + 2;
    }
}

// A quote outside quoted cells starts its cell when only blanks stand
// between it and the text's start, a line end or a delimiter (a quote
// before it is the end of a quoted stretch, so it does not).
bool quoteStartsCell(std::string_view text, size_t at, char delimiter)
{
    while (at > 0 && text[at - 1] == ' ')
        --at;
    return at == 0 || text[at - 1] == delimiter || isLineEnd(text[at - 1]);
}

// Walks one line (CsvQuotes::AtCellStart) outside its quoted cells and calls
// stop(at) at each delimiter. A quote where a cell starts opens a quoted cell
// unless isCharacter(at) says it is a character; a quoted cell never closed
// runs to the end: false then.
template <class Stop, class IsCharacter>
bool walkCells(std::string_view line, char delimiter, Stop&& stop, IsCharacter&& isCharacter)
{
    const size_t size = line.size();
    size_t at = 0;
    while (at < size) {
        const char c = line[at];
        if (c == '"' && quoteStartsCell(line, at, delimiter) && !isCharacter(at)) {
            const size_t close = closingQuote(line, at + 1);
            if (close == npos)
                return false;
            at = close + 1;
            continue;
        }
        if (c == delimiter)
            stop(at);
        ++at;
    }
    return true;
}

template <class Stop>
bool walkCells(std::string_view line, char delimiter, Stop&& stop)
{
    return walkCells(line, delimiter, std::forward<Stop>(stop), [](size_t) { return false; });
}

// The cells of a line, as views into it (quotes and blanks kept), cut as
// walkCells walks it.
template <class IsCharacter>
std::vector<std::string_view> cutCells(std::string_view line, char delimiter, IsCharacter&& isCharacter)
{
    std::vector<std::string_view> cells;
    size_t from = 0;
    walkCells(
        line, delimiter,
        [&](size_t at) {
            cells.push_back(line.substr(from, at - from));
            from = at + 1;
        },
        isCharacter);
    cells.push_back(line.substr(from));
    return cells;
}

// Collects the fields of a line into the caller's array (see SplitCsvLine).
class Fields {
public:
    explicit Fields(std::vector<std::string>& fields) : fields_(fields)
    {
        if (fields_.empty())
            fields_.resize(1);
        upper_ = static_cast<int>(fields_.size()) - 1;
    }
    void Add(char c) { current_.push_back(c); }
    // A delimiter outside quotes.
    void Close()
    {
        if (last_ < upper_) {
            fields_[static_cast<size_t>(last_)] = Trim(current_);
            ++last_;
            current_.clear();
        } else {
            current_.push_back(':');
        }
    }
    int End()
    {
        fields_[static_cast<size_t>(last_)] = current_;
        return current_.empty() ? last_ - 1 : last_;
    }

private:
    std::vector<std::string>& fields_;
    int upper_ = 0;
    int last_ = 0;
    std::string current_;
};

int splitAtCellStart(std::string_view line, std::vector<std::string>& fields, char delimiter)
{
    Fields out(fields);
    size_t from = 0;
    const auto take = [&](size_t to) {
        for (size_t i = from; i < to; ++i)
            if (line[i] != '"')
                out.Add(line[i]);
    };
    walkCells(line, delimiter, [&](size_t at) {
        take(at);
        from = at + 1;
        out.Close();
    });
    take(line.size());
    return out.End();
}

int splitSwitching(std::string_view line, std::vector<std::string>& fields, char delimiter)
{
    Fields out(fields);
    // Where the quotes do not pair up, only one where a cell starts (blanks
    // allowed before it) opens quoting, up to the next quote or the line's
    // end; any other quote outside quotes is a character.
    const bool paired = std::count(line.begin(), line.end(), '"') % 2 == 0;
    bool inQuotes = false;
    bool cellStart = true;
    for (const char c : line) {
        if (c == '"' && (paired || inQuotes || cellStart)) {
            inQuotes = !inQuotes;
        } else if (c == delimiter && !inQuotes) {
            out.Close();
            cellStart = true;
            continue;
        } else {
            out.Add(c);
        }
        cellStart = cellStart && c == ' ';
    }
    return out.End();
}

} // namespace

CsvRows::CsvRows(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter), done_(text.empty())
{
}

void CsvRows::TakeCells(const StudentCells& cells, std::vector<size_t> rowCells)
{
    allNames_ = false;
    mostBreaks_.clear();
    const auto most = [this](size_t cell, size_t breaks) {
        if (cell >= mostBreaks_.size())
            mostBreaks_.resize(cell + 1, npos);
        mostBreaks_[cell] = std::min(mostBreaks_[cell], breaks);
    };
    for (const size_t cell : cells.names)
        most(cell, 1);
    for (const size_t cell : cells.ids)
        most(cell, 0);
    if (rowCells.empty()) {
        rowCells = cells.ids;
        rowCells.insert(rowCells.end(), cells.names.begin(), cells.names.end());
    }
    rowCells_ = std::move(rowCells);
}

inline bool CsvRows::startsCell(size_t at) const { return quoteStartsCell(text_, at, delimiter_); }

// The line breaks that a quoted cell may hold: a name's one, a student ID's
// none, any other cell's any number.
inline size_t CsvRows::mostBreaks(size_t cell) const
{
    return allNames_ ? 1 : cell < mostBreaks_.size() ? mostBreaks_[cell] : npos;
}

// Whether the quote at `close` closes its cell as spreadsheets close one:
// blanks, then the delimiter, a line end or the end of the text.
bool CsvRows::closedWell(size_t close) const
{
    size_t at = close + 1;
    while (at < text_.size() && text_[at] == ' ')
        ++at;
    return at == text_.size() || text_[at] == delimiter_ || isLineEnd(text_[at]);
}

namespace {

// Whether more than `most` line breaks stand between two places of a text
// (CR LF one break).
bool moreBreaks(std::string_view text, size_t from, size_t to, size_t most)
{
    size_t breaks = 0;
    for (size_t at = from; at < to && breaks <= most; ++at)
        if (text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
            ++breaks;
    return breaks > most;
}

// The place after the line end at `at` (CR LF taken whole).
size_t afterLineEnd(std::string_view text, size_t at)
{
    return at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
}

// The first line end from `at` on, the text's size when none.
size_t lineEndFrom(std::string_view text, size_t at)
{
    while (at < text.size() && !isLineEnd(text[at]))
        ++at;
    return at;
}

bool filled(std::string_view cell) { return cell.find_first_not_of(" \"") != std::string_view::npos; }

} // namespace

// Whether a line, read by itself (a quote that opens a cell not closed on
// it a character), fills the cells that make a row: those given, else any.
bool CsvRows::isRow(std::string_view line) const
{
    const auto cells = cutCells(line, delimiter_, [&](size_t at) { return closingQuote(line, at + 1) == npos; });
    if (rowCells_.empty())
        return std::any_of(cells.begin(), cells.end(), filled);
    return std::all_of(rowCells_.begin(), rowCells_.end(),
                       [&](size_t cell) { return cell < cells.size() && filled(cells[cell]); });
}

// The row from `start` walked character by character, as the rows with a
// quoted cell that may hold a line break are: returns the place of the
// line end that ends it, npos when the text does.
size_t CsvRows::slowRow(size_t start)
{
    const size_t size = text_.size();
    size_t cell = 0;  // the cell being walked
    for (size_t at = start; at < size; ++at) {
        const char c = text_[at];
        if (c == '"' && startsCell(at)) {
            const size_t close = closingQuote(text_, at + 1);
            const size_t lineEnd = lineEndFrom(text_, at + 1);
            if (close != npos && close < lineEnd) {
                at = close;
                continue;
            }
            if (lineEnd == size)  // open to the end of the text: no line break in it
                return npos;
            if (close == npos || !closedWell(close)) {
                unclosed_.push_back({at, Why::NotClosedWell});
            } else if (const size_t most = mostBreaks(cell); most != npos && moreBreaks(text_, at + 1, close, most)) {
                unclosed_.push_back({at, most == 0 ? Why::IdOverLines : Why::NameOverLines, close});
            } else {
                overLines_.push_back({at, close});
                at = close;
                continue;
            }
        }
        if (c == delimiter_)
            ++cell;
        else if (isLineEnd(c))
            return at;
    }
    return npos;
}

std::vector<std::string_view> CsvRows::Cells() const
{
    const std::string_view row = text_.substr(rowStart_, rowEnd_ - rowStart_);
    return cutCells(row, delimiter_, [&](size_t at) {
        const size_t place = rowStart_ + at;
        const auto quote = std::lower_bound(unclosed_.begin(), unclosed_.end(), place,
                                            [](const Unclosed& u, size_t p) { return u.at < p; });
        return quote != unclosed_.end() && quote->at == place;
    });
}

std::vector<CsvRows::TakenIn> CsvRows::RowsTakenIn() const
{
    std::vector<TakenIn> taken;
    const auto lineStart = [this](size_t at) {
        while (at > 0 && !isLineEnd(text_[at - 1]))
            --at;
        return at;
    };
    for (const TakenIn& cell : overLines_) {
        // A cell that opens on a line short of a row (a name or a note that
        // goes on below) completes its row with the lines it takes in.
        const size_t opens = lineStart(cell.open), opensEnd = lineEndFrom(text_, cell.open);
        if (!isRow(text_.substr(opens, opensEnd - opens)))
            continue;
        for (size_t line = afterLineEnd(text_, opensEnd); line <= cell.close;) {
            const size_t end = lineEndFrom(text_, line);
            if (isRow(text_.substr(line, end - line))) {
                taken.push_back(cell);
                break;
            }
            if (end == text_.size())
                break;
            line = afterLineEnd(text_, end);
        }
    }
    return taken;
}

namespace {

// The characters that a walk of rows stops at: a quote and the line ends.
constexpr auto kRowStops = [] {
    std::array<bool, 256> stops{};
    stops[static_cast<unsigned char>('"')] = stops['\r'] = stops['\n'] = true;
    return stops;
}();

bool stopsRow(char c) { return kRowStops[static_cast<unsigned char>(c)]; }

} // namespace

bool CsvRows::Next(std::string_view& row)
{
    if (done_)
        return false;
    // Walked a character at a time, as the cells of such a text are short,
    // stopping only at quotes and line ends.
    const char* const text = text_.data();
    const size_t size = text_.size();
    const size_t start = at_;
    size_t at = start;
    size_t end = npos;
    // The first quote or line end from `from` on, the text's size when none.
    const auto nextStop = [text, size](size_t from) {
        const char* p = text + from;
        const char* const last = text + size;
        while (p != last && !stopsRow(*p))
            ++p;
        return static_cast<size_t>(p - text);
    };
    for (;;) {
        at = nextStop(at);
        if (at == size)
            break;
        if (text[at] != '"') {
            end = at;
            break;
        }
        if (!startsCell(at++))
            continue;
        // A quoted cell: its closing quote, unless a line end comes first.
        for (;;) {
            at = nextStop(at);
            if (at + 1 < size && text[at] == '"' && text[at + 1] == '"')
                at += 2;
            else
                break;
        }
        if (at == size)  // open to the end of the text: no line break in it
            break;
        if (text[at] == '"') {
            ++at;
            continue;
        }
        // A quoted cell over a line break, or never closed.
        end = slowRow(start);
        break;
    }
    rowStart_ = start;
    if (end == npos) {
        rowEnd_ = size;
        done_ = true;
    } else {
        rowEnd_ = end;
        at_ = afterLineEnd(text_, end);
    }
    row = text_.substr(rowStart_, rowEnd_ - rowStart_);
    return true;
}

int SplitCsvLine(std::string_view line, std::vector<std::string>& fields, char delimiter, CsvQuotes quotes)
{
    return quotes == CsvQuotes::Switch ? splitSwitching(line, fields, delimiter)
                                       : splitAtCellStart(line, fields, delimiter);
}

std::vector<std::string_view> SplitPieceViews(std::string_view text, char delimiter)
{
    std::vector<std::string_view> pieces;
    if (text.empty())
        return pieces;
    pieces.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), delimiter)) + 1);
    for (;;) {
        const size_t at = text.find(delimiter);
        if (at == std::string_view::npos) {
            pieces.push_back(text);
            return pieces;
        }
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
}

std::vector<std::string> SplitPieces(std::string_view text, char delimiter)
{
    const auto views = SplitPieceViews(text, delimiter);
    return std::vector<std::string>(views.begin(), views.end());
}

std::string PrintableText(const std::string& s)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            out += '<';
            out += kHex[b >> 4];
            out += kHex[b & 15];
            out += '>';
        } else {
            out += c;
            if (c == '"')
                out += '"';
        }
    }
    return out + '"';
}

std::string CutAtNul(const std::string& s)
{
    const auto p = s.find('\0');
    return p == std::string::npos ? s : s.substr(0, p);
}

std::string StripBracketSuffix(const std::string& s)
{
    const auto p = s.find('(');
    if (p != std::string::npos && p >= 2)
        return Trim(s.substr(0, p));
    return s;
}

static void stripLeading(std::string& s, char c)
{
    size_t n = 0;
    while (n + 1 < s.size() && s[n] == c)
        ++n;
    s.erase(0, n);
}

void TrimLeadingBlanks(std::string& s) { stripLeading(s, ' '); }
void StripLeadingZeros(std::string& s) { stripLeading(s, '0'); }
void StripLeadingHashes(std::string& s) { stripLeading(s, '#'); }

// Length of the number at the start of `s` (after `start`), 0 when none.
static size_t numberLength(const std::string& s, size_t start)
{
    size_t i = start;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i - start;
}

// from_chars reads "." as the decimal point whatever the user's locale.
static double parseNumber(const std::string& s, size_t start, size_t len)
{
    const char* first = s.data() + start;
    const char* last = first + len;
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    double v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0.0;
    return negative ? -v : v;
}

double Val(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const size_t len = numberLength(s, i);
    return len == 0 ? 0.0 : parseNumber(s, i, len);
}

bool IsNumeric(const std::string& s)
{
    const std::string t = Trim(s);
    if (t.empty())
        return false;
    return numberLength(t, 0) == t.size();
}

int ToInt16Or(const std::string& s, int fallback)
{
    if (!IsNumeric(s))
        return fallback;
    const double v = RoundHalfEven(Val(s));
    if (v < std::numeric_limits<short>::min() || v > std::numeric_limits<short>::max())
        return fallback;
    return static_cast<int>(v);
}

double RoundHalfEven(double value)
{
    // nearbyint rounds in the current mode, which the program never changes
    // from to-nearest-even.
    return std::nearbyint(value);
}

std::string PrintNumber(double value)
{
    if (!std::isfinite(value))
        value = 0;
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.15g", magnitude);
    std::string digits = buf;
    if (digits.find_first_of("eE") != std::string::npos) {
        // Plain notation: enough decimals for 15 significant digits.
        const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        const int decimals = std::clamp(14 - exponent, 0, 340);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, magnitude);
        digits = buf;
        if (digits.find('.') != std::string::npos) {
            while (!digits.empty() && digits.back() == '0')
                digits.pop_back();
            if (!digits.empty() && digits.back() == '.')
                digits.pop_back();
        }
    }
    // snprintf follows LC_NUMERIC; the files always hold ".".
    for (char& c : digits)
        if (c == ',')
            c = '.';
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.')
        digits.erase(0, 1);
    return (negative ? "-" : " ") + digits + " ";
}

std::string OneLine(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && Upper(s.substr(0, prefix.size())) == Upper(prefix);
}

bool ContainsText(const std::string& s, const std::string& part)
{
    return s.find(part) != std::string::npos;
}

} // namespace quibbo
