// The session log's rewrite after a question and its resume read, for
// large classes: 1,000 to 4,000 remotes, 100 or 200 questions (arguments:
// remotes, questions). The rewrite's time grows with the log's size.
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

#include <sys/resource.h>

namespace {

using namespace quibbo;

struct BigSession {
    BigSession(int students, int questions) : store(clock, messages)
    {
        store.CourseFolder = dir / "Course";
        std::filesystem::create_directories(store.SessionDataFolder());
        store.SessionFile = "SessionData/L0612131015.csv";
        store.settings.PERFORMANCEANYCHOICE = ".5";
        store.settings.PERFORMANCECORRECTCHOICE = "1";
        store.settings.PARTICIPATIONREQUIREMENT = "1";
        for (int q = 1; q <= questions; ++q) {
            QuestionRecord& r = store.tables.Question(q);
            r.Title = "Question " + std::to_string(q);
            r.StartTime = "10:15:00 AM";
            r.StopTime = "10:16:30 AM";
            r.Anonymous = q % 50 == 0;
            store.answers.SetCorrectAnswer(r.Title, static_cast<std::int16_t>(q % 5 + 1));
        }
        for (int s = 1; s <= students; ++s) {
            StudentRecord& st = store.tables.Students[s];
            st.RemoteID = 0x100000 + s * 7;
            for (int q = 1; q <= questions; ++q) {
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
        store.tables.StudentCount = students;
        store.tables.NextQuestionNumber = questions + 1;
    }

    test::TempDir dir;
    FakeClock clock;
    ScriptedMessageBoxes messages;
    Store store;
};

// The class sizes: remotes, questions.
void ClassSizes(benchmark::internal::Benchmark* b)
{
    b->Args({1000, 200})->Args({2000, 100})->Args({2000, 200})->Args({4000, 200})->Unit(benchmark::kMillisecond);
}

// The process's page faults so far: fresh memory the writes touch.
long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// What the rewrite wrote and the page faults it took, per rewrite.
void CountRewrites(benchmark::State& state, const BigSession& s, long faultsBefore)
{
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(SessionFilePath(s.store)));
    state.counters["faults"] = benchmark::Counter(static_cast<double>(PageFaults() - faultsBefore),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_RewriteAfterQuestion(benchmark::State& state)
{
    BigSession s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const long faults = PageFaults();
    for (auto _ : state) {
        if (!EndQuestionGivingUpWebVotes(s.store, test::QuietEnd(), s.store.tables.PolledQuestion()))
            state.SkipWithError("write failed");
    }
    CountRewrites(state, s, faults);
}
BENCHMARK(BM_RewriteAfterQuestion)->Apply(ClassSizes);

// Web votes that came after the log was written: the log written again, from
// the event loop while the next question runs.
void BM_RewriteForLateVotes(benchmark::State& state)
{
    BigSession s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    s.store.LoggedQuestions = s.store.tables.PolledQuestion();
    const long faults = PageFaults();
    for (auto _ : state) {
        if (!RewriteSessionLog(s.store))
            state.SkipWithError("write failed");
    }
    CountRewrites(state, s, faults);
}
BENCHMARK(BM_RewriteForLateVotes)->Apply(ClassSizes);

// The rewrite's text alone, without the file: its pieces as the writer
// takes them.
void BM_LogText(benchmark::State& state)
{
    BigSession s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const ScoringRules rules = ReadScoringRules(s.store);
    const int questions = static_cast<int>(state.range(1));
    for (auto _ : state) {
        size_t bytes = 0;
        BuildSessionLog(s.store, rules, questions, [&bytes](std::string_view piece) { bytes += piece.size(); });
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LogText)->Apply(ClassSizes);

void BM_ResumeRead(benchmark::State& state)
{
    BigSession s(1000, 200);
    EndQuestionGivingUpWebVotes(s.store, test::QuietEnd(), s.store.tables.PolledQuestion());
    const std::string name = s.store.SessionFile;
    for (auto _ : state) {
        const SessionLogRead r = LoadSessionLog(s.store, name);
        if (r.Questions != 200 || r.Rows != 1000)
            state.SkipWithError("log not read back whole");
    }
}
BENCHMARK(BM_ResumeRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
