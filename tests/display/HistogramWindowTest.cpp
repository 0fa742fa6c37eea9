// The results window: loading questions, colours, the correct answer,
// paging, layout, its place in the window-place file.
#include "DisplayFixture.h"

#include "store/Text.h"

#include <QPushButton>
#include <QTest>

#include <tuple>

using namespace quibbo;
using quibbo::test::DisplayFixture;
using quibbo::test::ReadBytes;
using quibbo::test::WriteBytes;

namespace {

const QColor kWrongFill(255, 192, 192);
const QColor kCorrectFill(192, 255, 192);
const QColor kGreen(0, 255, 0);

// A point inside the front face of bar k (0..4) of a window's chart, near
// its base.
QPoint InBar(const ChartWindow& w, int k)
{
    const BarGeometry g{w.Chart().BarWidth, w.Chart().BarGap};
    return {g.Left(k) + 5, w.ChartImage().height() - 64 - 3};
}

struct HistogramTest : DisplayFixture {
    QColor BarFill(const ChartWindow& w, int k) { return w.ChartImage().pixelColor(InBar(w, k)); }
};

} // namespace

TEST_F(HistogramTest, BeforeTheFirstQuestionShowsEmptyChartAndNoLinks)
{
    frmHistogram& h = hist();
    EXPECT_FALSE(h.isVisible());
    EXPECT_EQ(h.windowTitle(), "Quibbo Results");
    h.show();
    h.Form_Activate();
    EXPECT_EQ(h.lblGraphHeader->text(), "");
    for (const QString& p : Percents(h))
        EXPECT_EQ(p, "0 %");
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(h.lblXLabel.at(static_cast<size_t>(i))->text(), QString(QChar(64 + i)));
    EXPECT_FALSE(h.cmdPrev->isEnabled());
    EXPECT_FALSE(h.cmdNext->isEnabled());
    // Flat bars: just above the base line, each bar's top face in its depth colour.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(BarFill(h, k), ToQColor(ChartColors::MultiDepth[static_cast<size_t>(k)])) << k;
}

TEST_F(HistogramTest, ChartFollowsTheVotesOfThePolledQuestion)
{
    Ask(1, "Capital of France?", {1, 2, 0, 0, 0});
    frmHistogram& h = hist();
    h.show();
    h.MyQuestion = 1;
    h.TestData();
    EXPECT_EQ(h.lblGraphHeader->text(), "Capital of France?");
    EXPECT_EQ(Percents(h), (std::array<QString, 5>{"33 %", "67 %", "0 %", "0 %", "0 %"}));
    EXPECT_EQ(BarFill(h, 0), QColor(255, 255, 192));
    EXPECT_EQ(BarFill(h, 1), QColor(192, 255, 255));
    EXPECT_EQ(BarFill(h, 2), QColor(128, 128, 255)) << "flat: its top face";

    // A tick brought new votes: the clock's redraw follows them.
    program.store.tables.Question(1).Counts[3] = 5;
    h.TestData();
    EXPECT_EQ(Percents(h), (std::array<QString, 5>{"12 %", "25 %", "62 %", "0 %", "0 %"}));
    EXPECT_EQ(BarFill(h, 2), QColor(192, 192, 255));

    // Hidden, it follows them too: shown again, it shows the last ones.
    h.hide();
    program.store.tables.Question(1).Counts[5] = 2;
    h.TestData();
    h.show();
    EXPECT_EQ(Percents(h), (std::array<QString, 5>{"10 %", "20 %", "50 %", "0 %", "20 %"}));
}

TEST_F(HistogramTest, ColourModeFollowsChartType)
{
    Ask(1, "Q1", {1, 1, 1, 1, 1});
    struct Case {
        const char* chartType;
        QColor fillA;
        QColor fillE;
    };
    const Case cases[] = {
        {"2", QColor(192, 192, 255), QColor(192, 192, 255)},
        {"1", QColor(255, 255, 192), QColor(192, 255, 192)},
        {"X", QColor(255, 255, 192), QColor(192, 255, 192)},
    };
    frmHistogram& h = hist();
    h.show();
    h.MyQuestion = 1;
    for (const Case& c : cases) {
        program.store.settings.CHARTTYPE = c.chartType;
        h.TestData();
        EXPECT_EQ(BarFill(h, 0), c.fillA) << c.chartType;
        EXPECT_EQ(BarFill(h, 4), c.fillE) << c.chartType;
    }
}

