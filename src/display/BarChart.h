#pragma once
// The results bar chart: five bars A to E with a fake depth, the count over
// each bar, and the letter and percentage under it. This file holds what
// decides the picture (geometry, percentages, colour sets, captions) and the
// drawing onto the chart's persistent image; the windows only place labels.
#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>
#include <string>

class QFontMetrics;

namespace quibbo {

// Colours as the program stores them: 0x00BBGGRR, red in the low byte.
using OleColor = std::uint32_t;
constexpr OleColor Rgb(int r, int g, int b)
{
    return static_cast<OleColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
using BarColorSet = std::array<OleColor, 5>;

// The colour sets of the chart windows.
namespace ChartColors {
inline constexpr BarColorSet MultiFill{Rgb(255, 255, 192), Rgb(192, 255, 255), Rgb(192, 192, 255),
                                       Rgb(255, 192, 192), Rgb(192, 255, 192)};
inline constexpr BarColorSet MultiDepth{Rgb(255, 255, 128), Rgb(128, 255, 255), Rgb(128, 128, 255),
                                        Rgb(255, 128, 128), Rgb(128, 255, 128)};
// Light blue for the results window, light cyan for the compare window.
inline constexpr OleColor MonoFill = Rgb(192, 192, 255);
inline constexpr OleColor MonoDepth = Rgb(128, 128, 255);
inline constexpr OleColor CompareMonoFill = Rgb(192, 255, 255);
inline constexpr OleColor CompareMonoDepth = Rgb(128, 255, 255);
// Highlight: the correct bar light green, the others light red.
inline constexpr OleColor WrongFill = Rgb(255, 192, 192);
inline constexpr OleColor WrongDepth = Rgb(255, 128, 128);
inline constexpr OleColor CorrectFill = Rgb(192, 255, 192);
inline constexpr OleColor CorrectDepth = Rgb(128, 255, 128);
// Letter and percentage of the correct answer.
inline constexpr OleColor CorrectLabel = Rgb(0, 255, 0);

inline constexpr BarColorSet Uniform(OleColor c) { return {c, c, c, c, c}; }
// Every bar `wrong`, bar `correct` (0..4; anything else none) `right`.
BarColorSet Highlight(int correct, OleColor wrong, OleColor right);
} // namespace ChartColors

QColor ToQColor(OleColor c);


// Bar width and gap for a surface `width` pixels wide, and the bars' places.
struct BarGeometry {
    int BarWidth = 0;
    int BarGap = 0;

    static BarGeometry ForWidth(int width);
    int Left(int k) const { return k * (BarWidth + BarGap) + 62; }  // bar k = 0..4
    int Right(int k) const { return Left(k) + BarWidth; }
    int Center(int i) const;  // i = 1..5
};

// value * 100 / (sum + 0.001): no votes gives 0 everywhere, one vote 99.9.
std::array<double, 5> ComputePercentages(const std::array<double, 5>& values);
// "33 %", or "0 %" for nothing.
std::string PercentCaption(double percent);

// One chart window's chart state: colours, values and the surface's pen and
// font as the last drawing left them.
struct ChartState {
    BarColorSet BarColors = ChartColors::MultiFill;
    BarColorSet BorderColors = ChartColors::MultiDepth;
    std::array<double, 5> BarValues{};
    std::array<double, 5> BarPercents{};
    int BarWidth = 0;
    int BarGap = 0;
    std::int16_t nNumData = 5;
    std::int16_t nCurDataPoint = 0;
    bool bDataIsSet = false;
    bool bGraphDisplayed = false;
    std::int32_t GraphTypeE = 0;  // 0: the bar chart, the only kind drawn
    // The surface keeps its pen width and font between drawings: the first
    // drawing after a load starts with a 1-pixel pen and a regular font.
    int surfacePenWidth = 1;
    bool surfaceBold = false;

    // Back to a freshly loaded surface.
    void ResetSurface()
    {
        surfacePenWidth = 1;
        surfaceBold = false;
    }
};

// Where the letter and percent labels of bars 1..5 go (top-left corners).
struct ChartLabelPlaces {
    std::array<QPoint, 5> letter;
    std::array<QPoint, 5> percent;
};

// Label positions for a surface of height `height`, measured in the
// window's default font.
ChartLabelPlaces LabelPlaces(const BarGeometry& g, int height, const QFontMetrics& windowFont);

// Draws the chart on `surface` when the state's data is set; recomputes the
// percentages first. Returns false when nothing was drawn.
bool DrawBarChart(QImage& surface, ChartState& state);
// DrawBarChart in its steps. StartBarChart: false when there is nothing to
// draw (data not set, or not the bar chart), else the percentages computed.
// PaintBarChart: the picture of `state` on `surface` (not null), which
// depends on nothing else. SettleSurface: the pen, font and displayed flag
// as a drawing leaves them.
bool StartBarChart(ChartState& state);
void PaintBarChart(QImage& surface, const ChartState& state);
void SettleSurface(ChartState& state);

// The surface's font: "Trebuchet MS" 12 point at 96 dpi.
QFont ChartFont(bool bold);

} // namespace quibbo
