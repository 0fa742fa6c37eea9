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

// UTF-8 bytes into the code page. A character that the code page lacks
// becomes its nearest Latin letter or letters ("Ł" to "L", "ș" to "s", "Ж"
// to "Zh"), or is left out when it has none: never "?". A byte that is not
// part of a UTF-8 character is taken as the code page's character of that
// byte. `lacking`, when given, receives each character that the code page
// lacks, once, in the order they first appear (empty when the text came
// over unchanged).
std::string Utf8ToAnsi(std::string_view utf8, QString* lacking = nullptr);
// File and folder names are UTF-8 on this system; the course files carry
// them in the code page. A name as the file system lists it, as text for a
// widget: read as UTF-8, or, when its bytes are no UTF-8 (a name an older
// program wrote in the code page's bytes), in the code page.
QString FileNameText(const std::string& name);
// The same name in the code page, as the course files carry it; a character
// the code page lacks becomes "?".
std::string FileNameToAnsi(const std::string& name);
// A code-page text as a file or folder name: its UTF-8 bytes.
std::string AnsiToFileName(const std::string& text);

} // namespace quibbo
