#include "controls/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace quibbo {

QString ResolveFontFamily(const QString& windowsFamily)
{
    struct Pair {
        const char* windows;
        const char* candidates[3];
    };
    // Metric twins first, then the family measured closest. Trebuchet MS
    // has no twin; measured on the program's captions, Lato runs as wide
    // (regular 1.00, bold 0.97 of its width on average) with a line 3 per
    // cent taller; Liberation Sans is 1 to 3 per cent wider with a line 4
    // per cent shorter, DejaVu Sans 13 to 22 per cent wider.
    static const Pair table[] = {
        {"Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"Trebuchet MS", {"Lato", "Liberation Sans", "DejaVu Sans"}},
        {"Times New Roman", {"Liberation Serif", "DejaVu Serif", nullptr}},
        {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", nullptr}},
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans", nullptr}},
        {"Tahoma", {"DejaVu Sans", "Liberation Sans", nullptr}},
        {"Verdana", {"DejaVu Sans", "Liberation Sans", nullptr}},
        // Symbol captions are drawn as their Unicode twins (see CustomButton).
        {"Wingdings", {"DejaVu Sans", "Noto Sans Symbols2", nullptr}},
    };
    const QString name = windowsFamily.trimmed();
    for (const Pair& p : table) {
        if (name.compare(QLatin1String(p.windows), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList installed = QFontDatabase::families();
        for (const char* c : p.candidates) {
            if (c && installed.contains(QLatin1String(c), Qt::CaseInsensitive))
                return QLatin1String(c);
        }
        return name;
    }
    return name;
}

QFont ResolvedFont(const QString& windowsFamily, double points, bool bold)
{
    QFont f(ResolveFontFamily(windowsFamily));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont TrebuchetFont(double points, bool bold) { return ResolvedFont(QStringLiteral("Trebuchet MS"), points, bold); }

} // namespace quibbo
