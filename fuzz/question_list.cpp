// QuestionList.csv as the welcome screen and the resume read it: the
// predefined questions of the question box, each title with its answer,
// which the answer key then holds.
#include "FuzzCourse.h"

#include "store/QuestionList.h"

using namespace quibbo;
using namespace quibbo::fuzz;

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearCourse();
    PutCourseFile("QuestionList.csv", AsText(data, size));
    CourseStore& c = FreshStore();
    Store& store = c.store;
    LoadQuestionList(store.QuestionListFile, store.predefined, store.questionTitles);
    // The question box takes each title with its answer into the key.
    for (const TitleListItem& item : store.questionTitles) {
        if (!PredefinedQuestionTable::ValidRow(item.ItemData))
            Mismatch("title list row", "a row of the table", std::to_string(item.ItemData));
        const PredefinedQuestion& q = store.predefined.Row(item.ItemData);
        store.answers.SetCorrectAnswer(q.Title, AnswerNumber(q.Answer));
        ExpectSame("answer key of " + q.Title, AnswerNumber(q.Answer), store.answers.GetCorrectAnswer(q.Title));
    }
    return 0;
}
