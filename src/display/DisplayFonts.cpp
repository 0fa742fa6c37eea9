// The fonts of the results windows, apart from the window helpers so that
// the chart drawing needs no window.
#include "display/DisplayStyle.h"

#include "controls/Fonts.h"

#include <QStringList>

#include <cmath>

namespace quibbo::display {

QFont WindowsFont(const char* family, double points, bool bold)
{
    QFont f;
    f.setFamilies({ResolveFontFamily(QString::fromLatin1(family)), QStringLiteral("Liberation Sans")});
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

QFont DefaultWindowFont()
{
    return WindowsFont("MS Sans Serif", 8.25);
}

} // namespace quibbo::display
