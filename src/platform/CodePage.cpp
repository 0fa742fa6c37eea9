#include "platform/CodePage.h"

#include <QList>
#include <QStringDecoder>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/ulocdata.h>
#include <unicode/uniset.h>
#include <unicode/uset.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quibbo {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned codes, which pass
// through as the C1 control of the same number.
static const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

namespace {

// The code page's byte of a character, or -1 when it has none.
int ansiByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c || (kHigh[i] == 0 && c == static_cast<char32_t>(0x80 + i)))
            return 0x80 + i;
    return -1;
}

// The code page's character of a byte.
char32_t codePageCharacter(unsigned char b)
{
    return b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : b;
}

} // namespace

QString FromAnsi(const std::string& bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes)
        out.append(QChar(static_cast<char16_t>(codePageCharacter(c))));
    return out;
}

std::string ToAnsi(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar qc : text) {
        const int b = ansiByte(qc.unicode());
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

QString OutsideCodePage(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        // A character beyond the first 65536 takes two units, and the code
        // page holds none of them.
        const qsizetype units =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QString c = text.mid(i, units);
        i += units;
        if (FromAnsi(ToAnsi(c)) != c && !out.contains(c))
            out += c;
    }
    return out;
}

namespace {

bool isAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The characters of UTF-8 bytes, composed (NFC), so that a letter written
// as its base letter and accents apart is the one letter. A byte that is no
// part of a UTF-8 character is the code page's character of that byte, and
// goes to `notUtf8` when given.
icu::UnicodeString composedText(std::string_view utf8, std::string* notUtf8)
{
    icu::UnicodeString text;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const size_t size = utf8.size();
    for (size_t at = 0; at < size;) {
        const size_t from = at;
        UChar32 c;
        U8_NEXT(bytes, at, size, c);
        if (c >= 0) {
            text.append(c);
            continue;
        }
        for (size_t i = from; i < at; ++i) {
            text.append(static_cast<UChar32>(codePageCharacter(bytes[i])));
            if (notUtf8)
                notUtf8->push_back(static_cast<char>(bytes[i]));
        }
    }
    UErrorCode error = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(error);
    if (U_FAILURE(error) || nfc->isNormalized(text, error) || U_FAILURE(error))
        return text;
    error = U_ZERO_ERROR;
    icu::UnicodeString composed = nfc->normalize(text, error);
    return U_SUCCESS(error) ? composed : text;
}

// A character as the event log names it: "U+0141".
std::string codePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// Context reaches past a few characters only; a longer run (no name holds
// one) is spelled in pieces, as ICU's time grows faster than its length.
constexpr size_t kLongestRun = 64;

// Carries composed text into the code page: each character it has as its
// byte; each run of characters it lacks, from `from` to `to` in `text`,
// through `lackingRun(text, from, to, out)`, which appends to `out`; each
// character it lacks, once, to `lacking` when given.
template <class LackingRun>
std::string intoCodePage(const icu::UnicodeString& text, QString* lacking, LackingRun&& lackingRun)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.length()));
    int32_t from = -1;
    const auto endRun = [&](int32_t to) {
        if (from >= 0)
            lackingRun(text, from, to, out);
        from = -1;
    };
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        const int32_t units = U16_LENGTH(c);
        const int b = ansiByte(static_cast<char32_t>(c));
        if (b >= 0) {
            endRun(i);
            out.push_back(static_cast<char>(b));
        } else {
            if (from >= 0 && i + units - from > static_cast<int32_t>(kLongestRun))
                endRun(i);
            if (from < 0)
                from = i;
            if (lacking) {
                const QString one(reinterpret_cast<const QChar*>(text.getBuffer() + i), units);
                if (!lacking->contains(one))
                    *lacking += one;
            }
        }
        i += units;
    }
    endRun(text.length());
    return out;
}

// Whether a code-page text holds a letter or digit ("Ö" alone does).
bool holdsLetterOrDigit(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x80 ? std::isalnum(b) != 0 : u_isalnum(static_cast<UChar32>(codePageCharacter(b)));
    });
}

