/*
 * Tests for CustomButton: its signals, its enabled and disabled states, its property setters, the
 * layout it computes in twips and how it draws. EventRecorder turns the Click, DblClick and
 * MouseDown, MouseUp and MouseMove signals into strings, so a test can compare their order with an
 * expected list. The fixture places a 90 by 30 pixel button in a shown window. Tests press it with
 * QTest, change its properties, and then read back parts() or grab its image. Resizing and setters
 * such as SetText run a layout pass, and some tests depend on which setters run one and which do
 * not.
 */
#include "controls/CustomButton.h"
#include "controls/WindowHelpers.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quibbo;

namespace {

// Records the button's events in the order they come.
struct EventRecorder {
    // Each lambda captures this, so a recorder must stay alive for as long as the button can still
    // emit to it.
    std::vector<std::string> events;
    explicit EventRecorder(CustomButton& b)
    {
        QObject::connect(&b, &CustomButton::Click, [this] { events.push_back("Click"); });
        QObject::connect(&b, &CustomButton::DblClick, [this] { events.push_back("DblClick"); });
        QObject::connect(&b, &CustomButton::MouseDown, [this](int button, int, float x, float y) {
            // The position is cut to whole twips, so a left press at 10,5 pixels records
            // "MouseDown 1 150,75".
            events.push_back("MouseDown " + std::to_string(button) + " " + std::to_string(int(x)) + "," +
                             std::to_string(int(y)));
        });
        QObject::connect(&b, &CustomButton::MouseUp,
                         [this](int button, int, float, float) { events.push_back("MouseUp " + std::to_string(button)); });
        QObject::connect(&b, &CustomButton::MouseMove, [this](int, int, float, float) { events.push_back("MouseMove"); });
    }
};

class CustomButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        button = new CustomButton(&window, "cmdTest");
        button->setGeometry(10, 10, 90, 30);  // 1350 x 450 twips
        window.show();
    }
    QWidget window;
    CustomButton* button = nullptr;
};

