#pragma once
// A session on fakes with no program and no window: the fake clock, scripted
// message boxes, and the session's values made on them as the program makes
// its own. BaseRig adds the base link
// and the steps of start-up and of the question cycle that drive it.
#include "base/BaseSystem.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/SharedValues.h"
#include "support/Fakes.h"
#include "support/QuietScreens.h"
#include "support/RecordingBarView.h"

#include <string>

namespace quibbo::test {

// The fakes come first: the session's values are made on them.
struct PlatformFakes {
    FakeClock clock;
    ScriptedMessageBoxes messages;
};

struct SessionRig : PlatformFakes, SharedValues {
    SessionRig() : SharedValues(clock, messages) {}
};

struct BaseRig : SessionRig {
    // The tick alone: the clock's step after it, which writes the base's
    // display once a second, has its own tests and does nothing here. The
    // link shows its work in `display`, `registration`, `bar` and
    // `diagnostics`, or, without them, in the rig's own quiet ones. The end
    // of a question writes the session log and calls `timing`, or nothing.
    BaseRig() : base(session, quiet.results, quiet.registration, barView, quiet.diagnostics, quiet.end, quiet.end)
    {
        base.tick.clockStep = [] {};
    }
    explicit BaseRig(ResultsDisplay& display)
        : base(session, display, quiet.registration, barView, quiet.diagnostics, quiet.end, quiet.end)
    {
        base.tick.clockStep = [] {};
    }
    BaseRig(ResultsDisplay& display, BarView& bar, TimingFileWriter& timing)
        : base(session, display, quiet.registration, bar, quiet.diagnostics, timing, quiet.end)
    {
        base.tick.clockStep = [] {};
    }
    BaseRig(ResultsDisplay& display, RegistrationScreens& registration, BarView& bar, BaseDiagnostics& diagnostics,
            TimingFileWriter& timing)
        : base(session, display, registration, bar, diagnostics, timing, quiet.end)
    {
        base.tick.clockStep = [] {};
    }

    QuietScreens quiet;
    // The bar the link shows on, unless the rig is given one.
    RecordingBarView barView;
    BaseSystem base;

    // Start-up's part: the base opened and programmed, numbering reset.
    void StartUp()
    {
        base.state.FoundBase = base.link.OpenBase() ? 1 : -1;
        if (base.state.FoundBase == 1)
            base.link.ConfigureBase();
        base.link.ResetBufferNumbering();
    }

    // The question cycle's part of a start: the record filled, the counter
    // raised, voting started (the next tick starts the poll at the base).
    void StartQuestion(const std::string& title = "Q")
    {
        VoteTables& s = store.tables;
        s.Question(s.NextQuestionNumber).Title = title;
        ++s.NextQuestionNumber;
        base.tick.StartVoting();
    }

    // The question cycle's part of a stop: the question is stopping and
    // the next tick stops the poll at the base and ends the question.
    void StopQuestion()
    {
        base.state.Phase = QuestionPhase::Stopping;
        base.state.StopRequest = true;
    }

    // The polling tick, on its 80 ms timer.
    void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            clock.Advance(80);
            base.tick.tmrCheckUSB_Timer();
        }
    }
};

} // namespace quibbo::test