TEST_F(HistogramTest, StoredCorrectAnswerIsHighlightedAndClearedByThePicker)
{
    Ask(1, "Largest planet", {2, 3, 4, 1, 0});
    program.store.answers.SetCorrectAnswer("LARGEST PLANET ", 3);
    frmHistogram& h = hist();
    h.show();
    h.MyQuestion = 1;
    h.TestData();
    h.SearchCorrectAnswer();
    for (int k : {0, 1, 3})
        EXPECT_EQ(BarFill(h, k), kWrongFill) << k;
    EXPECT_EQ(BarFill(h, 2), kCorrectFill);
    EXPECT_EQ(TextColour(h.lblXLabel[3]), kGreen);
    EXPECT_EQ(TextColour(h.lblPercentage[3]), kGreen);
    EXPECT_EQ(TextColour(h.lblXLabel[1]), QColor(Qt::black));
    EXPECT_EQ(program.store.tables.Question(1).ChartState, 1);

    frmAnswer& picker = display().Answer();
    picker.lblRestoreColor_Click();
    EXPECT_EQ(program.store.answers.GetCorrectAnswer("Largest planet"), 0);
    EXPECT_EQ(BarFill(h, 2), QColor(192, 192, 255));
    EXPECT_EQ(BarFill(h, 0), QColor(255, 255, 192));
    EXPECT_EQ(TextColour(h.lblXLabel[3]), QColor(Qt::black));
    EXPECT_TRUE(display().AnswerPicked);
    EXPECT_EQ(picker.Alpha(), 1);
    // A later redraw of the tick keeps it cleared.
    h.TestData();
    h.SearchCorrectAnswer();
    EXPECT_EQ(BarFill(h, 2), QColor(192, 192, 255));
}

TEST_F(HistogramTest, HiddenChartIsDrawnInTheShownQuestionsColours)
{
    // The chart capture saves the hidden chart: it must not carry the
    // previous question's highlight.
    Ask(1, "Q1", {1, 1, 1, 1, 1});
    Ask(2, "Q2", {1, 1, 1, 1, 1});
    program.store.answers.SetCorrectAnswer("Q1", 2);
    frmHistogram& h = hist();
    h.show();
    h.MyQuestion = 1;
    h.TestData();
    h.SearchCorrectAnswer();
    EXPECT_EQ(BarFill(h, 1), kCorrectFill);
    h.hide();
    h.MyQuestion = 2;
    h.TestData();
    h.SearchCorrectAnswer();
    EXPECT_EQ(BarFill(h, 0), QColor(255, 255, 192));
    EXPECT_EQ(BarFill(h, 1), QColor(192, 255, 255));
}

TEST_F(HistogramTest, PagingStaysWithinTheQuestionsAsked)
{
    Ask(1, "One", {1, 0, 0, 0, 1});
    Ask(2, "Two", {0, 1, 0, 0, 0});
    Ask(3, "Three", {0, 0, 1, 0, 0});
    program.store.answers.SetCorrectAnswer("One", 5);
    frmHistogram& h = hist();
    h.MyQuestion = 3;
    h.show();
    h.Form_Activate();
    EXPECT_FALSE(h.cmdNext->isEnabled());
    EXPECT_TRUE(h.cmdPrev->isEnabled());

    QTest::mouseClick(h.cmdPrev, Qt::LeftButton);
    EXPECT_EQ(h.MyQuestion, 2);
    EXPECT_EQ(h.lblGraphHeader->text(), "Two");
    EXPECT_TRUE(h.cmdNext->isEnabled());
    QTest::mouseClick(h.cmdPrev, Qt::LeftButton);
    EXPECT_EQ(h.MyQuestion, 1);
    EXPECT_FALSE(h.cmdPrev->isEnabled());
    // Paging shows the stored answer of the title.
    EXPECT_EQ(BarFill(h, 4), kCorrectFill);
    EXPECT_EQ(TextColour(h.lblXLabel[5]), kGreen);
    // A disabled link takes no click.
    QTest::mouseClick(h.cmdPrev, Qt::LeftButton);
    EXPECT_EQ(h.MyQuestion, 1);

    h.MyQuestion = 3;
    h.cmdNext_Click();
    EXPECT_EQ(h.MyQuestion, 3);
    EXPECT_FALSE(h.cmdNext->isEnabled());
    EXPECT_EQ(h.lblGraphHeader->text(), "Three");
}

