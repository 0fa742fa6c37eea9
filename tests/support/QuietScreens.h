#pragma once
// What the base link shows its work in and what the end of a question
// calls, doing nothing: the rigs that watch the link itself give it these,
// and the doubles that record one or two calls start from them.
#include "base/BaseHooks.h"
#include "store/StoreHooks.h"

#include <cstdint>
#include <string>

namespace quibbo::test {

struct QuietResults : ResultsDisplay {
    void SetMyQuestion(int) override {}
    void TestData() override {}
    void RedrawChart() override {}
    bool GridCellColor(int, std::uint32_t&) override { return false; }
    bool SetGridCell(int, const std::string&, std::uint32_t) override { return false; }
    void ClearGrid() override {}
    void SetGridVisible(bool) override {}
    void Capt_Screen() override {}
    void SaveChartImage() override {}
};

struct QuietRegistration : RegistrationScreens {
    void RegisterStudent(std::int16_t, std::int32_t) override {}
    bool NewRemoteIDVisible() const override { return false; }
    std::string RemoteIDText() const override { return {}; }
    void SetRemoteIDText(const std::string&) override {}
    void StopRollCallScrolling() override {}
    std::string RollCallStatus() const override { return {}; }
};

// The diagnostic read-outs: none, or those of the windows a rig loads after
// the link is made (the windows take the link when they are made).
struct LaterDiagnostics final : BaseDiagnostics {
    BaseDiagnostics* forms = nullptr;
    bool Enabled() const override { return forms && forms->Enabled(); }
    void SetRemoteIDLabel(int i, const std::string& t) override { forms->SetRemoteIDLabel(i, t); }
    void SetRemoteVoteLabel(int i, const std::string& t) override { forms->SetRemoteVoteLabel(i, t); }
    void ClearVoteDisplay() override
    {
        if (forms)
            forms->ClearVoteDisplay();
    }
    void ShowSentReport(const BaseReport& r) override { forms->ShowSentReport(r); }
    void ShowReceivedReport(const BaseReport& r) override { forms->ShowReceivedReport(r); }
    void ShowEchoPasses(int passes) override { forms->ShowEchoPasses(passes); }
    void ShowLastVote(const std::string& letter, const std::string& id) override { forms->ShowLastVote(letter, id); }
};

// The end of a question without its timing file, web votes or bar: only
// the session log is written.
struct QuietQuestionEnd final : TimingFileWriter, WebVoteFetcher, MinimiseButton {
    void WriteTimingFile(int) override {}
    bool FetchWebVotes(int, std::function<void()>) override { return false; }
    void StopWaiting() override {}
    void SetMinimiseEnabled(bool) override {}
    operator QuestionEndCalls() { return {*this, *this, *this}; }
};

// The calls of a quiet end, for the tests that end questions without a link.
inline QuestionEndCalls QuietEnd()
{
    static QuietQuestionEnd quiet;
    return quiet;
}

// The three together, and a quiet end of a question, for a rig to give the
// link.
struct QuietScreens {
    QuietResults results;
    QuietRegistration registration;
    LaterDiagnostics diagnostics;
    QuietQuestionEnd end;
};

} // namespace quibbo::test
