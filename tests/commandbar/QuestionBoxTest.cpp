// The question box: the predefined questions offered in turn, Ok filling
// the record and the answer key, typed titles remembered without touching
// the predefined answers, Cancel, the key filters of its two boxes, and
// Enter and Escape doing nothing.
#include "CycleFixture.h"

#include "commandbar/QuestionBox.h"

#include "platform/CodePage.h"
#include "support/TypeText.h"

#include <QTest>

namespace quibbo::test {
namespace {

class QuestionBoxTest : public CycleFixture {
protected:
    void LoadQuestions(const std::string& csv) { LoadQuestionFile(dir.path(), store, csv); }
    frmNewQuestion& Box() { return dialogs->QuestionBox(); }
    // Shows the box (its activation runs) and returns it.
    frmNewQuestion& Open()
    {
        // Hiding first makes show() a real transition, so the box's activation code runs on each
        // call even if the box was already visible.
        Box().hide();
        Box().show();
        return Box();
    }
    std::string Title() { return Box().TitleText(); }
    std::string Answer() { return Box().AnswerText(); }
};

// With no question file, the combo holds only the default title, already selected so typing
// replaces it. Ok hides the box, reports success and clears WaitOnQuestionBox. It fills record 1
// with chart state 1 and no correct answer, and it moves the counter to 2.
TEST_F(QuestionBoxTest, WithoutAQuestionFileTheDefaultTitleIsOffered)
{
    frmNewQuestion& box = Open();
    EXPECT_EQ(box.Combo1->count(), 1);
    EXPECT_EQ(Title(), "Question 1");
    EXPECT_EQ(box.Combo1->lineEdit()->selectedText(), "Question 1") << "typing replaces it";
    EXPECT_EQ(Answer(), "");
    box.WaitOnQuestionBox = true;
    box.cmdOK_Click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(box.LoginSucceeded);
    EXPECT_FALSE(box.WaitOnQuestionBox);
    EXPECT_EQ(Record(1).Title, "Question 1");
    EXPECT_EQ(Record(1).CorrectAnswer, 0);
    EXPECT_EQ(Record(1).ChartState, 1);
    EXPECT_EQ(Record(1).StartTime, "10:15:00 AM");
    EXPECT_EQ(store.answers.GetCorrectAnswer("Question 1"), 0);
    EXPECT_EQ(store.tables.NextQuestionNumber, 2);
    ASSERT_EQ(store.questionTitles.size(), 1u);
    // The single default entry is renamed to the next title rather than a new one added.
    EXPECT_EQ(store.questionTitles[0].Title, "Question 2");
    EXPECT_EQ(Title(), "Question 2");
    // The chart shows question 1 with Back enabled and Forward disabled, since it is the latest
    // question.
    EXPECT_EQ(Chart().MyQuestion, 1);
    EXPECT_EQ(Chart().HeaderText(), "Question 1");
    EXPECT_TRUE(Chart().cmdPrev->isEnabled());
    EXPECT_FALSE(Chart().cmdNext->isEnabled());
}

// Listed questions are offered in file order, then the default titles continue the count, so the
// third showing offers "Question 3". Titles are trimmed at both ends, but "E " keeps its trailing
// blank.
TEST_F(QuestionBoxTest, PredefinedQuestionsAreOfferedInTurnThenTheDefaultTitles)
{
    LoadQuestions("Capital of France?,C\r\n  Largest planet, E \r\n");
    const std::pair<const char*, const char*> offered[] = {
        {"Capital of France?", "C"}, {"Largest planet", "E "}, {"Question 3", ""}, {"Question 4", ""}};
    int q = 0;
    for (const auto& [title, answer] : offered) {
        ++q;
        Open();
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(Answer(), answer);
        Box().cmdOK_Click();
        EXPECT_EQ(Record(q).Title, title);
    }
    EXPECT_EQ(Record(1).CorrectAnswer, 3);
    EXPECT_EQ(store.answers.GetCorrectAnswer("Capital of France?"), 3);
    // The record rejects "E " because of its trailing blank, while the answer key trims it and
    // stores 5.
    EXPECT_EQ(Record(2).CorrectAnswer, 0) << "\"E \" names no choice in the record";
    EXPECT_EQ(store.answers.GetCorrectAnswer("Largest planet"), 5) << "but trimmed it is E";
    // There are three entries: the two listed titles and the one default entry, which is renamed
    // each time.
    EXPECT_EQ(store.questionTitles.size(), 3u) << "taking listed entries adds none";
}

// These cases pin down where the record and the answer key differ. Letters A to E in either case
// give 1 to 5 in both, and " c" gives 3 in both. "1", "3" and "Aa" count only in the record. "AB",
// "x" and "xA" count in neither.
TEST_F(QuestionBoxTest, AnswerTextNamesTheCorrectAnswer)
{
    struct Case {
        const char* answer;
        int record;
        int stored;
    };
    const Case cases[] = {{"b", 2, 2}, {"E", 5, 5},  {"1", 1, 0},  {"", 0, 0},    {"AB", 0, 0},
                          {"Aa", 1, 0}, {" c", 3, 3}, {"x", 0, 0}, {"xA", 0, 0}, {"3", 3, 0}};
    int q = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
        ++q;
        // Each case has its own title, so each answer-key lookup reads only that case's entry.
        const std::string title = "T" + std::to_string(q);
        Open();
        Box().TypeTitle(QString::fromStdString(title));
        Box().txtPassword->setText(c.answer);
        Box().cmdOK_Click();
        EXPECT_EQ(Record(q).CorrectAnswer, c.record);
        EXPECT_EQ(store.answers.GetCorrectAnswer(title), c.stored);
    }
}

// With the anonymous flag set, the answer box is read-only but still shows the listed "C". Ok then
// records and stores 0. Clearing the flag unlocks the box at the next showing.
TEST_F(QuestionBoxTest, AnonymousQuestionLocksTheAnswerAndStoresNone)
{
    LoadQuestions("P1,C\r\n");
    store.tables.AnonymousQuestion = true;
    Open();
    EXPECT_TRUE(Box().txtPassword->isReadOnly());
    EXPECT_EQ(Answer(), "C");
    Box().cmdOK_Click();
    EXPECT_TRUE(Record(1).Anonymous);
    EXPECT_EQ(Record(1).CorrectAnswer, 0);
    EXPECT_EQ(store.answers.GetCorrectAnswer("P1"), 0);

    store.tables.AnonymousQuestion = false;
    Open();
    EXPECT_FALSE(Box().txtPassword->isReadOnly());
}

TEST_F(QuestionBoxTest, TypedTitleIsRememberedWithARowOfItsOwn)
{
    LoadQuestions("P1,A\r\nP2,B\r\nP3,D\r\n");
    Open();
    Box().cmdOK_Click();  // P1
    Open();
    Box().cmdOK_Click();  // P2
    // Resetting the counter makes the next Ok write record 2 again, over P2's.
    store.tables.NextQuestionNumber = 2;  // question 2 again: its row is P2's
    Open();
    EXPECT_EQ(Title(), "P3");
    Box().TypeTitle("Typed question");
    Box().txtPassword->setText("C");
    Box().cmdOK_Click();
    EXPECT_EQ(Record(2).Title, "Typed question");
    EXPECT_EQ(Record(2).CorrectAnswer, 3);
    // The five entries are P1, P2, the typed title, P3 and the default title.
    ASSERT_EQ(store.questionTitles.size(), 5u);
    // The typed title sits at index 2, right after P2, the last entry taken.
    EXPECT_EQ(store.questionTitles[2].Title, "Typed question") << "after the last entry taken";
    // LastPredefinedQuestion now points at the inserted entry, so the next showing offers P3 after
    // it.
    EXPECT_EQ(Box().LastPredefinedQuestion, 2);
    for (auto [row, answer] : {std::pair{1, "A"}, {2, "B"}, {3, "D"}})
        EXPECT_EQ(store.predefined.Row(row).Answer, answer) << "row " << row;

    // The next showing offers P3; picking the typed entry shows its answer.
    Open();
    EXPECT_EQ(Title(), "P3");
    EXPECT_EQ(Answer(), "D");
    // The pick is made by index, with the click handler then run directly.
    Box().Combo1->setCurrentIndex(2);
    Box().Combo1_Click();
    EXPECT_EQ(Title(), "Typed question");
    EXPECT_EQ(Answer(), "C");
    Box().cmdOK_Click();
    // Picking the typed entry at index 2 leaves LastPredefinedQuestion at 2.
    EXPECT_EQ(Box().LastPredefinedQuestion, 2);
    EXPECT_EQ(store.questionTitles.size(), 5u) << "a picked entry is not inserted again";

    // An edited pick counts as typed.
    Open();
    Box().Combo1->setCurrentIndex(0);
    Box().Combo1_Click();
    Box().TypeTitle("P1 again");
    Box().cmdOK_Click();
    // Editing the picked P1 makes the title count as typed, so it is inserted at index 3, after
    // the typed entry taken last.
    EXPECT_EQ(store.questionTitles.size(), 6u);
    EXPECT_EQ(store.questionTitles[3].Title, "P1 again");
}

// Cancel hides the box with LoginSucceeded false. It leaves the counter, record 1, the title list,
// LastPredefinedQuestion and the answer key as they were, so the next showing offers P1 again.
TEST_F(QuestionBoxTest, CancelChangesNothing)
{
    LoadQuestions("P1,A\r\n");
    Open();
    Box().TypeTitle("Typed");
    Box().txtPassword->setText("D");
    Box().CmdCancel_Click();
    EXPECT_FALSE(Box().isVisible());
    EXPECT_FALSE(Box().LoginSucceeded);
    EXPECT_EQ(store.tables.NextQuestionNumber, 1);
    EXPECT_TRUE(Record(1).Title.empty());
    // The two entries are P1 and the default title.
    EXPECT_EQ(store.questionTitles.size(), 2u);
    EXPECT_EQ(Box().LastPredefinedQuestion, -1);
    EXPECT_EQ(store.answers.GetCorrectAnswer("Typed"), 0);
    Open();
    EXPECT_EQ(Title(), "P1");

    // Closing the box any other way is a Cancel too.
    Box().LoginSucceeded = true;
    // LoginSucceeded is set first so the check shows that reject() clears it.
    Box().reject();
    EXPECT_FALSE(Box().LoginSucceeded);
    EXPECT_FALSE(Box().isVisible());
}

TEST_F(QuestionBoxTest, TitleBoxKeepsOutWhatTheLogCannotHold)
{
    Open();
    ExpectTitleBoxKeepsToTheCodePage(Box().Combo1->lineEdit(), [this] { return Box().TitleText(); });
}

// The title box takes 30 characters. After that it refuses further keys but allows Backspace,
// after which one more character fits.
TEST_F(QuestionBoxTest, TitleTakesThirtyCharactersThenOnlyBackspace)
{
    Open();
    QLineEdit* title = Box().Combo1->lineEdit();
    title->clear();
    QTest::keyClicks(title, QString(30, 'a'));
    EXPECT_EQ(title->text().size(), 30);
    QTest::keyClick(title, Qt::Key_B);
    EXPECT_EQ(title->text(), QString(30, 'a'));
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_EQ(title->text().size(), 29);
    QTest::keyClick(title, Qt::Key_B);
    EXPECT_EQ(title->text(), QString(29, 'a') + "b");

    // A preselected title of 30 or more characters: typing over it is
    // refused until backspace has shortened it.
    LoadQuestions(std::string(32, 'L') + ",A\r\n");
    // Resetting LastPredefinedQuestion makes the reloaded list offer its first entry.
    Box().LastPredefinedQuestion = -1;
    Open();
    EXPECT_EQ(title->selectedText().size(), 32);
    QTest::keyClick(title, Qt::Key_Z);
    EXPECT_EQ(title->text(), QString(32, 'L'));
    QTest::keyClick(title, Qt::Key_Backspace);
    QTest::keyClick(title, Qt::Key_Z);
    EXPECT_EQ(title->text(), "z");

    // TitleKeyAllowed trims before counting, so 29 characters with blanks around them leave room
    // for one more.
    EXPECT_TRUE(TitleKeyAllowed("  " + std::string(29, 'x') + "  ", 'y')) << "blanks at the ends do not count";
}

TEST_F(QuestionBoxTest, AnswerTakesOneLetterAToE)
{
    Open();
    QLineEdit* answer = Box().txtPassword;
    answer->clear();
    for (Qt::Key k : {Qt::Key_F, Qt::Key_1, Qt::Key_Space})
        QTest::keyClick(answer, k);
    EXPECT_EQ(answer->text(), "");
    QTest::keyClicks(answer, "b");
    EXPECT_EQ(answer->text(), "b") << "a lower-case letter stays as typed";
    QTest::keyClick(answer, Qt::Key_C);
    EXPECT_EQ(answer->text(), "b") << "one character";
    QTest::keyClick(answer, Qt::Key_Backspace);
    QTest::keyClicks(answer, "E");
    EXPECT_EQ(answer->text(), "E");
    // displayText shows one asterisk for the hidden letter.
    EXPECT_EQ(answer->displayText(), "*");
}

// Enter, Return and Escape on the form, the title edit and the answer box neither accept nor close
// the box. Enter in the combo's edit inserts no entry.
TEST_F(QuestionBoxTest, EnterAndEscapeDoNothing)
{
    Open();
    for (QWidget* target : {static_cast<QWidget*>(&Box()), static_cast<QWidget*>(Box().Combo1->lineEdit()),
                            static_cast<QWidget*>(Box().txtPassword)}) {
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, k);
            EXPECT_TRUE(Box().isVisible()) << target->objectName().toStdString() << " key " << k;
        }
    }
    EXPECT_FALSE(Box().LoginSucceeded);
    EXPECT_EQ(store.tables.NextQuestionNumber, 1);
    EXPECT_EQ(Box().Combo1->count(), 1) << "Enter inserts no entry";
}

