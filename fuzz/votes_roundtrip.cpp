// Votes cast on remotes reach the base station (the simulated base, which
// packs them into numbered vote packets, re-serves a buffer asked for again
// and spoils packets on demand: wrong buffer numbers, bad check bytes,
// counts past 14), go through the polling tick for up to three questions,
// and are written to the session log at each stop. A new run reads the log
// back: no vote is lost, none is counted twice, every remote's final answer,
// first answer and number of changes are those of the votes cast, and the
// counts of each answer agree.
#include "FuzzCourse.h"
#include "TickRig.h"

#include "base/PollingTick.h"
#include "store/RemoteId.h"
#include "platform/SimulatedBase.h"
#include "store/SessionResume.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <memory>

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

struct Expected {
    std::int16_t answer = 0, first = 0, attempts = 0;
};

constexpr const char kLetters[] = {'A', 'B', 'C', 'D', 'E', 'L'};

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    ClearCourse();
    TickRig& rig = TickRig::Fresh();

    // A class of remotes, the base's test remote left out (the tick renumbers it).
    std::vector<std::int32_t> remotes(in.ConsumeIntegralInRange<size_t>(1, 40));
    for (auto& r : remotes) {
        r = in.ConsumeIntegralInRange<std::int32_t>(1, kMaxRemoteNumber);
        if (r == PollingTick::kTestRemote)
            ++r;
    }

    const int questions = in.ConsumeIntegralInRange(1, 3);
    std::vector<std::map<std::int32_t, Expected>> expected(static_cast<size_t>(questions) + 1);
    std::vector<std::unique_ptr<SimulatedBase>> bases;
    for (int q = 1; q <= questions; ++q) {
        // Each question's votes in the order the remotes send them; the
        // base hears them at their times.
        auto base = std::make_unique<SimulatedBase>(rig.clock);
        std::int64_t last = 0;
        std::int64_t ms = 0;
        const int votes = in.ConsumeIntegralInRange(0, 300);
        std::map<std::int32_t, Expected>& model = expected[static_cast<size_t>(q)];
        for (int v = 0; v < votes; ++v) {
            ms += in.ConsumeIntegralInRange(0, 10);
            const std::int32_t remote = remotes[in.ConsumeIntegralInRange<size_t>(0, remotes.size() - 1)];
            const char letter = in.PickValueInArray(kLetters);
            base->AddVote(ms, remote, letter);
            last = ms;
            if (letter == 'L')
                continue;  // the login key is no vote
            const auto choice = static_cast<std::int16_t>(letter - 'A' + 1);
            Expected& e = model[remote];
            if (choice != e.answer) {
                ++e.attempts;
                if (e.attempts == 1)
                    e.first = choice;
            }
            e.answer = choice;
        }
        base->faults.wrongBuffer = in.ConsumeIntegralInRange(0, 2);
        base->faults.badChecksum = in.ConsumeIntegralInRange(0, 2);
        base->faults.overCount = in.ConsumeIntegralInRange(0, 2);

        rig.StartUp(*base);
        rig.StartQuestion("Q" + std::to_string(q));
        // Ticks until the base has heard every vote and the program read it.
        const std::int64_t start = rig.clock.TickMs();
        for (int t = 0; t < 400; ++t) {
            rig.Tick();
            if (rig.clock.TickMs() - start > last + 200 && base->VotesNotRead() == 0)
                break;
        }
        if (base->VotesNotRead() != 0)
            Mismatch("question " + std::to_string(q) + ": votes read by the program", "all",
                     std::to_string(base->VotesNotRead()) + " left at the base");
        rig.Stop();
        bases.push_back(std::move(base));
    }

    // A new run reads the log.
    CourseStore& again = FreshStore();
    const SessionLogRead read = LoadSessionLog(again.store, rig.store.SessionFile);
    ExpectSame("questions read back", questions, read.Questions);
    const VoteTables& session = again.store.tables;
    std::map<std::int32_t, int> slotOf;
    for (int slot = 1; slot <= session.StudentCount; ++slot) {
        const std::int32_t r = session.Students.Get(slot).RemoteID;
        if (slotOf.count(r))
            Mismatch("one row per remote", "one", "two rows for remote " + std::to_string(r));
        slotOf[r] = slot;
    }
    for (int q = 1; q <= questions; ++q) {
        std::array<int, 6> counts{};
        for (const auto& [remote, e] : expected[static_cast<size_t>(q)]) {
            const std::string at = "question " + std::to_string(q) + " remote " + std::to_string(remote);
            if (!slotOf.count(remote))
                Mismatch(at + ": its row", "a row", "none");
            const StudentRecord& st = session.Students.Get(slotOf[remote]);
            const auto i = static_cast<size_t>(q);
            ExpectSame(at + ": answer", e.answer, st.Answer[i]);
            ExpectSame(at + ": first answer", e.first, st.FirstAnswer[i]);
            ExpectSame(at + ": changes", e.attempts, st.Attempts[i]);
            ++counts[static_cast<size_t>(e.answer)];
        }
        for (int letter = 1; letter <= 5; ++letter)
            ExpectSame("question " + std::to_string(q) + " count of " + kLetters[letter - 1],
                       counts[static_cast<size_t>(letter)],
                       static_cast<int>(session.Question(q).Counts[static_cast<size_t>(letter)]));
    }
    return 0;
}
