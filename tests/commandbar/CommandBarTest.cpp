/*
 * Drives a real frmCommand built by BarFixture and reads back what it did. The tests cover sizes
 * chosen through COMMANDBARSIZE; the clock that grows the bar when a poll starts and that
 * TmrResize folds away; the countdown with its STOP flashing and the countdownRanOut signal; the
 * lines sent to the base port on each tick; the minimised bar and its saved place; and presses on
 * the menu arrow, DISPLAY and the body. Tests set settings and program state directly, then call
 * handlers or click with QTest. They check widget geometry, captions, recorded base calls, signal
 * counts and the fake clock. Time passes only through Tick, which moves the fake clock and then
 * serves one clock step, and StartPoll sets the clock up as voting starts.
 */
#include "BarFixture.h"
#include "base/QuestionClock.h"

#include "commandbar/frmCommandMinimize.h"
#include "controls/ShapeControl.h"
#include "controls/WindowHelpers.h"
#include "store/Ini.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace quibbo;
using namespace quibbo::test;

namespace {

class CommandBarTest : public BarFixture {};

// Converts each edge of a layout rectangle as the bar does, so widget geometry can be compared
// exactly.
QRect TwipsPx(const TwipsRect& r)
{
    return QRect(TwipsToPx(r.left), TwipsToPx(r.top), TwipsToPx(r.width), TwipsToPx(r.height));
}

TEST_F(CommandBarTest, WidgetsFollowTheLayoutInBothSizes)
{
    // Case and surrounding spaces are ignored, so "small" and " SMALL " both give the small bar.
    // Any other value, "anything" included, gives the large one.
    for (const char* size : {"small", " SMALL ", "LARGE", "anything"}) {
        UseSize(size);
        const bool small = std::string(size).find("MALL") != std::string::npos ||
                           std::string(size) == "small";
        const BarLayout& b = bar->Layout();
        EXPECT_EQ(b.height, small ? 435 : 870) << size;
        // The window itself takes the layout's size in pixels.
        EXPECT_EQ(bar->size(), QSize(TwipsToPx(b.width), TwipsToPx(b.height))) << size;
        const std::pair<const char*, TwipsRect> controls[] = {
            {"cmdStart", b.cmdStart}, {"cmdDisplay", b.cmdDisplay}, {"cmdLoan", b.cmdLoan},
            {"CmdQuit", b.CmdQuit},   {"cmdMin", b.cmdMin},         {"shpGrayBar", b.shpGrayBar},
            {"shpBackground", b.shpBackground},
        };
        for (const auto& [name, place] : controls) {
            QWidget* w = bar->findChild<QWidget*>(name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(w->geometry(), TwipsPx(place)) << size << " " << name;
        }
        EXPECT_FLOAT_EQ(bar->cmdStart->FontSize(), small ? 8.25f : 16.0f);
        // The menu button shows a Wingdings glyph with no circle once a size has been applied.
        EXPECT_EQ(bar->cmdLoan->Text(), QString(QChar(0xEA)));
        EXPECT_EQ(bar->cmdLoan->FontName(), "Wingdings");
        EXPECT_FALSE(bar->cmdLoan->ShowCircle());
        EXPECT_EQ(bar->cmdMin->Text(), "=");
        EXPECT_EQ(bar->cmdMin->Shape(), 0);
        EXPECT_EQ(bar->CmdQuit->Text(), "X");
        EXPECT_TRUE(bar->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

TEST_F(CommandBarTest, QuitBorderTurnsGreyOnlyOnceSmallHasRun)
{
    // The quit border starts at C8C8C8. Once SMALL has run it is C0C0C0, and a later LARGE leaves
    // it at that value.
    UseSize("LARGE");
    EXPECT_EQ(bar->CmdQuit->BorderColor(), 0xC8C8C8u);
    UseSize("SMALL");
    EXPECT_EQ(bar->CmdQuit->BorderColor(), 0xC0C0C0u);
    UseSize("LARGE");
    EXPECT_EQ(bar->CmdQuit->BorderColor(), 0xC0C0C0u);
}

TEST_F(CommandBarTest, StartUpLooksOfTheButtons)
{
    EXPECT_EQ(bar->cmdDisplay->Text(), "DISPLAY");
    // START keeps its green circle; the others that show one have it black.
    EXPECT_EQ(bar->cmdStart->parts().circleFill, VbColor(0x55CC55));
    EXPECT_EQ(bar->cmdDisplay->parts().circleFill, QColor(Qt::black));
    EXPECT_EQ(bar->cmdAddTime->Text(), "+");
    EXPECT_EQ(bar->cmdSubtractTime->Text(), "-");
    EXPECT_EQ(bar->cmdAddTime->size(), QSize(TwipsToPx(200), TwipsToPx(200)));
    // Before any size is applied, every custom button but the menu arrow uses Trebuchet MS. The
    // arrow has no font name until a size sets Wingdings.
    for (CustomButton* b : bar->findChildren<CustomButton*>()) {
        if (b != bar->cmdLoan) {
            EXPECT_EQ(b->FontName(), "Trebuchet MS") << b->objectName().toStdString();
        }
    }
    EXPECT_EQ(bar->cmdLoan->FontName(), "");
}

TEST_F(CommandBarTest, ClockGrowsAndFoldsTheBar)
{
    struct Case {
        const char* size;
        const char* timer;
        double grown, folded, minTop;
        bool timeButtons;
    };
    // Both sizes grow to the same heights as ClockBarLayout gives. Only a timer setting that
    // starts a countdown, here "4", shows the plus and minus buttons; "" and "0" leave them
    // hidden.
    const Case cases[] = {
        {"SMALL", "4", 915, 435, 710, true},
        {"SMALL", "", 915, 435, 710, false},
        {"LARGE", "4", 1830, 870, 1480, true},
        {"LARGE", "0", 1830, 870, 1480, false},
    };
    for (const Case& c : cases) {
        UseSize(c.size);
        StartPoll(c.timer);
        EXPECT_EQ(bar->Layout().height, c.grown) << c.size;
        EXPECT_EQ(bar->height(), TwipsToPx(c.grown));
        EXPECT_EQ(bar->Layout().cmdMin.top, c.minTop);
        EXPECT_FALSE(bar->lblTimer->isHidden());
        EXPECT_FALSE(bar->lblCount->isHidden());
        EXPECT_EQ(!bar->cmdAddTime->isHidden(), c.timeButtons) << c.size << c.timer;
        EXPECT_EQ(!bar->cmdSubtractTime->isHidden(), c.timeButtons);
        // The count sits right of the clock, inside the bar.
        EXPECT_GT(bar->lblCount->x(), bar->lblTimer->geometry().right());
        EXPECT_LE(bar->lblCount->geometry().right(), bar->shpGrayBar->x());

        // With polling off, one resize tick folds the bar back, stops its own timer and hides the
        // clock and count.
        program.baseActivity.Polling = false;
        bar->TmrResize->start();
        bar->TmrResize_Timer();
        EXPECT_FALSE(bar->TmrResize->isActive());
        EXPECT_EQ(bar->Layout().height, c.folded);
        EXPECT_TRUE(bar->lblTimer->isHidden());
        EXPECT_TRUE(bar->lblCount->isHidden());
    }
}

TEST_F(CommandBarTest, CountdownRunsDownFlashesAndStopsItsPoll)
{
    UseSize("SMALL");
    base.voters = 4;
    int stops = 0;
    // The handler does what the stop of a poll does, so the test can see the caption change to
    // "Done".
    QObject::connect(bar.get(), &frmCommand::countdownRanOut, [&] {
        ++stops;
        program.baseActivity.Polling = false;
        bar->SetTimerCaption("Done");
        bar->SetClockColor(0x0000FF);
    });
    StartPoll("1");
    std::vector<std::string> captions;
    // Ticks of 80 ms run until the countdown reaches its flashing end; only changes of caption are
    // recorded.
    for (int i = 0; i < 400 && !bar->CountdownEnding(); ++i) {
        Tick();
        if (captions.empty() || captions.back() != Caption())
            captions.push_back(Caption());
    }
    // With TIMER "1" the caption steps through ClockText of 15 down to 1, then reads STOP.
    std::vector<std::string> expected;
    for (int n = 15; n >= 1; --n)
        expected.push_back(ClockText(n));
    expected.push_back("STOP");
    EXPECT_EQ(captions, expected);
    ASSERT_FALSE(base.calls.empty());
    // The last line sent is the clock line at 0:00, followed by the voter count 4 padded to its
    // field.
    EXPECT_EQ(base.calls.back(), "L1:0:00         4");

    // Votes go on being counted while 0:00 flashes: the clock counts on, the
    // caption stays, nothing stops yet, and the flashing never waits. The
    // flash steps on its own 100 ms timer.
    const double waited = clock.TotalWaitedMs();
    std::vector<std::uint32_t> colours{bar->TimerBackColor()};
    for (int step = 1; step < 10; ++step) {
        Tick(100);
        EXPECT_EQ(Caption(), "STOP");
        colours.push_back(bar->TimerBackColor());
    }
    EXPECT_EQ(stops, 0);
    // Ten readings, 100 ms apart, alternate 0x0000FF and 0xFFFFFF, starting from the colour shown
    // when the countdown ended.
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{0x0000FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF, 0x0000FF,
                                                   0xFFFFFF, 0x0000FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF}));
    // The eleventh step ends the flashing: countdownRanOut fires once, and the flash timer stops.
    Tick(100);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(bar->CountdownEnding());
    EXPECT_FALSE(bar->tmrStopFlash->isActive());
    EXPECT_EQ(Caption(), "Done");
    EXPECT_EQ(clock.TotalWaitedMs(), waited);
    // Later ticks between polls change nothing.
    Tick();
    EXPECT_EQ(Caption(), "Done");
    EXPECT_EQ(stops, 1);
}

TEST_F(CommandBarTest, CountdownEndLeavesAPollStoppedMeanwhileAlone)
{
    UseSize("LARGE");
    int stops = 0;
    QObject::connect(bar.get(), &frmCommand::countdownRanOut, [&] { ++stops; });
    StartPoll("1");
    for (int i = 0; i < 400 && !bar->CountdownEnding(); ++i)
        Tick();
    ASSERT_TRUE(bar->CountdownEnding());
    // One flash step runs before STOP is clicked in the middle of the flashing.
    bar->tmrStopFlash_Timer();
    // STOP clicked during the flashes.
    program.baseActivity.Polling = false;
    bar->SetTimerCaption("Done");
    bar->SetClockColor(0x0000FF);
    for (int i = 0; i < 12; ++i)
        bar->tmrStopFlash_Timer();
    // A poll that was already stopped raises no countdownRanOut, and its stop colour stays.
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(bar->CountdownEnding());
    EXPECT_EQ(bar->TimerBackColor(), 0x0000FFu);

    // A stop and a new start during the flashes: the new poll runs on.
    StartPoll("1");
    for (int i = 0; i < 400 && !bar->CountdownEnding(); ++i)
        Tick();
    ASSERT_TRUE(bar->CountdownEnding());
    clock.Advance(300);
    // A new start during the flashing cancels the old ending. Later flash steps neither signal nor
    // touch the new countdown, which reads 0:30 after 600 ms under TIMER "2".
    StartPoll("2");
    EXPECT_FALSE(bar->CountdownEnding());
    for (int i = 0; i < 12; ++i)
        bar->tmrStopFlash_Timer();
    EXPECT_EQ(stops, 0);
    Tick(600);
    EXPECT_EQ(Caption(), "0:30");
}

TEST_F(CommandBarTest, PercentagesFollowTheClockLineOnTheNextTick)
{
    UseSize("SMALL");
    StartPoll("");
    std::vector<std::vector<std::string>> perTick;
    for (int i = 0; i < 100; ++i) {
        base.calls.clear();
        Tick();
        perTick.push_back(base.calls);
    }
    int lines = 0;
    for (size_t i = 0; i < perTick.size(); ++i) {
        const auto& c = perTick[i];
        // A tick sends a clock line beginning "L1:" or the percentages, never both.
        const bool line = std::count_if(c.begin(), c.end(), [](auto& s) { return s.rfind("L1:", 0) == 0; });
        const bool pct = std::count(c.begin(), c.end(), "PCT");
        EXPECT_FALSE(line && pct) << "tick " << i;
        if (line) {
            ++lines;
            ASSERT_LT(i + 1, perTick.size());
            // The tick right after a clock line sends only the percentages.
            EXPECT_EQ(perTick[i + 1], (std::vector<std::string>{"PCT"})) << "tick " << i + 1;
        }
    }
    // 100 ticks of 80 ms make 8 s, so at least 7 whole seconds get a line.
    EXPECT_GE(lines, 7);  // 8 seconds of ticks, one line per shown second
}

TEST_F(CommandBarTest, RollCallStatusGoesToTheDisplayInsteadOfTheClock)
{
    UseSize("SMALL");
    StartPoll("");
    Tick(1000);  // 0:01 on the display leaves the percentages due
    ASSERT_TRUE(program.questionClock.PercentagesDue);
    // While remotes are registering, each tick sends the roll-call status as the display line
    // instead of the clock. The bar's own caption stays, and the due percentages are dropped.
    program.remotes.Registering = true;
    screens.rollCallStatus = "12 of 30 registered";
    base.calls.clear();
    const std::string before = Caption();
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_EQ(base.calls, std::vector<std::string>(30, "L1:12 of 30 registered"));
    EXPECT_EQ(Caption(), before);
    EXPECT_FALSE(program.questionClock.PercentagesDue);
}

TEST_F(CommandBarTest, NewVotesRedrawTheChartOnce)
{
    // Two ticks with one new-votes flag give one redraw: the first tick clears the flag, and it
    // also sets the LCD activity.
    base.newVotes = true;
    Tick(0);
    Tick(0);
    EXPECT_EQ(screens.redraws, 1);
    EXPECT_FALSE(base.newVotes);
    EXPECT_TRUE(program.baseActivity.LCD);
}

TEST_F(CommandBarTest, TimeButtonsChangeTheRunningCountdown)
{
    UseSize("SMALL");
    bar->show();
    // Adding gives 60 + 20 = 80 and subtracting brings it back to 60. With 50 s gone and 10 s
    // left, subtracting leaves 5 s, so the total becomes 50 + 5 = 55 and not 40.
    StartPoll("4");  // 60 s
    clock.Advance(10'000);
    QTest::mouseClick(bar->cmdAddTime, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(program.questionClock.CountdownSeconds, 80);
    QTest::mouseClick(bar->cmdSubtractTime, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(program.questionClock.CountdownSeconds, 60);
    clock.Advance(40'000);  // 10 s left
    QTest::mouseClick(bar->cmdSubtractTime, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(program.questionClock.CountdownSeconds, 55);
}

// Each test starts with the small bar shown at pixel 300, 200.
class MinimiseTest : public BarFixture {
protected:
    void SetUp() override
    {
        UseSize("SMALL");
        bar->move(300, 200);
        bar->show();
    }
};

TEST_F(MinimiseTest, MinimiseAndRestoreWithoutResultsShown)
{
    int unloads = 0;
    windows.unloadResults = [&] { ++unloads; };
    // With no results window shown, the bar minimises without asking. It unloads the results once,
    // turns the poll timer off and hides itself.
    QTest::mouseClick(bar->cmdMin, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(base.pollTimerOn);
    EXPECT_FALSE(bar->isVisible());
    frmCommandMinimize* mini = bar->MinimizedBar();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->isVisible());
    // With no place saved yet, the first minimised bar opens at the screen's top-left, 48 x 47
    // pixels and partly transparent.
    EXPECT_EQ(mini->pos(), QPoint(0, 0));
    EXPECT_NEAR(mini->windowOpacity(), 120 / 255.0, 0.01);
    EXPECT_EQ(mini->size(), QSize(48, 47));
    EXPECT_TRUE(mini->windowFlags() & Qt::WindowStaysOnTopHint);

    mini->move(30, 20);
    base.calls.clear();
    // Restoring turns polling back on, then resets, and destroys the minimised bar.
    QTest::mouseClick(mini->cmdMax, Qt::LeftButton);
    EXPECT_EQ(base.calls, (std::vector<std::string>{"POLL:on", "RESET"}));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->MinimizedBar(), nullptr);
    // The place is saved in twips at 15 per pixel: 20 px gives Top 300, 30 px gives Left 450, 48
    // px gives Width 720 and 47 px gives Height 705.
    EXPECT_EQ(ReadIniInt(program.store, "frmCommandMinimize", "Top"), 300);
    EXPECT_EQ(ReadIniInt(program.store, "frmCommandMinimize", "Left"), 450);
    EXPECT_EQ(ReadIniInt(program.store, "frmCommandMinimize", "Width"), 720);
    EXPECT_EQ(ReadIniInt(program.store, "frmCommandMinimize", "Height"), 705);

    // The next minimise comes back where the last one was restored.
    QTest::mouseClick(bar->cmdMin, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_NE(bar->MinimizedBar(), nullptr);
    EXPECT_EQ(bar->MinimizedBar()->pos(), QPoint(30, 20));
    bar->MinimizedBar()->cmdMax_Click();
}

TEST_F(MinimiseTest, SavedPlaceOfZeroOrLessIsNotApplied)
{
    WriteIniValue(program.store, "frmCommandMinimize", "Top", "0");
    WriteIniValue(program.store, "frmCommandMinimize", "Left", "1500");
    bar->cmdMin_Click();
    ASSERT_NE(bar->MinimizedBar(), nullptr);
    // A saved Top of 0 is not applied, so y stays 0, while Left 1500 twips gives x = 100 px.
    EXPECT_EQ(bar->MinimizedBar()->pos(), QPoint(100, 0));
    bar->MinimizedBar()->cmdMax_Click();
}

TEST_F(MinimiseTest, ResultsShownAskFirst)
{
    bool resultsShown = true;
    windows.resultsVisible = [&] { return resultsShown; };
    windows.unloadResults = [&] { resultsShown = false; };
    // Answering No leaves the results, the bar and the base untouched.
    messages.answers = {MsgResult::No};
    bar->cmdMin_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Minimizing Command bar will Hide the Voting Results Screen, Are you sure?");
    EXPECT_EQ(messages.shown[0].title, "Confirm Minimise");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Question);
    EXPECT_TRUE(resultsShown);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(base.calls.empty());
    EXPECT_EQ(bar->MinimizedBar(), nullptr);

    // Answering Yes unloads the results and minimises.
    messages.answers = {MsgResult::Yes};
    bar->cmdMin_Click();
    EXPECT_FALSE(resultsShown);
    EXPECT_FALSE(bar->isVisible());
    ASSERT_NE(bar->MinimizedBar(), nullptr);
    bar->MinimizedBar()->cmdMax_Click();
}

TEST_F(CommandBarTest, MenuArrowOpensAndClosesTheMenu)
{
    UseSize("LARGE");
    bar->move(150, 60);
    std::vector<std::pair<QPoint, bool>> opened;
    int closed = 0, pickerUnloads = 0;
    QObject::connect(bar.get(), &frmCommand::menuOpenAsked, [&](QPoint at, bool gaming) { opened.push_back({at, gaming}); });
    QObject::connect(bar.get(), &frmCommand::menuCloseAsked, [&] { ++closed; });
    windows.unloadAnswerPicker = [&] { ++pickerUnloads; };

    bar->cmdLoan_Click();
    ASSERT_EQ(opened.size(), 1u);
    // 10 twips right of and below the arrow's bottom-right corner.
    EXPECT_EQ(opened[0].first, QPoint(TwipsToPx(150 * 15 + 5040 + 370 + 10), TwipsToPx(60 * 15 + 180 + 510 + 10)));
    EXPECT_FALSE(opened[0].second);
    EXPECT_TRUE(bar->MenuIsOpen);
    bar->cmdLoan_Click();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(bar->MenuIsOpen);

    // The menu closed by itself: the bar still thinks it open, so the next
    // click only clears that.
    bar->cmdLoan_Click();
    bar->cmdLoan_Click();
    EXPECT_EQ(opened.size(), 2u);
    bar->cmdLoan_Click();
    EXPECT_EQ(opened.size(), 3u);

    // A move over START closes it and always unloads the answer picker.
    bar->cmdStart_MouseMove();
    EXPECT_FALSE(bar->MenuIsOpen);
    EXPECT_EQ(closed, 3);
    bar->cmdDisplay_MouseMove();
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(pickerUnloads, 2);

    // The debug command line, spaces and all, sets the second flag of the open request.
    program.startUp.CommandLine = " debug ";
    bar->cmdLoan_Click();
    EXPECT_TRUE(opened.back().second);
}

TEST_F(CommandBarTest, MenuArrowBringsTheBarBackOnScreen)
{
    UseSize("LARGE");
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const int tallest = TwipsToPx(1830);
    struct Case {
        QPoint from, to;
    };
    // Far past the bottom right, y is pulled up by the clock-grown large height of 1830 twips, not
    // the bar's present height, so the bar fits even once the clock grows it. A bar already inside
    // stays where it is.
    const Case cases[] = {
        {QPoint(avail.right() + 500, avail.bottom() + 500),
         QPoint(avail.left() + avail.width() - bar->width(), avail.top() + avail.height() - tallest)},
        {QPoint(avail.left() - 20, avail.top() - 300), avail.topLeft()},
        {avail.topLeft() + QPoint(10, 10), avail.topLeft() + QPoint(10, 10)},
    };
    for (const Case& c : cases) {
        bar->move(c.from);
        bar->cmdLoan_Click();
        EXPECT_EQ(bar->pos(), c.to);
        // The flag is cleared so the next click opens the menu again instead of closing it.
        bar->MenuIsOpen = false;
    }
    EXPECT_FALSE(program.graphics.ScreenResolution.empty());
}

TEST_F(CommandBarTest, DisplayAndHideToggleTheResults)
{
    UseSize("SMALL");
    int shows = 0, unloads = 0, menuUnloads = 0;
    windows.showResults = [&] { ++shows; };
    windows.unloadResults = [&] { ++unloads; };
    QObject::connect(bar.get(), &frmCommand::menuUnloadAsked, [&] { ++menuUnloads; });
    // Each click of DISPLAY asks for the menu to be unloaded, which is four over the test, yet
    // MenuIsOpen stays set.
    bar->MenuIsOpen = true;
    bar->cmdDisplay_Click();
    EXPECT_EQ(bar->cmdDisplay->Text(), "HIDE");
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(bar->MenuIsOpen);  // unloading the menu leaves the flag

    // HIDE with the clock reading anything but "Done" keeps the clock.
    StartPoll("");
    bar->cmdDisplay_Click();
    EXPECT_EQ(bar->cmdDisplay->Text(), "DISPLAY");
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(bar->lblTimer->isHidden());

    bar->cmdDisplay_Click();
    // Only a clock reading "Done" is hidden by HIDE.
    bar->SetTimerCaption("Done");
    bar->cmdDisplay_Click();
    EXPECT_TRUE(bar->lblTimer->isHidden());
    EXPECT_EQ(menuUnloads, 4);
}

TEST_F(CommandBarTest, PressesOnTheBody)
{
    UseSize("LARGE");
    bar->show();
    int rollCall = 0, starts = 0;
    QObject::connect(bar.get(), &frmCommand::rollCallAsked, [&] { ++rollCall; });
    QObject::connect(bar.get(), &frmCommand::startClicked, [&] { ++starts; });
    StartPoll("");

    // A right press on the count asks for the roll call and starts no drag.
    QTest::mousePress(bar->lblCount, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseRelease(bar->lblCount, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(rollCall, 1);
    EXPECT_FALSE(DragInProgress());

    // A left press on the count label drags the bar until the release.
    QTest::mousePress(bar->lblCount, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(DragInProgress());
    QTest::mouseRelease(bar->lblCount, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(DragInProgress());

    // The grey strip is the bar's body.
    QTest::mousePress(bar.get(), Qt::LeftButton, {}, bar->shpGrayBar->geometry().center() + QPoint(0, 10));
    EXPECT_TRUE(DragInProgress());
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, bar->shpGrayBar->geometry().center() + QPoint(0, 10));
    EXPECT_FALSE(DragInProgress());

    // A disabled START neither starts nor drags.
    bar->cmdStart->SetEnabled(false);
    QTest::mousePress(bar->cmdStart, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(DragInProgress());
    QTest::mouseRelease(bar->cmdStart, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(starts, 0);
    bar->cmdStart->SetEnabled(true);
    QTest::mouseClick(bar->cmdStart, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(starts, 1);
}

} // namespace
