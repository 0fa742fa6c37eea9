/*
 * Checks the command bar's layout functions: DesignBarLayout, SmallBarLayout, LargeBarLayout and
 * ClockBarLayout each take a BarLayout and return a new one, and ClampBarPlace fits a pixel
 * rectangle into an area. The expected places are tables of twips rectangles (left, top, width,
 * height) with font sizes per control. ExpectLayout matches each table row by name against the
 * list that Places builds from a layout. Layouts are chained from the design layout in several
 * orders to show that the result depends only on the last size chosen. The clock layout is checked
 * for the height it grows the bar to and for where it puts the labels.
 */
#include "commandbar/BarLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quibbo;

namespace {

struct Expected {
    const char* control;
    TwipsRect place;
    // A row with font 0 has its font left unchecked.
    float font;  // 0 where the layout sets no font
};

// Pairs each control name with its rectangle and font. Shapes and time buttons carry 0, having no
// font here. The names must match the tables' spelling exactly.
std::vector<std::pair<std::string, std::pair<TwipsRect, float>>> Places(const BarLayout& b)
{
    return {
        {"cmdStart", {b.cmdStart, b.cmdStartFont}},
        {"cmdDisplay", {b.cmdDisplay, b.cmdDisplayFont}},
        {"cmdLoan", {b.cmdLoan, b.cmdLoanFont}},
        {"shpGrayBar", {b.shpGrayBar, 0}},
        {"CmdQuit", {b.CmdQuit, b.CmdQuitFont}},
        {"cmdMin", {b.cmdMin, b.cmdMinFont}},
        {"shpBackground", {b.shpBackground, 0}},
        {"cmdSubtractTime", {b.cmdSubtractTime, 0}},
        {"cmdAddTime", {b.cmdAddTime, 0}},
    };
}

const std::vector<Expected> kSmall = {
    {"cmdStart", {120, 90, 975, 255}, 8.25f},
    {"cmdDisplay", {1200, 90, 1215, 255}, 8.25f},
    {"cmdLoan", {2500, 90, 185, 255}, 8.5f},
    {"shpGrayBar", {2710, 0, 180, 435}, 0},
    {"CmdQuit", {2710, 60, 130, 130}, 6.0f},
    {"cmdMin", {2710, 280, 130, 130}, 8.5f},
    {"shpBackground", {0, 0, 4680, 435}, 0},
    {"cmdSubtractTime", {0, 645, 200, 200}, 0},
    {"cmdAddTime", {0, 435, 200, 200}, 0},
};

// Most large places are the small ones doubled: START goes from 975 x 255 to 1950 x 510.
const std::vector<Expected> kLarge = {
    {"cmdStart", {120, 180, 1950, 510}, 16.0f},
    {"cmdDisplay", {2400, 180, 2430, 510}, 16.0f},
    {"cmdLoan", {5040, 180, 370, 510}, 16.0f},
    {"shpGrayBar", {5480, 0, 360, 870}, 0},
    {"CmdQuit", {5530, 60, 260, 260}, 16.0f},
    {"cmdMin", {5530, 480, 260, 260}, 16.0f},
    {"shpBackground", {0, 0, 5840, 870}, 0},
    {"cmdSubtractTime", {0, 1000, 200, 200}, 0},
    {"cmdAddTime", {0, 1500, 200, 200}, 0},
};

void ExpectLayout(const BarLayout& b, const std::vector<Expected>& table, double width, double height,
                  const std::string& what)
{
    // The bar size is compared exactly; it is not taken from the background shape.
    EXPECT_EQ(b.width, width) << what;
    EXPECT_EQ(b.height, height) << what;
    const auto places = Places(b);
    for (const Expected& e : table) {
        // found makes a table row whose name Places lacks fail, instead of passing with nothing
        // compared.
        bool found = false;
        for (const auto& [name, place] : places) {
            if (name != e.control)
                continue;
            found = true;
            EXPECT_EQ(place.first, e.place)
                << what << " " << name << ": " << place.first.left << "," << place.first.top << " "
                << place.first.width << "x" << place.first.height;
            if (e.font > 0)
                EXPECT_FLOAT_EQ(place.second, e.font) << what << " " << name;
        }
        EXPECT_TRUE(found) << e.control;
    }
}

TEST(BarLayoutTest, SmallAndLargeGiveTheTablesPlacesFromAnyStart)
{
    // Each layout depends on the one before only through the values it
    // leaves alone, so every path must end at the same places.
    struct Path {
        const char* name;
        std::vector<std::function<BarLayout(const BarLayout&)>> steps;
        bool endsSmall;
    };
    const std::vector<Path> paths = {
        {"design>SMALL", {SmallBarLayout}, true},
        {"design>LARGE", {LargeBarLayout}, false},
        {"SMALL>LARGE", {SmallBarLayout, LargeBarLayout}, false},
        {"LARGE>SMALL", {LargeBarLayout, SmallBarLayout}, true},
        {"SMALL>LARGE>SMALL>LARGE", {SmallBarLayout, LargeBarLayout, SmallBarLayout, LargeBarLayout}, false},
        {"clock then SMALL", {[](const BarLayout& b) { return ClockBarLayout(b, true, 900, 500, 300, 500); },
                              SmallBarLayout}, true},
        {"clock then LARGE", {LargeBarLayout,
                              [](const BarLayout& b) { return ClockBarLayout(b, false, 1800, 1000, 600, 1000); },
                              LargeBarLayout}, false},
    };
    for (const Path& p : paths) {
        // Every path starts from the design layout.
        BarLayout b = DesignBarLayout();
        for (const auto& step : p.steps)
            b = step(b);
        // Small ends 2880 x 435 twips and large 5840 x 870.
        if (p.endsSmall)
            ExpectLayout(b, kSmall, 2880, 435, p.name);
        else
            ExpectLayout(b, kLarge, 5840, 870, p.name);
    }
}

TEST(BarLayoutTest, ClockGrowsTheBarAndPlacesTheLabels)
{
    // The arguments after the small flag are the timer width and height, then the count width and
    // height. The small bar grows from 435 to 915 twips, and the background and grey strip stretch
    // to match.
    const BarLayout small = ClockBarLayout(SmallBarLayout(DesignBarLayout()), true, 900, 500, 300, 480);
    EXPECT_EQ(small.height, 915);
    EXPECT_EQ(small.width, 2880);
    EXPECT_EQ(small.shpBackground, (TwipsRect{0, 0, 2880, 915}));
    EXPECT_EQ(small.shpGrayBar, (TwipsRect{2700, 0, 180, 915}));
    EXPECT_EQ(small.lblTimer, (TwipsRect{405, 360, 900, 500}));
    EXPECT_EQ(small.lblCount, (TwipsRect{405 + 900 + 500, 360, 300, 480}));
    EXPECT_EQ(small.cmdMin.top, 710);
    EXPECT_FLOAT_EQ(small.lblTimerFont, 22.0f);
    EXPECT_FLOAT_EQ(small.lblCountFont, 22.0f);

    // The large bar grows from 870 to 1830 twips.
    const BarLayout large = ClockBarLayout(LargeBarLayout(DesignBarLayout()), false, 1800, 1000, 600, 1000);
    EXPECT_EQ(large.height, 1830);
    EXPECT_EQ(large.shpBackground, (TwipsRect{0, 0, 5840, 1830}));
    EXPECT_EQ(large.shpGrayBar, (TwipsRect{5480, 0, 360, 1830}));
    EXPECT_EQ(large.lblTimer, (TwipsRect{350, 760, 1800, 1000}));
    EXPECT_EQ(large.lblCount.left, 350 + 1800 + 1200);
    EXPECT_EQ(large.cmdMin.top, 1480);
    EXPECT_FLOAT_EQ(large.lblTimerFont, 44.0f);
    // A question started within 5 s of the last stop shows the clock again
    // before the bar folds: the minimise button stays where it was, on the bar.
    const BarLayout again = ClockBarLayout(large, false, 1800, 1000, 600, 1000);
    EXPECT_EQ(again.cmdMin.top, 1480);
    EXPECT_LE(again.cmdMin.top + again.cmdMin.height, again.height);
    // Applying the clock twice to the small bar also leaves the minimise button at 710.
    EXPECT_EQ(ClockBarLayout(ClockBarLayout(small, true, 900, 500, 300, 480), true, 900, 500, 300, 480).cmdMin.top,
              710);
    // The time buttons lie inside the grown bar in both sizes.
    EXPECT_LE(small.cmdSubtractTime.top + small.cmdSubtractTime.height, small.height);
    EXPECT_LE(large.cmdAddTime.top + large.cmdAddTime.height, large.height);
}

TEST(BarLayoutTest, ClampKeepsTheWholeBarInTheAvailableArea)
{
    struct Case {
        const char* name;
        QRect bar, available;
        QPoint expected;
    };
    const QRect desk(0, 0, 1024, 740);  // 1024 x 768 less a 28-pixel panel
    // Past the bottom right, the bar moves back to 1024 - 192 = 832 and 740 - 61 = 679. On the
    // second screen the right edge is 1920 + 1280 = 3200, so x becomes 3200 - 390 = 2810. A bar
    // larger than the area is pinned to its top-left corner.
    const Case cases[] = {
        {"inside stays", QRect(100, 100, 192, 61), desk, QPoint(100, 100)},
        {"past the bottom right", QRect(1000, 720, 192, 61), desk, QPoint(832, 679)},
        {"above and left", QRect(-20, -300, 192, 61), desk, QPoint(0, 0)},
        {"panel on top", QRect(50, 0, 192, 61), QRect(0, 32, 1920, 1048), QPoint(50, 32)},
        {"second screen", QRect(3500, 500, 390, 122), QRect(1920, 0, 1280, 1024), QPoint(2810, 500)},
        {"larger than the area", QRect(300, 300, 2000, 1000), desk, QPoint(0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampBarPlace(c.bar, c.available), c.expected) << c.name;
}

} // namespace
