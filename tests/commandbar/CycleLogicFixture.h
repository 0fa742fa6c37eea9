#pragma once
// The question cycle without a window: the command bar, the results window
// and the question box and frequency alert are recording views, the base
// link talks to the simulated base on a fake clock, and the tick is called
// by hand. The question box's Ok fills the record as the real box does.
#include "base/BaseSystem.h"
#include "commandbar/CycleDialogs.h"
#include "commandbar/QuestionBox.h"
#include "commandbar/QuestionCycle.h"
#include "display/CycleChartView.h"
#include "platform/SimulatedBase.h"
#include "store/CourseSettings.h"
#include "store/Files.h"
#include "store/QuestionList.h"
#include "store/SessionLog.h"
#include "store/Text.h"
#include "CycleDoubles.h"
#include "support/RecordingBarView.h"
#include "support/SessionRig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quibbo::test {

// The results window as the cycle sees it.
struct RecordingChart final : CycleChartView {
    bool shown = false;
    int question = 0;
    std::string header;
    bool compareEnabled = true;
    bool backEnabled = false;
    bool forwardEnabled = false;
    int marksCleared = 0;
    int storedAnswerMarked = 0;
    int redraws = 0;

    bool ResultsShown() const override { return shown; }
    bool ToggleResults() override { return shown = !shown; }
    int ShownQuestion() const override { return question; }
    void SetCompareEnabled(bool enabled) override { compareEnabled = enabled; }
    void ClearAnswerMarks() override { ++marksCleared; }
    void ShowAskedQuestion(int q, const std::string& title) override
    {
        question = q;
        header = title;
        backEnabled = true;
        forwardEnabled = false;
    }
    void MarkStoredAnswer() override { ++storedAnswerMarked; }
    void RedrawWithStoredAnswer() override { ++redraws; }
    std::function<void()> fireLoadAgain;
    void FireLoadAgain() override { fireLoadAgain(); }
};

// The tick's results: the chart's question, and a grid that records its cells.
struct RecordingResults final : GridCells {
    explicit RecordingResults(RecordingChart& c) : chart(c) {}
    RecordingChart& chart;
    void SetMyQuestion(int q) override { chart.question = q; }
};

// The frequency alert and the question box, played by scripts: each window
// the cycle opens takes the next script, in order.
class ScriptedDialogs final : public CycleDialogs {
public:
    ScriptedDialogs(Shared& s, CycleChartView& c) : session(s), chart(c) {}

    Shared& session;
    CycleChartView& chart;
    // "frmWarnBaseCode" and "frmNewQuestion" in the order they opened.
    std::vector<std::string> opened;
    std::vector<QPoint> boxPlaces;
    int lastPicked = -1;
    bool loaded = false;
    std::string nextTitle;
    static constexpr int kBoxHeight = 89;

    // The alert closed with its check box ticked or not.
    void ScriptAlertClose(bool warnAgain = true) { alerts.push_back(warnAgain); }
    // Ok on what the box offers: the entry after the last one taken, with
    // its predefined answer.
    void ScriptBoxOk() { boxes.push_back([this] { return Ok(Offered()); }); }
    void ScriptBoxCancel()
    {
        boxes.push_back([] { return false; });
    }

    void RunFrequencyAlert() override
    {
        opened.push_back("frmWarnBaseCode");
        if (alerts.empty()) {
            ADD_FAILURE() << "no script for the frequency alert";
            return;
        }
        session.channel.WarnBaseCode = alerts.front();
        alerts.pop_front();
    }
    int QuestionBoxHeight() override
    {
        loaded = true;
        return kBoxHeight;
    }
    bool AskQuestion(QPoint topLeft) override
    {
        opened.push_back("frmNewQuestion");
        boxPlaces.push_back(topLeft);
        if (boxes.empty()) {
            ADD_FAILURE() << "no script for the question box";
            return false;
        }
        auto play = std::move(boxes.front());
        boxes.pop_front();
        showing_ = true;
        const bool ok = play();
        showing_ = false;
        return ok;
    }
    bool QuestionBoxVisible() const override { return showing_; }
    void PressQuestionBoxOk() override { ADD_FAILURE() << "no box shows"; }
    void ShowNextTitle(const std::string& title) override
    {
        if (loaded)
            nextTitle = title;
    }

    bool ScriptsLeft() const { return !alerts.empty() || !boxes.empty(); }

private:
    QuestionBoxInput Offered() const
    {
        const Store& store = session.store;
        const int index = lastPicked + 1;
        if (index < 0 || index >= static_cast<int>(store.questionTitles.size()))
            return {};
        const TitleListItem& item = store.questionTitles[static_cast<size_t>(index)];
        const std::string answer =
            PredefinedQuestionTable::ValidRow(item.ItemData) ? store.predefined.Row(item.ItemData).Answer : "";
        return {item.Title, answer, index};
    }
    // What the box's Ok does with what it shows.
    bool Ok(const QuestionBoxInput& input)
    {
        nextTitle = AcceptQuestionBox(session, chart, input, lastPicked);
        return true;
    }

    std::deque<bool> alerts;
    std::deque<std::function<bool()>> boxes;
    bool showing_ = false;
};

class CycleLogicFixture : public ::testing::Test {
protected:
    CycleLogicFixture() : sim(parts.clock)
    {
        PrepareCycleCourse(store, dir.path());
        base.UseTransport(&sim);

        chart.fireLoadAgain = [this] { gridKeyShowsVotes.push_back(parts.session.GridShowsVotes()); };

        parts.StartUp();
    }

    ~CycleLogicFixture() override
    {
        EXPECT_FALSE(dialogs.ScriptsLeft()) << "a scripted window never opened";
    }

    void Tick(int times = 1) { parts.Tick(times); }
    // START / STOP on the bar.
    void ClickStart() { cycle.Toggle_Polling(); }
    // A question started and stopped, its stop served.
    void AskOneQuestion()
    {
        ClickStart();
        Tick();
        ClickStart();
        Tick();
    }

    QuestionRecord& Record(int q) { return store.tables.Question(q); }
    std::string LogText() const { return ReadBytes(SessionFilePath(store)); }

    TempDir dir;
    // The tick's chart and grid, made before the link.
    RecordingChart chart;
    RecordingResults results{chart};
    RecordingBarView bar;
    CountingLogWriter logWriter;
    BaseRig parts{results, bar, logWriter};
    Store& store = parts.store;
    BaseSystem& base = parts.base;
    SimulatedBase sim;
    RecordingWebReports web;
    OnTheFlyBoxes onTheFly;
    ScriptedDialogs dialogs{parts.session, chart};
    QuestionCycle cycle{parts.session, base, chart, bar, dialogs, onTheFly, web};
    std::vector<bool> gridKeyShowsVotes;
};

} // namespace quibbo::test
