#pragma once
// The entry every fuzz target shares. libFuzzer calls LLVMFuzzerTestOneInput
// (FuzzEntry.cpp), which calls the target's TestOneInput and judges the
// processor time it took: an input slower than 1 s by its own thread's
// processor clock ends the run, whatever the clock of a busy machine says,
// and libFuzzer keeps it.
#include <cstddef>
#include <cstdint>

namespace quibbo::fuzz {

// Each target's own work on one input: defined once in each target.
int TestOneInput(const std::uint8_t* data, std::size_t size);

// The processor time the calling thread has taken so far, user and system.
double ThreadProcessorSeconds();

} // namespace quibbo::fuzz
