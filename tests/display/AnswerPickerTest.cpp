// The correct-answer picker over the results window, driven by the mouse.
#include "DisplayFixture.h"

#include "display/ChartWindow.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QTest>

#include <string>

using namespace quibbo;
using quibbo::test::DisplayFixture;

namespace {

struct PickerTest : DisplayFixture {
    frmHistogram* h = nullptr;

    void SetUp() override
    {
        program.screen.SetCompositing(true);
        Ask(1, "Boiling point", {2, 5, 1, 3, 0});
        h = &hist();
        h->MyQuestion = 1;
        h->move(10, 10);  // room to grow without the desktop's edge moving it
        h->show();
        h->TestData();
        h->Form_Activate();
    }

    // Each move goes to a new point: a move to where the pointer is already
    // raises no event.
    static inline int step = 0;
    void MoveOverChart()
    {
        ++step;
        QTest::mouseMove(h->picGraph, QPoint(30 + step % 50, 30 + step % 7));
    }
    void MoveOverBackground() { QTest::mouseMove(h, QPoint(h->width() / 2, 20 + h->picGraph->height() + 30)); }
    QColor Fill(int k)
    {
        const BarGeometry g{h->Chart().BarWidth, h->Chart().BarGap};
        return h->ChartImage().pixelColor(g.Left(k) + 5, h->ChartImage().height() - 67);
    }
};

} // namespace

