#pragma once
// Remote ID text: the 24-bit remote number in hexadecimal without leading
// zeros, then two hexadecimal digits of the XOR of its three bytes.
#include <array>
#include <cstdint>
#include <string>

namespace quibbo {

class EventLog;

constexpr std::int32_t kMaxRemoteNumber = 0xFFFFFF;

// The ID text of a number. A number past 24 bits gets "00" as its check
// digits (and a log line when `log` is given).
std::string FormatRemoteID(std::int32_t number, const EventLog* log = nullptr);
// Fills bytes[1..3] from a number part of at most 6 hexadecimal digits; a
// longer text leaves them as they were and logs.
void RemoteIDBytes(const std::string& numberText, std::array<std::uint8_t, 4>& bytes,
                   const EventLog* log = nullptr);
// The hexadecimal digits of all but the last two characters; other
// characters are skipped. Saturates at INT32_MAX.
std::int32_t HexToRemoteNumber(const std::string& idText);
// True for a well-formed ID text of a number within 24 bits.
bool IsValidRemoteID(const std::string& idText);

} // namespace quibbo
