#pragma once
// Cache hints for vote intake, which touches a packet's fourteen students in
// tables far apart in memory: the reads are started together rather than one
// after the other as each vote comes. A hint reads and changes nothing.
#include <cstddef>
#include <cstdint>

namespace quibbo {

constexpr std::size_t kCacheLine = 64;

// Every cache line of the object at p; `ForWrite` for an object about to be
// written.
template <int ForWrite = 0, class T>
inline void PrefetchWhole(const T* p)
{
    const auto first = reinterpret_cast<std::uintptr_t>(p) & ~(kCacheLine - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(p) + sizeof(T) - 1) & ~(kCacheLine - 1);
    for (std::uintptr_t line = first; line <= last; line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line), ForWrite);
}

template <class T>
inline void PrefetchWholeForWrite(const T* p)
{
    PrefetchWhole<1>(p);
}

} // namespace quibbo
