// Text helpers: the quote-aware splitter, the trimmers, number reading and
// the print form of numbers.
#include "store/Ini.h"
#include "store/Text.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

namespace quibbo {
namespace {

// The quote rules a case holds under.
enum Rules { kBoth, kAtCellStart, kSwitch };

struct SplitCase {
    const char* what;
    const char* line;
    int upperBound;
    int lastIndex;
    std::vector<std::string> fields;  // fields[0..lastIndex]
    Rules rules = kBoth;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

class SplitCsvLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCsvLineTest, GivesFieldsAndLastIndex)
{
    const SplitCase& c = GetParam();
    for (const CsvQuotes quotes : {CsvQuotes::AtCellStart, CsvQuotes::Switch}) {
        if (c.rules != kBoth && (c.rules == kSwitch) != (quotes == CsvQuotes::Switch))
            continue;
        SCOPED_TRACE(quotes == CsvQuotes::Switch ? "quotes switch" : "quotes at a cell's start");
        std::vector<std::string> fields(static_cast<size_t>(c.upperBound + 1));
        const int last = SplitCsvLine(c.line, fields, ',', quotes);
        ASSERT_EQ(last, c.lastIndex) << c.line;
        for (int i = 0; i <= last; ++i)
            EXPECT_EQ(fields[static_cast<size_t>(i)], c.fields[static_cast<size_t>(i)]) << c.line << " field " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, SplitCsvLineTest,
    ::testing::Values(
        // A parameter row: the quoted empty extra field is dropped.
        SplitCase{"ParameterRow", "\"DIAGNOSTICLEVEL\" ,\"5\" ,\"\"", 9, 1, {"DIAGNOSTICLEVEL", "5"}},
        // Closed fields are trimmed, the last one is not.
        SplitCase{"LastFieldNotTrimmed", "a, b ,c ", 9, 2, {"a", "b", "c "}},
        SplitCase{"QuotedDelimiter", "\"x,y\",z", 9, 1, {"x,y", "z"}},
        // A full array runs the rest into its last field, joined by colons.
        SplitCase{"FullArray", "a,b,c,d", 2, 2, {"a", "b", "c:d"}},
        SplitCase{"EmptyLine", "", 9, -1, {}},
        SplitCase{"TrailingDelimiter", "a,", 9, 0, {"a"}},
        SplitCase{"EmptyMiddleField", "a,,", 9, 1, {"a", ""}},
        // A typed line of Config.CSV with an empty value is a row.
        SplitCase{"TypedLineEmptyValue", "\"COURSENAME\",\"\",\"\"", 9, 1, {"COURSENAME", ""}},
        // A quote left open where a cell starts keeps the rest of the line
        // in one field; where quotes switch, in a line whose quotes do not
        // pair up, one within a field is a character and stays.
        SplitCase{"OddQuote", "\"a,b,c", 9, 0, {"a,b,c"}},
        SplitCase{"OddQuoteInALaterField", "x,\"a,b", 9, 1, {"x", "a,b"}},
        SplitCase{"OddQuoteWithinAField", "It's 5\" long,D", 9, 1, {"It's 5\" long", "D"}, kSwitch},
        SplitCase{"OddQuotesWithinAndQuoted", "a\"b, \"c,d\"", 9, 1, {"a\"b", " c,d"}, kSwitch},
        // A doubled quote flips twice and vanishes.
        SplitCase{"DoubledQuote", "\"Jo \"\"Jr\"\"\",x", 9, 1, {"Jo Jr", "x"}},
        // Only a quote where a cell starts (blanks allowed) opens a quoted
        // cell: one within a cell is its character, and still dropped.
        SplitCase{"LoneQuoteInACell", "O\"Brien,Pat,A\"1", 9, 2, {"OBrien", "Pat", "A1"}, kAtCellStart},
        SplitCase{"QuotesWithinACell", "Say \"yes, no\",B", 9, 2, {"Say yes", "no", "B"}, kAtCellStart},
        SplitCase{"QuoteAfterBlanks", "a,  \"b,c\" ,d", 9, 2, {"a", "b,c", "d"}},
        SplitCase{"TextAfterAQuotedStretch", "\"a\"b\"c,d", 9, 1, {"abc", "d"}, kAtCellStart},
        // Switching, quotes within a field quote too.
        SplitCase{"QuotesWithinAFieldSwitching", "Say \"yes, no\",B", 9, 1, {"Say yes, no", "B"}, kSwitch},
        // Blanks inside the quotes of a closed field are trimmed too.
        SplitCase{"BlanksInsideQuotes", "\" a \" , b", 9, 1, {"a", " b"}},
        SplitCase{"NoDelimiter", "semi;colon", 9, 0, {"semi;colon"}}));

// The rows of a delimited text end at CR LF, CR or LF alone, but not inside
// a quoted cell, which only a quote where a cell starts opens (the cells of
// a TAB-delimited text start after a TAB, not after a comma). A quoted cell
// written as spreadsheets write it holds line breaks whatever its lines
// hold, however wide its row, but one that a reader takes as a student ID
// or a name (every cell, until the cells are named) holds one line break
// at most: a quote that would open it over more, or one not written well,
// is a character, listed for the event log, and its line a row of its own;
// a quote left open to the end of the text holds no line break.
TEST(CsvRows, LineEndsInsideQuotedCellsStayInTheirRow)
{
    const StudentCells comment = {{0}, {1}};  // an ID and a name, a comment after
    const struct {
        const char* text;
        char delimiter;
        std::vector<std::string_view> rows;
        std::optional<StudentCells> names = {};
        std::vector<size_t> unclosed = {};  // the places of the quotes read as characters
    } cases[] = {
        {"h\r\na,b\nc\rd\r\n", ',', {"h", "a,b", "c", "d", ""}},
        {"h\nA\"1,O\"Brien\nb\n", ',', {"h", "A\"1,O\"Brien", "b", ""}},
        {"h\n\"a\nb\",c\r\nd,\"e\r\nf\"\rg", ',', {"h", "\"a\nb\",c", "d,\"e\r\nf\"", "g"}},
        {"a,  \"b\nc\" ,d\ne", ',', {"a,  \"b\nc\" ,d", "e"}},
        {"\"a\"\"\nb\"\"\",c\nd", ',', {"\"a\"\"\nb\"\"\",c", "d"}},
        {"\"a\"b\nc\"\nd", ',', {"\"a\"b", "c\"", "d"}},
        {"x\t\"a\nb\"\ny", '\t', {"x\t\"a\nb\"", "y"}},
        {"x,\"a\nb\"\ny", '\t', {"x,\"a", "b\"", "y"}},
        {"h\n\"a,b\nc,d\n", ',', {"h", "\"a,b", "c,d", ""}, {}, {2}},
        {"", ',', {}},
        // A quote left open: a later quoted cell does not close it.
        {"h,n,q\r\nrroe,\"Roe, Rick,9\r\napoe,\"Poe, Ann\",9\r\n", ',',
         {"h,n,q", "rroe,\"Roe, Rick,9", "apoe,\"Poe, Ann\",9", ""}, {}, {12}},
        // Written well: kept whole however wide its row, empty cells at its
        // end or not.
        {"a,b\nx,\"1\n2\",y\nz", ',', {"a,b", "x,\"1\n2\",y", "z"}},
        {"a,b\nx,\"1\n2\",y,u\nz,w,v", ',', {"a,b", "x,\"1\n2\",y,u", "z,w,v"}},
        {"a,b\nx,\"1\n2\", ,,\nz", ',', {"a,b", "x,\"1\n2\", ,,", "z"}},
        {"a,b\nx,\"1\r\n2\"\nz", ',', {"a,b", "x,\"1\r\n2\"", "z"}},
        // Whatever its lines hold: delimiters on each line as on the rows
        // around it, or a stray quote that a later quote closes well.
        {"h,n,q\nu1,\"a,b\nc,d\",9\nu2,x,8", ',', {"h,n,q", "u1,\"a,b\nc,d\",9", "u2,x,8"}},
        {"a,b,c\nx,\"1,y,\nz,2\",w,\nv,u,t,", ',', {"a,b,c", "x,\"1,y,\nz,2\",w,", "v,u,t,"}},
        // Its closing quote not followed by a delimiter or a line end.
        {"a,b\nx,\"1\n2\"y\nz", ',', {"a,b", "x,\"1", "2\"y", "z"}, {}, {6}},
        // The header's own quoted cells count as one cell each.
        {"\"a,b\",c\nx,\"1\n2\"\n", ',', {"\"a,b\",c", "x,\"1\n2\"", ""}},
        // A name over two lines is one name; over more, and a student ID
        // over two, its quote is a character and each line a row. A comment
        // holds any number of lines, and so does a cell of the header's
        // row after the IDs and names once they are named.
        {"u1,\"Doe\nSmith\",x\nu2,y", ',', {"u1,\"Doe\nSmith\",x", "u2,y"}, comment},
        {"\"u1\nu2\",x\nu3,y", ',', {"\"u1", "u2\",x", "u3,y"}, comment, {0}},
        {"u1,\"Doe\nu2,Roe\nu3,Zed\",x\nu4,y", ',', {"u1,\"Doe", "u2,Roe", "u3,Zed\",x", "u4,y"}, comment, {3}},
        {"u1,\"Doe\r\n\r\nSmith\",x", ',', {"u1,\"Doe", "", "Smith\",x"}, comment, {3}},
        {"u1,Doe,\"a\nu2,Roe\nu3,Zed\",x\nu4,y", ',', {"u1,Doe,\"a\nu2,Roe\nu3,Zed\",x", "u4,y"}, comment},
        {"h\n\"a\nb\nc\",d\ne", ',', {"h", "\"a", "b", "c\",d", "e"}, std::nullopt, {2}},
    };
    for (const auto& c : cases) {
        CsvRows walk(c.text, c.delimiter);
        if (c.names)
            walk.TakeCells(*c.names);
        std::vector<std::string_view> rows;
        for (std::string_view row; walk.Next(row);)
            rows.push_back(row);
        EXPECT_EQ(rows, c.rows) << PrintableText(c.text);
        std::vector<size_t> unclosed;
        for (const auto& u : walk.UnclosedQuotes())
            unclosed.push_back(u.at);
        EXPECT_EQ(unclosed, c.unclosed) << PrintableText(c.text);
    }
}

// Each row's cells are cut as the walk read its quotes: a quoted cell keeps
// its delimiters and line breaks, a quote read as a character quotes
// nothing. The quoted cells that take in a line that could be a row by
// itself (one that fills the cells that make a row) are listed.
TEST(CsvRows, CellsAreCutAsTheRowsWereAndRowsTakenInAreListed)
{
    const struct {
        const char* text;
        StudentCells names;
        std::vector<size_t> rowCells;
        std::vector<std::vector<std::string_view>> cells;  // of each row
        std::vector<std::pair<size_t, size_t>> takenIn = {};
    } cases[] = {
        {"u1,\"Doe, Jr.\",5\nu2,\"Roe\nu3,Zed\nu4,Kim\",6",
         {{0}, {1}},
         {},
         {{"u1", "\"Doe, Jr.\"", "5"}, {"u2", "\"Roe"}, {"u3", "Zed"}, {"u4", "Kim\"", "6"}}},
        {"u1,\"Doe\nu2,Zed\",6\nu3,Kim", {{0}, {1}}, {}, {{"u1", "\"Doe\nu2,Zed\"", "6"}, {"u3", "Kim"}}, {{3, 14}}},
        // A name's second line, short of a row, is not listed; nor is a
        // note's line without an ID when the ID makes a row.
        {"u1,\"Doe\nSmith\"\nu2,Kim", {{0}, {1}}, {}, {{"u1", "\"Doe\nSmith\""}, {"u2", "Kim"}}},
        {"Roe,Rick,rroe,\"note\nsee office\"\nPoe,Ann,apoe", {{2}, {0, 1}}, {3},
         {{"Roe", "Rick", "rroe", "\"note\nsee office\""}, {"Poe", "Ann", "apoe"}}},
        {"Roe,Rick,rroe,\"note\nsee office\"\nPoe,Ann,apoe", {{2}, {0, 1}}, {0},
         {{"Roe", "Rick", "rroe", "\"note\nsee office\""}, {"Poe", "Ann", "apoe"}}, {{14, 30}}},
    };
    for (const auto& c : cases) {
        CsvRows walk(c.text, ',');
        walk.TakeCells(c.names, c.rowCells);
        std::vector<std::vector<std::string_view>> cells;
        for (std::string_view row; walk.Next(row);)
            cells.push_back(walk.Cells());
        EXPECT_EQ(cells, c.cells) << PrintableText(c.text);
        std::vector<std::pair<size_t, size_t>> takenIn;
        for (const auto& t : walk.RowsTakenIn())
            takenIn.emplace_back(t.open, t.close);
        EXPECT_EQ(takenIn, c.takenIn) << PrintableText(c.text);
    }
}

TEST(SplitCsvLine, KeepsFieldsAboveTheLastIndexFromEarlierCalls)
{
    std::vector<std::string> fields(6);
    SplitCsvLine("a,b,c", fields, ',', CsvQuotes::AtCellStart);
    EXPECT_EQ(SplitCsvLine("x", fields, ',', CsvQuotes::AtCellStart), 0);
    EXPECT_EQ(fields[0], "x");
    EXPECT_EQ(fields[1], "b");
    EXPECT_EQ(fields[2], "c");
}

TEST(SplitCsvLine, OtherDelimiterAndEmptyArray)
{
    std::vector<std::string> fields(3);
    EXPECT_EQ(SplitCsvLine("a;\"b;c\";d", fields, ';', CsvQuotes::AtCellStart), 2);
    EXPECT_EQ(fields[1], "b;c");

    std::vector<std::string> none;  // sized by the splitter to one field
    EXPECT_EQ(SplitCsvLine("a,b", none, ',', CsvQuotes::AtCellStart), 0);
    EXPECT_EQ(none.at(0), "a:b");
}

TEST(SplitCsvLine, SplitsALineLongerThan32767Characters)
{
    const std::string longField(40000, 'x');
    std::vector<std::string> fields(10);
    EXPECT_EQ(SplitCsvLine(longField + ",y", fields, ',', CsvQuotes::AtCellStart), 1);
    EXPECT_EQ(fields[0].size(), 40000u);
    EXPECT_EQ(fields[1], "y");
}

TEST(TextHelpers, TrimAndSameTextWorkOnBlanksOnly)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_TRUE(SameText(" q1 ", "Q1"));
    EXPECT_TRUE(SameText("   ", ""));
    EXPECT_FALSE(SameText("Q1", "Q2"));
    EXPECT_EQ(Upper("abc\xE9z"), "ABC\xE9Z");
}

// A setting reads true as "TRUE" trimmed of blanks in any case.
TEST(TextHelpers, SettingsReadTrue)
{
    const std::pair<const char*, bool> cases[] = {
        {"TRUE", true},   {" true ", true}, {"True", true},  {"\tTRUE", false}, {"TRUE1", false},
        {"TRU", false},   {"", false},      {"   ", false},  {"FALSE", false},  {"T RUE", false},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadsTrue(text), value) << '"' << text << '"';
}

TEST(TextHelpers, StripBracketSuffix)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Smith, John (1234)", "Smith, John"},
        {"A(1)", "A(1)"},
        {" AB (x)", "AB"},
        {"(x)", "(x)"},
        {"No bracket ", "No bracket "},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripBracketSuffix(in), out) << in;
}

