// Vote packets from the base station through the program's polling tick: the
// base answers each vote request with reports the input makes (raw reports,
// or vote packets with any buffer numbers, flags, counts, check bytes and
// entries), and its statistics reply likewise; the tick takes them into the
// tables, with roll call, the instructor's remote and the K-12 filter on or
// off, and the stop writes the session log, which must read back.
#include "FuzzCourse.h"
#include "TickRig.h"

#include "store/RemoteId.h"
#include "platform/BaseProtocol.h"
#include "store/SessionResume.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <deque>

using namespace quibbo;
using namespace quibbo::fuzz;
using namespace quibbo::baseproto;

namespace {

// A base whose answers come from the input: each command is echoed, each
// vote request answered by a run of reports.
class InputBase final : public BaseTransport {
public:
    explicit InputBase(FuzzedDataProvider& in) : in_(in) {}

    bool Open() override { return true; }
    void Close() override { queue_.clear(); }
    bool IsPresent() override { return true; }
    bool Write(const BaseReport& r) override
    {
        if (r[1] == 1 && r[2] == kBuffer && r[3] == kRequestVotes) {
            answerRequest(r[4]);
        } else if (r[1] == 1 && r[2] == kBuffer && r[3] == kRequestStatistics) {
            queue_.push_back(r);
            BaseReport s = report();
            if (in_.ConsumeBool()) {
                s[1] = kInputType;
                s[2] = kInputCode;
                s[3] = kStatisticsTag;
            }
            queue_.push_back(s);
        } else if (r[1] == 1 && r[2] != kLcdLine1 && r[2] != kLcdLine2) {
            queue_.push_back(r);
        }
        return true;
    }
    int Read(BaseReport& r) override
    {
        if (queue_.empty())
            return 0;
        r = queue_.front();
        queue_.pop_front();
        return kBaseReportSize;
    }

private:
    BaseReport report()
    {
        BaseReport r{};
        const auto bytes = in_.ConsumeBytes<std::uint8_t>(kBaseReportSize - 1);
        std::copy(bytes.begin(), bytes.end(), r.begin() + 1);
        return r;
    }

    // Remotes come again from a small pool, so answers change.
    std::int32_t remote()
    {
        static const std::int32_t pool[] = {0x12AB3C, 0x000505, 336, 1, 0xFFFFFF, 0x100000, 0xABCDEF, 0};
        return in_.ConsumeBool() ? in_.PickValueInArray(pool)
                                 : in_.ConsumeIntegralInRange<std::int32_t>(0, 0xFFFFFF);
    }

    void answerRequest(std::uint8_t asked)
    {
        const int n = in_.ConsumeIntegralInRange(0, 60);
        for (int i = 0; i < n; ++i) {
            if (in_.ConsumeIntegralInRange(0, 5) == 0) {
                queue_.push_back(report());
                continue;
            }
            std::vector<VoteEntry> entries(in_.ConsumeIntegralInRange<size_t>(0, kSlotsPerPacket));
            for (auto& e : entries) {
                e.choiceByte = in_.ConsumeBool() ? static_cast<std::uint8_t>('a' + in_.ConsumeIntegralInRange(0, 5))
                                                 : in_.ConsumeIntegral<std::uint8_t>();
                e.remote = remote();
            }
            const auto buffer = static_cast<std::uint8_t>(asked + i + (in_.ConsumeIntegralInRange(0, 7) == 0 ? 1 : 0));
            BaseReport p = MakeVotePacket(buffer, static_cast<std::uint8_t>(buffer + 1), i + 1 < n, entries);
            switch (in_.ConsumeIntegralInRange(0, 7)) {
            case 0: p[kCountByte] = in_.ConsumeIntegral<std::uint8_t>(); break;
            case 1: p[kChecksumByte] = static_cast<std::uint8_t>(~p[kChecksumByte]); break;
            case 2: p[kMoreByte] = in_.ConsumeIntegral<std::uint8_t>(); break;
            case 3: p[kNextBufferByte] = in_.ConsumeIntegral<std::uint8_t>(); break;
            default: break;
            }
            queue_.push_back(p);
        }
    }

    FuzzedDataProvider& in_;
    std::deque<BaseReport> queue_;
};

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    ClearCourse();
    TickRig& rig = TickRig::Fresh();
    Store& store = rig.store;
    store.settings.SHOWGRID = in.ConsumeBool() ? "TRUE" : "FALSE";
    if (in.ConsumeBool()) {
        // The K-12 edition with unregistered remotes refused.
        store.ProgramName = "quibbo_k12";
        store.settings.ACCEPTUNREGISTEREDVOTES = false;
        store.settings.DISPLAYSTUDENTID = in.ConsumeBool();
        store.registrations.RegisterRemote(FormatRemoteID(0x12AB3C), "jdoe");
    }
    rig.remotes.InstructorID = in.ConsumeBool() ? FormatRemoteID(0x000505) : std::string();
    InputBase base(in);
    rig.StartUp(base);
    rig.StartQuestion("Q1");
    rig.remotes.Registering = in.ConsumeIntegralInRange(0, 7) == 0;

    for (int t = 0; t < 40 && in.remaining_bytes() > 0; ++t) {
        rig.Tick();
        if (in.ConsumeIntegralInRange(0, 15) == 0) {
            rig.Stop();
            rig.StartQuestion("Q" + std::to_string(store.tables.NextQuestionNumber));
        }
    }
    rig.Stop();

    // The log of the votes taken reads back.
    CourseStore& again = FreshStore();
    const SessionLogRead read = LoadSessionLog(again.store, store.SessionFile);
    ExpectSame("questions of the log read back", store.tables.NextQuestionNumber - 1, read.Questions);
    int voters = 0;
    for (int slot = 0; slot <= kMaxStudentSlot; ++slot)
        if (store.tables.Students.Get(slot).RemoteID > 0)
            ++voters;
    ExpectSame("remotes of the log read back", voters, read.Rows);
    return 0;
}
