#include "store/Store.h"

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Text.h"

namespace quibbo {

Store::Store(Clock& c, MessageBoxes& m)
    : clock(c), messages(m), log(c), params(log), registrations(log, m)
{
    // The instructor is told from the event loop, not from inside whatever
    // was being logged (a tick's wait, the end of the program).
    log.onFailure = [this, alive = std::weak_ptr<const int>(alive_)](const std::string& notice) {
        clock.Post([this, alive, notice] {
            if (alive.lock())
                messages.Show(notice, MsgButtons::Ok, MsgIcon::Exclamation);
        });
    };
}

bool Store::IsK12() const { return SameText(ProgramName, kK12ProgramName); }

} // namespace quibbo
