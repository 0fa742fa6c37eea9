/*
 * Runs one statistics try of the USB test bench. It counts the try, sends a confirmed statistics
 * request and times it on the monotonic clock. It then reads the base in up to 50 passes of 10
 * non-blocking reads, 30 ms apart, until a report that starts with the input type and code turns
 * up. A try that finds none adds a miss.
 */
#include "base/BaseStatisticsTest.h"

#include "base/BaseSystem.h"
#include "platform/BaseProtocol.h"
#include "platform/Clock.h"

namespace quibbo {

using namespace baseproto;

void BaseStatisticsTest::Reset()
{
    tries_ = 0;
    misses_ = 0;
}

void BaseStatisticsTest::pump()
{
    s_.clock.ServeEvents();
}

StatisticsTry BaseStatisticsTest::RunOnce(const std::function<void(const StatisticsTry&)>& show)
{
    auto report = [&](const StatisticsTry& t) {
        if (show)
            show(t);
    };
    StatisticsTry t;
    // The monotonic count, so a try across midnight still measures right.
    const std::int64_t t0 = s_.clock.TickMs();
    t.Tries = ++tries_;
    t.Misses = misses_;
    report(t);

    // Cleared before the send, so a true left by an earlier command is not taken as this request's
    // confirmation.
    s_.state.Command_Confirmed = false;
    s_.link.SendCommandConfirmed({1, kBuffer, kRequestStatistics});
    t.SendMs = s_.clock.TickMs() - t0;
    t.Failed = s_.state.nFailed;
    report(t);

    pump();
    s_.clock.WaitMilliseconds(kSettleMs);
    for (int pass = 1; pass <= kSearchPasses && !t.Replied; ++pass) {
        t.Passes = pass;
        for (int read = 0; read < kReadsPerPass; ++read) {
            BaseReport r{};
            const int n = s_.link.ReadBaseReport(r);
            pump();
            if (n == 0)
                continue;
            // The statistics reply, or a vote packet, which starts alike.
            if (r[1] == kInputType && r[2] == kInputCode) {
                t.Replied = true;
                break;
            }
            // Any other report's first two bytes go to rows 13 and 14 of the read-out, and only
            // while a diagnostic window is shown.
            if (BaseDiagnostics* d = s_.diag()) {
                d->SetRemoteIDLabel(13, std::to_string(r[1]));
                d->SetRemoteIDLabel(14, std::to_string(r[2]));
            }
        }
        s_.clock.WaitMilliseconds(kPassWaitMs);
    }
    // Example: a try that reads nothing ends with Passes 50, Replied false and Misses one higher.
    if (!t.Replied)
        ++misses_;
    t.Misses = misses_;
    report(t);
    return t;
}

} // namespace quibbo
