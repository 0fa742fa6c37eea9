#include "display/BarChart.h"

#include "display/DisplayStyle.h"
#include "store/Text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace quibbo {

BarColorSet ChartColors::Highlight(int correct, OleColor wrong, OleColor right)
{
    BarColorSet set = Uniform(wrong);
    if (correct >= 0 && correct <= 4)
        set[static_cast<size_t>(correct)] = right;
    return set;
}

QColor ToQColor(OleColor c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

namespace {
int RoundPx(double v) { return static_cast<int>(RoundHalfEven(v)); }
} // namespace

BarGeometry BarGeometry::ForWidth(int width)
{
    BarGeometry g;
    g.BarWidth = RoundPx(width * 37.0 / 350.0);
    g.BarGap = RoundPx(width * 25.0 / 350.0);
    return g;
}

int BarGeometry::Center(int i) const
{
    return RoundPx(BarWidth / 2.0 + (i - 1) * (BarWidth + BarGap) + 62);
}

std::array<double, 5> ComputePercentages(const std::array<double, 5>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    sum = RoundHalfEven(sum);
    std::array<double, 5> p{};
    for (size_t k = 0; k < 5; ++k)
        p[k] = values[k] * 100.0 / (sum + 0.001);
    return p;
}

std::string PercentCaption(double percent)
{
    if (!(percent > 0))
        return "0 %";
    return std::to_string(static_cast<long long>(RoundHalfEven(percent))) + " %";
}

ChartLabelPlaces LabelPlaces(const BarGeometry& g, int height, const QFontMetrics& windowFont)
{
    ChartLabelPlaces places;
    const int zeroWidth = windowFont.horizontalAdvance(QStringLiteral("0 %"));
    for (int i = 1; i <= 5; ++i) {
        const int x = g.Center(i);
        const QString letter(QChar(64 + i));
        places.letter[static_cast<size_t>(i - 1)] = QPoint(x - windowFont.horizontalAdvance(letter), height - 56);
        places.percent[static_cast<size_t>(i - 1)] = QPoint(x - zeroWidth + 5, height - 36);
    }
    return places;
}

QFont ChartFont(bool bold)
{
    return display::WindowsFont("Trebuchet MS", 12, bold);
}

bool StartBarChart(ChartState& s)
{
    if (!s.bDataIsSet || s.GraphTypeE != 0)
        return false;
    s.BarPercents = ComputePercentages(s.BarValues);
    return true;
}

void SettleSurface(ChartState& s)
{
    if (s.nCurDataPoint <= s.nNumData)
        s.surfaceBold = true;  // the first count drawn left the font bold
    s.surfacePenWidth = 2;
    s.bGraphDisplayed = true;
}

bool DrawBarChart(QImage& surface, ChartState& s)
{
    if (!StartBarChart(s) || surface.isNull())
        return false;
    PaintBarChart(surface, s);
    SettleSurface(s);
    return true;
}

void PaintBarChart(QImage& surface, const ChartState& s)
{
    const int H = surface.height();
    const int W = surface.width();
    const BarGeometry g{s.BarWidth, s.BarGap};
    surface.fill(Qt::white);

    QPainter p(&surface);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Base line in whatever pen the surface was left with.
    p.setPen(QPen(Qt::black, s.surfacePenWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(0, H - 64, W, H - 64);

    const QPen thin(Qt::black, 1, Qt::SolidLine, Qt::FlatCap);
    p.setPen(thin);
    for (int i = 1; i <= 5; ++i) {
        const int x = g.Center(i);
        p.drawLine(x, H - 59, x, H - 69);
    }

    bool bold = s.surfaceBold;
    bool fontSet = false, fontBold = false;
    const int baseRounded = RoundPx(H - 44.0);
    for (int k = 0; k < 5 && k + s.nCurDataPoint <= s.nNumData; ++k) {
        const size_t kk = static_cast<size_t>(k);
        const int xl = g.Left(k);
        const int xr = g.Right(k);
        const int yb = baseRounded - 20;
        const int yt = RoundPx(baseRounded - H / 300.0 * (s.BarPercents[kk] * 225.0 / 100.0)) - 20;

        // Depth: eight copies of the face, each a pixel right and up, in
        // the depth colour. A rectangle covers its left and top edges but
        // not its right and bottom ones; a flat bar's face is still one
        // pixel row, so its eight copies make the coloured top face.
        const QColor depth = ToQColor(s.BorderColors[kk]);
        const int faceHeight = std::max(1, yb - yt);
        if (xr > xl)
            for (int j = 0; j <= 7; ++j)
                p.fillRect(QRect(xl + j, yt - j, xr - xl, faceHeight), depth);

        p.setPen(thin);
        const int d = 8;
        p.drawLine(xl, yt, xl + d, yt - d);
        p.drawLine(xr, yt, xr + d, yt - d);
        p.drawLine(xl + d, yt - d, xr + d, yt - d);
        p.drawLine(xr + d, yt - d, xr + d, yb - d);
        p.drawLine(xr, yb, xr + d, yb - d);

        // Front face, outlined in black; a flat one is just its outline,
        // on the base line.
        if (yb > yt && xr > xl) {
            p.fillRect(QRect(xl, yt, xr - xl, yb - yt), ToQColor(s.BarColors[kk]));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(xl, yt, xr - xl - 1, yb - yt - 1));
        } else if (xr > xl) {
            p.drawLine(xl, yb, xr - 1, yb);
        }

        // The count just above the bar's depth, or at the top of the
        // surface when the bar reaches that high.
        int t = yt + 20;
        int r = xr;
        if (t < 20) {
            t = 40;
            r -= 8;
        }
        const QString text = QString::number(static_cast<long long>(RoundHalfEven(s.BarValues[kk])));
        const int tx = r - 6 * static_cast<int>(text.size()) + 8;
        const QPoint at = t - 46 > 0 ? QPoint(tx - 17, t - 46) : QPoint(tx - 25, 10);
        if (!fontSet || fontBold != bold) {
            p.setFont(ChartFont(bold));
            fontSet = true;
            fontBold = bold;
        }
        p.setPen(Qt::black);
        p.drawText(QRect(at, QSize(W + 100, H + 100)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        p.setPen(thin);
        // The surface keeps the bold font from the first count on.
        bold = true;
    }
}

} // namespace quibbo
