// The question cycle through the real windows: the command bar's buttons and
// clock, the results window's header, paging and compare button, the
// question box's place, the clock folded away after a Cancel, and the
// anonymous question's grid at the end of a countdown. The cycle's rules
// without windows are in QuestionCycleTest.
#include "CycleFixture.h"

#include "base/VoteRecorder.h"
#include "commandbar/QuestionBox.h"

namespace quibbo::test {
namespace {

// Id of the one remote whose vote is added and whose slot is then looked up in the vote table.
constexpr std::int32_t kRemote = 0x12AB3C;

class CycleWindowsTest : public CycleFixture {};

TEST_F(CycleWindowsTest, BarAndResultsWindowShowEachStepOfAQuestion)
{
    // Whether a button's caption is drawn dark, as an enabled one is; one
    // that cannot act is drawn grey.
    const auto drawnDark = [](CustomButton* b) {
        // The button is rendered as it is drawn now, so the check sees the grey look of a disabled
        // caption and not only the enabled flag.
        const QImage img = b->grab().toImage();
        int n = 0;
        // Counts pixels with lightness below 110; any 3 such pixels count as a dark caption, and
        // the test expects a greyed caption to have at most 2.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y).lightness() < 110;
        return n > 2;
    };
    // Both kinds of question run in turn on the same fixture, so the anonymous pass starts from
    // whatever the ordinary pass left behind.
    for (bool anonymous : {false, true}) {
        SCOPED_TRACE(anonymous ? "anonymous" : "ordinary");
        // Read before START, because starting takes this number; the results window must then show
        // that question and its title.
        const int q = store.tables.NextQuestionNumber;
        store.tables.AnonymousQuestion = anonymous;
        // The caption is set by hand as the bar would show it for an anonymous question, and the
        // STOP caption must carry the same mark.
        bar->cmdStart->SetText(anonymous ? "START (*)" : "START");

        ClickStart();
        EXPECT_EQ(Caption(), anonymous ? "STOP (*)" : "STOP");
        EXPECT_TRUE(bar->cmdStart->isEnabled());
        EXPECT_EQ(ClockText(), "Wait");
        EXPECT_EQ(Chart().MyQuestion, q);
        EXPECT_EQ(Chart().HeaderText(), Record(q).Title);
        // The newest question is on show, so only paging back to older ones can act.
        EXPECT_TRUE(Chart().cmdPrev->isEnabled());
        EXPECT_FALSE(Chart().cmdNext->isEnabled());
        EXPECT_FALSE(Chart().cmdType->isEnabled()) << "no comparing during a poll";
        EXPECT_FALSE(bar->cmdMin->isEnabled());
        EXPECT_FALSE(bar->cmdLoan->isEnabled());
        EXPECT_FALSE(drawnDark(bar->cmdMin)) << "minimise looks as if it could act";
        EXPECT_FALSE(drawnDark(bar->cmdLoan)) << "the menu arrow looks as if it could act";
        EXPECT_TRUE(drawnDark(bar->cmdStart));
        EXPECT_TRUE(drawnDark(bar->CmdQuit));

        // One tick turns Wait into Go; the three ticks after it let the poll run before it is
        // stopped.
        Tick();
        EXPECT_EQ(ClockText(), "Go");
        Tick(3);

        // STOP returns the caption to START but leaves it disabled; the single tick at the end
        // lets the base finish stopping, which enables it again.
        ClickStart();
        EXPECT_EQ(Caption(), "START");
        EXPECT_FALSE(bar->cmdStart->isEnabled()) << "until the base has stopped";
        EXPECT_FALSE(drawnDark(bar->cmdStart)) << "START looks as if it could act";
        EXPECT_EQ(ClockText(), "Done");
        EXPECT_EQ(bar->TimerBackColor(), 0x0000FFu);
        // The resize timer runs once the clock reads Done, to fold the grown bar away.
        EXPECT_TRUE(bar->TmrResize->isActive());
        EXPECT_TRUE(bar->cmdLoan->isEnabled());
        EXPECT_TRUE(bar->cmdMin->isEnabled());
        EXPECT_TRUE(drawnDark(bar->cmdMin));
        EXPECT_TRUE(drawnDark(bar->cmdLoan));
        EXPECT_TRUE(Chart().cmdType->isEnabled());

        Tick();
        EXPECT_TRUE(bar->cmdStart->isEnabled());
        EXPECT_TRUE(drawnDark(bar->cmdStart));
    }
}

TEST_F(CycleWindowsTest, CancelInTheQuestionBoxLeavesTheBarAndTheResultsWindowAsTheyWere)
{
    store.settings.SHOWQUESTIONBOX = "TRUE";
    // The bar is put at a known place so the test can show that opening and cancelling the box
    // leaves it there.
    bar->move(40, 50);
    const QPoint place = bar->pos();
    // The box gets a typed title before Cancel, so a cancel that kept anything would show in the
    // question counter below.
    ScriptBox([](frmNewQuestion& box) {
        box.TypeTitle("Typed");
        box.CmdCancel_Click();
    });
    ClickStart();
    // The question box is the only modal window shown for this START.
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmNewQuestion"});
    EXPECT_EQ(Caption(), "START");
    EXPECT_TRUE(bar->cmdStart->isEnabled());
    EXPECT_TRUE(bar->cmdMin->isEnabled());
    EXPECT_TRUE(bar->cmdLoan->isEnabled());
    EXPECT_TRUE(Chart().cmdType->isEnabled());
    EXPECT_EQ(bar->pos(), place);
    // No question number is used up by a cancelled start.
    EXPECT_EQ(store.tables.NextQuestionNumber, 1);
}

TEST_F(CycleWindowsTest, AnonymousQuestionGivesTheGridBackAtTheCountdownsEnd)
{
    store.settings.SHOWGRID = "TRUE";
    store.settings.SHOWGRIDVOTES = "TRUE";
    // A TIMER of "1" gives the poll a countdown, which the loops below run out.
    store.settings.TIMER = "1";
    // One vote of C from kRemote, so the grid has a cell to colour.
    sim.AddVote(0, kRemote, 'C');
    store.tables.AnonymousQuestion = true;
    bar->cmdStart->SetText("START (*)");
    ClickStart();
    Tick(3);
    EXPECT_EQ(store.settings.SHOWGRIDVOTES, "TRUE") << "the course's setting is never changed";
    EXPECT_FALSE(program.session.GridShowsVotes());
    // The cycle keeps the grid setting it switched off, so it can give it back at the stop.
    EXPECT_EQ(cycle->SavedShowGridVotes, "TRUE");
    const int slot = base.votes.FindSlot(kRemote);
    // Asserted first, so an absent remote stops the test before the cell table is indexed.
    ASSERT_GT(slot, 0);
    // With false, NextGridColor gives the colour for a vote without its answer, which an anonymous
    // question must show.
    EXPECT_EQ(results.cells[slot], NextGridColor(kColorWhite, 3, false)) << "a vote, not its answer";

    // The countdown of 0:15 running out, with its flashes on their own timer.
    for (int i = 0; i < 400 && !bar->CountdownEnding(); ++i)
        Tick();
    // The first loop ticks at most 400 times and stops as soon as the countdown reaches its end;
    // the assert fails if it never does.
    ASSERT_TRUE(bar->CountdownEnding());
    // The ending flashes run on the clock, so it is advanced in 100 ms steps, at most 20 of them,
    // until the countdown has ended.
    for (int i = 0; i < 20 && bar->CountdownEnding(); ++i)
        clock.Advance(100);
    // The countdown's end asks the base to stop, as STOP does.
    EXPECT_TRUE(base.state.StopRequest);
    EXPECT_EQ(ClockText(), "Done");
    EXPECT_TRUE(program.session.GridShowsVotes()) << "back at the stop";
    EXPECT_TRUE(cycle->SavedShowGridVotes.empty());
    // The grid key is told of each change in order: votes hidden at the anonymous start, shown
    // again at its stop.
    EXPECT_EQ(gridKeyShowsVotes, (std::vector<bool>{false, true}));
    // This tick lets the stop finish before the next START.
    Tick();

    // The next, ordinary question colours by answer.
    ClickStart();
    Tick(3);
    // With true, the same remote's cell is now coloured by its answer.
    EXPECT_EQ(results.cells[base.votes.FindSlot(kRemote)], NextGridColor(kColorWhite, 3, true));
    ClickStart();
    Tick();
}

TEST_F(CycleWindowsTest, CancelSoonAfterAStopStillFoldsTheClockAway)
{
    // Each bar size has its own folded height, so the fold is checked for both.
    for (const char* size : {"SMALL", "LARGE"}) {
        SCOPED_TRACE(size);
        store.settings.COMMANDBARSIZE = size;
        store.settings.SHOWQUESTIONBOX = "FALSE";
        bar->ApplyBarSize();
        // The folded height is taken before any question grows the bar.
        const double folded = bar->Layout().height;
        ClickStart();
        Tick();
        ClickStart();
        // One question asked and stopped; the clock reading Done grows the bar and starts the
        // resize timer.
        Tick();
        ASSERT_TRUE(bar->TmrResize->isActive());
        ASSERT_GT(bar->Layout().height, folded);

        // START within the 5 s, then Cancel in the box.
        store.settings.SHOWQUESTIONBOX = "TRUE";
        ScriptBoxCancel();
        ClickStart();
        EXPECT_EQ(Caption(), "START");
        // The cancelled box must not stop the timer that is folding the grown bar.
        EXPECT_TRUE(bar->TmrResize->isActive()) << "the grown bar is still folded away";
        // Once 5000 ms pass, the timer has fired and stopped, and the bar is back at its folded
        // height.
        clock.Advance(5000);
        EXPECT_FALSE(bar->TmrResize->isActive());
        EXPECT_EQ(bar->Layout().height, folded);
    }
}

TEST_F(CycleWindowsTest, QuestionBoxSitsBelowTheBar)
{
    store.settings.SHOWQUESTIONBOX = "TRUE";
    bar->move(30, 100);
    ScriptBox([this](frmNewQuestion& box) {
        // The box sits at x 0 and just under the bar's bottom edge, although the bar itself sits
        // at x 30.
        EXPECT_EQ(box.pos(), QPoint(0, bar->y() + bar->height()));
        // The bar's clock label is hidden while the box is showing.
        EXPECT_FALSE(bar->lblTimer->isVisible());
        box.cmdOK_Click();
    });
    ClickStart();
    EXPECT_EQ(Caption(), "STOP");
}

} // namespace
} // namespace quibbo::test
