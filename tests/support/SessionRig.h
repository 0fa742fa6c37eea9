#pragma once
// A session on fakes with no program and no window: the fake clock, scripted
// message boxes, the store and the program-wide state, owned here as the
// program owns them, and the session over them. BaseRig adds the base link
// and the steps of start-up and of the question cycle that drive it.
#include "base/BaseSystem.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Modals.h"
#include "platform/Screen.h"
#include "store/Session.h"
#include "store/SessionState.h"
#include "store/Store.h"
#include "support/Fakes.h"

#include <string>

namespace quibbo::test {

struct SessionRig {
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Modals modals;
    Screen screen;
    Store store{clock, messages};
    CommandBarState bar;
    WindowFlags flags;
    ProgramHooks hooks;
    CmsRosterReader* cmsRosterReader = nullptr;
    QuestionClockState questionClock;
    GraphicsState graphics;
    Session session{clock, messages, modals, screen, store, bar, questionClock, graphics, flags, hooks,
                    cmsRosterReader};
};

struct BaseRig : SessionRig {
    BaseSystem base{session};

    // Start-up's part: the base opened and programmed, numbering reset.
    void StartUp()
    {
        bar.FoundBase = base.link.OpenBase() ? 1 : -1;
        if (bar.FoundBase == 1)
            base.link.ConfigureBase();
        base.link.ResetBufferNumbering();
    }

    // The question cycle's part of a start: the record filled, the counter
    // raised, voting started (the next tick starts the poll at the base).
    void StartQuestion(const std::string& title = "Q")
    {
        SessionTables& s = store.session;
        s.Question(s.NextQuestionNumber).Title = title;
        ++s.NextQuestionNumber;
        base.tick.StartVoting();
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
