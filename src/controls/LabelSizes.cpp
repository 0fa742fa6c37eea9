/*
 * Caches label size hints per font and per shape of text. forFont finds or builds a font's entry,
 * checking once whether all ten digits share one advance. For then turns every digit into '0' when
 * they do, looks the shape up, and measures with sizeHint only on a miss. Each cache is emptied
 * whole when full.
 */
#include "controls/LabelSizes.h"

#include <QFontMetrics>
#include <QLabel>

namespace quibbo {

namespace {

// A few fonts and a few hundred texts each: a label's texts are few (the
// clock's minutes and seconds, the counts, the percentages).
constexpr size_t kMostFonts = 8;
constexpr qsizetype kMostTexts = 512;

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

LabelSizes::PerFont& LabelSizes::forFont(const QFont& font)
{
    for (PerFont& f : fonts_)
        if (f.font == font)
            return f;
    // At eight fonts the whole list is dropped, not just the oldest entry. Because clearing or
    // growing the vector moves its entries, a returned reference holds only until the next call
    // that adds a font.
    if (fonts_.size() >= kMostFonts)
        fonts_.clear();
    PerFont f;
    f.font = font;
    const QFontMetrics metrics(font);
    const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
    f.digitsShareOneWidth = true;
    // One digit of another width, such as a '1' narrower than '0', marks the font as proportional.
    for (char d = '1'; d <= '9'; ++d)
        f.digitsShareOneWidth = f.digitsShareOneWidth && metrics.horizontalAdvance(QLatin1Char(d)) == zero;
    fonts_.push_back(std::move(f));
    return fonts_.back();
}

QSize LabelSizes::For(const QLabel& label)
{
    PerFont& f = forFont(label.font());
    QString shape = label.text();
    if (f.digitsShareOneWidth)
        for (QChar& c : shape)
            if (IsDigit(c))
                c = QLatin1Char('0');
    const auto known = f.sizes.constFind(shape);
    if (known != f.sizes.constEnd())
        return *known;
    // At 512 shapes the font's table starts over empty.
    if (f.sizes.size() >= kMostTexts)
        f.sizes.clear();
    const QSize size = label.sizeHint();
    f.sizes.insert(shape, size);
    return size;
}

} // namespace quibbo
