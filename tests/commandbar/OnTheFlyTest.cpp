// The on-the-fly question window: its answer and title boxes, Close and the
// corner button, the compact arrangement, and what a START takes from it.
#include "MenuFixture.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"
#include "support/TypeText.h"

#include <QCheckBox>
#include <QStyle>
#include <QTest>

namespace quibbo::test {
namespace {

class OnTheFlyTest : public MenuFixture {};

// The answer box keeps one letter from A to E, in the case typed. "ca" keeps "c" because the box
// is then full, and "xD" keeps "D" because "x" is refused.
TEST_F(OnTheFlyTest, AnswerBoxTakesOneLetterAToEAsTyped)
{
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"b", "b"}, {"E", "E"}, {"F", ""}, {"1", ""}, {" ", ""}, {"ca", "c"}, {"xD", "D"},
    };
    OpenOnTheFly("", "", "");
    QLineEdit* box = Fly().txtPassword;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(Fly().AnswerText(), c.expected);
    }
    // Backspace removes the "D" left by the last case.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(Fly().AnswerText(), "");
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    // Password echo mode with '*' as the style's mask character makes the answer show as
    // asterisks.
    EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');

    // Of 35 keys typed into the title box, only 30 are kept.
    QTest::keyClicks(Fly().TxtTitle, QString(35, QLatin1Char('t')));
    EXPECT_EQ(Fly().TitleText(), std::string(30, 't'));
}

TEST_F(OnTheFlyTest, TitleBoxKeepsOutWhatTheLogCannotHold)
{
    OpenOnTheFly("", "", "");
    // The shared helper checks that the title box refuses characters outside the code page,
    // reading the result through TitleText.
    ExpectTitleBoxKeepsToTheCodePage(Fly().TxtTitle, [this] { return Fly().TitleText(); });
}

// Both Close and the corner button only hide the window. It stays loaded, and showing it again
// brings back the title, question and answer unchanged.
TEST_F(OnTheFlyTest, CloseOnlyHidesAndTheTextsStay)
{
    for (const char* button : {"CmdNewCancel", "cmdQuit"}) {
        SCOPED_TRACE(button);
        OpenOnTheFly("Fly", "Why?", "d");
        Fly().findChild<QPushButton*>(QString::fromLatin1(button))->click();
        EXPECT_FALSE(Fly().Visible());
        EXPECT_TRUE(Fly().Loaded());
        EXPECT_EQ(Fly().TitleText(), "Fly");
        EXPECT_EQ(Fly().QuestionText(), "Why?");
        EXPECT_EQ(Fly().AnswerText(), "d");
        Fly().Show();
        EXPECT_TRUE(Fly().Visible());
        EXPECT_EQ(Fly().TitleText(), "Fly");
    }
}

// While the window is visible, START takes its title and answer and skips the question box even
// with SHOWQUESTIONBOX "TRUE". An empty title becomes "Question 1" in both the record and the
// window, and "c" is stored as 3.
TEST_F(OnTheFlyTest, StartWhileOpenTakesTheTitleAndAnswerAndSkipsTheQuestionBox)
{
    store.settings.SHOWQUESTIONBOX = "TRUE";
    OpenOnTheFly("", "What is 2 + 2?", "c");
    ClickStart();
    EXPECT_TRUE(modalShown.empty());
    EXPECT_EQ(Fly().TitleText(), "Question 1") << "an empty title gets the question's own";
    EXPECT_EQ(Record(1).Title, "Question 1");
    EXPECT_EQ(Record(1).CorrectAnswer, 3);
    EXPECT_EQ(store.answers.GetCorrectAnswer("Question 1"), 3);
    Tick();
    ClickStart();
    Tick();

    // Closed, it no longer makes an on-the-fly question.
    Fly().CmdNewCancel->click();
    // Once the window is closed, START opens the question box, so an Ok must be scripted for it.
    ScriptBoxOk();
    ClickStart();
    EXPECT_EQ(modalShown, std::vector<std::string>{"frmNewQuestion"});
    Tick();
    ClickStart();
    Tick();

    // An anonymous question from the window records no correct answer.
    ClickArrow();
    // The anonymous choice is made before the window is opened, because ticking it unloads the
    // window and its texts.
    Menu().chkAnonymousVoting->click();
    OpenOnTheFly("Secret", "Who?", "B");
    ClickStart();
    EXPECT_EQ(Caption(), "STOP (*)");
    EXPECT_EQ(Record(3).Title, "Secret");
    EXPECT_TRUE(Record(3).Anonymous);
    // Although "B" was typed, the anonymous question records 0 and stores no answer.
    EXPECT_EQ(Record(3).CorrectAnswer, 0);
    EXPECT_EQ(store.answers.GetCorrectAnswer("Secret"), 0);
}

