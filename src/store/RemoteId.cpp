/*
 * Converts between remote numbers and their ID text, which ends in a two-digit XOR check, and
 * validates a text by rebuilding it. FormatRemoteID gets the three bytes through RemoteIDBytes;
 * IsValidRemoteID parses with HexToRemoteNumber and then formats again, so a text passes only if
 * it round-trips.
 */
#include "store/RemoteId.h"

#include "store/EventLog.h"
#include "store/Text.h"

#include <cstdio>
#include <limits>

namespace quibbo {

static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void RemoteIDBytes(const std::string& numberText, std::array<std::uint8_t, 4>& bytes, const EventLog* log)
{
    std::string t = Trim(numberText);
    // Left-padding lines up the three byte pairs: "12AB" becomes "0012AB", giving bytes 00, 12 and
    // AB.
    if (t.size() < 6)
        t.insert(0, 6 - t.size(), '0');
    if (t.size() > 6) {
        if (log && log->Above(0))
            log->LogEvent("Error bad remoteid " + t + std::to_string(t.size()));
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        const int hi = hexDigit(t[static_cast<size_t>(2 * i - 2)]);
        const int lo = hexDigit(t[static_cast<size_t>(2 * i - 1)]);
        // A non-hexadecimal character counts as digit 0 rather than failing.
        bytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(16 * (hi < 0 ? 0 : hi) + (lo < 0 ? 0 : lo));
    }
}

std::string FormatRemoteID(std::int32_t number, const EventLog* log)
{
    char hex[16];
    // A negative number prints as eight digits, so RemoteIDBytes refuses it and the bytes stay
    // zero, making the check "00".
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(number));
    std::array<std::uint8_t, 4> bytes{};
    RemoteIDBytes(hex, bytes, log);
    char check[3];
    // For 0x12AB the check is 00^12^AB = B9, giving "12ABB9".
    std::snprintf(check, sizeof check, "%02X", bytes[1] ^ bytes[2] ^ bytes[3]);
    return std::string(hex) + check;
}

std::int32_t HexToRemoteNumber(const std::string& idText)
{
    if (idText.size() <= 2)
        return 0;
    std::int64_t value = 0;
    // The bound i + 2 leaves out the two check characters.
    for (size_t i = 0; i + 2 < idText.size(); ++i) {
        const int d = hexDigit(idText[i]);
        if (d < 0)
            continue;
        value = value * 16 + d;
        if (value > std::numeric_limits<std::int32_t>::max())
            value = std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

bool IsValidRemoteID(const std::string& idText)
{
    const std::int32_t number = HexToRemoteNumber(idText);
    if (number > kMaxRemoteNumber)
        return false;
    // Formatting again rejects a wrong check or leading zeros: "012ABB9" parses to 0x12AB, which
    // rebuilds as "12ABB9".
    return SameText(idText, FormatRemoteID(number));
}

} // namespace quibbo