// The Cyrillic alphabets that ICU has BGN/PCGN rules for, each with the
// locale whose letters (ICU's exemplar characters) tell a name written in
// it: і ї є ґ Ukrainian, ў Belarusian, љ њ џ ђ ћ ј Serbian, ѓ ќ ѕ
// Macedonian, ә ғ қ ң ө ұ ү һ Kazakh, ҳ Uzbek, ҹ ҝ Azerbaijani. The letters
// of Kirghiz and Mongolian are Kazakh letters too, and Bulgarian's Russian
// ones, so their names go by those rules. In this order the alphabets spell
// a name whose letters fit several, where its roster singles none out.
struct CyrillicAlphabet {
    const char* locale;
    const char* rules;
};
constexpr CyrillicAlphabet kCyrillic[] = {
    {"ru", "Russian-Latin/BGN"},  {"uk", "Ukrainian-Latin/BGN"}, {"be", "Belarusian-Latin/BGN"},
    {"sr", "Serbian-Latin/BGN"},  {"mk", "Macedonian-Latin/BGN"}, {"kk", "Kazakh-Latin/BGN"},
    {"uz_Cyrl", "Uzbek-Latin/BGN"}, {"az_Cyrl", "Azerbaijani-Latin/BGN"},
};
static_assert(std::size(kCyrillic) == kCyrillicAlphabets);
// The rules a piece of text is spelled by: 0 for no alphabet's, else 1 +
// its alphabet's place in kCyrillic.
constexpr int kAlphabets = 1 + kCyrillicAlphabets;
// A set of the alphabets of kCyrillic, by their place.
using Alphabets = std::bitset<kCyrillicAlphabets>;
// Alphabets (1 + their place in kCyrillic) in the order they are tried.
using AlphabetOrder = std::array<std::uint8_t, kCyrillicAlphabets>;
constexpr AlphabetOrder kListOrder = {1, 2, 3, 4, 5, 6, 7, 8};

// The letters of each alphabet of kCyrillic, small and capital, loaded at
// the first name in Cyrillic by whichever thread comes first. Never freed:
// a thread may still read them while the program ends.
struct CyrillicLetters {
    std::vector<icu::UnicodeSet> sets;
    // The alphabets that have each letter of the Cyrillic block (U+0400
    // to U+04FF), by their places' bits: asked for at every letter.
    std::array<std::uint8_t, 0x100> block{};
};
static_assert(kCyrillicAlphabets <= 8);

const CyrillicLetters& cyrillicLetters()
{
    static std::once_flag once;
    static CyrillicLetters* letters = nullptr;
    std::call_once(once, [] {
        auto* made = new CyrillicLetters;
        made->sets.resize(std::size(kCyrillic));
        for (size_t i = 0; i < std::size(kCyrillic); ++i) {
            UErrorCode error = U_ZERO_ERROR;
            ULocaleData* data = ulocdata_open(kCyrillic[i].locale, &error);
            USet* set = U_SUCCESS(error) ? ulocdata_getExemplarSet(data, nullptr, USET_ADD_CASE_MAPPINGS,
                                                                   ULOCDATA_ES_STANDARD, &error)
                                         : nullptr;
            if (set && U_SUCCESS(error))
                made->sets[i] = *icu::UnicodeSet::fromUSet(set);
            made->sets[i].freeze();
            if (set)
                uset_close(set);
            if (data)
                ulocdata_close(data);
            for (UChar32 c = 0; c < 0x100; ++c)
                if (made->sets[i].contains(0x400 + c))
                    made->block[static_cast<size_t>(c)] |= static_cast<std::uint8_t>(1u << i);
        }
        letters = made;
    });
    return *letters;
}

// Whether `c` is a Cyrillic letter (the script begins at U+0400).
bool isCyrillicLetter(UChar32 c)
{
    UErrorCode error = U_ZERO_ERROR;
    return c >= 0x400 && uscript_getScript(c, &error) == USCRIPT_CYRILLIC && u_isalpha(c);
}

// The alphabets that have the letter `c`.
Alphabets alphabetsWith(UChar32 c)
{
    const CyrillicLetters& letters = cyrillicLetters();
    if (c >= 0x400 && c < 0x500)
        return Alphabets(letters.block[static_cast<size_t>(c - 0x400)]);
    Alphabets with;
    for (size_t i = 0; i < letters.sets.size(); ++i)
        with[i] = letters.sets[i].contains(c);
    return with;
}

// What the Cyrillic letters of a text show: whether it has any, and the
// alphabets that have them all.
struct CyrillicFit {
    bool any = false;
    Alphabets all;

    void Add(UChar32 c)
    {
        if (!isCyrillicLetter(c))
            return;
        if (!any)
            all.set();
        any = true;
        all &= alphabetsWith(c);
    }
};

// Adds the Cyrillic letters of a UTF-8 text to `fit`.
void addFit(std::string_view utf8, CyrillicFit& fit)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    for (size_t at = 0; at < utf8.size();) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, at, utf8.size(), c);
        fit.Add(c);
    }
}

CyrillicFit fitOf(std::string_view utf8)
{
    CyrillicFit fit;
    addFit(utf8, fit);
    return fit;
}

// The first alphabet of `order` among `alphabets`; 0 for none.
int firstOf(const AlphabetOrder& order, Alphabets alphabets)
{
    for (const std::uint8_t alphabet : order)
        if (alphabets.test(alphabet - 1u))
            return alphabet;
    return 0;
}

