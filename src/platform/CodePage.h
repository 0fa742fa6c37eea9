#pragma once
// The program keeps text as single-byte Windows-1252 bytes, as its files hold
// them; widgets get Unicode. These two convert at the widget.
#include <QString>
#include <string>

namespace quibbo {

QString FromAnsi(const std::string& bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string ToAnsi(const QString& text);

// The characters of `text` that Windows-1252 cannot hold, each once, in the
// order they first appear; empty when the whole text converts unchanged.
QString OutsideCodePage(const QString& text);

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
