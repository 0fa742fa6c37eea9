/*
 * Turns a question's recorded vote timing samples into text rows and writes them to that
 * question's timing file. BuildTimingFile measures each sample from sample 0, prints it through
 * PrintSingle and ends each row with CR LF. WriteTimingFile reads the parameter, writes atomically
 * and then always resets TimingCount, so the next question starts with an empty history.
 */
#include "display/TimingFile.h"

#include "base/BaseState.h"
#include "store/Files.h"
#include "store/SessionLog.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quibbo {

namespace {
constexpr float kSecondsPerDay = 86400.0f;
}

std::string PrintSingle(float value)
{
    // The shortest form of the single at 7 significant digits, then printed
    // as the session files print every number.
    char buf[64];
    // Rounding to 7 significant digits drops the float's binary noise: 0.1f as a double is
    // 0.100000001490116, but "%.7g" prints "0.1" before PrintNumber formats it.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return PrintNumber(std::strtod(buf, nullptr));
}

std::string BuildTimingFile(const TimingHistory& history)
{
    std::string out;
    // Sample 0 holds the start time and rows come from samples 1..count; the clamp keeps a
    // negative or oversized TimingCount within 0..kLast.
    const int count = std::clamp<int>(history.TimingCount, 0, TimingHistory::kLast);
    const float start = history.TimingTime[0];
    for (int i = 1; i <= count; ++i) {
        const auto k = static_cast<size_t>(i);
        float elapsed = history.TimingTime[k] - start;
        // Example: start 86390, sample 10 gives -86380, plus 86400 makes 20 seconds.
        if (elapsed < 0)
            elapsed += kSecondsPerDay;
        out += PrintSingle(elapsed);
        out += " ,  ";
        out += PrintNumber(history.TimingVotes[k]);
        out += "   ,   ";
        out += PrintNumber(history.TimingNewVotes[k]);
        out += "\r\n";
    }
    return out;
}

void WriteTimingFile(Store& store, TimingHistory& history, int question)
{
    const std::string wanted = store.params.GetParameter("WriteTimingInfo", "FALSE");
    if (wanted.find("TRUE") != std::string::npos) {
        const std::filesystem::path path = TimingFilePath(store, question);
        // Only an empty history over an existing file skips the write; an empty history with no
        // file still writes an empty file.
        const bool keepWritten = history.TimingCount <= 0 && FileExists(path);
        if (!keepWritten && !WriteFileAtomic(path, BuildTimingFile(history), &store.log) && store.log.Above(0))
            store.log.LogEvent("Unable to write timing file " + path.string() + " timing information not stored.");
    }
    history.TimingCount = 0;
}

} // namespace quibbo
