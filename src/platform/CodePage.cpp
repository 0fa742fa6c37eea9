#include "platform/CodePage.h"

#include <QList>
#include <QStringDecoder>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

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

// ICU's Latin spelling of a run of characters that the code page lacks:
// Cyrillic by the BGN/PCGN rules (Russian-Latin/BGN: "Zhukov", "Shchukin",
// "Yuliya", without the middle dot that only marks a rare ambiguity),
// every other script by Any-Latin, then Latin-ASCII. The marks that stand
// for a letter of their own (the soft and hard signs, the half rings ʿ and
// ʾ of Arabic and Syriac, the glottal stop) read as an apostrophe between
// two letters and as nothing at a word's edge, where an apostrophe would be
// a name's initial on the roll call ("ʿly" is "ly", "sʿyd" is "s'yd"). What
// Latin-ASCII leaves of the letters that names in Latin script use
// (Azerbaijani ə, the open o of Akan and Ewe, clicks) is folded to the
// nearest letters of the code page, and a letter still bearing an accent
// loses it (NFD without its nonspacing marks).
const char16_t kLatinRules[] = uR"(
::Russian-Latin/BGN;
'·' > ;
::Any-Latin;
$letter = [:L:];
$letter { [ʹʺˮʿʾˀʔɁɂ] } $letter > \';
[ʹʺˮʿʾˀʔɁɂ] > ;
::Latin-ASCII;
[əǝ] > e; [ƏƎ] > E; ɔ > o; Ɔ > O; ɣ > gh; Ɣ > Gh; ɑ > a; Ɑ > A; ʊ > u; Ʊ > U;
ʃ > sh; Ʃ > Sh; ʒ > zh; Ʒ > Zh; ǀ > \|; ǁ > \|\|; ǂ > \=; ǃ > \!;
::NFD;
::[:Nonspacing Mark:] Remove;
::NFC;
)";

// A transliterator of kLatinRules; nullptr when ICU cannot make it.
std::unique_ptr<icu::Transliterator> makeLatin()
{
    UErrorCode error = U_ZERO_ERROR;
    UParseError parse;
    std::unique_ptr<icu::Transliterator> latin(icu::Transliterator::createFromRules(
        "Quibbo-Latin", icu::UnicodeString(kLatinRules), UTRANS_FORWARD, parse, error));
    return U_SUCCESS(error) ? std::move(latin) : nullptr;
}

// One letter of a script, as ICU gives it; empty for a script without one.
icu::UnicodeString sampleOf(int script)
{
    UChar sample[8];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = uscript_getSampleString(static_cast<UScriptCode>(script), sample, 8, &error);
    return U_SUCCESS(error) && length > 0 ? icu::UnicodeString(sample, length) : icu::UnicodeString();
}

// ICU's Latin spelling (kLatinRules) of a run of characters that the code
// page lacks, in the code page. A letter that ICU leaves unspelled is named
// by its code point when ICU spells nothing of its script (Cherokee), and
// left out when it spells the script but not this letter (an ideograph
// without a reading), unless nothing else of the run would show; anything
// else left (an emoji, a joiner) is left out. A roster is loaded again at
// every Start and settings save, and ICU takes tens of microseconds a
// character: each run is spelled once and kept.
//
// ICU parses a script's rules at the first text in that script, the
// Chinese ones in a tenth of a second, and keeps what it parsed for every
// transliterator made after. BuildAside has a thread of its own spell a
// letter of every script with a transliterator of its own, which nobody
// else touches, so that a roster load on the user-interface thread finds
// the rules parsed. A load that comes before the thread has parsed what it
// needs parses it itself (ICU's registry serves both threads), and never
// waits for the rest.
class LatinSpelling {
public:
    ~LatinSpelling()
    {
        if (builder_.joinable())
            builder_.join();
    }

