#include "controls/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>

#include <cmath>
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

int AccentRoom(const QFont& font)
{
    // Asked at every drawing of a list item: measured once per font.
    static QHash<QString, int> known;
    const QString key = font.key();
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    // Every capital with an accent above it that Windows-1252 holds.
    static const QString capitals = QString::fromUtf8("\u00c0\u00c1\u00c2\u00c3\u00c4\u00c5\u00c8\u00c9\u00ca"
                                                      "\u00cb\u00cc\u00cd\u00ce\u00cf\u00d1\u00d2\u00d3\u00d4"
                                                      "\u00d5\u00d6\u00d9\u00da\u00db\u00dc\u00dd\u0160\u017d\u0178");
    const QFontMetricsF metrics(font);
    const double above = -metrics.tightBoundingRect(capitals).top() - metrics.ascent();
    // And a pixel to spare: the text's baseline lies on a whole pixel.
    const int room = above > 0 ? static_cast<int>(std::ceil(above)) + 1 : 0;
    known.insert(key, room);
    return room;
}

} // namespace quibbo
