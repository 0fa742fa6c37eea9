#pragma once
// INI files with the rules the program relies on: sections and keys matched
// without regard to case, values kept as written, a missing key read as the
// default. Every call reads (and a write replaces) the whole file.
#include <string>

namespace quibbo {

class EventLog;
class Store;

// The key's value, at most 9,999 characters; "NULL" when the file, section
// or key is missing; empty for a key present with an empty value.
std::string ReadIniString(const std::string& section, const std::string& key,
                          const std::string& file);
// Creates file, section and key as needed. False when the file could not be
// written (the old one stays; with `log`, the reason goes there).
bool WriteIniString(const std::string& section, const std::string& key,
                    const std::string& value, const std::string& file, const EventLog* log = nullptr);

// ROVEVEVUDUVU.INI of the course folder.
std::string WindowPlaceFile(const Store& store);
// The leading decimal number of the value; 0 when missing or not a number.
int ReadIniInt(const Store& store, const std::string& section, const std::string& key);
bool WriteIniValue(const Store& store, const std::string& section, const std::string& key,
                   const std::string& value);
// Height, Width, Top and Left in twips under the form's name, in that order.
void SaveWindowPlace(const Store& store, const std::string& formName, double heightTwips,
                     double widthTwips, double topTwips, double leftTwips);
// A twips measure as the window-place file holds it: up to seven significant
// digits, "." as the decimal point, no point for a whole number.
std::string TwipsText(double twips);

} // namespace quibbo
