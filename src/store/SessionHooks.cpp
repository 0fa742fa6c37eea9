#include "store/SessionHooks.h"

namespace quibbo {

namespace {
TimingFileWriter noTiming;
WebVoteFetcher noWebVotes;
QuitMinimiseButtons noButtons;
SettingsToParameters noSettings;
} // namespace

SessionHooks::SessionHooks()
    : timing(&noTiming), webVotes(&noWebVotes), buttons(&noButtons), settings(&noSettings)
{
}

} // namespace quibbo