TEST_F(HistogramTest, PagingNeverLeavesTheTables)
{
    // A session past the table's last question: paging stops at 1000.
    program.store.tables.NextQuestionNumber = 1005;
    program.store.tables.Question(1000).Title = "Last";
    frmHistogram& h = hist();
    h.show();
    h.MyQuestion = 999;
    h.cmdNext_Click();
    EXPECT_EQ(h.MyQuestion, 1000);
    EXPECT_FALSE(h.cmdNext->isEnabled());
    h.cmdNext_Click();
    EXPECT_EQ(h.MyQuestion, 1000);
    EXPECT_EQ(h.lblGraphHeader->text(), "Last");

    // A number set past the tables shows the nearest question they hold.
    h.MyQuestion = 1200;
    h.TestData();
    EXPECT_EQ(h.MyQuestion, 1000);
    h.MyQuestion = -3;
    h.TestData();
    EXPECT_EQ(h.MyQuestion, 0);

    // Before any question, "< Previous" cannot reach an unasked question.
    program.store.tables.NextQuestionNumber = 1;
    h.MyQuestion = 0;
    h.cmdPrev_Click();
    EXPECT_EQ(h.MyQuestion, 0);
}

TEST_F(HistogramTest, AnonymousQuestionShowsNoHighlightWhenPagedAndIgnoresTheMouse)
{
    Ask(1, "Secret", {1, 2, 3, 0, 0}, /*anonymous=*/true);
    Ask(2, "Open", {1, 2, 3, 0, 0});
    program.store.answers.SetCorrectAnswer("Secret", 1);
    frmHistogram& h = hist();
    h.MyQuestion = 2;
    h.show();
    h.cmdPrev_Click();
    EXPECT_EQ(h.MyQuestion, 1);
    EXPECT_EQ(BarFill(h, 0), QColor(255, 255, 192));
    EXPECT_EQ(TextColour(h.lblXLabel[1]), QColor(Qt::black));
    EXPECT_FALSE(h.ChartAcceptsMouse());
    QTest::mouseMove(h.picGraph, QPoint(100, 100));
    EXPECT_FALSE(display().AnswerLoaded());
}

// Not only after activation or paging: a question asked while the window is
// in view (it is not activated again) is anonymous for the mouse too, and
// the next open question takes the mouse again.
TEST_F(HistogramTest, AQuestionAskedWhileInViewDecidesWhetherTheChartTakesTheMouse)
{
    Ask(1, "Open", {1, 2, 3, 0, 0});
    Ask(2, "Secret", {1, 2, 3, 0, 0}, /*anonymous=*/true);
    Ask(3, "Open again", {1, 2, 3, 0, 0});
    frmHistogram& h = hist();
    h.MyQuestion = 1;
    h.show();
    h.TestData();
    h.Form_Activate();
    int x = 100;
    for (const auto& [q, title, picker] : {std::tuple{2, "Secret", false}, std::tuple{3, "Open again", true}}) {
        SCOPED_TRACE(title);
        display().UnloadAnswer();
        h.ShowAskedQuestion(q, title);
        h.TestData();
        QTest::mouseMove(h.picGraph, QPoint(++x, 100));
        EXPECT_EQ(display().AnswerLoaded(), picker);
    }
}

