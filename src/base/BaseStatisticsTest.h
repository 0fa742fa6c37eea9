#pragma once
// The USB test bench's statistics loop, one try at a time: a confirmed
// statistics request, a pause, then a search for the base's reply. The
// window runs tries while its running flag is set and shows each figure.
#include <cstdint>
#include <functional>

namespace quibbo {

class BaseSystem;

struct StatisticsTry {
    int Tries = 0;              // tries since the loop started, this one included
    std::int64_t SendMs = -1;   // milliseconds the confirmed send took; -1 until sent
    std::int32_t Failed = 0;    // nFailed after the send
    int Passes = 0;             // search passes used; 0 until the search ends
    bool Replied = false;
    int Misses = 0;             // tries without a reply since the loop started
};

class BaseStatisticsTest {
public:
    explicit BaseStatisticsTest(BaseSystem& system) : s_(system) {}

    static constexpr double kSettleMs = 100;
    static constexpr int kSearchPasses = 50;
    static constexpr int kReadsPerPass = 10;
    static constexpr double kPassWaitMs = 30;

    // Counts from 0 again, as each start of the loop does.
    void Reset();
    // One try. `show` runs after the try is counted, after the send and at
    // the end, so a window can show each figure as it comes.
    StatisticsTry RunOnce(const std::function<void(const StatisticsTry&)>& show = {});

    int Tries() const { return tries_; }
    int Misses() const { return misses_; }

private:
    void pump();

    BaseSystem& s_;
    int tries_ = 0;
    int misses_ = 0;
};

} // namespace quibbo
