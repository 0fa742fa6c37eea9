// A label's size measured once per font and shape of text is the size the
// label asks for, text after text, in the fonts the machine has.
#include "controls/Fonts.h"
#include "controls/LabelSizes.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace quibbo {
namespace {

TEST(LabelSizes, EachTextGetsTheSizeItsLabelAsksFor)
{
    // The clock's captions as they follow each other, the count, the
    // percentages, and texts of the same shape but other letters.
    const char* texts[] = {"0:00", "0:17", "0:59", "1:00", "9:59", "10:00", "59:59", "Wait", "Done",
                           "STOP", "0",    "7",    "17",   "111",  "888",  "1 %",   "11 %",  "100 %",
                           "WWWW", "iiii", ""};
    const QFont fonts[] = {ResolvedFont("Arial", 24, true), ResolvedFont("Arial", 14), TrebuchetFont(9.75, true)};
    LabelSizes sizes;
    QLabel label;
    // Twice over: the second round is answered from what the first measured.
    for (int round = 0; round < 2; ++round)
        for (const QFont& font : fonts) {
            label.setFont(font);
            for (const char* text : texts) {
                label.setText(QString::fromLatin1(text));
                EXPECT_EQ(sizes.For(label), label.sizeHint()) << text << " in " << font.family().toStdString()
                                                              << " " << font.pointSizeF();
            }
        }
}

} // namespace
} // namespace quibbo