    void BuildAside()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (builder_.joinable())
            return;
        try {
            builder_ = std::thread([] {
                if (const std::unique_ptr<icu::Transliterator> latin = makeLatin()) {
                    for (int script = 0; script < USCRIPT_CODE_LIMIT; ++script) {
                        icu::UnicodeString sample = sampleOf(script);
                        latin->transliterate(sample);
                    }
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: each text parses what it needs.
        }
    }

    std::string Of(const std::u16string& run)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto kept = spelled_.find(run);
        if (kept != spelled_.end())
            return kept->second;
        if (!made_) {
            made_ = true;
            latin_ = makeLatin();
        }
        icu::UnicodeString text(run.data(), static_cast<int32_t>(run.size()));
        if (latin_)
            latin_->transliterate(text);
        std::string out = inCodePage(text, false);
        if (std::none_of(out.begin(), out.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            out = inCodePage(text, true);
        if (spelled_.size() >= kKept)
            spelled_.clear();
        spelled_.emplace(run, out);
        return out;
    }

private:
    static constexpr size_t kKept = 100000;

    // ICU spells the script of `c`: its sample letter comes out in the code
    // page. Asked once a script, and only of a letter ICU left unspelled.
    bool scriptSpelled(UChar32 c)
    {
        UErrorCode error = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &error);
        if (U_FAILURE(error) || script < 0 || script >= USCRIPT_CODE_LIMIT || !latin_)
            return false;
        const auto at = static_cast<size_t>(script);
        if (!scriptAsked_.test(at)) {
            scriptAsked_.set(at);
            icu::UnicodeString sample = sampleOf(script);
            latin_->transliterate(sample);
            bool spelled = !sample.isEmpty();
            for (int32_t i = 0; i < sample.length() && spelled; i = sample.moveIndex32(i, 1))
                spelled = ansiByte(static_cast<char32_t>(sample.char32At(i))) >= 0;
            scriptSpelled_.set(at, spelled);
        }
        return scriptSpelled_.test(at);
    }

    // The spelled text in the code page, its outer blanks trimmed and its
    // blanks single (ICU puts one between ideographs, and a letter left out
    // leaves it). A letter left unspelled is named by its code point when
    // `nameEvery` is set or ICU spells nothing of its script.
    std::string inCodePage(const icu::UnicodeString& text, bool nameEvery)
    {
        std::string out;
        for (int32_t i = 0; i < text.length();) {
            const UChar32 c = text.char32At(i);
            i += U16_LENGTH(c);
            const int b = ansiByte(static_cast<char32_t>(c));
            if (b == ' ') {
                if (!out.empty() && out.back() != ' ')
                    out.push_back(' ');
            } else if (b >= 0) {
                out.push_back(static_cast<char>(b));
            } else if (u_isalnum(c) && (nameEvery || !scriptSpelled(c))) {
                out += codePointName(static_cast<char32_t>(c));
            }
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    }

    std::mutex mutex_;
    std::thread builder_;
    bool made_ = false;
    std::unique_ptr<icu::Transliterator> latin_;
    std::bitset<USCRIPT_CODE_LIMIT> scriptAsked_, scriptSpelled_;
    std::unordered_map<std::u16string, std::string> spelled_;
};

LatinSpelling& latinSpelling()
{
    static LatinSpelling spelling;
    return spelling;
}

// Context reaches past a few characters only; a longer run (no name holds
// one) is spelled in pieces, as ICU's time grows faster than its length.
constexpr size_t kLongestRun = 64;

// Carries composed text into the code page: each character it has as its
// byte; each run of characters it lacks through `lackingRun`, which appends
// to `out`; each character it lacks, once, to `lacking` when given.
template <class LackingRun>
std::string intoCodePage(const icu::UnicodeString& text, QString* lacking, LackingRun&& lackingRun)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.length()));
    std::u16string run;
    const auto endRun = [&] {
        if (!run.empty())
            lackingRun(run, out);
        run.clear();
    };
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        const int32_t units = U16_LENGTH(c);
        const int b = ansiByte(static_cast<char32_t>(c));
        if (b >= 0) {
            endRun();
            out.push_back(static_cast<char>(b));
        } else {
            if (run.size() + static_cast<size_t>(units) > kLongestRun)
                endRun();
            run.append(text.getBuffer() + i, static_cast<size_t>(units));
            if (lacking) {
                const QString one(reinterpret_cast<const QChar*>(text.getBuffer() + i), units);
                if (!lacking->contains(one))
                    *lacking += one;
            }
        }
        i += units;
    }
    endRun();
    return out;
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

std::string Utf8ToAnsi(std::string_view utf8, QString* lacking, std::string* notUtf8)
{
    if (lacking)
        lacking->clear();
    if (notUtf8)
        notUtf8->clear();
    if (isAscii(utf8))
        return std::string(utf8);
    return intoCodePage(composedText(utf8, notUtf8), lacking, [](const std::u16string& run, std::string& out) {
        out += latinSpelling().Of(run);
    });
}

void PrepareLatinSpelling() { latinSpelling().BuildAside(); }

std::string Utf8ToAnsiNamed(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    return intoCodePage(composedText(utf8, nullptr), nullptr, [](const std::u16string& run, std::string& out) {
        for (const char32_t c : QString::fromStdU16String(run).toUcs4())
            out += "<" + codePointName(c) + ">";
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
