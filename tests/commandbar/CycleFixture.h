#pragma once
// A whole question cycle on a fresh program: the command bar, the results
// window, the question cycle and the instructor's remote wired to the base
// link, which talks to the simulated base on a fake clock. Modal windows are
// played by scripts, so no test blocks; the tick is called by hand.
#include "CycleDoubles.h"
#include "store/RemoteId.h"
#include "commandbar/CycleDialogWindows.h"
#include "commandbar/InstructorKeys.h"
#include "app/Program.h"
#include "commandbar/QuestionCycle.h"
#include "commandbar/frmCommand.h"
#include "commandbar/frmCommandMinimize.h"
#include "commandbar/frmNewQuestion.h"
#include "commandbar/frmWarnBaseCode.h"
#include "controls/CustomButton.h"
#include "display/DisplayWindows.h"
#include "display/frmHistogram.h"
#include "platform/Clock.h"
#include "platform/KeySender.h"
#include "platform/MessageBoxes.h"
#include "platform/SimulatedBase.h"
#include "store/CourseSettings.h"
#include "store/SessionLog.h"
#include "store/Text.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quibbo::test {

// The results window, and a grid that records its cells.
struct ResultsView final : GridCells {
    explicit ResultsView(Program& p) : program(p) {}
    Program& program;
    void SetMyQuestion(int q) override { Display(program).Histogram().MyQuestion = static_cast<std::int16_t>(q); }
    void TestData() override { Display(program).Histogram().TestData(); }
};

// The results display as the cycle sees it, with the grid's colour key
// recorded instead of redrawn.
struct GridKeyRecorder final : CycleChartView {
    GridKeyRecorder(CycleChartView& d, std::function<void()> key) : display(d), fireLoadAgain(std::move(key)) {}
    CycleChartView& display;
    std::function<void()> fireLoadAgain;
    bool ResultsShown() const override { return display.ResultsShown(); }
    bool ToggleResults() override { return display.ToggleResults(); }
    int ShownQuestion() const override { return display.ShownQuestion(); }
    void SetCompareEnabled(bool enabled) override { display.SetCompareEnabled(enabled); }
    void ClearAnswerMarks() override { display.ClearAnswerMarks(); }
    void ShowAskedQuestion(int q, const std::string& title) override { display.ShowAskedQuestion(q, title); }
    void MarkStoredAnswer() override { display.MarkStoredAnswer(); }
    void RedrawWithStoredAnswer() override { display.RedrawWithStoredAnswer(); }
    void FireLoadAgain() override { fireLoadAgain(); }
};

class CycleFixture : public ::testing::Test {
protected:
    CycleFixture() : CycleFixture(Deferred{}) { MakeCycle(onTheFly, web); }

    // Everything but the question cycle: a fixture that gives the cycle its
    // own on-the-fly window or web reports makes it with MakeCycle.
    struct Deferred {};
    explicit CycleFixture(Deferred)
        : program(PlatformServices{clock, messages}, {.linkResults = &results, .timing = &logWriter}), store(program.store), base(program.base), sim(clock)
    {
        PrepareCycleCourse(store, dir.path());
        base.UseTransport(&sim);

        bar = program.commandBar.get();
        bar->SetUpButtons();
        bar->cmdStart->SetText("START");
        bar->ApplyBarSize();

        dialogs = std::make_unique<CycleDialogWindows>(program.session, Display(program));
    }

    void MakeCycle(OnTheFlyWindow& fly, WebPollReports& reports)
    {
        cycleChart = std::make_unique<GridKeyRecorder>(
            Display(program), [this] { gridKeyShowsVotes.push_back(program.session.GridShowsVotes()); });
        cycle = std::make_unique<QuestionCycle>(program.session, base, *cycleChart, *bar, *dialogs, fly, reports);
        program.modals.onShown = [this](QDialog& d) { PlayModal(d); };
        instructorKeys = std::make_unique<InstructorKeys>(program.session, Display(program), *bar, *cycle, arrows);
        ConnectQuestionCycle(base, *bar, *cycle, *instructorKeys);

        program.base.state.FoundBase = base.link.OpenBase() ? 1 : -1;
        base.link.ConfigureBase();
        base.link.ResetBufferNumbering();
        clock.onWait = [this](double ms) {
            if (sim.Polling() && roundStart < 0)
                roundStart = clock.TickMs() - static_cast<std::int64_t>(ms + 0.999);
            if (!sim.Polling())
                roundStart = -1;
        };
    }

