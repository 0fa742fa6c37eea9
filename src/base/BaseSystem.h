#pragma once
// Everything of the base-station link for one run: the transport, the
// link's state, the USB trace, the hooks into the windows, and the parts
// that talk to the base (link), record votes and run the polling tick.
#include "base/BaseHooks.h"
#include "base/BaseLink.h"
#include "base/BaseState.h"
#include "base/PollingTick.h"
#include "base/UsbTrace.h"
#include "base/VoteRecorder.h"
#include "store/Session.h"
#include "store/Store.h"

#include <functional>
#include <memory>

namespace quibbo {

class BaseTransport;
class Clock;
class MessageBoxes;

class BaseSystem {
public:
    explicit BaseSystem(Session& session);
    BaseSystem(const BaseSystem&) = delete;
    BaseSystem& operator=(const BaseSystem&) = delete;

    Session& session;
    Store& store;
    CommandBarState& bar;
    Clock& clock;
    MessageBoxes& messages;

    BaseHooks hooks;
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
    BaseDiagnostics* diag() const { return hooks.diagnostics->Enabled() ? hooks.diagnostics : nullptr; }

    BaseLink link;
    VoteRecorder votes;
    PollingTick tick;

private:
    std::unique_ptr<BaseTransport> owned_;
    BaseTransport* transport_ = nullptr;
};

} // namespace quibbo
