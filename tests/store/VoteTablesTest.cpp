// The session tables: questions 0..1000, student slots 0..4000; an index past
// either end is refused and writes nothing.
#include "store/VoteTables.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quibbo {
namespace {

TEST(VoteTables, StartOfARun)
{
    VoteTables t;
    EXPECT_EQ(t.NextQuestionNumber, 1);
    EXPECT_EQ(t.PolledQuestion(), 0);
    EXPECT_EQ(t.StudentCount, 0);
    EXPECT_FALSE(t.AnonymousQuestion);
    EXPECT_EQ(t.QuestionTable.size(), 1001u);
    EXPECT_EQ(t.VoteHistory.size(), 4001u);
    const QuestionRecord& q = t.Question(1000);
    EXPECT_TRUE(q.Title.empty());
    EXPECT_EQ(q.CorrectAnswer, 0);
    for (int k = 0; k <= 6; ++k) {
        EXPECT_EQ(q.Counts[static_cast<size_t>(k)], 0);
        EXPECT_EQ(q.Points[static_cast<size_t>(k)], 0.0);
    }
}

TEST(VoteTables, QuestionNumbersOutsideZeroToThousandAreRefused)
{
    VoteTables t;
    t.Question(1000).Title = "Question 1000";
    for (int q : {-1, 1001, 32767}) {
        EXPECT_FALSE(VoteTables::ValidQuestion(q));
        EXPECT_THROW(t.Question(q), std::out_of_range) << q;
    }
    EXPECT_TRUE(VoteTables::ValidQuestion(0));
    EXPECT_EQ(t.QuestionTable.size(), 1001u);
    EXPECT_EQ(t.Question(1000).Title, "Question 1000");
}

TEST(VoteTables, StudentSlotsOutsideTheTableAreRefused)
{
    StudentTable s;
    for (int slot : {-1, 4001}) {
        EXPECT_FALSE(StudentTable::ValidSlot(slot));
        EXPECT_THROW(s[slot], std::out_of_range) << slot;
        EXPECT_FALSE(s.Exists(slot));
        EXPECT_EQ(s.Get(slot).RemoteID, 0);  // an empty record, nothing made
    }
    s[4000].RemoteID = 0x12AB3C;
    EXPECT_TRUE(s.Exists(4000));
    EXPECT_EQ(s.Get(4000).RemoteID, 0x12AB3C);
}

// Per-question fields of a slot and the tables indexed directly: a question
// number past 1000 (or below 0) is refused, never written.
TEST(VoteTables, DirectIndexesAreCheckedToo)
{
    VoteTables t;
    StudentRecord& r = t.Students[1];
    r.Answer[1000] = 5;
    r.Score[0] = 2.5;
    EXPECT_THROW(r.Answer[1001] = 1, std::out_of_range);
    EXPECT_THROW(r.AnswerTime[static_cast<size_t>(-1)] = 1, std::out_of_range);
    EXPECT_THROW(r.FirstTime[1001], std::out_of_range);
    EXPECT_THROW(r.FirstAnswer[1001], std::out_of_range);
    EXPECT_THROW(r.Attempts[1001], std::out_of_range);
    EXPECT_THROW(r.Score[1001], std::out_of_range);
    EXPECT_THROW(t.QuestionTable[1001], std::out_of_range);
    EXPECT_THROW(t.VoteHistory[4001], std::out_of_range);
    EXPECT_EQ(r.Answer[1000], 5);
    EXPECT_EQ(r.AnswerTime[0], 0.0);
    EXPECT_EQ(r.Answer.size(), 1001u);
}

TEST(VoteTables, SlotsAreEmptyUntilWrittenAndResetClearsAll)
{
    VoteTables t;
    EXPECT_FALSE(t.Students.Exists(1));
    EXPECT_EQ(t.Students.Get(1).Answer[5], 0);

    t.Students[1].Name = "#1223484";
    t.Students[1].Answer[5] = 3;
    t.StudentCount = 1;
    t.NextQuestionNumber = 6;
    t.AnonymousQuestion = true;
    t.Question(5).Title = "Question 5";
    t.VoteHistory[1].Choice[0] = 3;

    EXPECT_EQ(t.Students.Get(1).Answer[5], 3);
    EXPECT_EQ(t.PolledQuestion(), 5);

    t.Reset();
    EXPECT_FALSE(t.Students.Exists(1));
    EXPECT_EQ(t.StudentCount, 0);
    EXPECT_EQ(t.NextQuestionNumber, 1);
    EXPECT_FALSE(t.AnonymousQuestion);
    EXPECT_TRUE(t.Question(5).Title.empty());
    EXPECT_EQ(t.VoteHistory[1].Choice[0], 0);
}

// A student's per-question fields are views of the values kept together for
// each question: each field keeps its own value, and a copy of a record
// (a resumed row replaces one) holds values of its own.
TEST(VoteTables, AStudentsFieldsKeepTheirOwnValuesAndACopyItsOwn)
{
    StudentRecord r;
    r.Answer[3] = 2;
    r.FirstAnswer[3] = 4;
    r.Attempts[3] = 7;
    r.AnswerTime[3] = 1.5;
    r.FirstTime[3] = 0.25;
    r.Score[3] = 9;
    EXPECT_EQ(r.Questions[3].Answer, 2);
    EXPECT_EQ(r.Questions[3].FirstAnswer, 4);
    EXPECT_EQ(r.Questions[3].Attempts, 7);
    EXPECT_EQ(r.Questions[3].AnswerTime, 1.5);
    EXPECT_EQ(r.Questions[3].FirstTime, 0.25);
    EXPECT_EQ(r.Questions[3].Score, 9);
    EXPECT_EQ(r.Answer[2], 0);

    StudentRecord copy = r;
    copy.Answer[3] = 5;
    EXPECT_EQ(r.Answer[3], 2);
    EXPECT_EQ(copy.Attempts[3], 7);
    r = StudentRecord{};
    EXPECT_EQ(r.Attempts[3], 0);
    EXPECT_EQ(copy.Answer[3], 5);
    copy = r;
    EXPECT_EQ(copy.Answer[3], 0);
}

} // namespace
} // namespace quibbo