    ~CycleFixture() override
    {
        instructorKeys.reset();
        cycle.reset();
        dialogs.reset();
        program.display.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- Modal windows ------------------------------------------------------
    // Each modal window runs its own event loop; once it shows, it takes
    // the next script. A window the script leaves open is a fault (the
    // instructor would have to close it): it is closed so the test goes on.
    void PlayModal(QDialog& d)
    {
        modalShown.push_back(d.objectName().toStdString());
        if (modalScript.empty()) {
            ADD_FAILURE() << "no script for " << modalShown.back();
        } else {
            auto play = std::move(modalScript.front());
            modalScript.pop_front();
            play(d);
        }
        if (d.isVisible()) {
            ADD_FAILURE() << modalShown.back() << " left open";
            d.reject();
        }
    }
    void ScriptBox(std::function<void(frmNewQuestion&)> play)
    {
        modalScript.push_back([play = std::move(play)](QDialog& d) { play(static_cast<frmNewQuestion&>(d)); });
    }
    // Ok on what the box preselected.
    void ScriptBoxOk()
    {
        ScriptBox([](frmNewQuestion& box) { box.cmdOK_Click(); });
    }
    void ScriptBoxCancel()
    {
        modalScript.push_back([](QDialog& d) { static_cast<frmNewQuestion&>(d).CmdCancel_Click(); });
    }
    void ScriptAlertClose(bool warnAgain = true)
    {
        modalScript.push_back([warnAgain](QDialog& d) {
            auto& alert = static_cast<frmWarnBaseCode&>(d);
            alert.Check1->setChecked(warnAgain);
            alert.cmdOK_Click();
        });
    }

    // ---- The tick and the bar ---------------------------------------------------
    // Time moves, the tick runs, then the event loop has its turn (what the
    // tick put off until it was over runs).
    void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            clock.Advance(80);
            base.tick.tmrCheckUSB_Timer();
            QCoreApplication::processEvents();
        }
    }
    void ClickStart() { bar->cmdStart_Click(); }
    // Ticks until the poll's clock has run `ms` milliseconds (on the base).
    void PollFor(std::int64_t ms)
    {
        ASSERT_GE(roundStart, 0) << "no poll runs at the base";
        while (clock.TickMs() + 80 - roundStart <= ms)
            Tick();
    }

    std::string Caption() const { return bar->cmdStart->Text().toStdString(); }
    std::string ClockText() const { return bar->lblTimer->text().toStdString(); }
    frmHistogram& Chart() { return Display(program).Histogram(); }
    QuestionRecord& Record(int q) { return store.tables.Question(q); }
    std::string LogText() const { return ReadBytes(SessionFilePath(store)); }

    TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    // The link's results, made before the program (it keeps a reference).
    ResultsView results{program};
    // The ends of questions, counted; made before the program.
    CountingLogWriter logWriter;
    Program program;
    Store& store;
    BaseSystem& base;
    SimulatedBase sim;
    RecordingWebReports web;
    OnTheFlyBoxes onTheFly;
    RecordingKeySender arrows;
    // The program's bar.
    frmCommand* bar = nullptr;
    std::unique_ptr<CycleDialogWindows> dialogs;
    std::unique_ptr<GridKeyRecorder> cycleChart;
    std::unique_ptr<QuestionCycle> cycle;
    std::unique_ptr<InstructorKeys> instructorKeys;

    std::deque<std::function<void(QDialog&)>> modalScript;
    std::vector<std::string> modalShown;
    std::vector<bool> gridKeyShowsVotes;
    std::int64_t roundStart = -1;
};

} // namespace quibbo::test
