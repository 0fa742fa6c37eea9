#pragma once
// The program's Windows font names mapped to the installed families.
#include <QFont>
#include <QString>

namespace quibbo {

// The installed family closest to one of the program's Windows fonts
// ("Arial" -> "Liberation Sans"); other names unchanged.
QString ResolveFontFamily(const QString& windowsFamily);
// That family at a point size, bold or not; the windows' "Trebuchet MS" by
// its own name.
QFont ResolvedFont(const QString& windowsFamily, double points, bool bold = false);
QFont TrebuchetFont(double points, bool bold = false);

// How many pixels the accented capitals of the code page (É, Å,
// Š...) rise above the font's ascent: none in most fonts; Lato keeps
// their accents in its line gap. A line of text set at the top of its room
// (a label aligned to its top, a list item) needs this much more room above
// it to show them whole.
int AccentRoom(const QFont& font);

} // namespace quibbo