TEST(TextHelpers, CutAtNul)
{
    EXPECT_EQ(CutAtNul("abc"), "abc");
    EXPECT_EQ(CutAtNul(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(CutAtNul(std::string("\0x", 2)), "");
}

TEST(TextHelpers, LeadingTrimmersNeverRemoveTheLastCharacter)
{
    const std::pair<std::string, std::string> blanks[] = {
        {"  Q5", "Q5"}, {"   ", " "}, {" E ", "E "}, {"", ""}, {"x", "x"}};
    for (auto [in, out] : blanks) {
        TrimLeadingBlanks(in);
        EXPECT_EQ(in, out);
    }
    const std::pair<std::string, std::string> zeros[] = {{"0012AB", "12AB"}, {"000", "0"}, {"100", "100"}};
    for (auto [in, out] : zeros) {
        StripLeadingZeros(in);
        EXPECT_EQ(in, out);
    }
    std::string hashes = "##12";
    StripLeadingHashes(hashes);
    EXPECT_EQ(hashes, "12");
}

TEST(TextHelpers, NumbersFromText)
{
    const std::pair<const char*, double> vals[] = {
        {"12abc", 12}, {"abc", 0}, {"", 0}, {" -3.5e2x", -350}, {"1,5", 1}, {".5", 0.5}, {"+7", 7}, {"e5", 0}};
    for (const auto& [in, v] : vals)
        EXPECT_DOUBLE_EQ(Val(in), v) << in;

    EXPECT_TRUE(IsNumeric(" 2.5 "));
    EXPECT_TRUE(IsNumeric("-1"));
    EXPECT_FALSE(IsNumeric("5a"));
    EXPECT_FALSE(IsNumeric(""));
    EXPECT_FALSE(IsNumeric("TRUE"));

    // A level that is not a whole 16-bit number keeps the default.
    const std::tuple<const char*, int, int> ints[] = {
        {"7", 5, 7}, {" 8 ", 5, 8}, {"abc", 5, 5}, {"", 5, 5}, {"40000", 5, 5},
        {"-32768", 5, -32768}, {"2.5", 0, 2}, {"3.5", 0, 4}, {"9x", 1, 1}};
    for (const auto& [in, fallback, out] : ints)
        EXPECT_EQ(ToInt16Or(in, fallback), out) << in;
}

TEST(TextHelpers, PrintNumber)
{
    const std::pair<double, const char*> cases[] = {
        {10, " 10 "},
        {0.25, " .25 "},
        {-2.5, "-2.5 "},
        {-0.5, "-.5 "},
        {0, " 0 "},
        {1.0 / 3.0, " .333333333333333 "},
        {1e-5, " .00001 "},
        {1e15, " 1000000000000000 "},
        {123456.75, " 123456.75 "},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(PrintNumber(v), text) << v;
}

TEST(TextHelpers, OneLineTurnsLineEndsIntoBlanks)
{
    EXPECT_EQ(OneLine("a\r\nb\rc\nd"), "a  b c d");
    EXPECT_EQ(OneLine("plain"), "plain");
}

// Numbers in the files always carry "." whatever the user's locale.
TEST(TextHelpers, DecimalPointUnderACommaLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"};
    bool found = false;
    for (const char* name : candidates) {
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            found = true;
            break;
        }
    }
    if (!found) {
        std::setlocale(LC_NUMERIC, saved.c_str());
        QUIBBO_SKIP("no locale with a decimal comma is installed");
    }
    const std::string printed = PrintNumber(-2.5);
    const std::string small = PrintNumber(0.125);
    const std::string twips = TwipsText(1234.5);
    const double read = Val("2.75");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(printed, "-2.5 ");
    EXPECT_EQ(small, " .125 ");
    EXPECT_EQ(twips, "1234.5");
    EXPECT_DOUBLE_EQ(read, 2.75);
}

} // namespace
} // namespace quibbo
