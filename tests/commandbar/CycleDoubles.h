#pragma once
// The question cycle's neighbours as its tests see them, with or without
// windows: the votes grid (support/GridCells.h), a counter of the session
// log's writes, the web reports in order, the on-the-fly question
// window, and a loader of a question list written for the test.
#include "base/BaseHooks.h"
#include "commandbar/QuestionCycle.h"
#include "store/CourseSettings.h"
#include "store/QuestionList.h"
#include "store/SessionLog.h"
#include "store/Store.h"
#include "support/GridCells.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quibbo::test {

// Counts the ends of questions (each writes the session log) through the
// timing file's hook, which every end calls first.
struct CountingLogWriter final : TimingFileWriter {
    int writes = 0;
    void WriteTimingFile(int /*question*/) override { ++writes; }
};

struct RecordingWebReports final : WebPollReports {
    std::vector<std::string> reports;
    void PollStarted() override { reports.push_back("start"); }
    void PollEnded() override { reports.push_back("end"); }
};

struct OnTheFlyBoxes final : OnTheFlyWindow {
    bool visible = false;
    std::string title, answer;
    int hides = 0, shows = 0;
    bool Visible() const override { return visible; }
    void Hide() override
    {
        visible = false;
        ++hides;
    }
    void Show() override
    {
        visible = true;
        ++shows;
    }
    std::string TitleText() const override { return title; }
    void SetTitleText(const std::string& t) override { title = t; }
    std::string AnswerText() const override { return answer; }
};

// A course in `folder` with the default settings, its event log, a session
// log name and no question list: where every question cycle test starts.
inline void PrepareCycleCourse(Store& store, const std::filesystem::path& folder)
{
    store.CourseFolder = folder;
    std::filesystem::create_directories(store.SessionDataFolder());
    store.log.EventLogFile = store.SessionDataFolder() / "events.log";
    SetDefaultSettings(store);
    store.SessionFile = "SessionData/L2603091015.csv";
    LoadQuestionList("", store.predefined, store.questionTitles);
}

// Writes a question list into `folder` and loads it as the course's.
inline void LoadQuestionFile(const std::filesystem::path& folder, Store& store, const std::string& csv)
{
    const auto file = folder / "QuestionList.csv";
    WriteBytes(file, csv);
    store.questionTitles.clear();
    LoadQuestionList(file.string(), store.predefined, store.questionTitles);
}

} // namespace quibbo::test