// FREQUENCY1 "C" differs from FREQUENCY2, which is left as it was. The alert therefore fires, and
// the window is hidden while it shows. The scripted modal records the window's visibility at that
// moment, then presses OK. Afterwards the window is visible again and "E" is stored as 5.
TEST_F(OnTheFlyTest, FrequencyAlertHidesTheWindowMeanwhile)
{
    store.settings.FREQUENCY1 = "C";
    store.settings.FREQUENCYALERT = "1";
    program.channel.WarnBaseCode = true;
    OpenOnTheFly("Fly", "Why?", "E");
    bool visibleDuringAlert = true;
    modalScript.push_back([&](QDialog& d) {
        visibleDuringAlert = Fly().Visible();
        static_cast<frmWarnBaseCode&>(d).cmdOK_Click();
    });
    ClickStart();
    EXPECT_FALSE(visibleDuringAlert);
    EXPECT_TRUE(Fly().Visible());
    EXPECT_EQ(Record(1).Title, "Fly");
    EXPECT_EQ(Record(1).CorrectAnswer, 5);
}

// At 1280×1024 and 96 DPI, Form_Load keeps the design layout and size. At 1024×768 and 120 DPI it
// shrinks the form to 12000 by 8000 twips and places the controls relative to each other.
TEST_F(OnTheFlyTest, CompactScreenArrangement)
{
    const OnTheFlyLayout design = DesignOnTheFlyLayout();
    program.screen.Set({1280, 1024, 96});
    Fly().Form_Load();
    EXPECT_EQ(Fly().Layout(), design);
    EXPECT_EQ(Fly().size(), QSize(TwipsToPx(14085), TwipsToPx(8925)));

    program.screen.Set({1024, 768, 120});
    Fly().Form_Load();
    const OnTheFlyLayout& l = Fly().Layout();
    EXPECT_EQ(Fly().size(), QSize(TwipsToPx(12000), TwipsToPx(8000)));
    EXPECT_EQ(l.TxtTitle.top, design.TxtTitle.top + 20);
    EXPECT_EQ(l.TxtTitle.width, design.TxtTitle.width - 500);
    EXPECT_EQ(l.TxtQuestion.width, l.TxtTitle.width);
    EXPECT_EQ(l.TxtQuestion.height, 3200);
    const double questionBottom = l.TxtQuestion.top + l.TxtQuestion.height;
    EXPECT_EQ(l.lblLabels_3.top, questionBottom + 100);
    EXPECT_EQ(l.txtPassword.top, l.lblLabels_3.top);
    // The Close button sits 100 twips below the answer box and to the right of it. It is at least
    // 1000 twips inside the question box's right edge, and the corner button follows 10 twips
    // after it.
    EXPECT_EQ(l.CmdNewCancel.top, l.txtPassword.top + l.txtPassword.height + 100);
    EXPECT_LE(l.CmdNewCancel.left, l.TxtQuestion.left + l.TxtQuestion.width - 1000);
    EXPECT_GT(l.CmdNewCancel.left, l.txtPassword.left + l.txtPassword.width);
    EXPECT_EQ(l.cmdQuit.left, l.CmdNewCancel.left + l.CmdNewCancel.width + 10);
    EXPECT_EQ(l.cmdQuit.top, design.cmdQuit.top);
    // Every control must end within the rearranged form's width and height.
    for (const TwipsRect* r : {&l.lblLabels_0, &l.TxtTitle, &l.lblLabels_2, &l.TxtQuestion, &l.lblLabels_3,
                               &l.txtPassword, &l.CmdNewCancel, &l.cmdQuit}) {
        EXPECT_LE(r->left + r->width, l.width);
        EXPECT_LE(r->top + r->height, l.height);
    }
}

} // namespace
} // namespace quibbo::test
