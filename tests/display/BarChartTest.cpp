// The chart drawing on its own image: geometry, percentages, colours and
// where the counts go.
#include "display/BarChart.h"
#include "store/Text.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace quibbo;

namespace {

ChartState StateFor(int width, std::array<double, 5> values)
{
    ChartState s;
    const BarGeometry g = BarGeometry::ForWidth(width);
    s.BarWidth = g.BarWidth;
    s.BarGap = g.BarGap;
    s.BarValues = values;
    s.bDataIsSet = true;
    s.surfaceBold = true;
    s.surfacePenWidth = 2;
    return s;
}

QImage Draw(ChartState& s, int w = 389, int h = 289)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::gray);
    EXPECT_TRUE(DrawBarChart(img, s));
    return img;
}

bool Dark(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 100;
}

// Leftmost column with a dark pixel in the box, or -1.
int LeftmostDark(const QImage& img, QRect box)
{
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (Dark(img, x, y))
                return x;
    return -1;
}

int TopmostDark(const QImage& img, QRect box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (Dark(img, x, y))
                return y;
    return -1;
}

} // namespace

TEST(BarChartGeometry, DefaultSurfacePlacesBarsAndTicks)
{
    const BarGeometry g = BarGeometry::ForWidth(389);
    EXPECT_EQ(g.BarWidth, 41);
    EXPECT_EQ(g.BarGap, 28);
    const int lefts[] = {62, 131, 200, 269, 338};
    const int ticks[] = {82, 152, 220, 290, 358};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(g.Left(k), lefts[k]) << k;
        EXPECT_EQ(g.Right(k), lefts[k] + 41) << k;
        EXPECT_EQ(g.Center(k + 1), ticks[k]) << k;
    }
    // Halves go to the even number: 700 * 37 / 350 = 74 exactly, 175 * 25 / 350 = 12.5 -> 12.
    EXPECT_EQ(BarGeometry::ForWidth(700).BarWidth, 74);
    EXPECT_EQ(BarGeometry::ForWidth(175).BarGap, 12);
}

TEST(BarChartPercent, CaptionsRoundHalfToEvenAfterTheGuard)
{
    struct Case {
        std::array<double, 5> values;
        std::array<const char*, 5> captions;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {"0 %", "0 %", "0 %", "0 %", "0 %"}},
        {{1, 2, 0, 0, 0}, {"33 %", "67 %", "0 %", "0 %", "0 %"}},
        {{3, 5, 0, 0, 0}, {"37 %", "62 %", "0 %", "0 %", "0 %"}},
        {{1, 199, 0, 0, 0}, {"0 %", "99 %", "0 %", "0 %", "0 %"}},
        {{0, 0, 0, 0, 1}, {"0 %", "0 %", "0 %", "0 %", "100 %"}},
    };
    for (const Case& c : cases) {
        const auto p = ComputePercentages(c.values);
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(PercentCaption(p[k]), c.captions[k]) << "value " << c.values[k];
    }
    EXPECT_NEAR(ComputePercentages({0, 0, 0, 0, 1})[4], 99.9, 0.001);
}

TEST(BarChartColours, SetsConvertFromRedInTheLowByte)
{
    EXPECT_EQ(Rgb(255, 255, 192), 0xC0FFFFu);
    EXPECT_EQ(ToQColor(0xC0FFFFu), QColor(255, 255, 192));
    EXPECT_EQ(ToQColor(Rgb(128, 128, 255)), QColor(128, 128, 255));
    const BarColorSet hl = ChartColors::Highlight(2, ChartColors::WrongFill, ChartColors::CorrectFill);
    EXPECT_EQ(hl[2], Rgb(192, 255, 192));
    EXPECT_EQ(hl[0], Rgb(255, 192, 192));
    // No correct bar: every one light red.
    EXPECT_EQ(ChartColors::Highlight(-1, ChartColors::WrongFill, ChartColors::CorrectFill),
              ChartColors::Uniform(ChartColors::WrongFill));
}

