#include "store/Store.h"

#include "store/Text.h"

namespace quibbo {

Store::Store(Clock& c, MessageBoxes& m)
    : clock(c), messages(m), log(c), params(log), registrations(log, m)
{
}

bool Store::IsK12() const { return SameText(ProgramName, kK12ProgramName); }

} // namespace quibbo