TEST_F(HistogramTest, TwoQuestionsWithOneTitleShareTheAnswerAndThePredefinedRowGetsIt)
{
    Ask(1, "Same", {1, 1, 1, 1, 1});
    Ask(2, "Same", {1, 1, 1, 1, 1});
    program.store.predefined.Row(4).Title = " same";
    frmHistogram& h = hist();
    h.show();
    h.MyQuestion = 1;
    h.TestData();
    h.HighlightCorrectAnswer(1, 0, 0, 0, 3);
    EXPECT_EQ(program.store.answers.GetCorrectAnswer("Same"), 4);
    EXPECT_EQ(program.store.predefined.Row(4).Answer, "D");
    h.cmdNext_Click();
    EXPECT_EQ(h.MyQuestion, 2);
    EXPECT_EQ(BarFill(h, 3), kCorrectFill);
    // Only the left button marks an answer.
    h.HighlightCorrectAnswer(2, 0, 0, 0, 0);
    EXPECT_EQ(program.store.answers.GetCorrectAnswer("Same"), 4);
}

TEST_F(HistogramTest, TooSmallWindowReturnsToTheDefaultSizeAndSurface)
{
    frmHistogram& h = hist();
    h.show();
    h.resize(300, 500);
    h.Form_Resize();
    EXPECT_EQ(display::WindowTwips(h).Width, 6405);
    EXPECT_EQ(display::WindowTwips(h).Height, 5700);
    EXPECT_EQ(h.picGraph->geometry(), QRect(15, 40, 389, 289));
    EXPECT_EQ(h.ChartImage().size(), QSize(389, 289));
    EXPECT_EQ(h.Chart().BarWidth, 41);
    EXPECT_EQ(h.Chart().BarGap, 28);
    // The base line of the default surface at y 225, ticks at the centres.
    EXPECT_LT(qGray(h.ChartImage().pixel(10, 225)), 100);
    EXPECT_LT(qGray(h.ChartImage().pixel(220, 229)), 100);
    // Links sit on the surface's bottom edge.
    EXPECT_EQ(h.cmdPrev->pos(), QPoint(15, 40 + 289 - 5));
    EXPECT_EQ(h.cmdNext->geometry().right() + 1, 15 + 389);
}

TEST_F(HistogramTest, LargerWindowGivesTheSurfaceTheClientArea)
{
    frmHistogram& h = hist();
    h.show();
    h.resize(700, 520);
    h.Form_Resize();
    EXPECT_EQ(h.picGraph->geometry(), QRect(15, 40, 700 - 30, 520 - (25 + 40)));
    EXPECT_EQ(h.Chart().BarWidth, 71);
    EXPECT_EQ(h.lblGraphHeader->x(), (670 - 333) / 2);
    // Over the limit: back to 19215 by 14985 twips at most.
    h.resize(1400, 1100);
    h.Form_Resize();
    EXPECT_LE(h.width(), 19215 / 15);
    EXPECT_LE(h.height(), 14985 / 15);
}

