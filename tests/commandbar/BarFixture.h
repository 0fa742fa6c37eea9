#pragma once
// A command bar on a fresh program with a fake clock, scripted message boxes,
// a course folder of its own and a base link that records what it is told.
#include "app/Program.h"
#include "base/QuestionClock.h"
#include "commandbar/frmCommand.h"
#include "controls/CustomButton.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Text.h"
#include "support/TempDir.h"
#include "support/Fakes.h"
#include "support/FakeBarWindows.h"
#include "support/RecordingBasePort.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quibbo::test {

class BarFixture : public ::testing::Test {
protected:
    BarFixture() : program(PlatformServices{clock, messages})
    {
        program.store.CourseFolder = dir.path();
        bar = std::make_unique<frmCommand>(program.session, base, windows);
        bar->SetUpButtons();
        bar->cmdStart->SetText("START");
        bar->ApplyButtonFont();
    }

    void UseSize(const char* size)
    {
        program.store.settings.COMMANDBARSIZE = size;
        bar->ApplyBarSize();
        bar->HideClock();
    }

    // What the start of voting does to the clock.
    void StartPoll(const char* timer)
    {
        program.store.settings.TIMER = timer;
        base.startSecond = static_cast<std::int32_t>(RoundHalfEven(clock.SecondsSinceMidnight()));
        program.questionClock.LastClockSecond = 0;
        bar->SetTimerCaption("Wait");
        bar->TStop_Set();
        bar->ShowClock();
        program.baseActivity.Polling = true;
    }

    void Tick(int ms = 80)
    {
        clock.Advance(ms);
        ServeClockStep(program.session, base, *bar, screens, screens);
    }

    std::string Caption() const { return bar->lblTimer->text().toStdString(); }

    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Program program;
    RecordingBasePort base;
    // The results windows DISPLAY / HIDE and minimise reach.
    FakeBarWindows windows;
    ClockStepScreens screens;
    std::unique_ptr<frmCommand> bar;
};

} // namespace quibbo::test