// ChartType "2", with or without surrounding blanks as a parameter, gives chart state 2. The
// points for any answer come from the leading number of PERFORMANCEANYCHOICE, so "2.5 points"
// gives 2.5, while negative or empty text gives 0. Choices 1 to 5 get the points and index 0 stays
// 0.
TEST_F(QuestionBoxTest, ChartTypeParameterAndPointsForAnyAnswer)
{
    struct Case {
        const char* chartType;  // nullptr: no such parameter
        const char* anyChoice;
        int chartState;
        double points;
    };
    const Case cases[] = {
        {nullptr, "0", 1, 0}, {"2", "2.5 points", 2, 2.5}, {"abc", "-3", 1, 0}, {" 2 ", "", 2, 0}};
    int q = 0;
    for (const Case& c : cases) {
        ++q;
        SCOPED_TRACE(q);
        // Parameters persist between cases, so the later cases override the earlier "2", and only
        // the first case has no parameter.
        if (c.chartType)
            store.params.SetParameter("ChartType", c.chartType);
        store.settings.PERFORMANCEANYCHOICE = c.anyChoice;
        Open();
        Box().cmdOK_Click();
        EXPECT_EQ(Record(q).ChartState, c.chartState);
        EXPECT_EQ(Record(q).Points[1], c.points);
        EXPECT_EQ(Record(q).Points[5], c.points);
        EXPECT_EQ(Record(q).Points[0], 0);
    }
}

} // namespace
} // namespace quibbo::test
