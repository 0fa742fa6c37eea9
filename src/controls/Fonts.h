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

} // namespace quibbo
