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

} // namespace quibbo