TEST_F(HistogramTest, LoadTakesItsPlaceFromTheFileWithinTheLimits)
{
    const std::string ini = WindowPlaceFile(program.store);
    WriteIniString("frmHistogram", "Width", "30000", ini);
    WriteIniString("frmHistogram", "Height", "9000", ini);
    WriteIniString("frmHistogram", "Left", "0", ini);
    display().HistogramTop = 1500;
    frmHistogram& h = hist();
    const display::TwipsRect r = display::WindowTwips(h);
    EXPECT_EQ(r.Width, 6405);
    EXPECT_EQ(r.Height, 5700);
    EXPECT_EQ(r.Top, 1500);
    EXPECT_EQ(r.Left + r.Width, display::PrimaryScreenWidthTwips());
    EXPECT_TRUE(h.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(HistogramTest, ClosingSavesThePlaceAndKeepsTheVariables)
{
    Ask(1, "One", {1, 0, 0, 0, 0});
    Ask(2, "Two", {0, 1, 0, 0, 0});
    std::vector<std::string> captions;
    QObject::connect(&display(), &DisplayWindows::displayCaptionChanged,
                     [&](const std::string& c) { captions.push_back(c); });
    frmHistogram& h = hist();
    h.MyQuestion = 2;
    h.TestData();
    h.resize(600, 450);
    h.move(90, 60);
    display().Answer();
    EXPECT_TRUE(display().AnswerLoaded());
    display().UnloadHistogram();
    EXPECT_FALSE(display().HistogramLoaded());
    EXPECT_FALSE(display().AnswerLoaded());
    EXPECT_EQ(captions, std::vector<std::string>{"DISPLAY"});
    EXPECT_EQ(display().HistogramLeft, 1350);
    EXPECT_EQ(display().HistogramTop, 900);
    const std::string text = ReadBytes(dir / "ROVEVEVUDUVU.INI");
    EXPECT_EQ(text, "[frmHistogram]\r\nHeight=7140\r\nWidth=9120\r\nTop=900\r\nLeft=1350\r\n");

    // The next use loads it again, at its place, on the same question.
    frmHistogram& again = hist();
    EXPECT_EQ(again.MyQuestion, 2);
    EXPECT_EQ(again.lblGraphHeader->text(), "Two");
    EXPECT_EQ(display::WindowTwips(again).Width, 9120);
    EXPECT_EQ(display::WindowTwips(again).Left, 1350);
}

TEST_F(HistogramTest, PlaceOnASecondMonitorIsKeptWhole)
{
    // 2700 pixels down is 40500 twips: more than 16 bits hold.
    frmHistogram& h = hist();
    h.move(100, 2700);
    display().UnloadHistogram();
    EXPECT_EQ(ReadIniInt(program.store, "frmHistogram", "Top"), 40500);
    EXPECT_EQ(display().HistogramTop, 32767) << "limited, not wrapped";
    // Without a stored top the remembered place is used, whole.
    WriteIniString("frmHistogram", "Top", "0", WindowPlaceFile(program.store));
    EXPECT_EQ(display::WindowTwips(hist()).Top, 40500);
}

TEST_F(HistogramTest, CompareOpensOnTheShownQuestionAndPagesOnItsOwn)
{
    for (int q = 1; q <= 6; ++q)
        Ask(q, "Q" + std::to_string(q), {q, 1, 0, 0, 0});
    frmHistogram& h = hist();
    h.MyQuestion = 4;
    h.move(30, 20);
    h.show();
    h.TestData();
    QTest::mouseClick(h.cmdType, Qt::LeftButton);
    frmHistogram_second& s = second();
    ASSERT_TRUE(s.isVisible());
    EXPECT_EQ(s.MyQuestion, 4);
    EXPECT_EQ(s.lblGraphHeader->text(), "Q4");
    // No stored place: directly below the results window.
    const display::TwipsRect hr = display::WindowTwips(h);
    EXPECT_EQ(display::WindowTwips(s).Top, hr.Top + hr.Height);
    EXPECT_EQ(display::WindowTwips(s).Left, hr.Left);

    s.Form_Activate();
    QTest::mouseClick(s.cmdPrev, Qt::LeftButton);
    QTest::mouseClick(s.cmdPrev, Qt::LeftButton);
    EXPECT_EQ(s.MyQuestion, 2);
    EXPECT_EQ(s.lblGraphHeader->text(), "Q2");
    EXPECT_EQ(h.MyQuestion, 4);
    EXPECT_EQ(h.lblGraphHeader->text(), "Q4");

    // A second "Compare" changes nothing.
    h.cmdType_Click();
    EXPECT_EQ(s.MyQuestion, 2);
}

TEST_F(HistogramTest, CompareWindowHasItsOwnColoursAndPlace)
{
    Ask(1, "Q1", {1, 1, 1, 1, 1});
    program.store.settings.CHARTTYPE = "2";
    program.store.answers.SetCorrectAnswer("Q1", 0);
    frmHistogram& h = hist();
    h.MyQuestion = 1;
    h.show();
    h.TestData();
    h.Form_Activate();
    h.cmdType_Click();
    frmHistogram_second& s = second();
    s.Form_Activate();
    EXPECT_EQ(h.ChartImage().pixelColor(InBar(h, 0)), QColor(192, 192, 255));
    EXPECT_EQ(s.ChartImage().pixelColor(InBar(s, 0)), QColor(192, 255, 255));
    EXPECT_FALSE(s.cmdType->isVisible());

    // The compare window shows a stored answer but never stores one.
    program.store.answers.SetCorrectAnswer("Q1", 2);
    s.Form_Activate();
    EXPECT_EQ(s.ChartImage().pixelColor(InBar(s, 1)), kCorrectFill);
    EXPECT_EQ(TextColour(s.lblXLabel[2]), kGreen);
    s.SetHighlight(4);
    EXPECT_EQ(program.store.answers.GetCorrectAnswer("Q1"), 2);

    // Only the width returns to its minimum when only the width is too small.
    display::ResizeTwips(s, 4500, 9000);
    s.Form_Resize();
    EXPECT_EQ(display::WindowTwips(s).Width, 6405);
    EXPECT_EQ(display::WindowTwips(s).Height, 9000);

    s.move(200, 250);
    display().UnloadHistogramSecond();
    EXPECT_EQ(ReadIniInt(program.store, "frmHistogram_second", "Top"), 3750);
    EXPECT_EQ(ReadIniInt(program.store, "frmHistogram_second", "Left"), 3000);
    EXPECT_EQ(ReadIniInt(program.store, "frmHistogram", "Top"), 0) << "the results window saves only when it closes";
    // The next "Compare" uses the stored place.
    h.cmdType_Click();
    EXPECT_EQ(display::WindowTwips(second()).Top, 3750);
    EXPECT_EQ(display::WindowTwips(second()).Left, 3000);
}

TEST_F(HistogramTest, StartUpPreparesBothWindowsHidden)
{
    display().PrepareChartWindows();
    EXPECT_TRUE(display().HistogramLoaded());
    EXPECT_TRUE(display().HistogramSecondLoaded());
    EXPECT_FALSE(display().HistogramVisible());
    EXPECT_FALSE(display().HistogramSecondVisible());
    EXPECT_TRUE(hist().bDataIsSet);
    EXPECT_TRUE(hist().bGraphDisplayed);
    display().UnloadChartWindows();
    EXPECT_FALSE(display().HistogramLoaded());
    EXPECT_FALSE(display().HistogramSecondLoaded());
}

TEST_F(HistogramTest, HeaderKeepsItsWidthUnlessTheTitleNeedsMore)
{
    Ask(1, "Q1", {1, 0, 0, 0, 0});
    Ask(2, "Which of these gases do green plants absorb from the air?", {1, 0, 0, 0, 0});
    frmHistogram& h = hist();
    h.MyQuestion = 1;
    h.TestData();
    EXPECT_EQ(h.lblGraphHeader->width(), 333);
    EXPECT_EQ(h.lblGraphHeader->x(), (389 - 333) / 2);
    h.MyQuestion = 2;
    h.TestData();
    EXPECT_EQ(h.lblGraphHeader->text(), "Which of these gases do green plants absorb from the air?");
    EXPECT_EQ(h.lblGraphHeader->width(), h.picGraph->width());
}

// A hidden chart is redrawn at every poll tick and its picture made only
// when it is shown or saved: the picture is then that of the last drawing
// asked for, in the colours and counts it was asked with, however the chart's
// state changed after it without a drawing.
TEST_F(HistogramTest, TheSurfaceShowsTheLastDrawingAskedFor)
{
    Ask(1, "Q", {6, 0, 0, 0, 0});
    frmHistogram& h = hist();
    h.MyQuestion = 1;
    for (int tick = 0; tick < 3; ++tick) {
        Ask(1, "Q", {6 - tick, tick, 0, 0, 0});
        h.TestData();
    }
    // Changed after the last drawing, without one.
    h.SetBarColors(ChartColors::Uniform(ChartColors::WrongFill));
    Ask(1, "Q", {0, 0, 0, 0, 9});
    ASSERT_FALSE(h.isVisible());
    ChartState asked = h.Chart();
    asked.BarColors = ChartColors::MultiFill;
    QImage expected(h.ChartImage().size(), QImage::Format_RGB32);
    ASSERT_TRUE(DrawBarChart(expected, asked));
    EXPECT_EQ(h.ChartImage(), expected);
    EXPECT_EQ(BarFill(h, 1), ToQColor(ChartColors::MultiFill[1]));
    // Shown (its layout draws it again), it paints the picture drawn last.
    h.show();
    QImage shown(h.picGraph->size(), QImage::Format_RGB32);
    // The surface alone, without its labels.
    h.picGraph->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_EQ(shown, h.ChartImage());
}
