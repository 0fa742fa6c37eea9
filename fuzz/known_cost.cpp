// A target of known cost, for the test of scripts/fuzz's verdict: the input
// "wait <ms>" sleeps that long (slow on the clock only), "processor <ms>"
// spins that long by its thread's processor clock, and "set-up <ms>" spins
// that long at its first call only, as a reader's one-time set-up does; any
// other input costs nothing. The test runs it for less time than its seeds
// take, so that it runs no input of its own making.
#include "FuzzEntry.h"

#include <charconv>
#include <chrono>
#include <string_view>
#include <thread>

namespace {

void Spin(int ms)
{
    const double until = quibbo::fuzz::ThreadProcessorSeconds() + ms / 1000.0;
    while (quibbo::fuzz::ThreadProcessorSeconds() < until) {
    }
}

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t space = input.find(' ');
    if (space == std::string_view::npos)
        return 0;
    const std::string_view kind = input.substr(0, space);
    int ms = 0;
    const char* end = input.data() + input.size();
    const auto [last, error] = std::from_chars(input.data() + space + 1, end, ms);
    if (error != std::errc() || last != end || ms <= 0 || ms > 10000)
        return 0;
    if (kind == "wait") {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else if (kind == "processor") {
        Spin(ms);
    } else if (kind == "set-up") {
        static bool done = false;
        if (!done)
            Spin(ms);
        done = true;
    }
    return 0;
}