TEST_F(PickerTest, MovingOverTheChartShowsTheStripCentredAndTranslucent)
{
    EXPECT_FALSE(display().AnswerLoaded());
    MoveOverChart();
    ASSERT_TRUE(display().AnswerLoaded());
    frmAnswer& a = display().Answer();
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(a.Alpha(), 150);
    EXPECT_NEAR(a.windowOpacity(), 150 / 255.0, 0.01);
    EXPECT_TRUE(a.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(a.frameGeometry().center().x(), h->frameGeometry().center().x());
    EXPECT_EQ(a.lblRestoreColor->text(), "?");
    ASSERT_EQ(a.lblA.size(), 5u);
    EXPECT_EQ(a.lblA[4]->text(), "E");
    EXPECT_EQ(a.lblA[4]->objectName(), "lblA_4");
}

TEST_F(PickerTest, PickingMarksTheAnswerAndHidesTheStripUntilThePointerLeaves)
{
    program.store.answers.SetCorrectAnswer("Boiling point", 4);
    h->SearchCorrectAnswer();
    EXPECT_EQ(TextColour(h->lblXLabel[4]), QColor(0, 255, 0));

    MoveOverChart();
    frmAnswer& a = display().Answer();
    QTest::mouseClick(a.lblA[1], Qt::LeftButton);
    EXPECT_EQ(program.store.answers.GetCorrectAnswer("Boiling point"), 2);
    EXPECT_EQ(Fill(1), QColor(192, 255, 192));
    for (int k : {0, 2, 3})
        EXPECT_EQ(Fill(k), QColor(255, 192, 192)) << k;
    EXPECT_EQ(TextColour(h->lblXLabel[2]), QColor(0, 255, 0));
    EXPECT_EQ(TextColour(h->lblPercentage[2]), QColor(0, 255, 0));
    EXPECT_EQ(TextColour(h->lblXLabel[4]), QColor(Qt::black));
    EXPECT_EQ(TextColour(h->lblPercentage[4]), QColor(Qt::black));
    EXPECT_EQ(h->lblPercentage[2]->text(), "45 %");
    EXPECT_TRUE(display().AnswerPicked);
    EXPECT_EQ(a.Alpha(), 1);

    // Back over the chart: the strip stays all but invisible.
    MoveOverChart();
    EXPECT_EQ(display().Answer().Alpha(), 1);

    // Over the background: it closes, and the chart brings it back.
    MoveOverBackground();
    EXPECT_FALSE(display().AnswerLoaded());
    EXPECT_FALSE(display().AnswerPicked);
    MoveOverChart();
    ASSERT_TRUE(display().AnswerLoaded());
    EXPECT_EQ(display().Answer().Alpha(), 150);
}

TEST_F(PickerTest, QuestionMarkClearsTheStoredAnswer)
{
    MoveOverChart();
    QTest::mouseClick(display().Answer().lblA[3], Qt::LeftButton);
    EXPECT_EQ(program.store.answers.GetCorrectAnswer("Boiling point"), 4);
    QTest::mouseClick(display().Answer().lblRestoreColor, Qt::LeftButton);
    EXPECT_EQ(program.store.answers.GetCorrectAnswer("Boiling point"), 0);
    // Back to the course's colours.
    EXPECT_EQ(Fill(0), QColor(255, 255, 192));
    EXPECT_EQ(Fill(1), QColor(192, 255, 255));
    EXPECT_EQ(Fill(2), QColor(192, 192, 255));
    EXPECT_EQ(TextColour(h->lblXLabel[4]), QColor(Qt::black));
}

TEST_F(PickerTest, ClosersOfTheResultsWindowCloseTheStrip)
{
    MoveOverChart();
    ASSERT_TRUE(display().AnswerLoaded());
    h->Form_Activate();
    EXPECT_FALSE(display().AnswerLoaded());

    MoveOverChart();
    ASSERT_TRUE(display().AnswerLoaded());
    h->resize(h->width() + 40, h->height());
    h->Form_Resize();
    EXPECT_FALSE(display().AnswerLoaded());
    QCoreApplication::processEvents();  // the window system's own resize

    MoveOverChart();
    ASSERT_TRUE(display().AnswerLoaded());
    display().UnloadHistogram();
    EXPECT_FALSE(display().AnswerLoaded());
}

// A link overlaps the chart's bottom edge: the pointer can go straight from
// the chart onto "Next >" without passing over the window's background,
// which would have closed the picker. Paging takes it away, and an
// anonymous question is never marked through it.
TEST_F(PickerTest, PagingOntoAnAnonymousQuestionTakesThePickerAwayAndMarksNothing)
{
    Ask(2, "Secret", {1, 0, 2, 1, 0}, /*anonymous=*/true);
    h->Form_Activate();
    ASSERT_TRUE(h->cmdNext->isEnabled());
    MoveOverChart();
    ASSERT_TRUE(display().AnswerLoaded());
    ASSERT_TRUE(h->picGraph->geometry().intersects(h->cmdNext->geometry()));
    QTest::mouseMove(h->cmdNext, h->cmdNext->rect().center());
    QTest::mouseClick(h->cmdNext, Qt::LeftButton);
    ASSERT_EQ(h->MyQuestion, 2);
    EXPECT_FALSE(display().AnswerLoaded());
    // Whatever is still there to click, as the instructor would.
    if (display().AnswerLoaded())
        QTest::mouseClick(display().Answer().lblA[1], Qt::LeftButton);
    EXPECT_EQ(program.store.answers.GetCorrectAnswer("Secret"), 0);
    EXPECT_NE(Fill(1), QColor(192, 255, 192));
    EXPECT_EQ(TextColour(h->lblXLabel[2]), QColor(Qt::black));
    // The anonymous chart does not bring it back.
    MoveOverChart();
    EXPECT_FALSE(display().AnswerLoaded());

    // Paging back to the open question: the picker is there to open again.
    QTest::mouseClick(h->cmdPrev, Qt::LeftButton);
    ASSERT_EQ(h->MyQuestion, 1);
    MoveOverChart();
    EXPECT_TRUE(display().AnswerLoaded());
}

// The picker may also be open when the chart turns to an anonymous question
// some other way (a question started from the instructor's remote while the
// pointer rests on the chart): neither a letter nor "?" touches it then.
TEST_F(PickerTest, ThePickerLeavesAnAnonymousQuestionAlone)
{
    for (const bool letter : {true, false}) {
        SCOPED_TRACE(letter ? "B" : "?");
        const std::string title = letter ? "Secret B" : "Secret ?";
        program.store.answers.SetCorrectAnswer(title, 4);
        display().AnswerPicked = false;
        h->MyQuestion = 1;
        h->TestData();
        MoveOverChart();
        ASSERT_TRUE(display().AnswerLoaded());
        const int q = program.store.tables.NextQuestionNumber;
        Ask(q, title, {1, 0, 2, 1, 0}, /*anonymous=*/true);
        h->ShowAskedQuestion(q, title);
        h->TestData();
        frmAnswer& a = display().Answer();
        QTest::mouseClick(letter ? static_cast<QWidget*>(a.lblA[1]) : a.lblRestoreColor, Qt::LeftButton);
        EXPECT_EQ(program.store.answers.GetCorrectAnswer(title), 4);
        EXPECT_EQ(TextColour(h->lblXLabel[2]), QColor(Qt::black));
        EXPECT_FALSE(display().AnswerLoaded());
        QCoreApplication::processEvents();
    }
}

// Without a compositor a window's opacity does not show: the strip would
// stand opaque over the chart's counts, before and after the pick. It then
// shows its six letters alone, and hides after the pick until the pointer
// has passed over the background. With a compositor it fades as before.
TEST_F(PickerTest, WithoutACompositorTheStripShowsOnlyItsLettersAndHidesAfterThePick)
{
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "compositor" : "no compositor");
        program.screen.SetCompositing(compositing);
        display().UnloadAnswer();
        display().AnswerPicked = false;
        MoveOverChart();
        ASSERT_TRUE(display().AnswerLoaded());
        frmAnswer& a = display().Answer();
        EXPECT_TRUE(a.isVisible());
        EXPECT_EQ(a.LettersOnly(), !compositing);
        if (compositing) {
            EXPECT_TRUE(a.mask().isEmpty());
        } else {
            const QRegion shown = a.mask();
            for (QWidget* cell : {static_cast<QWidget*>(a.lblRestoreColor), static_cast<QWidget*>(a.lblA[4])})
                EXPECT_TRUE(shown.contains(cell->geometry()));
            // Between the letters, and the strip's edges, the chart shows.
            const QRect a0 = a.lblA[0]->geometry();
            EXPECT_FALSE(shown.contains(QPoint(a0.right() + 3, a0.center().y())));
            EXPECT_FALSE(shown.contains(QPoint(a0.center().x(), a0.bottom() + 3)));
            EXPECT_FALSE(shown.contains(QPoint(0, 0)));
        }

        QTest::mouseClick(a.lblA[1], Qt::LeftButton);
        EXPECT_EQ(program.store.answers.GetCorrectAnswer("Boiling point"), 2);
        EXPECT_EQ(Fill(1), QColor(192, 255, 192));
        ASSERT_TRUE(display().AnswerLoaded());
        EXPECT_EQ(display().Answer().isVisible(), compositing);
        EXPECT_EQ(display().Answer().Alpha(), 1);
        MoveOverChart();
        EXPECT_EQ(display().Answer().isVisible(), compositing);

        MoveOverBackground();
        EXPECT_FALSE(display().AnswerLoaded());
        MoveOverChart();
        ASSERT_TRUE(display().AnswerLoaded());
        EXPECT_TRUE(display().Answer().isVisible());
        EXPECT_EQ(display().Answer().LettersOnly(), !compositing);
    }
}
