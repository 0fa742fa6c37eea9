#include "FuzzEntry.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quibbo::fuzz {

namespace {

// The most processor time one input may take.
constexpr double kSlowSeconds = 1.0;

// Times one call of the target on the input.
double TimedCall(const std::uint8_t* data, std::size_t size, int& result)
{
    const double start = ThreadProcessorSeconds();
    result = TestOneInput(data, size);
    return ThreadProcessorSeconds() - start;
}

} // namespace

double ThreadProcessorSeconds()
{
    timespec t{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) {
        std::perror("clock_gettime");
        std::abort();
    }
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

} // namespace quibbo::fuzz

// Every input is judged by the processor time of its own call, so that no
// input slower than the limit passes unjudged. A call over the limit may
// have paid for what the process sets up once, at its first call or at the
// first input that reaches it (Qt, the spelling rules, the stores): the same
// input is then run again at once, and that second call, which finds all of
// it set up, is the input's own time. Over the limit again, the run ends
// with a line that names the times, and libFuzzer writes the input out as
// it does for a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quibbo::fuzz;
    int result = 0;
    const double first = TimedCall(data, size, result);
    if (first <= kSlowSeconds)
        return result;
    const double again = TimedCall(data, size, result);
    if (again <= kSlowSeconds)
        return result;
    std::fprintf(stderr,
                 "\n==== SLOWER THAN 1 S: this input took %.2f s of processor time, and %.2f s when run again at "
                 "once\n",
                 first, again);
    std::fflush(stderr);
    std::abort();
}
