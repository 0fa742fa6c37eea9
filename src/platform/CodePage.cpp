#include "platform/CodePage.h"

#include <utility>
#include <QStringDecoder>

namespace quibbo {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned codes, which pass
// through as the C1 control of the same number.
static const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString FromAnsi(const std::string& bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes) {
        if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0)
            out.append(QChar(kHigh[c - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(c)));
    }
    return out;
}

std::string ToAnsi(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.push_back(mapped);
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

// The character at `at` when a valid UTF-8 sequence starts there (shortest
// form, no surrogate, at most U+10FFFF), `at` then moved past it.
bool nextUtf8(std::string_view s, size_t& at, char32_t& c)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at);
    if (b < 0x80) {
        c = b;
        ++at;
        return true;
    }
    size_t n;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 1;
        min = 0x80;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 2;
        min = 0x800;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 3;
        min = 0x10000;
        c = b & 0x07;
    } else {
        return false;
    }
    if (at + n >= s.size())
        return false;
    for (size_t i = 1; i <= n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    at += n + 1;
    return true;
}

bool inCodePage(const QString& c) { return FromAnsi(ToAnsi(c)) == c; }

// Latin letters without a decomposition to their base letter.
const std::pair<char16_t, const char*> kLatin[] = {
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"}, {0x0131, "i"}, {0x0138, "k"},
    {0x0141, "L"}, {0x0142, "l"}, {0x014A, "N"}, {0x014B, "n"}, {0x0166, "T"}, {0x0167, "t"},
    {0x018F, "E"}, {0x0259, "e"}, {0x0189, "D"}, {0x0256, "d"}, {0x0180, "b"}, {0x0197, "I"},
    {0x0268, "i"}, {0x01B5, "Z"}, {0x01B6, "z"}, {0x0221, "d"}, {0x0234, "l"}, {0x0235, "n"},
};

// The capitals of the Greek (U+0391..U+03A9) and Cyrillic (U+0410..U+042F)
// alphabets in Latin letters; a small letter takes its capital's, in small
// letters.
const char* const kGreek[] = {"A", "V", "G", "D", "E", "Z", "I", "Th", "I", "K", "L", "M", "N",
                              "X", "O", "P", "R", "",  "S", "T", "Y", "F", "Ch", "Ps", "O"};
const char* const kCyrillic[] = {"A", "B", "V", "G",  "D", "E", "Zh", "Z",  "I",    "Y", "K",
                                 "L", "M", "N", "O",  "P", "R", "S",  "T",  "U",    "F", "Kh",
                                 "Ts", "Ch", "Sh", "Shch", "", "Y", "", "E", "Yu", "Ya"};
// Cyrillic letters beyond the Russian alphabet (U+0400..U+040F, U+0450..U+045F
// and a few more): Ukrainian, Belarusian, Serbian, Macedonian.
const std::pair<char16_t, const char*> kCyrillicMore[] = {
    {0x0402, "Dj"}, {0x0404, "Ye"}, {0x0405, "Dz"}, {0x0406, "I"}, {0x0408, "J"}, {0x0409, "Lj"},
    {0x040A, "Nj"}, {0x040B, "C"},  {0x040E, "U"},  {0x040F, "Dz"}, {0x0490, "G"}, {0x0492, "Gh"},
    {0x049A, "Q"},  {0x04A2, "Ng"}, {0x04AE, "U"},  {0x04B0, "U"},  {0x04BA, "H"}, {0x04D8, "A"},
    {0x04E8, "O"},
};

// One character without decomposition in Latin letters, or "" when it has
// none.
QString latinOf(char16_t c)
{
    for (const auto& [from, to] : kLatin)
        if (from == c)
            return QString::fromLatin1(to);
    const auto capital = [](const char* latin, bool small) {
        const QString s = QString::fromLatin1(latin);
        return small ? s.toLower() : s;
    };
    if (c >= 0x0391 && c <= 0x03A9)
        return capital(kGreek[c - 0x0391], false);
    if (c == 0x03C2)  // final sigma
        return QStringLiteral("s");
    if (c >= 0x03B1 && c <= 0x03C9)
        return capital(kGreek[c - 0x03B1], true);
    if (c >= 0x0410 && c <= 0x042F)
        return capital(kCyrillic[c - 0x0410], false);
    if (c >= 0x0430 && c <= 0x044F)
        return capital(kCyrillic[c - 0x0430], true);
    for (const auto& [from, to] : kCyrillicMore) {
        if (from == c)
            return capital(to, false);
        // The small letters stand 0x50 above the capitals of U+0400..U+040F
        // and one above the later ones.
        if ((from < 0x0410 && from + 0x50 == c) || (from >= 0x0490 && from + 1 == c))
            return capital(to, true);
    }
    return {};
}

// The nearest Latin letters in the code page of a character it lacks: its
// decomposition without the accents ("ș" to "s", "ﬁ" to "fi"), each part the
// code page lacks by the tables above.
QString nearestLatin(const QString& c)
{
    QString out;
    for (const QChar part : c.normalized(QString::NormalizationForm_KD)) {
        if (part.isMark())
            continue;
        const QString one(part);
        out += inCodePage(one) ? one : latinOf(part.unicode());
    }
    return out;
}

} // namespace

bool HoldsUtf8(std::string_view bytes)
{
    bool beyondAscii = false;
    for (size_t at = 0; at < bytes.size();) {
        char32_t c;
        if (!nextUtf8(bytes, at, c))
            return false;
        beyondAscii = beyondAscii || c >= 0x80;
    }
    return beyondAscii;
}

std::string Utf8ToAnsi(std::string_view utf8, QString* lacking)
{
    std::string out;
    out.reserve(utf8.size());
    if (lacking)
        lacking->clear();
    for (size_t at = 0; at < utf8.size();) {
        char32_t c;
        if (!nextUtf8(utf8, at, c)) {
            out.push_back(utf8[at++]);
            continue;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const QString one = QString::fromUcs4(&c, 1);
        if (inCodePage(one)) {
            out += ToAnsi(one);
            continue;
        }
        if (lacking && !lacking->contains(one))
            *lacking += one;
        out += ToAnsi(nearestLatin(one));
    }
    return out;
}
QString FileNameText(const std::string& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    return utf8.hasError() ? FromAnsi(name) : text;
}

std::string FileNameToAnsi(const std::string& name) { return ToAnsi(FileNameText(name)); }

std::string AnsiToFileName(const std::string& text) { return FromAnsi(text).toStdString(); }

} // namespace quibbo
