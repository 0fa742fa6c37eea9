#include "base/BaseHooks.h"

#include "base/BaseState.h"

namespace quibbo {

namespace {
ResultsDisplay gNoDisplay;
RegistrationScreens gNoRegistration;
CommandBarView gNoBar;
InstructorRemote gNoInstructor;
BaseDiagnostics gNoDiagnostics;
} // namespace

BaseHooks::BaseHooks()
    : display(&gNoDisplay), registration(&gNoRegistration), bar(&gNoBar),
      instructor(&gNoInstructor), diagnostics(&gNoDiagnostics)
{
}

bool InstructorKeyDebounce::Accept(std::int16_t key, std::int64_t nowMs)
{
    if (any && key == LastKey && nowMs - LastTickMs <= kRepeatMs)
        return false;
    any = true;
    LastTickMs = nowMs;
    LastKey = key;
    return true;
}

} // namespace quibbo