// The order in which the alphabets spell the parts of the name whose UTF-8
// text is `name`, in a roster whose names order them as `roster`: first
// the first of `roster` that has all the Cyrillic letters of the name,
// then the others as `roster` orders them; nothing for a name without a
// Cyrillic letter. The last name asked for is kept: a student's name is
// asked for each part of it.
std::optional<AlphabetOrder> nameOrder(std::string_view name, const AlphabetOrder& roster)
{
    thread_local std::string lastName;
    thread_local AlphabetOrder lastRoster{};
    thread_local std::optional<AlphabetOrder> lastOrder;
    if (!lastName.empty() && name == lastName && roster == lastRoster)
        return lastOrder;
    const CyrillicFit fit = fitOf(name);
    std::optional<AlphabetOrder> order;
    if (fit.any) {
        order = roster;
        const auto first = std::find(order->begin(), order->end(), firstOf(roster, fit.all));
        if (first != order->end())
            std::rotate(order->begin(), first, first + 1);
    }
    lastName.assign(name);
    lastRoster = roster;
    lastOrder = order;
    return order;
}

// A stretch of a run of characters that one alphabet's rules spell (0: no
// alphabet's).
struct Piece {
    int32_t from;
    int32_t to;
    int alphabet;
};

// The pieces of `run` by the alphabets that spell them: the whole run by
// the first alphabet of `order` that has all its Cyrillic letters; where
// none has them all, letter by letter, each Cyrillic letter by the
// alphabet of the letters before it where that alphabet has it, else by
// the first of `order` that has it ("Җиһангирова": "Җи" Russian, the rest
// Kazakh). Any other character, and a letter that no alphabet has, goes
// with the letters before it (at the run's start, with those after it). A
// run without a Cyrillic letter is one piece of no alphabet.
void piecesOf(const icu::UnicodeString& run, const AlphabetOrder& order, std::vector<Piece>& pieces)
{
    pieces.clear();
    CyrillicFit fit;
    for (int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1))
        fit.Add(run.char32At(i));
    const int whole = fit.any ? firstOf(order, fit.all) : 0;
    if (!fit.any || whole > 0) {
        pieces.push_back({0, run.length(), whole});
        return;
    }
    int current = 0;
    int32_t start = 0;
    for (int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1)) {
        const UChar32 c = run.char32At(i);
        if (!isCyrillicLetter(c))
            continue;
        const Alphabets with = alphabetsWith(c);
        if (with.none() || (current > 0 && with.test(static_cast<size_t>(current - 1))))
            continue;
        if (current > 0) {
            pieces.push_back({start, i, current});
            start = i;
        }
        current = firstOf(order, with);
    }
    pieces.push_back({start, run.length(), current > 0 ? current : order.front()});
}

// ICU's Latin spelling of a run of characters that the code page lacks:
// Cyrillic by the BGN/PCGN rules of the name's alphabet ("Zhukov",
// "Shchukin", "Yuliya", "Iryna", "Šešić", "Nursultan", "Älīya"; the middle
// dot by which they tell two letters from one, "Z·hurs'kyy" from
// "Zhurs'kyy", is the code page's and kept); every other script by
// Any-Latin. The marks that stand for a letter of their own (the soft and
// hard signs, the half rings ʿ and ʾ of Arabic and Syriac, the glottal
// stop) read as an apostrophe between two letters and as nothing at a
// word's edge, where an apostrophe would be a name's initial on the roll
// call ("ʿly" is "ly", "sʿyd" is "s'yd"); the high hamza that marks a
// front vowel ("ٵ" is "aٴ") goes. The spelling is composed, and the
// characters of it that the code page has are kept ("Šešić" keeps its "Š"
// and "š", "Älīya" its "Ä", "Elénē" its "é"); what it lacks goes through
// Latin-ASCII ("ć" to "c", "ī" to "i"); a Latin letter that Latin-ASCII
// leaves is taken apart into its compatibility letters and marks (the
// labial "ʷ" of Ethiopic is "w"), and those of the letters that names in
// Latin script use (Azerbaijani ə, the open o of Akan and Ewe, clicks)
// folded to the nearest letters of the code page; nonspacing marks left
// over go.
const char16_t kLatinRules[] = uR"(
::Any-Latin;
$letter = [:L:];
$letter { [ʹʺˮʿʾˀʔɁɂ] } $letter > \';
[ʹʺˮʿʾˀʔɁɂ] > ;
ٴ > ;
::NFC;
::@LACKING@ Latin-ASCII;
::[[:Latin:]&@LACKING@] NFKD;
[əǝ] > e; [ƏƎ] > E; ɔ > o; Ɔ > O; ɣ > gh; Ɣ > Gh; ɑ > a; Ɑ > A; ʊ > u; Ʊ > U;
ʃ > sh; Ʃ > Sh; ʒ > zh; Ʒ > Zh; ǀ > \|; ǁ > \|\|; ǂ > \=; ǃ > \!;
::[:Nonspacing Mark:] Remove;
::NFC;
)";

