// Predefined questions from QuestionList.csv, the title list, and the answer
// key shared by chart, remote and log.
#include "store/QuestionList.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quibbo {
namespace {

std::string FixturePath(const std::string& name)
{
    return (std::filesystem::path(QUIBBO_FIXTURES) / "store" / name).string();
}

TEST(QuestionList, WorkedExample)
{
    PredefinedQuestionTable q;
    std::vector<TitleListItem> titles;
    LoadQuestionList(FixturePath("QuestionList.csv"), q, titles);

    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].Title, "Capital of France?");
    EXPECT_EQ(titles[0].ItemData, 1);
    EXPECT_EQ(titles[1].Title, "Largest planet");
    EXPECT_EQ(titles[1].ItemData, 2);
    EXPECT_EQ(titles[2].Title, "Question 1");
    EXPECT_EQ(titles[2].ItemData, 0);

    EXPECT_EQ(q.Row(1).Title, "Capital of France?");
    EXPECT_EQ(q.Row(1).Answer, "C");
    EXPECT_EQ(q.Row(2).Title, "Largest planet");
    EXPECT_EQ(q.Row(2).Answer, "E ");
    EXPECT_EQ(q.Row(3).Title, "Question 1");
    EXPECT_EQ(q.Row(3).Answer, "");
    EXPECT_EQ(q.Row(0).Title, "");
}

TEST(QuestionList, QuotedTitlesMissingAnswersAndMixedLineEnds)
{
    PredefinedQuestionTable q;
    std::vector<TitleListItem> titles;
    LoadQuestionList(FixturePath("questionlist-MIXED.CSV"), q, titles);  // found in any case

    const std::pair<const char*, const char*> rows[] = {
        {"Rome, Paris or Oslo?", "B"},
        {"No answer given", ""},  // not the answer of the line before
        {"Q2 quoted word", "d"},
        {"Question 1", ""},
    };
    ASSERT_EQ(titles.size(), std::size(rows));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        EXPECT_EQ(q.Row(i + 1).Title, rows[i].first);
        EXPECT_EQ(q.Row(i + 1).Answer, rows[i].second);
        EXPECT_EQ(titles[static_cast<size_t>(i)].Title, rows[i].first);
    }
}

// A double quote switches quoting on and off wherever it stands, so a comma
// between two quotes is the title's. In a line whose quotes do not pair up,
// a quote within a cell stays in it as a character, and one left open where
// a cell starts quotes the rest of the line; an answer is its letter, also
// after the last comma of a title whose quote is left open.
TEST(QuestionList, QuotesWithinATitleKeepItWholeAndItsAnswer)
{
    PredefinedQuestionTable q;
    std::vector<TitleListItem> titles;
    LoadQuestionList(FixturePath("QuestionList-quotes.csv"), q, titles);

    const std::pair<const char*, const char*> rows[] = {
        {"What does x, y mean?", "B"},
        {"It's 5\" long", "D"},
        {"Rome, Paris or Oslo?", "C"},
        {"Q2", "D"},
        {"Q4", "B"},
        {"open title", "A"},
        {"Plan A, B", ""},
        {"Say yes, no", "C"},
        {"Question 1", ""},
    };
    ASSERT_EQ(titles.size(), std::size(rows));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        EXPECT_EQ(q.Row(i + 1).Title, rows[i].first);
        EXPECT_EQ(q.Row(i + 1).Answer, rows[i].second) << rows[i].first;
    }
}

TEST(QuestionList, NoFileGivesOnlyTheDefaultTitle)
{
    for (const std::string& file : {std::string(), FixturePath("Missing.csv")}) {
        PredefinedQuestionTable q;
        std::vector<TitleListItem> titles;
        LoadQuestionList(file, q, titles);
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0].Title, "Question 1");
        EXPECT_EQ(q.Row(1).Title, "Question 1");
        EXPECT_EQ(q.Row(1).Answer, "");
    }
}

// More questions than the table holds: 98 are taken and the default title
// still finds its row; nothing is written past the table.
TEST(QuestionList, MoreQuestionsThanTheTableHolds)
{
    test::TempDir dir;
    std::string text;
    for (int i = 1; i <= 150; ++i)
        text += "Question text " + std::to_string(i) + ",A\r\n";
    test::WriteBytes(dir / "QuestionList.csv", text);

    PredefinedQuestionTable q;
    std::vector<TitleListItem> titles;
    LoadQuestionList((dir / "QuestionList.csv").string(), q, titles);
    ASSERT_EQ(titles.size(), 99u);
    EXPECT_EQ(q.Row(98).Title, "Question text 98");
    EXPECT_EQ(titles[97].ItemData, 98);
    EXPECT_EQ(q.Row(99).Title, "Question 1");
    EXPECT_EQ(titles[98].Title, "Question 1");
}

TEST(QuestionList, RowsOutsideTheTableAreRefused)
{
    PredefinedQuestionTable q;
    EXPECT_THROW(q.Row(100), std::out_of_range);
    EXPECT_THROW(q.Row(-1), std::out_of_range);
    EXPECT_FALSE(PredefinedQuestionTable::ValidRow(100));
    EXPECT_TRUE(PredefinedQuestionTable::ValidRow(99));
}

TEST(AnswerKey, TitlesMatchWithoutRegardToCaseAndBlanks)
{
    AnswerKey key;
    key.SetCorrectAnswer("Q1", 3);
    key.SetCorrectAnswer("  q1 ", 5);
    EXPECT_EQ(key.GetCorrectAnswer("Q1 "), 5);
    EXPECT_EQ(key.GetCorrectAnswer("Q2"), 0);
    key.SetCorrectAnswer("Q2", 0);  // a stored row that reads as no answer
    EXPECT_EQ(key.GetCorrectAnswer("q2"), 0);
    key.SetCorrectAnswer("Q3", 1);
    EXPECT_EQ(key.GetCorrectAnswer("Q3"), 1);
}

TEST(AnswerKey, AnEmptyTitleLeavesItsRowFree)
{
    AnswerKey key;
    key.SetCorrectAnswer("", 4);
    EXPECT_EQ(key.GetCorrectAnswer(" "), 4);  // the free row's answer
    key.SetCorrectAnswer("Next", 2);          // takes that row
    EXPECT_EQ(key.GetCorrectAnswer("Next"), 2);
    EXPECT_EQ(key.GetCorrectAnswer(""), 0);
}

TEST(AnswerKey, AFullKeyStoresNothingMore)
{
    AnswerKey key;
    for (int i = 0; i <= AnswerKey::kMaxRow; ++i)
        key.SetCorrectAnswer("T" + std::to_string(i), 1);
    key.SetCorrectAnswer("One too many", 2);
    EXPECT_EQ(key.GetCorrectAnswer("One too many"), 0);
    key.SetCorrectAnswer("T1000", 5);  // the last row still updates
    EXPECT_EQ(key.GetCorrectAnswer("t1000"), 5);
}

TEST(AnswerNumber, LettersAToE)
{
    const std::pair<const char*, int> cases[] = {
        {"A", 1}, {" c ", 3}, {"e", 5}, {"E ", 5}, {"F", 0}, {"AB", 0}, {"", 0}, {"1", 0}};
    for (const auto& [text, n] : cases)
        EXPECT_EQ(AnswerNumber(text), n) << text;
}

} // namespace
} // namespace quibbo