TEST(BarChartDrawing, NoVotesGivesFlatBarsWithCountsAboveTheBaseLine)
{
    ChartState s = StateFor(389, {0, 0, 0, 0, 0});
    const QImage img = Draw(s);
    const int H = 289;
    // White background, black base line at H - 64 over the whole width.
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
    for (int x : {0, 40, 200, 388})
        EXPECT_TRUE(Dark(img, x, H - 64)) << x;
    // Ticks through the base line at the bar centres; above the line the
    // flat bars' top faces, drawn after them, cover them.
    for (int x : {82, 152, 220, 290, 358}) {
        EXPECT_TRUE(Dark(img, x, H - 60)) << x;
        EXPECT_FALSE(Dark(img, x + 3, H - 60)) << x;
        EXPECT_FALSE(Dark(img, x, H - 68)) << x;
    }
    // A flat bar keeps its depth outline: the diagonal from the bar's left
    // corner and the top edge 8 pixels up.
    EXPECT_TRUE(Dark(img, 62 + 4, H - 64 - 4));
    EXPECT_TRUE(Dark(img, 62 + 20, H - 64 - 8));
    // The count "0" stands 26 pixels above the base line, left of the bar's
    // right edge: tx - 17 = 103 - 6 + 8 - 17.
    const QRect countBox(75, H - 95, 35, 20);  // above bar A's top edge at H - 72
    const int top = TopmostDark(img, countBox);
    EXPECT_GE(top, H - 90);
    EXPECT_LE(top, H - 86);
    const int left = LeftmostDark(img, countBox);
    EXPECT_GE(left, 88);
    EXPECT_LE(left, 92);
    for (double p : s.BarPercents)
        EXPECT_EQ(p, 0);
}

TEST(BarChartDrawing, BarsTakeTheirColoursAndHeight)
{
    // Votes 1, 2, 0, 0, 1 on the default surface.
    ChartState s = StateFor(389, {1, 2, 0, 0, 1});
    const QImage img = Draw(s);
    const int H = 289;
    const int base = H - 64;
    // Bar B: 49.99 % -> 0.0075 * 289 * 49.99 pixels high.
    const int yt = static_cast<int>(RoundHalfEven(245 - 289 / 300.0 * (s.BarPercents[1] * 2.25))) - 20;
    EXPECT_EQ(yt, base - 108);
    EXPECT_TRUE(Dark(img, 131 + 10, yt)) << "top outline";
    EXPECT_FALSE(Dark(img, 131 + 10, yt - 1)) << "depth above";
    EXPECT_EQ(img.pixelColor(131 + 10, yt + 10), QColor(192, 255, 255)) << "bar B fill";
    EXPECT_EQ(img.pixelColor(131 + 41 + 4, yt + 30), QColor(128, 255, 255)) << "bar B depth on the right";
    EXPECT_EQ(img.pixelColor(131 + 10, yt - 4), QColor(128, 255, 255)) << "bar B depth on top";
    EXPECT_TRUE(Dark(img, 131, yt + 20)) << "left outline";
    EXPECT_TRUE(Dark(img, 131 + 40, yt + 20)) << "right outline";
    EXPECT_EQ(img.pixelColor(62 + 20, base - 20), QColor(255, 255, 192)) << "bar A fill";
    EXPECT_EQ(img.pixelColor(338 + 20, base - 20), QColor(192, 255, 192)) << "bar E fill";
    // Bar C has no votes: white above its base line.
    EXPECT_EQ(img.pixelColor(200 + 20, base - 20), QColor(Qt::white));
}

