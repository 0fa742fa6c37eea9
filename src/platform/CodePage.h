#pragma once
// The program keeps text as single-byte Windows-1252 bytes, as its files hold
// them; widgets get Unicode. FromAnsi and ToAnsi convert at the widget;
// HoldsUtf8 and Utf8ToAnsi take in text that comes as UTF-8 (a file saved as
// UTF-8, a name from the file system).
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quibbo {

QString FromAnsi(const std::string& bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string ToAnsi(const QString& text);

// The characters of `text` that Windows-1252 cannot hold, each once, in the
// order they first appear; empty when the whole text converts unchanged.
QString OutsideCodePage(const QString& text);

// True when the bytes are valid UTF-8 and hold a character beyond ASCII:
// text saved as UTF-8 rather than in the code page.
bool HoldsUtf8(std::string_view bytes);

// The number of Cyrillic alphabets whose BGN/PCGN rules spell names.
inline constexpr int kCyrillicAlphabets = 8;

// The Cyrillic alphabets that the names of a roster single out, for the
// names whose letters fit several. An alphabet is singled out by a name
// whose Cyrillic letters that alphabet alone has, of those whose rules
// spell names (ұ or ә Kazakh, ї or ґ Ukrainian, ђ or ћ Serbian); "Ірина"
// fits Ukrainian and Kazakh (і). A name in the Russian alphabet's letters
// ("Иван", which fits most of them) counts for Russian, so that a class's
// Russian names keep the Russian spelling beside one Kazakh or Ukrainian
// name, and take another only where more names single that one out.
class RosterAlphabets {
public:
    // Counts one whole name (UTF-8): a student's first and last names.
    void Add(std::string_view first, std::string_view last = {});
    // The alphabets that spell a name whose letters fit several, the first
    // that fits first: those singled out by the most names, then the rest,
    // ties in the order Russian, Ukrainian, Belarusian, Serbian,
    // Macedonian, Kazakh, Uzbek, Azerbaijani (1 for Russian ... 8).
    std::array<std::uint8_t, kCyrillicAlphabets> Order() const;

private:
    std::array<std::uint32_t, kCyrillicAlphabets> singledOut_{};
};

// UTF-8 bytes into the code page. The text is composed first (NFC), so a
// letter the code page has stays itself however the text wrote it ("e" and
// U+0301 are "é"). Every run of characters the code page lacks becomes ICU's
// Latin spelling of it, the letters beside it as its context: Cyrillic by the
// BGN/PCGN rules of the alphabet that has the Cyrillic letters of `name` (the
// whole name the text belongs to, a student's first and last names; the text
// itself when empty): і ї є ґ Ukrainian ("Ірина" is "Iryna"), ў Belarusian, љ
// њ џ ђ ћ ј Serbian ("Ljubica"), ѓ ќ ѕ Macedonian, ә ғ қ ң ө ұ ү һ Kazakh and
// its neighbours ("Nursultan"), ҳ Uzbek, Russian otherwise ("Zhukov"). Where
// several alphabets have them, the one that `roster` singles out ("Айгерім"
// of a Kazakh class is spelled as Kazakh, "Aigerim", of a Ukrainian one as
// Ukrainian, "Ayherim"), else the first of them in the order above, as for a
// text of no roster (an ID, a header named in a message). Where no alphabet
// has them all ("Әлия Ґонта"), each word goes by one that has its letters,
// and each letter of a word that none has goes by one that has it. Any other
// script by Any-Latin. The characters of the spelling that the code page has
// are kept ("Šešic", "Äliya", "Eléne"); what it lacks is folded by
// Latin-ASCII, then to the nearest letters ("Ł" to "L", "ου" to "ou", "ə" to
// "e", "ʷ" to "w", the "ʿ" of "Saʿid" to an apostrophe and the one of "ʿAli"
// to nothing); a mark that a rule writes and the code page lacks ("ˌ") is
// left out. Never "?", and never a letter dropped: a letter that no rule
// spells reads as the letter that its Unicode name says it is a form of
// (Sindhi "ٽ" as "t", "Ӫ" as "Ö"), or else by its own code point ("U+13E3"),
// never another's; anything else without a spelling (an emoji) is left out. A
// text that holds a letter or digit never comes out without one: "ع" alone is
// "U+0639". A byte that is not part of a UTF-8 character is taken as the code
// page's character of that byte and goes to `notUtf8`, when given, in order.
// `lacking`, when given, receives each composed character that the code page
// lacks, once, in the order they first appear (empty when the text came over
// unchanged).
std::string Utf8ToAnsi(std::string_view utf8, QString* lacking = nullptr, std::string* notUtf8 = nullptr,
                       std::string_view name = {}, const RosterAlphabets* roster = nullptr);
// ICU builds the rules of a script or an alphabet at their first use, the
// Chinese ones in a tenth of a second and megabytes. This has a thread of its
// own build those that the texts of the roster file at `rosterFile` need
// (none for a file in the code page, or no file; each line taken as a name,
// its alphabet chosen as the load chooses it, the lines counted as
// RosterAlphabets), and returns at once, so that the roster's load finds them
// built. A text that needs rules which the thread is building waits for them
// rather than build them again; rules no thread has built are built by the
// first text that needs them. Files asked for while the thread builds are
// served after, in turn. The thread is never waited for when the program
// ends.
void PrepareLatinSpelling(const std::filesystem::path& rosterFile);
// Waits until the thread has served every file asked for so far.
void WaitForLatinSpelling();
// The rules that ICU was made to build for the Latin spelling so far, in
// the order built, each once ("Any-Latin", "Kazakh-Latin/BGN", "Han-Latin").
std::vector<std::string> LatinRulesBuilt();
// The same text as a line of the event log names it, every character the
// code page lacks as its code point in angle brackets ("<U+0142>nowak").
std::string Utf8ToAnsiNamed(std::string_view utf8);
// The characters as the event log names them: "U+0141 U+00E9".
std::string CodePointNames(const QString& characters);
// UTF-8 bytes as the event log names them as written, nothing composed:
// each character the code page has as itself, any other by its code point
// in angle brackets, and each byte that is not part of a UTF-8 character by
// its value ("Jose<U+0301>", "Jos<E9>").
std::string Utf8AsWrittenNamed(std::string_view utf8);
// File and folder names are UTF-8 on this system; the course files carry
// them in the code page. A name as the file system lists it, as text for a
// widget: read as UTF-8 and composed (NFC, as Utf8ToAnsi composes), or,
// when its bytes are no UTF-8 (a name an older program wrote in the code
// page's bytes), in the code page.
QString FileNameText(const std::string& name);
// The same name in the code page, as the course files carry it; a character
// the code page lacks becomes "?".
std::string FileNameToAnsi(const std::string& name);
// A code-page text as a file or folder name: its UTF-8 bytes.
std::string AnsiToFileName(const std::string& text);

} // namespace quibbo
