/*
 * Points each new SessionHooks at shared do-nothing defaults, so the store can call any hook
 * before the program installs its own.
 */
#include "store/SessionHooks.h"

namespace quibbo {

namespace {
TimingFileWriter noTiming;
WebVoteFetcher noWebVotes;
QuitMinimiseButtons noButtons;
} // namespace

SessionHooks::SessionHooks()
    : timing(&noTiming), webVotes(&noWebVotes), buttons(&noButtons)
{
}

} // namespace quibbo