// kLatinRules with the set of the characters that the code page lacks in
// its place. Never freed, as latinRules(): the thread that builds ahead
// makes its spelling from it, and may still be at it while the program ends.
const icu::UnicodeString& latinRulesText()
{
    static const icu::UnicodeString* text = [] {
        icu::UnicodeSet lacking(0, 0x10FFFF);
        for (UChar32 c = 0; c < 0x100; ++c)
            if (ansiByte(static_cast<char32_t>(c)) >= 0)
                lacking.remove(c);
        for (const char16_t c : kHigh)
            if (c)
                lacking.remove(c);
        icu::UnicodeString pattern;
        lacking.toPattern(pattern, true);
        icu::UnicodeString rules(kLatinRules);
        rules.findAndReplace(u"@LACKING@", pattern);
        return new icu::UnicodeString(rules);
    }();
    return *text;
}

// A transliterator of kLatinRules behind the rules of `alphabet`; nullptr
// when ICU cannot make it.
std::unique_ptr<icu::Transliterator> makeLatin(int alphabet)
{
    icu::UnicodeString rules;
    if (alphabet > 0)
        rules = icu::UnicodeString("::") + kCyrillic[alphabet - 1].rules + ";\n";
    rules += latinRulesText();
    UErrorCode error = U_ZERO_ERROR;
    UParseError parse;
    std::unique_ptr<icu::Transliterator> latin(
        icu::Transliterator::createFromRules("Quibbo-Latin", rules, UTRANS_FORWARD, parse, error));
    return U_SUCCESS(error) ? std::move(latin) : nullptr;
}

// The spelling of each alphabet for the thread that calls: ICU's
// transliterators are not for two threads at once. Made at the thread's
// first text in that alphabet; nullptr when ICU cannot make it.
icu::Transliterator* threadLatin(int alphabet)
{
    thread_local std::unique_ptr<icu::Transliterator> made[kAlphabets];
    thread_local std::bitset<kAlphabets> tried;
    if (!tried.test(static_cast<size_t>(alphabet))) {
        tried.set(static_cast<size_t>(alphabet));
        made[alphabet] = makeLatin(alphabet);
    }
    return made[alphabet].get();
}

// What the Latin spelling of some text needs of ICU's rules beyond the code
// page: ICU's own (Any-Latin, Latin-ASCII), those of the Cyrillic alphabets
// its names are in, and those of each other script of its letters.
struct RulesNeeded {
    bool own = false;
    std::bitset<kAlphabets> alphabets;
    std::bitset<USCRIPT_CODE_LIMIT> scripts;

    // The needs of a run of characters of `text` from `from` to `to`, in
    // a name whose alphabets go in `order`: none for a character of the
    // code page, ICU's own for a Latin one, those of the alphabet that
    // spells it for a Cyrillic one (piecesOf).
    void Add(const icu::UnicodeString& text, int32_t from, int32_t to, const AlphabetOrder& order)
    {
        const icu::UnicodeString run(text, from, to - from);
        std::vector<Piece> pieces;
        piecesOf(run, order, pieces);
        Add(run, pieces);
    }
    // The same of a run already cut into its pieces.
    void Add(const icu::UnicodeString& run, const std::vector<Piece>& pieces)
    {
        for (const Piece& piece : pieces) {
            for (int32_t i = piece.from; i < piece.to;) {
                const UChar32 c = run.char32At(i);
                i += U16_LENGTH(c);
                if (ansiByte(static_cast<char32_t>(c)) >= 0)
                    continue;
                own = true;
                UErrorCode error = U_ZERO_ERROR;
                const UScriptCode script = uscript_getScript(c, &error);
                if (script == USCRIPT_CYRILLIC && piece.alphabet > 0)
                    alphabets.set(static_cast<size_t>(piece.alphabet));
                else if (U_SUCCESS(error) && script > USCRIPT_INHERITED && script != USCRIPT_LATIN &&
                         script < USCRIPT_CODE_LIMIT)
                    scripts.set(static_cast<size_t>(script));
            }
        }
    }
};

