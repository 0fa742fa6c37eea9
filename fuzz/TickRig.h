#pragma once
// The base link on a session over the fakes, talking to the transport a
// target gives it; the tick's stop writes the session log as in the
// program.
#include "FuzzCourse.h"

#include "store/SessionLog.h"
#include "support/SessionRig.h"

namespace quibbo::fuzz {

struct TickRig : test::BaseRig {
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
        baseActivity = BaseActivity{};
        channel = BaseChannel{};
        remotes = RemoteRoles{};
        startUp = StartUpFlags{};
        preferences = PreferencesFlags{};
        gridFlags = GridFlags{};
        questionClock = QuestionClockState{};
        graphics = GraphicsState{};
        cmsRosterReader = nullptr;
        barView = test::RecordingBarView{};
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
        StopQuestion();
        Tick();
    }
};

} // namespace quibbo::fuzz
