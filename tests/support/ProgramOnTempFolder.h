#pragma once
// A whole program on fakes whose program folder is a fresh temporary folder,
// the course folder the same until a test moves it: the fake clock, the
// message boxes (scripted, or real ones run through the program's modal
// windows) and, when asked, the simulated base behind the base link.
#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SimulatedBase.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace quibbo::test {

struct ProgramSetup {
    QDateTime start = FakeClock::DefaultStart();
    // Real message boxes, run through the program's modal windows, rather
    // than scripted answers.
    bool realMessageBoxes = false;
    // The base link talks to the simulated base (else to none).
    bool simulatedBase = false;
    // The end of a question fetches the web votes with this (else with the
    // program's web client).
    WebVoteFetcher* webVotes = nullptr;
};

class ProgramOnTempFolder : public ::testing::Test {
protected:
    explicit ProgramOnTempFolder(ProgramSetup setup = {})
        : clock(setup.start),
          program(PlatformServices{clock, setup.realMessageBoxes ? static_cast<MessageBoxes&>(boxes) : messages},
                  ProgramStandIns{.webVotes = setup.webVotes})
    {
        program.store.ProgramFolder = dir.path();
        program.store.CourseFolder = dir.path();
        if (setup.realMessageBoxes)
            boxes.UseModals(&program.modals);
        if (setup.simulatedBase)
            program.base.UseTransport(&base);
    }

    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    QtMessageBoxes boxes;
    SimulatedBase base{clock};
    Program program;
};

} // namespace quibbo::test
