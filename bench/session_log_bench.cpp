// The session log's rewrite after a question and its resume read, for a
// large class: 1,000 remotes and 200 questions.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/QuestionEnd.h"
#include "support/QuietScreens.h"
#include "store/RemoteId.h"
#include "store/SessionLog.h"
#include "store/SessionResume.h"
#include "store/Store.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quibbo;

constexpr int kStudents = 1000;
constexpr int kQuestions = 200;

struct BigSession {
    BigSession() : store(clock, messages)
    {
        store.CourseFolder = dir / "Course";
        std::filesystem::create_directories(store.SessionDataFolder());
        store.SessionFile = "SessionData/L0612131015.csv";
        store.settings.PERFORMANCEANYCHOICE = ".5";
        store.settings.PERFORMANCECORRECTCHOICE = "1";
        store.settings.PARTICIPATIONREQUIREMENT = "1";
        for (int q = 1; q <= kQuestions; ++q) {
            QuestionRecord& r = store.tables.Question(q);
            r.Title = "Question " + std::to_string(q);
            r.StartTime = "10:15:00 AM";
            r.StopTime = "10:16:30 AM";
            r.Anonymous = q % 50 == 0;
            store.answers.SetCorrectAnswer(r.Title, static_cast<std::int16_t>(q % 5 + 1));
        }
        for (int s = 1; s <= kStudents; ++s) {
            StudentRecord& st = store.tables.Students[s];
            st.RemoteID = 0x100000 + s * 7;
            for (int q = 1; q <= kQuestions; ++q) {
                st.Answer[q] = static_cast<std::int16_t>((s + q) % 6);
                st.FirstAnswer[q] = static_cast<std::int16_t>((s * q) % 6);
                st.Attempts[q] = static_cast<std::int16_t>(q % 4);
                st.AnswerTime[q] = (s % 97) * 0.37 + q * 0.01;
                st.FirstTime[q] = (s % 31) * 0.25;
            }
            // A quarter of the class is registered, a few remotes are lent.
            const std::string id = FormatRemoteID(st.RemoteID);
            if (s % 4 == 0)
                store.registrations.RegisterRemote(id, "student" + std::to_string(s));
            else if (s % 50 == 1)
                store.registrations.RegisterRemoteForSession(id, "Guest, " + std::to_string(s));
        }
        store.tables.StudentCount = kStudents;
        store.tables.NextQuestionNumber = kQuestions + 1;
    }

    test::TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Store store;
};

void BM_RewriteAfterQuestion(benchmark::State& state)
{
    BigSession s;
    for (auto _ : state) {
        if (!EndQuestionGivingUpWebVotes(s.store, test::QuietEnd(), s.store.tables.PolledQuestion()))
            state.SkipWithError("write failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(SessionFilePath(s.store)));
}
BENCHMARK(BM_RewriteAfterQuestion)->Unit(benchmark::kMillisecond);

// The rewrite's text alone, without the file.
void BM_LogText(benchmark::State& state)
{
    BigSession s;
    const ScoringRules rules = ReadScoringRules(s.store);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSessionLog(s.store, rules, kQuestions).size());
}
BENCHMARK(BM_LogText)->Unit(benchmark::kMillisecond);

void BM_ResumeRead(benchmark::State& state)
{
    BigSession s;
    EndQuestionGivingUpWebVotes(s.store, test::QuietEnd(), s.store.tables.PolledQuestion());
    const std::string name = s.store.SessionFile;
    for (auto _ : state) {
        const SessionLogRead r = LoadSessionLog(s.store, name);
        if (r.Questions != kQuestions || r.Rows != kStudents)
            state.SkipWithError("log not read back whole");
    }
}
BENCHMARK(BM_ResumeRead)->Unit(benchmark::kMillisecond);

} // namespace


BENCHMARK_MAIN();
