#include "store/QuestionEnd.h"

#include "store/SessionLog.h"
#include "store/Store.h"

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

} // namespace quibbo
