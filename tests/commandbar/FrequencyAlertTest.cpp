// The frequency alert: its texts with the course's code, when it is due,
// the close timer by the course's choice, and the check box that decides
// whether it comes again.
#include "CycleFixture.h"
#include "controls/WindowHelpers.h"

#include <QTest>

namespace quibbo::test {
namespace {

class FrequencyAlertTest : public CycleFixture {};

// Gives a label's text as a std::string, so it compares directly with the literals below.
std::string Text(const QLabel* l) { return l->text().toStdString(); }

TEST_F(FrequencyAlertTest, ShowsTheCourseCodeAndTheSteps)
{
    // The code shown is FREQUENCY1 followed by FREQUENCY2, so "B" and "A" read "BA".
    store.settings.FREQUENCY1 = "B";
    store.settings.FREQUENCY2 = "A";
    // An alert setting of "2" starts the close timer at 15000 ms.
    store.settings.FREQUENCYALERT = "2";
    frmWarnBaseCode alert(program.session);
    alert.show();
    EXPECT_EQ(alert.windowTitle(), "Quibbo Frequency Warning");
    EXPECT_EQ(Text(alert.Label1), "Change Your Quibbo to Frequency BA");
    EXPECT_EQ(Text(alert.lblNewFreq), "2. Press \"BA\"");
    // Lines broken with line breaks: a run of blanks would be drawn as a gap.
    EXPECT_EQ(Text(alert.Label3), "1. Hold your On / Off button for 2 Seconds\n(the blue Power light will flash).");
    EXPECT_EQ(Text(alert.Label5), "3. Your \"Vote Status\"will turn green after\nyou have entered this new code. "
                                  "Your\nfrequency has changed.");
    EXPECT_EQ(Text(alert.Label4), "4. You May Vote.");
    EXPECT_EQ(alert.Check1->text(), "Warn again on next question");
    EXPECT_TRUE(alert.Check1->isChecked());
    EXPECT_EQ(alert.cmdOK->Text(), "Close");
    EXPECT_TRUE(alert.TmrKill->isActive());
    EXPECT_EQ(alert.TmrKill->interval(), 15000);
    // The picture fills the form, its size given in twips and turned into pixels.
    EXPECT_EQ(alert.Image1->geometry(), QRect(0, 0, TwipsToPx(9230), TwipsToPx(7360)));

    // The code shown is the current one at every showing.
    alert.hide();
    // Changed while hidden: the label is filled again when the alert is shown again.
    store.settings.FREQUENCY1 = "D";
    alert.show();
    EXPECT_EQ(Text(alert.Label1), "Change Your Quibbo to Frequency DA");
}

TEST_F(FrequencyAlertTest, ClosesItselfAfterTheCoursesTime)
{
    // Only "1", "2" and "3" start the close timer here, with blanks around the digit allowed; "0",
    // "9", "4", an empty setting and "x" leave it off.
    const std::pair<const char*, int> cases[] = {{"1", 5000},  {" 3 ", 30000}, {"2", 15000},
                                                 {"0", 0},     {"9", 0},       {"4", 0},
                                                 {"", 0},      {"x", 0}};
    for (const auto& [setting, ms] : cases) {
        SCOPED_TRACE(std::string("FREQUENCYALERT \"") + setting + "\"");
        store.settings.FREQUENCYALERT = setting;
        frmWarnBaseCode alert(program.session);
        alert.show();
        EXPECT_EQ(alert.TmrKill->isActive(), ms > 0);
        if (ms > 0) {
            EXPECT_EQ(alert.TmrKill->interval(), ms);
            // Calling the timer's handler stands for it firing: the alert must hide, stop its
            // timer and unload.
            alert.TmrKill_Timer();
            EXPECT_FALSE(alert.isVisible());
            EXPECT_FALSE(alert.TmrKill->isActive());
            EXPECT_TRUE(alert.Unloaded());
        }
    }
}

TEST_F(FrequencyAlertTest, CheckBoxDecidesWhetherItComesAgain)
{
    for (bool again : {false, true}) {
        for (bool byTimer : {false, true}) {
            SCOPED_TRACE(std::string(again ? "checked" : "unchecked") + (byTimer ? ", timer" : ", button"));
            // The flag starts opposite to the check box, so a close that copies the box into it
            // shows.
            program.channel.WarnBaseCode = !again;
            store.settings.FREQUENCYALERT = "1";
            frmWarnBaseCode alert(program.session);
            alert.show();
            alert.Check1->setChecked(again);
            // The button and the timer both copy the check box into WarnBaseCode as they close the
            // alert.
            byTimer ? alert.TmrKill_Timer() : alert.cmdOK_Click();
            EXPECT_EQ(program.channel.WarnBaseCode, again);
            EXPECT_FALSE(alert.isVisible());
        }
    }
    // Escape does not close it; the window manager's close does, like the button.
    frmWarnBaseCode alert(program.session);
    alert.show();
    alert.Check1->setChecked(false);
    program.channel.WarnBaseCode = true;
    QTest::keyClick(&alert, Qt::Key_Escape);
    EXPECT_TRUE(alert.isVisible());
    alert.close();
    EXPECT_FALSE(alert.isVisible());
    EXPECT_FALSE(program.channel.WarnBaseCode);
}

TEST_F(FrequencyAlertTest, DueOnlyForAnotherCodeWhenAskedAndNotSwitchedOff)
{
    struct Case {
        const char* f1;
        const char* f2;
        const char* alert;
        bool warn;
        bool due;
    };
    // Only the first two cases are due: the codes differ there. Equal codes, even differing only
    // in blanks, are never due, and a cleared warn flag is not due either; the alert setting, even
    // "0", does not decide in these cases.
    const Case cases[] = {{"B", "A", "0", true, true},  {"A", "b", "3", true, true}, {"A", "A", "0", true, false},
                          {" a", "a ", "1", true, false}, {"C", "C", "4", true, false}, {"C", "C", "2", false, false}};
    for (const Case& c : cases) {
        // Fresh settings and channel for each case, so no fixture state takes part.
        CourseSettings s;
        s.FREQUENCY1 = c.f1;
        s.FREQUENCY2 = c.f2;
        s.FREQUENCYALERT = c.alert;
        BaseChannel b;
        b.WarnBaseCode = c.warn;
        EXPECT_EQ(FrequencyAlertDue(s, b), c.due) << c.f1 << "/" << c.f2 << " " << c.alert << " " << c.warn;
    }
}

TEST_F(FrequencyAlertTest, AlertTimeForCode)
{
    // Codes 1, 4 and 6 map to 5000, 20000 and 30000 ms; codes 0 and 7 fall back to 15000 ms.
    EXPECT_EQ(frmWarnBaseCode::AlertTimeForCode(4), 20000);
    EXPECT_EQ(frmWarnBaseCode::AlertTimeForCode(1), 5000);
    EXPECT_EQ(frmWarnBaseCode::AlertTimeForCode(6), 30000);
    EXPECT_EQ(frmWarnBaseCode::AlertTimeForCode(0), 15000);
    EXPECT_EQ(frmWarnBaseCode::AlertTimeForCode(7), 15000);
}

} // namespace
} // namespace quibbo::test
