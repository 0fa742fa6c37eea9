#pragma once
// The USB identity of the base station: the one place that names it. The
// udev rule in dist/ carries the same pair.
#include <cstdint>

namespace quibbo {

constexpr std::uint16_t kBaseVendorId = 0x04D8;   // Microchip Technology
constexpr std::uint16_t kBaseProductId = 0xF3A1;  // Quibbo base station

} // namespace quibbo
