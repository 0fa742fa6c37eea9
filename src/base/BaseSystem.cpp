/*
 * Builds the link's parts around the shared session and serves the command bar's port by
 * forwarding to the link or reading the link's state. The poll timer is made on first request and
 * bound to the tick. Until then, switching the poll only records the wish, and once the program
 * has ended nothing switches it. The transport is either owned here or borrowed from a caller.
 */
#include "base/BaseSystem.h"

#include "platform/BaseTransport.h"
#include "platform/Clock.h"
#include "store/Text.h"

namespace quibbo {

// Wraps the given bar in a maker that ignores the port, so both constructors share one member
// list.
BaseSystem::BaseSystem(Shared& s, ResultsDisplay& display, RegistrationScreens& registration, BarView& barView,
                       BaseDiagnostics& diagnostics, TimingFileWriter& timing, WebVoteFetcher& webVotes)
    : BaseSystem(s, display, registration, [&barView](BasePort&) -> BarView& { return barView; }, diagnostics,
                 timing, webVotes)
{
}

// Order matters here: hooks is built before questionEnd, which takes hooks.bar. makeBar receives
// this object as a port before link, votes and tick exist, so the bar must not call the port until
// construction ends.
BaseSystem::BaseSystem(Shared& s, ResultsDisplay& display, RegistrationScreens& registration,
                       const MakeBar& makeBar, BaseDiagnostics& diagnostics, TimingFileWriter& timing,
                       WebVoteFetcher& webVotes)
    : session(s), store(s.store), clock(s.clock), messages(s.messages),
      hooks{display, registration, makeBar(*this), diagnostics}, questionEnd{timing, webVotes, hooks.bar},
      link(*this), votes(*this), tick(*this)
{
}

BaseSystem::~BaseSystem() = default;

Timer& BaseSystem::PollTimer()
{
    if (!pollTimer_) {
        pollTimer_ = std::make_unique<Timer>(clock);
        pollTimer_->setInterval(PollingTick::kIntervalMs);
        QObject::connect(pollTimer_.get(), &Timer::timeout, [this] { tick.tmrCheckUSB_Timer(); });
    }
    return *pollTimer_;
}

void BaseSystem::SetPollTimerEnabled(bool on)
{
    if (state.Terminated)
        return;
    pollOn_ = on;
    // Before PollTimer has made the timer, only pollOn_ changes.
    if (!pollTimer_)
        return;
    if (on)
        pollTimer_->start(PollingTick::kIntervalMs);
    else
        pollTimer_->stop();
}

void BaseSystem::RequestQuit()
{
    state.QuitRequest = true;
    // With the poll held off and no tick under way, nothing would read QuitRequest. A running tick
    // reads it itself in ServiceRequests.
    if (!pollOn_ && !tick.Running())
        SetPollTimerEnabled(true);
}

void BaseSystem::SetLcdLine1(const std::string& text) { link.SetLcdLine1(text); }
void BaseSystem::ShowPercentagesOnLcd() { link.ShowPercentagesOnLcd(); }
void BaseSystem::ResetBufferNumbering() { link.ResetBufferNumbering(); }
int BaseSystem::AnswerTallyVoters() const { return state.AnswerTally[0]; }
bool BaseSystem::NewVotesFlag() const { return state.NewVotesFlag; }
void BaseSystem::ClearNewVotesFlag() { state.NewVotesFlag = false; }
std::int32_t BaseSystem::QuestionStartSecond() const { return state.QuestionStartSecond; }

void BaseSystem::InstallTransport(std::unique_ptr<BaseTransport> t)
{
    // Replaces any earlier owned transport, which is destroyed here.
    owned_ = std::move(t);
    transport_ = owned_.get();
}

void BaseSystem::UseTransport(BaseTransport* t)
{
    // A borrowed transport drops any owned one; the caller keeps ownership and must keep it alive
    // while the link uses it.
    owned_.reset();
    transport_ = t;
}

void BaseSystem::LoadLogUSBLevel()
{
    // Example: "2" gives 2, while "abc" or a missing row gives the default 1.
    trace.LogUSBLevel = static_cast<std::int16_t>(ToInt16Or(store.params.GetParameter("LogUSBLevel", "1"), 1));
}

bool BaseSystem::OpenUsbTrace() { return trace.Open(store.SessionDataFolder() / "usbdat.log"); }

} // namespace quibbo
