#include "controls/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <iterator>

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
    // The installed families do not change while the program runs: each
    // family is looked up once (the windows ask at every redraw), once the
    // font database can answer.
    constexpr size_t kFamilies = std::size(table);
    static QString resolved[kFamilies];
    static bool known[kFamilies] = {};
    const QString name = windowsFamily.trimmed();
    for (size_t i = 0; i < kFamilies; ++i) {
        const Pair& p = table[i];
        if (name.compare(QLatin1String(p.windows), Qt::CaseInsensitive) != 0)
            continue;
        if (!known[i]) {
            // Empty when no candidate is installed.
            QString found;
            const QStringList installed = QFontDatabase::families();
            for (const char* c : p.candidates) {
                if (c && installed.contains(QLatin1String(c), Qt::CaseInsensitive)) {
                    found = QLatin1String(c);
                    break;
                }
            }
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                return found.isEmpty() ? name : found;
            known[i] = true;
            resolved[i] = found;
        }
        return resolved[i].isEmpty() ? name : resolved[i];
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