TEST(BarChartDrawing, FlatBarsShowTheirTopFaceInTheDepthColour)
{
    // A bar without votes is a parallelogram 8 pixels deep on the base line,
    // filled with its depth colour inside its black outline; the base line
    // under it stays black.
    struct Case {
        const char* name;
        BarColorSet fill;
        BarColorSet depth;
    };
    const Case cases[] = {
        {"multicolour", ChartColors::MultiFill, ChartColors::MultiDepth},
        {"monochrome", ChartColors::Uniform(ChartColors::MonoFill), ChartColors::Uniform(ChartColors::MonoDepth)},
        {"C correct", ChartColors::Highlight(2, ChartColors::WrongFill, ChartColors::CorrectFill),
         ChartColors::Highlight(2, ChartColors::WrongDepth, ChartColors::CorrectDepth)},
    };
    const int H = 289;
    const int base = H - 64;
    for (const Case& c : cases) {
        // A and B have votes, C, D and E none.
        ChartState s = StateFor(389, {3, 1, 0, 0, 0});
        s.BarColors = c.fill;
        s.BorderColors = c.depth;
        const QImage img = Draw(s);
        const BarGeometry g = BarGeometry::ForWidth(389);
        for (int k = 2; k <= 4; ++k) {
            const QColor depth = ToQColor(c.depth[static_cast<size_t>(k)]);
            for (int j : {1, 4, 7})
                EXPECT_EQ(img.pixelColor(g.Left(k) + 20 + j, base - j), depth) << c.name << " bar " << k << " row " << j;
            EXPECT_TRUE(Dark(img, g.Left(k) + 20, base)) << c.name << " base line under bar " << k;
            EXPECT_TRUE(Dark(img, g.Left(k) + 20, base - 8)) << c.name << " top edge of bar " << k;
            EXPECT_EQ(img.pixelColor(g.Left(k) + 20, base - 12), QColor(Qt::white)) << c.name << " above bar " << k;
        }
    }
}

TEST(BarChartDrawing, FullBarPutsItsCountAtTheTopByDigits)
{
    // 99.9 % on a 289-pixel surface: the top at y 8; the count at y 10,
    // 23 + 6 * (n - 1) pixels left of the bar's right edge.
    int leftOne = 0;
    int leftThree = 0;
    for (double votes : {1.0, 100.0}) {
        ChartState s = StateFor(389, {votes, 0, 0, 0, 0});
        const QImage img = Draw(s);
        EXPECT_TRUE(Dark(img, 62 + 20, 8)) << votes;
        EXPECT_EQ(img.pixelColor(62 + 3, 40), QColor(255, 255, 192)) << votes;
        // The count stands over the bar's top, inside its outline.
        const QRect box(64, 9, 37, 20);
        const int left = LeftmostDark(img, box);
        EXPECT_GE(TopmostDark(img, box), 10) << votes;
        EXPECT_LE(TopmostDark(img, box), 14) << votes;
        (votes == 1 ? leftOne : leftThree) = left;
    }
    EXPECT_GE(leftOne, 103 - 23);
    EXPECT_LE(leftOne, 103 - 23 + 4);
    EXPECT_EQ(leftOne - leftThree, 12);
}

TEST(BarChartDrawing, NothingBeforeTheDataIsSet)
{
    ChartState s = StateFor(389, {1, 1, 1, 1, 1});
    s.bDataIsSet = false;
    QImage img(389, 289, QImage::Format_RGB32);
    img.fill(Qt::gray);
    EXPECT_FALSE(DrawBarChart(img, s));
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::gray));
    EXPECT_FALSE(s.bGraphDisplayed);
}

TEST(BarChartDrawing, FirstDrawingAfterLoadUsesTheThinPenThenTheWideOne)
{
    ChartState s = StateFor(389, {0, 0, 0, 0, 0});
    s.ResetSurface();
    QImage first = Draw(s);
    EXPECT_TRUE(s.bGraphDisplayed);
    EXPECT_FALSE(Dark(first, 30, 224));
    EXPECT_FALSE(Dark(first, 30, 226));
    QImage second = Draw(s);
    EXPECT_EQ(int(Dark(second, 30, 224)) + int(Dark(second, 30, 226)), 1) << "2-pixel base line";
    EXPECT_TRUE(Dark(second, 30, 225));
}

TEST(BarChartLabels, PlacesUnderTheTicks)
{
    const QFont f("Liberation Sans");
    const QFontMetrics fm(f);
    const ChartLabelPlaces p = LabelPlaces(BarGeometry::ForWidth(389), 289, fm);
    EXPECT_EQ(p.letter[0], QPoint(82 - fm.horizontalAdvance("A"), 289 - 56));
    EXPECT_EQ(p.percent[4], QPoint(358 - fm.horizontalAdvance("0 %") + 5, 289 - 36));
}