// ICU builds the rules of a transliterator at its first use and keeps them
// for the rest of the run (a tenth of a second and megabytes for Chinese).
// Here each is built once, by the first thread that needs it; another
// thread that needs it meanwhile waits for that build rather than do it
// again. The rules are named as ICU names them: "Any-Latin" (ICU's own),
// "Kazakh-Latin/BGN", "Han-Latin".
class LatinRules {
public:
    void Build(const RulesNeeded& needed)
    {
        if (!needed.own)
            return;
        // ICU's own rules are made with this thread's spelling.
        build("Any-Latin", [] { threadLatin(0); });
        for (int alphabet = 1; alphabet < kAlphabets; ++alphabet) {
            if (!needed.alphabets.test(static_cast<size_t>(alphabet)))
                continue;
            const char* rules = kCyrillic[alphabet - 1].rules;
            build(rules, [rules] {
                UErrorCode error = U_ZERO_ERROR;
                UParseError parse;
                std::unique_ptr<icu::Transliterator>(
                    icu::Transliterator::createInstance(icu::UnicodeString(rules), UTRANS_FORWARD, parse, error));
            });
        }
        for (int script = 0; script < USCRIPT_CODE_LIMIT; ++script) {
            if (!needed.scripts.test(static_cast<size_t>(script)))
                continue;
            const char* name = uscript_getName(static_cast<UScriptCode>(script));
            // A script's rules are made as Any-Latin makes them: at the first
            // letter of the script it spells.
            build(std::string(name ? name : "?") + "-Latin", [script] {
                UChar sample[8];
                UErrorCode error = U_ZERO_ERROR;
                const int32_t length =
                    uscript_getSampleString(static_cast<UScriptCode>(script), sample, 8, &error);
                icu::Transliterator* latin = threadLatin(0);
                if (U_SUCCESS(error) && length > 0 && latin) {
                    icu::UnicodeString text(sample, length);
                    latin->transliterate(text);
                }
            });
        }
    }

    std::vector<std::string> Built()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return order_;
    }

private:
    template <class Make>
    void build(const std::string& name, Make&& make)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto tried = built_.try_emplace(name, false);
        const auto at = tried.first;
        if (!tried.second) {
            cv_.wait(lock, [&] { return at->second; });
            return;
        }
        lock.unlock();
        // Built or failed, those waiting go on: a failed build leaves the
        // rules to be built where they are used.
        struct Done {
            LatinRules& rules;
            std::map<std::string, bool>::iterator at;
            ~Done()
            {
                std::lock_guard<std::mutex> relock(rules.mutex_);
                at->second = true;
                rules.order_.push_back(at->first);
                rules.cv_.notify_all();
            }
        } done{*this, at};
        make();
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<std::string, bool> built_;  // true once built
    std::vector<std::string> order_;
};

// Never freed: the thread that builds ahead may still use it while the
// program ends, and is not waited for.
LatinRules& latinRules()
{
    static auto* rules = new LatinRules;
    return *rules;
}

// A character beside a run, as far as the spelling's rules look at it (a
// letter, mark or digit, or else nothing).
UChar32 neighbour(const icu::UnicodeString& text, int32_t at)
{
    if (at < 0 || at >= text.length())
        return 0;
    const UChar32 c = text.char32At(at);
    return u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) ? c : 0;
}

// ICU's Latin spelling (kLatinRules behind the rules of the alphabets that
// piecesOf gives) of a run of characters that the code page lacks, in the
// code page, the letters beside the run as its context ("Saʿid" is
// "Sa'id"). A letter that no rule spells is spelled as the letter it is a
// form of where its name says so and that letter has a spelling (Sindhi
// ٽ, "teh with three dots", as ت, "t"; Tajik ҷ as ч; Ӫ as the Kazakh Ө),
// and named by its own code point otherwise (Cherokee "U+13E3", an
// ideograph without a reading); a mark that a rule writes and the code
// page lacks ("ˌ", "ٴ"), and anything else left (an emoji, a joiner), is
// left out. A letter that a rule writes and nothing folds (the letter
// that a presentation form stands for, where its script's rules have no
// spelling for that letter) is named by the code point of the character
// it came from. A roster is loaded again at every Start and settings
// save, and ICU takes microseconds a character: each run is spelled once
// and kept.
class LatinSpelling {
public:
    std::string Of(const icu::UnicodeString& text, int32_t from, int32_t to, const AlphabetOrder& order)
    {
        const UChar32 before = from > 0 ? neighbour(text, text.moveIndex32(from, -1)) : 0;
        const UChar32 after = neighbour(text, to);
        // The order in the key: one unit for the list's own (every run
        // without Cyrillic), else two, three bits an alphabet.
        std::u16string key;
        key.reserve(static_cast<size_t>(to - from) + 6);
        if (order == kListOrder) {
            key.push_back(0);
        } else {
            std::uint32_t packed = 0;
            for (const std::uint8_t alphabet : order)
                packed = packed << 3 | (alphabet - 1u);
            key.push_back(static_cast<char16_t>(0x100 | packed >> 16));
            key.push_back(static_cast<char16_t>(packed & 0xFFFF));
        }
        for (const UChar32 c : {before, after}) {
            key.push_back(static_cast<char16_t>(c >> 16));
            key.push_back(static_cast<char16_t>(c & 0xFFFF));
        }
        key.append(text.getBuffer() + from, static_cast<size_t>(to - from));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto kept = spelled_.find(key);
            if (kept != spelled_.end())
                return kept->second;
        }
        const icu::UnicodeString run(text, from, to - from);
        std::string out;
        if (!inCodePage(spelledWithForms(run, before, after, order), run, out)) {
            // Each character by itself, one that still gives such a letter
            // by its code point.
            out.clear();
            for (int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1)) {
                const icu::UnicodeString one(run.char32At(i));
                const UChar32 first = i > 0 ? neighbour(run, run.moveIndex32(i, -1)) : before;
                const int32_t next = run.moveIndex32(i, 1);
                const UChar32 last = next < run.length() ? neighbour(run, next) : after;
                std::string spelled;
                if (inCodePage(spelledWithForms(one, first, last, order), one, spelled))
                    out += spelled;
                else if (u_isalnum(one.char32At(0)))
                    out += codePointName(static_cast<char32_t>(one.char32At(0)));
            }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (spelled_.size() >= kKept)
            spelled_.clear();
        spelled_.emplace(std::move(key), out);
        return out;
    }

