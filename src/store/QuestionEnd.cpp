/*
 * Ends a question in one of two ways that share writeEnd: after awaiting web votes through
 * calls.webVotes, or at once after stopping that wait. Both write the timing file and turn
 * Minimise off before the log write, and writeEnd turns it back on.
 */
#include "store/QuestionEnd.h"

#include "store/SessionLog.h"
#include "platform/Clock.h"
#include "store/Store.h"

#include <QDateTime>
#include <QLocale>

#include <exception>
#include <string>

namespace quibbo {

namespace {

// The end's write, once the web votes are merged or given up.
bool writeEnd(Store& store, const QuestionEndCalls& calls, int question)
{
    // Set before the write so that RewriteSessionLog later writes the same questions.
    store.LoggedQuestions = question;
    const bool ok = WriteSessionLog(store, question);
    calls.buttons.SetMinimiseEnabled(true);
    store.tables.AnonymousQuestion = false;
    return ok;
}

} // namespace

void EndQuestionAwaitingWebVotes(Store& store, const QuestionEndCalls& calls, int question,
                                 std::function<void(bool written)> then)
{
    if (question < 1) {
        then(false);
        return;
    }
    calls.timing.WriteTimingFile(question);
    calls.buttons.SetMinimiseEnabled(false);
    // store is captured by reference, so it must outlive a call run later from the event loop;
    // calls and then are held by the closure.
    auto rest = [&store, calls, question, then = std::move(then)] { then(writeEnd(store, calls, question)); };
    bool awaited = false;
    try {
        awaited = calls.webVotes.FetchWebVotes(question, rest);
    } catch (const std::exception& e) {
        if (store.log.Above(0))
            store.log.LogEvent(std::string("Error fetching the web votes: ") + e.what());
    }
    // rest runs now when the fetcher does not take it, or when it throws.
    if (!awaited)
        rest();
}

bool EndQuestionGivingUpWebVotes(Store& store, const QuestionEndCalls& calls, int question)
{
    if (question < 1)
        return false;
    calls.webVotes.StopWaiting();
    calls.timing.WriteTimingFile(question);
    calls.buttons.SetMinimiseEnabled(false);
    return writeEnd(store, calls, question);
}

bool RewriteSessionLog(Store& store) { return WriteSessionLog(store, store.LoggedQuestions); }

std::string TimeOfDayText(const QDateTime& t)
{
    // The C locale keeps AM and PM fixed whatever the system locale; "h" gives no leading zero, as
    // in "9:05:00 AM".
    return QLocale::c().toString(t.time(), QStringLiteral("h:mm:ss AP")).toStdString();
}

void StampStopTime(Store& store, int question)
{
    if (question >= 1 && VoteTables::ValidQuestion(question))
        store.tables.Question(question).StopTime = TimeOfDayText(store.clock.Now());
}

} // namespace quibbo
