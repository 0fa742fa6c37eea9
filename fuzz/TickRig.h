#pragma once
// The base link on a session over the fakes, talking to the transport a
// target gives it, with the program's session log writer behind the tick's
// stop, as the command bar wires it.
#include "FuzzCourse.h"

#include "store/SessionLog.h"
#include "support/SessionRig.h"

namespace quibbo::fuzz {

struct LogWriter final : SessionLogWriter {
    explicit LogWriter(Store& s) : store(s) {}
    Store& store;
    void WriteSessionLog() override { quibbo::WriteSessionLog(store); }
    void WriteRawSessionLog() override
    {
        UseQuitCopyName(store);
        quibbo::WriteSessionLog(store);
    }
};

struct TickRig : test::BaseRig {
    LogWriter writer{store};

    // The process's rig, put back into the state of a new run (see
    // FreshStore): no base, no question, nothing on the bar.
    static TickRig& Fresh()
    {
        static TickRig rig;
        rig.reset();
        return rig;
    }

    void reset()
    {
        ResetServices(clock, messages);
        ResetStore(store);
        bar = CommandBarState{};
        hooks = ProgramHooks{};
        questionClock = QuestionClockState{};
        graphics = GraphicsState{};
        flags = WindowFlags{};
        cmsRosterReader = nullptr;
        base.hooks = BaseHooks{};
        base.hooks.sessionLog = &writer;
        base.state = BaseState{};
        base.UseTransport(nullptr);
        base.votes.ForgetSlots();
    }

    // What start-up does with the base: found, programmed, numbering reset.
    void StartUp(BaseTransport& transport)
    {
        base.UseTransport(&transport);
        BaseRig::StartUp();
    }

    // STOP: the next tick stops the poll at the base, reads the last votes
    // and writes the session log.
    void Stop()
    {
        base.state.StopRequest = true;
        Tick();
    }
};

} // namespace quibbo::fuzz
