#include "store/QuestionEnd.h"

#include "store/SessionLog.h"
#include "store/Store.h"

#include <exception>
#include <string>

namespace quibbo {

bool EndQuestion(Store& store, int question)
{
    if (question < 1)
        return false;
    store.hooks.timing->WriteTimingFile(question);
    store.hooks.buttons->SetQuitAndMinimiseEnabled(false);
    bool ok = false;
    try {
        store.hooks.webVotes->FetchWebVotes(question);
        ok = WriteSessionLog(store, question);
    } catch (const std::exception& e) {
        if (store.log.Above(0))
            store.log.LogEvent(std::string("Error writing session log: ") + e.what());
        ShowSessionLogFailure(store);
    }
    store.hooks.buttons->SetQuitAndMinimiseEnabled(true);
    store.session.AnonymousQuestion = false;
    return ok;
}

} // namespace quibbo
