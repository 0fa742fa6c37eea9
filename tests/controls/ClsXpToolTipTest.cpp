/*
 * Tests for ClsXpToolTip, the tip a control shows when the pointer rests on it. A fixture window
 * holds a push button. Enter and Leave send that button pointer events, and the tests call the
 * tip's timer handlers directly instead of waiting, so each step takes effect at once. A tip is
 * set up with SetupToolTip, or with its setters followed by CreateToolTip. The tests then read
 * back its BalloonWindow: title, text, icon, colours, style, mask and drawn pixels. They cover
 * showing and hiding, properties set before and after the window exists, destruction in either
 * order, and drawing with and without a compositor.
 */
#include "controls/ClsXpToolTip.h"
#include "controls/WindowHelpers.h"
#include "platform/Screen.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

using namespace quibbo;

namespace {

// The window is held in a unique_ptr so that a test can destroy it, and with it the button it
// parents, before the tip.
class BalloonTest : public ::testing::Test {
protected:
    BalloonTest()
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        control = new QPushButton("Help", window.get());
        control->setGeometry(20, 20, 80, 30);
        window->show();
    }

    void Enter()
    {
        // This is a synthetic enter event five pixels inside the button. It uses the same point as
        // both local and window position, with the global position mapped from the button.
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(control, &e);
    }
    void Leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(control, &e);
    }

    FakeClock clock;
    Screen screen;
    std::unique_ptr<QWidget> window;
    QPushButton* control = nullptr;
};

TEST_F(BalloonTest, RestingOnTheControlShowsTitleAndTextUntilThePointerLeaves)
{
    ClsXpToolTip tip(clock, screen);
    SetupToolTip(tip, *control, "First line\r\nSecond line", "Course Name", ClsXpToolTip::IconInfo);
    ASSERT_NE(tip.TipWindow(), nullptr);
    EXPECT_EQ(tip.ParentWindow(), control);
    EXPECT_FALSE(tip.TipShown()) << "nothing shows before the pointer rests";

    Enter();
    // Entering only starts the 500 ms delay; the tip stays hidden until the delay handler runs.
    EXPECT_TRUE(tip.DelayTimer()->isActive());
    EXPECT_EQ(tip.DelayTimer()->interval(), 500);
    tip.tmrDelay_Timer();  // the pointer rested for the delay
    ASSERT_TRUE(tip.TipShown());
    const BalloonWindow& b = *tip.TipWindow();
    EXPECT_EQ(b.title(), "Course Name");
    EXPECT_EQ(b.text(), "First line\r\nSecond line");
    EXPECT_EQ(b.icon(), ClsXpToolTip::IconInfo);
    EXPECT_TRUE(b.isBalloon());
    EXPECT_EQ(b.backColor(), QColor(255, 255, 255));
    EXPECT_EQ(b.textColor(), QColor(0, 0, 150));
    EXPECT_TRUE(tip.VisibleTimer()->isActive());
    // After SetupToolTip, the shown tip's visible timer runs for 31000 ms. A fresh tip in the next
    // test reports a VisibleTime of 5000 ms.
    EXPECT_EQ(tip.VisibleTimer()->interval(), 31000);

    // The balloon draws its title line and the text in dark blue on white.
    const QImage image = tip.TipWindow()->grab().toImage();
    // The scan stops at the first pixel that has exactly the text colour, which shows the balloon
    // drew with it.
    bool darkBlue = false;
    for (int y = 0; y < image.height() && !darkBlue; ++y)
        for (int x = 0; x < image.width() && !darkBlue; ++x)
            darkBlue = image.pixelColor(x, y) == QColor(0, 0, 150);
    EXPECT_TRUE(darkBlue);

    // Leaving hides the tip and also stops the visible timer, so the timer cannot fire for a
    // hidden tip.
    Leave();
    EXPECT_FALSE(tip.TipShown());
    EXPECT_FALSE(tip.VisibleTimer()->isActive());

    // Shown again, it goes when its time is up.
    Enter();
    tip.tmrDelay_Timer();
    ASSERT_TRUE(tip.TipShown());
    // Calling the visible timer's handler directly stands in for its time running out.
    tip.tmrVisible_Timer();
    EXPECT_FALSE(tip.TipShown());
}