private:
    static constexpr size_t kKept = 100000;

    // The spelling of `run`, each piece by its alphabet's spelling for this
    // thread, the characters before and after it (0 for none) as its
    // context; the rules it needs built first.
    static icu::UnicodeString spelled(const icu::UnicodeString& run, UChar32 before, UChar32 after,
                                      const AlphabetOrder& order)
    {
        std::vector<Piece> pieces;
        piecesOf(run, order, pieces);
        RulesNeeded needed;
        needed.Add(run, pieces);
        latinRules().Build(needed);
        icu::UnicodeString out;
        for (const Piece& piece : pieces) {
            const UChar32 first = piece.from > 0 ? neighbour(run, run.moveIndex32(piece.from, -1)) : before;
            const UChar32 last = piece.to < run.length() ? neighbour(run, piece.to) : after;
            out += spell(threadLatin(piece.alphabet), icu::UnicodeString(run, piece.from, piece.to - piece.from),
                         first, last);
        }
        return out;
    }

    // The spelling of `run`, where a letter that no rule spelled is spelled
    // again as the letter it is a form of, in its place, so that its case
    // and its neighbours count as they would for that letter ("Ҷӯраев" is
    // "Churayev"), when that letter has a spelling.
    static icu::UnicodeString spelledWithForms(const icu::UnicodeString& run, UChar32 before, UChar32 after,
                                               const AlphabetOrder& order)
    {
        const icu::UnicodeString first = spelled(run, before, after, order);
        icu::UnicodeString forms;
        for (int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1)) {
            const UChar32 c = run.char32At(i);
            const UChar32 form = first.indexOf(c) >= 0 ? formOf(c) : -1;
            std::string alone;
            forms.append(form >= 0 && inCodePage(spelled(icu::UnicodeString(form), 0, 0, order), {}, alone) &&
                                 holdsLetterOrDigit(alone)
                             ? form
                             : c);
        }
        return forms == run ? first : spelled(forms, before, after, order);
    }

    // `latin`'s spelling of `run`, the characters before and after it (0
    // for none) as its context.
    static icu::UnicodeString spell(icu::Transliterator* latin, const icu::UnicodeString& run, UChar32 before,
                                    UChar32 after)
    {
        if (!latin)
            return run;
        icu::UnicodeString context;
        if (before)
            context.append(before);
        const int32_t start = context.length();
        context.append(run);
        if (after)
            context.append(after);
        UTransPosition at{0, context.length(), start, start + run.length()};
        latin->filteredTransliterate(context, at, false);
        return icu::UnicodeString(context, start, at.limit - start);
    }

    // The letter that `c` is a form of by its Unicode name ("ARABIC LETTER
    // TEH WITH THREE DOTS ABOVE DOWNWARDS" is a form of "ARABIC LETTER
    // TEH"), when its name says so and `c` is a letter the code page lacks;
    // -1 otherwise.
    static UChar32 formOf(UChar32 c)
    {
        if (!u_isalpha(c) || ansiByte(static_cast<char32_t>(c)) >= 0)
            return -1;
        char name[128];
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, name, sizeof name, &error);
        if (U_FAILURE(error))
            return -1;
        const std::string_view full(name, static_cast<size_t>(length));
        const size_t with = full.find(" WITH ");
        if (with == std::string_view::npos)
            return -1;
        const std::string base(full.substr(0, with));
        const UChar32 letter = u_charFromName(U_UNICODE_CHAR_NAME, base.c_str(), &error);
        return U_SUCCESS(error) && letter != c ? letter : -1;
    }

    // The spelling `text` of `run` in the code page, into `out`: its outer
    // blanks trimmed and its blanks single (ICU puts one between
    // ideographs). A letter or digit of `run` still left unspelled is named
    // by its code point; a mark or modifier letter that a rule wrote, and
    // anything else left, is left out. False, `out` unfinished, when a
    // letter or digit that a rule wrote is left.
    static bool inCodePage(const icu::UnicodeString& text, const icu::UnicodeString& run, std::string& out)
    {
        out.clear();
        for (int32_t i = 0; i < text.length();) {
            const UChar32 c = text.char32At(i);
            i += U16_LENGTH(c);
            const int b = ansiByte(static_cast<char32_t>(c));
            if (b == ' ') {
                if (!out.empty() && out.back() != ' ')
                    out.push_back(' ');
            } else if (b >= 0) {
                out.push_back(static_cast<char>(b));
            } else if (!u_isalnum(c)) {
                continue;
            } else if (run.indexOf(c) >= 0) {
                out += codePointName(static_cast<char32_t>(c));
            } else if (u_charType(c) != U_MODIFIER_LETTER) {
                return false;
            }
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return true;
    }

    std::mutex mutex_;
    std::unordered_map<std::u16string, std::string> spelled_;
};

