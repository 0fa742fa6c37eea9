#pragma once
// The program keeps text as single-byte Windows-1252 bytes, as its files hold
// them; widgets get Unicode. FromAnsi and ToAnsi convert at the widget;
// HoldsUtf8 and Utf8ToAnsi take in text that comes as UTF-8 (a file saved as
// UTF-8, a name from the file system).
#include <QString>
#include <string>
#include <string_view>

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

// UTF-8 bytes into the code page. The text is composed first (NFC), so a
// letter the code page has stays itself however the text wrote it ("e" and
// U+0301 are "é"). Every run of characters the code page lacks becomes
// ICU's Latin spelling of it (Cyrillic by the BGN/PCGN rules, any other
// script by Any-Latin, then Latin-ASCII, then what is left folded to its
// nearest letters: "Ł" to "L", "Жуков" to "Zhukov", "ου" to "ou", "王伟" to
// "wang wei", "ə" to "e", the "ʿ" of "sʿyd" to an apostrophe): never "?",
// and never nothing where ICU spells the script. A letter of a script ICU cannot
// spell is named by its code point ("U+13E3"); one that ICU leaves in a
// script it spells (an ideograph without a reading) is left out where the
// rest of its run shows, and named so otherwise; anything else without a
// spelling (an emoji) is left out. A byte that is not part of a UTF-8
// character is taken as the code page's character of that byte and goes to
// `notUtf8`, when given, in order. `lacking`, when given, receives each
// composed character that the code page lacks, once, in the order they
// first appear (empty when the text came over unchanged).
std::string Utf8ToAnsi(std::string_view utf8, QString* lacking = nullptr, std::string* notUtf8 = nullptr);
// Has ICU build its Latin spelling of every script on a thread of its own
// and returns at once, so that the first text in another script (a roster
// at Start) does not wait a tenth of a second on the user-interface thread
// for ICU to build its rules. A text that comes before the thread has built
// what it needs builds that itself, and waits for nothing else; later calls
// do nothing.
void PrepareLatinSpelling();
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
