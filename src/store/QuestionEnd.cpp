#include "store/QuestionEnd.h"

#include "store/SessionLog.h"
#include "platform/Clock.h"
#include "store/Store.h"

#include <QDateTime>
#include <QLocale>

#include <exception>
#include <string>

namespace quibbo {

bool EndQuestion(Store& store, const QuestionEndCalls& calls, int question)
{
    if (question < 1)
        return false;
    calls.timing.WriteTimingFile(question);
    calls.buttons.SetQuitAndMinimiseEnabled(false);
    bool ok = false;
    try {
        calls.webVotes.FetchWebVotes(question);
        store.LoggedQuestions = question;
        ok = WriteSessionLog(store, question);
    } catch (const std::exception& e) {
        if (store.log.Above(0))
            store.log.LogEvent(std::string("Error writing session log: ") + e.what());
        ShowSessionLogFailure(store);
    }
    calls.buttons.SetQuitAndMinimiseEnabled(true);
    store.tables.AnonymousQuestion = false;
    return ok;
}

bool RewriteSessionLog(Store& store) { return WriteSessionLog(store, store.LoggedQuestions); }

std::string TimeOfDayText(const QDateTime& t)
{
    return QLocale::c().toString(t.time(), QStringLiteral("h:mm:ss AP")).toStdString();
}

void StampStopTime(Store& store, int question)
{
    if (question >= 1 && VoteTables::ValidQuestion(question))
        store.tables.Question(question).StopTime = TimeOfDayText(store.clock.Now());
}

} // namespace quibbo