TEST_F(CustomButtonTest, EventsComeInTheControlsOrder)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        std::vector<std::string> expected;
    };
    const QPoint at(10, 5);  // 150, 75 twips
    // In the expected lists, Click comes before MouseDown and MouseUp. The buttons are coded 1 for
    // left, 2 for right and 4 for middle, and only the left button yields Click.
    const std::vector<Case> cases = {
        {"left press then release",
         [&](QWidget* w) {
             QTest::mousePress(w, Qt::LeftButton, {}, at);
             QTest::mouseRelease(w, Qt::LeftButton, {}, at);
         },
         {"Click", "MouseDown 1 150,75", "MouseUp 1"}},
        {"right press", [&](QWidget* w) { QTest::mousePress(w, Qt::RightButton, {}, at);
                                          QTest::mouseRelease(w, Qt::RightButton, {}, at); },
         {"MouseDown 2 150,75", "MouseUp 2"}},
        {"middle press", [&](QWidget* w) { QTest::mousePress(w, Qt::MiddleButton, {}, at);
                                           QTest::mouseRelease(w, Qt::MiddleButton, {}, at); },
         {"MouseDown 4 150,75", "MouseUp 4"}},
        // Qt delivers a double click as press, release, double click,
        // release; the second press raises only DblClick.
        {"double click", [&](QWidget* w) {
             QTest::mousePress(w, Qt::LeftButton, {}, at);
             QTest::mouseRelease(w, Qt::LeftButton, {}, at);
             QTest::mouseDClick(w, Qt::LeftButton, {}, at);
             QTest::mouseRelease(w, Qt::LeftButton, {}, at);
         },
         {"Click", "MouseDown 1 150,75", "MouseUp 1", "DblClick", "MouseUp 1"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh button and recorder, so one case's events never mix with the next
        // case's.
        CustomButton b(&window, "cmdCase");
        b.setGeometry(10, 50, 90, 30);
        b.show();
        EventRecorder rec(b);
        c.act(&b);
        std::vector<std::string> got;
        // MouseMove entries are dropped, because the simulated presses may or may not produce
        // moves, and the cases compare only the other events.
        for (const auto& e : rec.events)
            if (e != "MouseMove")
                got.push_back(e);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// A disabled button raises nothing. It looks the same, unless it is to show
// that it cannot act: then its caption and circle go grey until it is
// enabled again.
TEST_F(CustomButtonTest, DisabledButtonRaisesNothingAndLooksItWhenTold)
{
    button->SetText("START");
    const QImage enabled = button->grab().toImage();
    // Dark pixels: the caption and the circle as the eye sees them.
    const auto dark = [](const QImage& img) {
        // This counts pixels darker than lightness 110. The enabled caption and circle must give
        // more than ten of them.
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y).lightness() < 110;
        return n;
    };
    ASSERT_GT(dark(enabled), 10);
    for (bool showDisabled : {false, true}) {
        SCOPED_TRACE(showDisabled);
        button->SetShowDisabled(showDisabled);
        // Choosing whether a disabled button shows that it is disabled must not change how the
        // enabled button looks.
        EXPECT_EQ(button->grab().toImage(), enabled) << "an enabled button looks enabled";
        button->SetEnabled(false);
        EXPECT_FALSE(button->Enabled());
        EventRecorder rec(*button);
        // A press, a move and a release while disabled must add nothing to the recorder.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(button, QPoint(6, 6));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_TRUE(rec.events.empty());
        const QImage disabled = button->grab().toImage();
        if (showDisabled) {
            // With ShowDisabled set, the grey caption and circle leave no pixel under the darkness
            // threshold. Without it, the image must equal the enabled one.
            EXPECT_EQ(dark(disabled), 0) << "drawn grey";
        } else {
            EXPECT_EQ(disabled, enabled);
        }
        button->SetEnabled(true);
        EXPECT_EQ(button->grab().toImage(), enabled);
        // Once enabled again, a click adds events to the same recorder.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(rec.events.empty());
    }
}

TEST_F(CustomButtonTest, TextColorMakesCircleAndCaptionBlackAndReadsZero)
{
    // Never set: the green status circle.
    EXPECT_EQ(button->parts().circleFill, VbColor(0x55CC55));
    EXPECT_EQ(button->parts().circleBorder, VbColor(0x55CC55));
    // Any text colour turns the circle and the caption black. TextColor then reads back 0 rather
    // than the value given.
    button->SetTextColor(0xC0C0C0);
    EXPECT_EQ(button->TextColor(), 0u);
    EXPECT_EQ(button->parts().circleFill, QColor(Qt::black));
    EXPECT_EQ(button->parts().captionColor, QColor(Qt::black));
    // The next layout pass keeps it black: the stored circle colour is 0.
    button->SetText("X");
    EXPECT_EQ(button->parts().circleFill, QColor(Qt::black));
}

TEST_F(CustomButtonTest, AbsBackColorLastsUntilTheNextLayoutPass)
{
    // The colour applies at once, but the next layout pass, here started by SetText, puts the
    // white background back.
    button->SetABSBackColor(0x0000FF);
    EXPECT_EQ(button->parts().background, VbColor(0x0000FF));
    EXPECT_EQ(button->ABSBackColor(), 0x0000FFu);
    button->SetText("again");
    EXPECT_EQ(button->parts().background, VbColor(0xFFFFFF));
}

TEST_F(CustomButtonTest, DefaultsAndSettersWithoutLayout)
{
    EXPECT_EQ(button->Text(), "Label1");
    EXPECT_EQ(button->FontName(), "");
    EXPECT_EQ(button->Shape(), CustomButton::RoundedRectangle);
    EXPECT_EQ(button->BorderColor(), 0xC8C8C8u);
    EXPECT_FLOAT_EQ(button->FontSize(), 8.25f);
    // TextAlign does not lay out: an ABSBackColor given before it survives.
    button->SetABSBackColor(0x00FF00);
    button->SetTextAlign(CustomButton::AlignCentre);
    EXPECT_EQ(button->TextAlign(), 2);
    EXPECT_EQ(button->parts().background, VbColor(0x00FF00));
    // Shape codes are narrowed to 16 bits.
    button->SetShape(0x10000);
    EXPECT_EQ(button->Shape(), 0);
    button->SetFontName("Wingdings");
    EXPECT_EQ(button->FontName(), "Wingdings");
}

TEST_F(CustomButtonTest, LayoutPlacesCircleAndCaption)
{
    struct Case {
        int widthPx, heightPx;
        bool circle;
        double circleLeft, circleTop, circleSide, captionLeft, captionWidth;
    };
    // In each case the expected numbers fit this pattern: the circle's side is six tenths of the
    // height, its left is a tenth of the width, and its top is half the leftover height. The
    // caption starts 50 twips past the circle and takes the rest of the width. For 90 x 30 px: 450
    // x 0.6 = 270, 1350 / 10 = 135, (450 - 270) / 2 = 90, 135 + 270 + 50 = 455, and 1350 - 455 =
    // 895. Without the circle, the caption takes all 1350 twips.
    const Case cases[] = {
        // 1350 x 450 twips: circle 270 high at 135, 90; caption from 455.
        {90, 30, true, 135, 90, 270, 455, 895},
        {90, 30, false, 135, 90, 270, 0, 1350},
        // 975 x 255 (the SMALL START button).
        {65, 17, true, 97.5, 51, 153, 300.5, 674.5},
    };
    for (const Case& c : cases) {
        button->SetShowCircle(c.circle);
        button->resize(c.widthPx, c.heightPx);
        const auto& p = button->parts();
        EXPECT_EQ(p.circleVisible, c.circle);
        EXPECT_NEAR(p.circle.left(), c.circleLeft, 0.01);
        EXPECT_NEAR(p.circle.top(), c.circleTop, 0.01);
        EXPECT_NEAR(p.circle.width(), c.circleSide, 0.01);
        EXPECT_NEAR(p.circle.height(), c.circleSide, 0.01);
        EXPECT_NEAR(p.caption.left(), c.captionLeft, 0.01);
        EXPECT_NEAR(p.caption.width(), c.captionWidth, 0.01);
        // The caption is centred vertically at its own height.
        EXPECT_NEAR(p.caption.center().y(), c.heightPx * 15 / 2.0, 0.01);
        // The hit region covers the whole button, measured in twips.
        EXPECT_EQ(p.region, QRectF(0, 0, c.widthPx * 15, c.heightPx * 15));
    }
}

TEST_F(CustomButtonTest, TooNarrowForTheCaptionKeepsItsWidth)
{
    // The 90 px layout gives the caption width that must survive the narrow resize.
    button->resize(90, 30);
    const double before = button->parts().caption.width();
    // 20 x 30 px: 30 + 270 + 50 twips of circle and gap exceed the 300 width.
    button->resize(20, 30);
    // The caption keeps its earlier width rather than shrinking to nothing. Only its left edge
    // moves, to 30 + 270 + 50 = 350 twips, which is past the 300-twip right edge.
    EXPECT_DOUBLE_EQ(button->parts().caption.width(), before);
    EXPECT_NEAR(button->parts().caption.left(), 30 + 270 + 50, 0.01);
}

TEST_F(CustomButtonTest, PropertiesAreReachableByName)
{
    EXPECT_TRUE(button->setProperty("Text", QString("GO")));
    // Each setProperty returns true, which shows these names are declared Qt properties of the
    // button.
    EXPECT_TRUE(button->setProperty("ShowCircle", false));
    EXPECT_TRUE(button->setProperty("TextColor", 0x808080u));
    EXPECT_EQ(button->Text(), "GO");
    EXPECT_FALSE(button->parts().circleVisible);
    // Read by name, TextColor also comes back as 0, just as it does through its getter.
    EXPECT_EQ(button->property("TextColor").toUInt(), 0u);
    // "enabled" by name disables the hit region too.
    button->setProperty("enabled", false);
    EventRecorder rec(*button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(CustomButtonTest, DrawsOutlineCircleAndCaption)
{
    button->resize(150, 40);
    button->SetText("START");
    const QImage img = button->grab().toImage();
    const QRectF c = button->parts().circle;
    // parts() is in twips, so dividing by 15 gives the pixel at the circle's centre.
    const QPoint centre(int(c.center().x() / 15), int(c.center().y() / 15));
    EXPECT_EQ(img.pixelColor(centre), VbColor(0x55CC55));
    // The outline's border is the light grey, its inside white.
    EXPECT_EQ(img.pixelColor(75, 0), VbColor(0xC8C8C8));
    EXPECT_EQ(img.pixelColor(140, 20), QColor(Qt::white));
    // Some dark caption pixels right of the circle.
    int dark = 0;
    // Dark pixels are counted from the caption's left edge, converted to pixels, across the rest
    // of the width and the full height.
    for (int x = int(button->parts().caption.left() / 15); x < 150; ++x)
        for (int y = 0; y < 40; ++y)
            dark += img.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 20);
}

TEST_F(CustomButtonTest, SymbolFontCaptionShowsItsArrow)
{
    button->SetFontName("Wingdings");
    button->SetText(QString(QChar(0xEA)));
    EXPECT_EQ(button->Text(), QString(QChar(0xEA)));
    // The symbol code 0xEA stays as the button's Text. Only DisplayedText becomes the character
    // 0x2B07, and that is the text CutCaption measures.
    EXPECT_EQ(button->DisplayedText(), QString(QChar(0x2B07)));
}

} // namespace
