#include "store/Text.h"

#include <cctype>
#include <charconv>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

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
// stop(at) at each delimiter. A quoted cell never closed runs to the end:
// false then.
template <class Stop>
bool walkCells(std::string_view line, char delimiter, Stop&& stop)
{
    const size_t size = line.size();
    size_t at = 0;
    while (at < size) {
        const char c = line[at];
        if (c == '"' && quoteStartsCell(line, at, delimiter)) {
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

// The cells of one line read by itself, up to the last that holds more than
// blanks: a quote that opens a cell closed on the line quotes it, any other
// quote is a character.
size_t filledCells(std::string_view line, char delimiter)
{
    size_t cells = 1, filled = 0;
    for (size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (c == delimiter) {
            ++cells;
            continue;
        }
        if (c == ' ')
            continue;
        filled = cells;
        if (c == '"' && quoteStartsCell(line, at, delimiter)) {
            const size_t close = closingQuote(line, at + 1);
            if (close != npos)
                at = close;
        }
    }
    return filled;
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

int splitAtCellStart(std::string_view line, std::vector<std::string>& fields, char delimiter, bool keepQuotes)
{
    Fields out(fields);
    size_t from = 0;
    const auto take = [&](size_t to) {
        for (size_t i = from; i < to; ++i)
            if (keepQuotes || line[i] != '"')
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

int splitSwitching(std::string_view line, std::vector<std::string>& fields, char delimiter, bool keepQuotes)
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
            if (keepQuotes)
                out.Add(c);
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

int splitCsv(std::string_view line, std::vector<std::string>& fields, char delimiter, CsvQuotes quotes,
             bool keepQuotes)
{
    return quotes == CsvQuotes::Switch ? splitSwitching(line, fields, delimiter, keepQuotes)
                                       : splitAtCellStart(line, fields, delimiter, keepQuotes);
}

} // namespace

CsvRows::CsvRows(std::string_view text, char delimiter, size_t cells)
    : text_(text), delimiter_(delimiter), cells_(cells), done_(text.empty())
{
}

inline bool CsvRows::startsCell(size_t at) const { return quoteStartsCell(text_, at, delimiter_); }

// Whether the quote at `close` closes its cell as spreadsheets close one:
// blanks, then the delimiter, a line end or the end of the text.
bool CsvRows::closedWell(size_t close) const
{
    size_t at = close + 1;
    while (at < text_.size() && text_[at] == ' ')
        ++at;
    return at == text_.size() || text_[at] == delimiter_ || isLineEnd(text_[at]);
}

// The cells of the file's widest row by itself, up to the last that holds
// more than blanks: the header, and each line whose quoted cells all close
// on it. Walked once, when a row first needs it.
size_t CsvRows::filledWidth()
{
    if (filledWidth_ != 0)
        return filledWidth_;
    size_t widest = 1;
    const auto measure = [&](std::string_view line) {
        if (walkCells(line, delimiter_, [](size_t) {}))
            widest = std::max(widest, filledCells(line, delimiter_));
    };
    measure(header_);
    for (size_t from = 0; from < text_.size();) {
        size_t to = from;
        while (to < text_.size() && !isLineEnd(text_[to]))
            ++to;
        measure(text_.substr(from, to - from));
        from = to + 1;
    }
    return filledWidth_ = widest;
}

// The row from `start` walked character by character, as the rows with a
// quoted cell that may hold a line break are: returns the place of the
// line end that ends it, npos when the text does.
size_t CsvRows::slowRow(size_t start)
{
    const size_t size = text_.size();
    const size_t limit = cells_ != 0 ? cells_ : first_ ? kAnyWidth : filledWidth();
    // The quotes of this row read as characters, with why; a row walked
    // again after its first quoted cell over a line break was refused keeps
    // those before the new end.
    std::vector<Unclosed> refused;
    const auto isRefused = [&](size_t at) {
        return std::any_of(refused.begin(), refused.end(), [at](const Unclosed& u) { return u.at == at; });
    };
    for (;;) {
        size_t cells = 1;  // the cell being walked
        size_t broken = npos;  // the first quoted cell that holds a line break
        size_t brokenCell = 0;  // the cell it opens
        size_t at = start;
        size_t end = npos;
        bool again = false;
        // Called where the cell being walked holds more than blanks, so that
        // empty cells at the row's end never count: true when a quoted cell
        // over a line break gives the row more cells than the limit.
        const auto tooLong = [&] {
            // Given the fields, a line break in the last field (the rest of
            // the row) is the last field's.
            if (broken == npos || cells <= limit || (cells_ != 0 && brokenCell >= cells_))
                return false;
            refused.push_back({broken, Why::RowTooWide});
            again = true;
            return true;
        };
        while (at < size) {
            const char c = text_[at];
            if (c == '"' && startsCell(at) && !isRefused(at)) {
                const size_t close = closingQuote(text_, at + 1);
                size_t lineEnd = at + 1;
                while (lineEnd < size && !isLineEnd(text_[lineEnd]))
                    ++lineEnd;
                if (close != npos && close < lineEnd) {
                    if (tooLong())
                        break;
                    at = close + 1;
                    continue;
                }
                if (lineEnd == size) {  // open to the end of the text: no line break in it
                    tooLong();
                    break;
                }
                if (close != npos && closedWell(close)) {
                    if (broken == npos) {
                        broken = at;
                        brokenCell = cells;
                    }
                    if (tooLong())
                        break;
                    at = close + 1;
                    continue;
                }
                refused.push_back({at, Why::NotClosedWell});
            }
            if (c == delimiter_) {
                ++cells;
            } else if (isLineEnd(c)) {
                end = at;
                break;
            } else if (c != ' ' && tooLong()) {
                break;
            }
            ++at;
        }
        if (again)
            continue;
        std::vector<Unclosed> kept;
        for (const Unclosed& u : refused)
            if (end == npos || u.at < end)
                kept.push_back(u);
        std::sort(kept.begin(), kept.end(), [](const Unclosed& a, const Unclosed& b) { return a.at < b.at; });
        unclosed_.insert(unclosed_.end(), kept.begin(), kept.end());
        return end;
    }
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
    if (end == npos) {
        row = text_.substr(start);
        done_ = true;
    } else {
        row = text_.substr(start, end - start);
        at_ = end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
    }
    if (first_) {
        header_ = row;
        first_ = false;
    }
    return true;
}

int SplitCsvLine(std::string_view line, std::vector<std::string>& fields, char delimiter, CsvQuotes quotes)
{
    return splitCsv(line, fields, delimiter, quotes, false);
}

int SplitCsvLineKeepingQuotes(std::string_view line, std::vector<std::string>& fields, char delimiter,
                              CsvQuotes quotes)
{
    return splitCsv(line, fields, delimiter, quotes, true);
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
