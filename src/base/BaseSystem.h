#pragma once
// Everything of the base-station link for one run: the transport, the
// link's state, the USB trace, the hooks into the windows, and the parts
// that talk to the base (link), record votes and run the polling tick.
#include "base/BaseHooks.h"
#include "base/BaseLink.h"
#include "base/BasePort.h"
#include "base/BaseState.h"
#include "base/PollingTick.h"
#include "base/UsbTrace.h"
#include "base/VoteRecorder.h"
#include "store/Shared.h"
#include "store/StoreHooks.h"
#include "store/Store.h"

#include <functional>
#include <memory>

namespace quibbo {

class BaseTransport;
class Clock;
class Timer;
class MessageBoxes;

class BaseSystem final : public BasePort {
public:
    // The link shows what it does in the results, the registration screens,
    // the command bar and the diagnostic read-outs given here; the end of a
    // question writes the timing file with `timing` and fetches the web votes
    // with `webVotes`, with the bar's Quit and Minimise off meanwhile. All
    // outlive it.
    BaseSystem(Shared& session, ResultsDisplay& display, RegistrationScreens& registration, BarView& bar,
               BaseDiagnostics& diagnostics, TimingFileWriter& timing, WebVoteFetcher& webVotes);
    // The same with the command bar made while the link is made: `makeBar`
    // is given the link's port, which the bar keeps and calls once the link
    // is made, and returns the bar (which outlives the link).
    using MakeBar = std::function<BarView&(BasePort& port)>;
    BaseSystem(Shared& session, ResultsDisplay& display, RegistrationScreens& registration,
               const MakeBar& makeBar, BaseDiagnostics& diagnostics, TimingFileWriter& timing,
               WebVoteFetcher& webVotes);
    ~BaseSystem() override;
    BaseSystem(const BaseSystem&) = delete;
    BaseSystem& operator=(const BaseSystem&) = delete;

    Shared& session;
    Store& store;
    Clock& clock;
    MessageBoxes& messages;

    BaseHooks hooks;
    // What the end of a question calls: the tick's at a stop and at a quit,
    // and the program's at its end.
    const QuestionEndCalls questionEnd;
    BaseState state;
    UsbTrace trace;

    // The base the link talks to: one the program owns (MakeBaseTransport)
    // or one a test lends. None: no base is ever found.
    void InstallTransport(std::unique_ptr<BaseTransport> transport);
    void UseTransport(BaseTransport* transport);
    BaseTransport* transport() const { return transport_; }

    // LogUSBLevel from the parameter row "LogUSBLevel" (default 1); a value
    // that is no whole number keeps 1.
    void LoadLogUSBLevel();
    // Opens SessionData/usbdat.log of the course once per run.
    bool OpenUsbTrace();

    // The diagnostic read-outs when a window shows them, else null.
    BaseDiagnostics* diag() const { return hooks.diagnostics.Enabled() ? &hooks.diagnostics : nullptr; }

    BaseLink link;
    VoteRecorder votes;
    PollingTick tick;

    // The 80 ms poll of the base (tmrCheckUSB): each timeout runs one tick.
    // Made by the program's first call; until then the link is driven by
    // hand (the tests) and switching the poll only notes it.
    Timer& PollTimer();
    // Whether the poll was last switched on (it starts on).
    bool PollTimerOn() const { return pollOn_; }
    // The quit request, which the next tick serves. A poll held off (the
    // minimised bar) is switched on again for it, so the quit never waits
    // for a tick that does not come; one under way serves it itself.
    void RequestQuit();

    // ---- BasePort: what the command bar and its clock ask of the link
    void SetLcdLine1(const std::string& text) override;
    void ShowPercentagesOnLcd() override;
    void ResetBufferNumbering() override;
    // Never starts again once the program ended.
    void SetPollTimerEnabled(bool on) override;
    int AnswerTallyVoters() const override;
    bool NewVotesFlag() const override;
    void ClearNewVotesFlag() override;
    std::int32_t QuestionStartSecond() const override;

private:
    std::unique_ptr<Timer> pollTimer_;
    bool pollOn_ = true;
    std::unique_ptr<BaseTransport> owned_;
    BaseTransport* transport_ = nullptr;
};

} // namespace quibbo
