#include "base/BaseHooks.h"

#include "base/BaseState.h"
#include "base/VoteRecorder.h"

namespace quibbo {

namespace {
// No bar yet: nothing shows.
class NoBar final : public BarView {
public:
    std::string StartCaption() const override { return {}; }
    bool StartEnabled() const override { return false; }
    void SetMenuArrowEnabled(bool) override {}
    void SetMinimiseEnabled(bool) override {}
    void UnloadMenu() override {}
    bool HoldClockFold() override { return false; }
    void FoldClockLater() override {}
    void ShowPollStopped() override {}
    QPoint Place() const override { return {}; }
    void MoveTo(QPoint) override {}
    QPoint MakeRoomBelow(int) override { return {}; }
    void SetStartCaption(const std::string&) override {}
    void SetStartEnabled(bool) override {}
    void SetDisplayCaption(const std::string&) override {}
    void SetSessionButtonsEnabled(bool) override {}
    void AddTimeToCountdown() override {}
    void ShowResultsShown(bool) override {}
    void SetVoteCount(const std::string&) override {}
    void ShowVoteCountAndRoster() override {}
    void TStop_Set() override {}
    void ShowClock() override {}
    void SetClockCaption(const std::string&) override {}
    void SetClockColor(std::uint32_t) override {}
    bool CountdownEnding() const override { return false; }
    void StartCountdownEnd() override {}
};

NoBar gNoBar;
} // namespace

BaseHooks::BaseHooks(ResultsDisplay& d, RegistrationScreens& r, BaseDiagnostics& diag)
    : display(d), registration(r), bar(&gNoBar), diagnostics(diag)
{
}

void BaseHooks::ForgetBar() { bar = &gNoBar; }

bool ResultsDisplay::ShowGridVote(int slot, const std::string& caption, int choice, bool showVotes)
{
    std::uint32_t color = kColorWhite;
    if (!showVotes && !GridCellColor(slot, color))
        return false;
    return SetGridCell(slot, caption, NextGridColor(color, choice, showVotes));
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
