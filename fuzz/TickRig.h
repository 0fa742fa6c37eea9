#pragma once
// A program on the fake clock whose base link talks to the transport a
// target gives it, with the program's session log writer behind the tick's
// stop, as the command bar wires it.
#include "FuzzCourse.h"

#include "base/BaseSystem.h"
#include "app/Program.h"
#include "store/SessionLog.h"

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

struct TickRig {
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program{PlatformServices{clock, messages}};
    BaseSystem& base = program.base;
    Store& store = program.store;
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
        program.bar = CommandBarState{};
        program.hooks = ProgramHooks{};
        program.questionClock = QuestionClockState{};
        program.graphics = GraphicsState{};
        program.flags = WindowFlags{};
        program.web = WebState{};
        program.cmsRosterReader = nullptr;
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
        program.bar.FoundBase = base.link.OpenBase() ? 1 : -1;
        if (program.bar.FoundBase == 1)
            base.link.ConfigureBase();
        base.link.ResetBufferNumbering();
    }

    // The question cycle's start: the record filled, the counter raised,
    // voting started (the next tick starts the poll at the base).
    void StartQuestion(const std::string& title)
    {
        SessionTables& s = store.session;
        s.Question(s.NextQuestionNumber).Title = title;
        ++s.NextQuestionNumber;
        base.tick.StartVoting();
    }

    void Tick()
    {
        clock.Advance(80);
        base.tick.tmrCheckUSB_Timer();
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