// Never freed, as latinRules().
LatinSpelling& latinSpelling()
{
    static auto* spelling = new LatinSpelling;
    return *spelling;
}

// Reads the roster file at `path` and builds the rules that the Latin
// spelling of its texts needs: a file in the code page needs none. Each
// line is taken as a name, as a student's names are at the load: the lines
// tell the alphabets that the roster singles out, and each line's letters
// its own alphabet.
void buildRulesFor(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The byte-order mark in front is no text of the roster.
    const bool mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (mark)
        text.erase(0, 3);
    else if (!HoldsUtf8(text))
        return;
    std::vector<std::string_view> lines;
    RosterAlphabets roster;
    for (size_t from = 0; from < text.size();) {
        size_t to = text.find_first_of("\r\n", from);
        if (to == std::string::npos)
            to = text.size();
        const std::string_view line(text.data() + from, to - from);
        from = to + 1;
        if (!isAscii(line)) {
            lines.push_back(line);
            roster.Add(line);
        }
    }
    const AlphabetOrder order = roster.Order();
    RulesNeeded needed;
    for (const std::string_view line : lines) {
        const AlphabetOrder lineOrder = nameOrder(line, order).value_or(kListOrder);
        intoCodePage(composedText(line, nullptr), nullptr,
                     [&](const icu::UnicodeString& composed, int32_t runFrom, int32_t runTo, std::string&) {
                         needed.Add(composed, runFrom, runTo, lineOrder);
                     });
    }
    latinRules().Build(needed);
}

// The thread that builds ahead the rules of the rosters it is given, one
// roster after the other. It is never joined: a program that ends while it
// builds does not wait for it.
class RulesAhead {
public:
    void Ask(std::filesystem::path path)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(path));
        if (running_)
            return;
        try {
            std::thread([this] { run(); }).detach();
            running_ = true;
        } catch (const std::system_error&) {
            // No thread to be had: each text builds what it needs.
            waiting_.clear();
        }
    }

    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return !running_; });
    }

private:
    void run()
    {
        for (;;) {
            std::filesystem::path path;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (waiting_.empty()) {
                    running_ = false;
                    done_.notify_all();
                    return;
                }
                path = std::move(waiting_.front());
                waiting_.pop_front();
            }
            try {
                buildRulesFor(path);
            } catch (const std::exception&) {
                // Out of memory for the file: its texts build what they need.
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::filesystem::path> waiting_;
    bool running_ = false;
};

// Never freed, as latinRules().
RulesAhead& rulesAhead()
{
    static auto* ahead = new RulesAhead;
    return *ahead;
}

} // namespace

std::string CodePointNames(const QString& characters)
{
    std::string out;
    for (const char32_t c : characters.toUcs4())
        out += (out.empty() ? "" : " ") + codePointName(c);
    return out;
}

bool HoldsUtf8(std::string_view bytes)
{
    bool beyondAscii = false;
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (size_t at = 0; at < bytes.size();) {
        UChar32 c;
        U8_NEXT(s, at, bytes.size(), c);
        if (c < 0)
            return false;
        beyondAscii = beyondAscii || c >= 0x80;
    }
    return beyondAscii;
}