TEST_F(BalloonTest, PropertiesBeforeAndAfterTheWindowExists)
{
    ClsXpToolTip tip(clock, screen);
    EXPECT_EQ(tip.DelayTime(), 500);
    EXPECT_EQ(tip.VisibleTime(), 5000);
    EXPECT_FALSE(tip.PopupOnDemand());
    // Set before the window exists: applied when it is made.
    tip.SetTitle("Early title");
    tip.SetIcon(ClsXpToolTip::IconWarning);
    tip.SetTipText("Early text");
    EXPECT_EQ(tip.TipWindow(), nullptr);
    // CreateToolTip makes the window and hands it the title, icon and text stored so far.
    tip.CreateToolTip(control);
    ASSERT_NE(tip.TipWindow(), nullptr);
    EXPECT_EQ(tip.TipWindow()->title(), "Early title");
    EXPECT_EQ(tip.TipWindow()->icon(), ClsXpToolTip::IconWarning);
    EXPECT_FALSE(tip.TipWindow()->isBalloon()) << "style 0 is a plain tip";
    // Colour 0 keeps the system's colours.
    EXPECT_EQ(tip.TipWindow()->backColor(), tip.TipWindow()->palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(tip.TipWindow()->textColor(), tip.TipWindow()->palette().color(QPalette::ToolTipText));

    // A title reaches the window only with an icon; the text always does.
    tip.SetIcon(0);
    tip.SetTitle("Late title");
    EXPECT_EQ(tip.TipWindow()->title(), "Early title");
    tip.SetIcon(ClsXpToolTip::IconError);
    EXPECT_EQ(tip.TipWindow()->title(), "Late title");
    tip.SetTipText("Late text");
    EXPECT_EQ(tip.TipWindow()->text(), "Late text");
    tip.SetBackColor(0x00FFFF);  // &HBBGGRR: yellow
    EXPECT_EQ(tip.TipWindow()->backColor(), QColor(255, 255, 0));

    // A new window replaces the old one: the old one is gone, and the one
    // left carries what was set so far, in the new style.
    const QPointer<BalloonWindow> first = tip.TipWindow();
    tip.SetStyle(ClsXpToolTip::StyleBalloon);
    tip.CreateToolTip(control);
    EXPECT_TRUE(first.isNull());
    // After the replacement, exactly one child named tooltips_class32 remains under the control's
    // window.
    EXPECT_EQ(control->window()->findChildren<QWidget*>("tooltips_class32").size(), 1);
    ASSERT_NE(tip.TipWindow(), nullptr);
    EXPECT_TRUE(tip.TipWindow()->isBalloon());
    EXPECT_EQ(tip.TipWindow()->title(), "Late title");
    EXPECT_EQ(tip.TipWindow()->text(), "Late text");
    EXPECT_EQ(tip.TipWindow()->backColor(), QColor(255, 255, 0));
}

TEST_F(BalloonTest, DestroyOnceWhicheverGoesFirst)
{
    {
        // A second Destroy finds nothing to destroy and must return quietly. After it, entering
        // the control starts no delay timer.
        ClsXpToolTip tip(clock, screen);
        SetupToolTip(tip, *control, "Text", "Title", ClsXpToolTip::IconInfo);
        tip.Destroy();
        EXPECT_EQ(tip.TipWindow(), nullptr);
        tip.Destroy();  // nothing left to destroy
        Enter();        // the control no longer feeds a destroyed tip
        EXPECT_FALSE(tip.DelayTimer()->isActive());
    }
    // The control's window goes first: the tip finds its window gone.
    auto tip = std::make_unique<ClsXpToolTip>(clock, screen);
    SetupToolTip(*tip, *control, "Text", "Title", ClsXpToolTip::IconInfo);
    // Destroying the window also deletes its button child. The tip must then report no window and
    // no parent, and its delay handler and destructor must still run without them.
    window.reset();
    EXPECT_EQ(tip->TipWindow(), nullptr);
    EXPECT_EQ(tip->ParentWindow(), nullptr);
    tip->tmrDelay_Timer();
    tip.reset();
}

// Where no compositor runs, a pixel left transparent shows black on the
// screen: the balloon then shows only its shape, each pixel of it opaque.
// With a compositor it keeps its smooth translucent corners.
TEST_F(BalloonTest, WithoutACompositorTheBalloonShowsOnlyItsShapeAndNoTransparentPixel)
{
    // This gives four cases: with and without a compositor, each for the balloon and for the plain
    // tip of style 0.
    for (const bool compositing : {false, true}) {
        for (const int style : {int(ClsXpToolTip::StyleBalloon), 0}) {
            SCOPED_TRACE(std::string(compositing ? "compositor" : "no compositor") +
                         (style == ClsXpToolTip::StyleBalloon ? ", balloon" : ", plain tip"));
            screen.SetCompositing(compositing);
            ClsXpToolTip tip(clock, screen);
            SetupToolTip(tip, *control, "First line\r\nSecond line", "Course Name", ClsXpToolTip::IconInfo);
            tip.SetStyle(style);
            tip.CreateToolTip(control);
            Enter();
            tip.tmrDelay_Timer();
            ASSERT_TRUE(tip.TipShown());
            BalloonWindow& b = *tip.TipWindow();
            const QImage image = b.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            // An empty mask means the whole rectangle is shown; otherwise the mask is the shape
            // the screen shows.
            const QRegion shown = b.mask().isEmpty() ? QRegion(b.rect()) : b.mask();
            // For the balloon, the probe point is 10 pixels down the left edge, where the test
            // expects the rounded corner to leave no opaque pixel. The plain tip is probed at its
            // top-left pixel.
            const QPoint corner(0, style == ClsXpToolTip::StyleBalloon ? 10 : 0);
            const QPoint middle(b.width() / 2, b.height() / 2);
            EXPECT_TRUE(shown.contains(middle));
            if (compositing) {
                EXPECT_TRUE(b.mask().isEmpty());
                if (style == ClsXpToolTip::StyleBalloon) {
                    EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << "the rounded corner is see-through";
                }
                continue;
            }
            if (style == ClsXpToolTip::StyleBalloon) {
                EXPECT_FALSE(shown.contains(corner)) << "the rounded corner is cut away";
                EXPECT_FALSE(shown.contains(QPoint(b.width() - 1, 0))) << "beside the tail is cut away";
            }
            // This counts pixels inside the shown shape that are not fully opaque. Without a
            // compositor, any such pixel would appear black.
            int transparent = 0;
            for (const QRect& r : shown)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        transparent += image.pixelColor(x, y).alpha() != 255;
            EXPECT_EQ(transparent, 0);
        }
    }
}

TEST_F(BalloonTest, OnDemandTipIgnoresThePointerAndShowsWhereAsked)
{
    ClsXpToolTip tip(clock, screen);
    tip.SetPopupOnDemand(true);
    tip.SetTitle("Tracking");
    tip.SetTipText("Here");
    tip.CreateToolTip(control);
    Enter();
    // An on-demand tip starts no delay when the pointer enters. Show places it at the given point
    // in the control's coordinates, mapped to the screen.
    EXPECT_FALSE(tip.DelayTimer()->isActive());
    tip.Show(10, 12);
    ASSERT_TRUE(tip.TipShown());
    EXPECT_EQ(tip.TipWindow()->pos(), control->mapToGlobal(QPoint(10, 12)));
}

} // namespace