void RosterAlphabets::Add(std::string_view first, std::string_view last)
{
    CyrillicFit fit;
    addFit(first, fit);
    addFit(last, fit);
    if (!fit.any)
        return;
    // A name in the Russian alphabet's letters counts for Russian, which
    // spells Cyrillic names where nothing shows another alphabet (Kazakh
    // has every Russian letter, so such a name would single out none): one
    // Kazakh or Ukrainian student does not respell a class's Russian names.
    if (fit.all.test(0)) {
        ++singledOut_[0];
        return;
    }
    if (fit.all.count() == 1)
        for (size_t i = 0; i < singledOut_.size(); ++i)
            singledOut_[i] += fit.all.test(i) ? 1 : 0;
}

std::array<std::uint8_t, kCyrillicAlphabets> RosterAlphabets::Order() const
{
    AlphabetOrder order = kListOrder;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return singledOut_[a - 1u] > singledOut_[b - 1u]; });
    return order;
}

std::string Utf8ToAnsi(std::string_view utf8, QString* lacking, std::string* notUtf8, std::string_view name,
                       const RosterAlphabets* roster)
{
    if (lacking)
        lacking->clear();
    if (notUtf8)
        notUtf8->clear();
    if (isAscii(utf8))
        return std::string(utf8);
    const icu::UnicodeString text = composedText(utf8, notUtf8);
    std::optional<AlphabetOrder> order;
    bool ordered = false;
    std::string out =
        intoCodePage(text, lacking, [&](const icu::UnicodeString& composed, int32_t from, int32_t to, std::string& into) {
            // A run in Cyrillic is spelled by the alphabets in the order
            // that the whole name and its roster give them, or the text
            // itself when the name has no Cyrillic letter; any other run by
            // no alphabet's rules.
            bool cyrillic = false;
            for (int32_t i = from; i < to && !cyrillic; i = composed.moveIndex32(i, 1))
                cyrillic = isCyrillicLetter(composed.char32At(i));
            if (cyrillic && !ordered) {
                const AlphabetOrder rosterOrder = roster ? roster->Order() : kListOrder;
                order = nameOrder(name, rosterOrder);
                if (!order)
                    order = nameOrder(utf8, rosterOrder);
                ordered = true;
            }
            into += latinSpelling().Of(composed, from, to, cyrillic && order ? *order : kListOrder);
        });
    // A name never comes out blank: when no letter or digit of it has
    // shown, those it has are named by their code points ("U+0639" for ع,
    // whose spelling is a mark that a name's edge drops).
    if (holdsLetterOrDigit(out))
        return out;
    bool named = false;
    std::string namedOut =
        intoCodePage(text, nullptr, [&](const icu::UnicodeString& composed, int32_t from, int32_t to, std::string& into) {
            for (int32_t i = from; i < to; i = composed.moveIndex32(i, 1)) {
                const UChar32 c = composed.char32At(i);
                if (u_isalnum(c)) {
                    into += codePointName(static_cast<char32_t>(c));
                    named = true;
                }
            }
        });
    return named ? namedOut : out;
}

void PrepareLatinSpelling(const std::filesystem::path& rosterFile)
{
    if (!rosterFile.empty())
        rulesAhead().Ask(rosterFile);
}

void WaitForLatinSpelling() { rulesAhead().Wait(); }

std::vector<std::string> LatinRulesBuilt() { return latinRules().Built(); }

std::string Utf8ToAnsiNamed(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    return intoCodePage(composedText(utf8, nullptr), nullptr,
                        [](const icu::UnicodeString& text, int32_t from, int32_t to, std::string& out) {
                            for (int32_t i = from; i < to; i = text.moveIndex32(i, 1))
                                out += "<" + codePointName(static_cast<char32_t>(text.char32At(i))) + ">";
                        });
}

QString FileNameText(const std::string& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    if (utf8.hasError())
        return FromAnsi(name);
    // Composed, as roster text is: a name whose accents stand apart from
    // their letters (as macOS and some archives write it) keeps the letters
    // the code page has.
    return text.normalized(QString::NormalizationForm_C);
}

std::string FileNameToAnsi(const std::string& name) { return ToAnsi(FileNameText(name)); }

std::string AnsiToFileName(const std::string& text) { return FromAnsi(text).toStdString(); }

std::string Utf8AsWrittenNamed(std::string_view utf8)
{
    std::string out;
    const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
    for (size_t at = 0; at < utf8.size();) {
        const size_t from = at;
        UChar32 c;
        U8_NEXT(s, at, utf8.size(), c);
        if (c < 0) {
            for (size_t i = from; i < at; ++i) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "<%02X>", s[i]);
                out += hex;
            }
            continue;
        }
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        out += OutsideCodePage(character).isEmpty() ? ToAnsi(character) : "<" + codePointName(static_cast<char32_t>(c)) + ">";
    }
    return out;
}

} // namespace quibbo
