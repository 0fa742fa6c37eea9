// Remote ID text: the number in hexadecimal and two check digits.
#include "store/RemoteId.h"

#include "platform/Clock.h"
#include "store/EventLog.h"
#include "support/TempDir.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <limits>

namespace quibbo {
namespace {

// Each case pairs a number with its text: the number in hexadecimal without leading zeros, then
// two check digits. For example, 1223484 is 0x12AB3C, so its text is "12AB3C" then "85", and 0
// still keeps one digit.
TEST(RemoteId, FormatGivesTheWorkedExamples)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        {1223484, "12AB3C85"}, {336, "15051"},       {1, "101"},        {0, "000"},
        {16777215, "FFFFFFFF"}, {100337, "187F177"}, {0x100000, "10000010"}, {15, "F0F"},
        {0x10203, "1020300"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(FormatRemoteID(number), text) << number;
}

TEST(RemoteId, EveryNumberAtTheLimitsRoundTrips)
{
    // These sit at the edges of each hexadecimal digit count, up to 0xFFFFFF, the largest 24-bit
    // number, and each must format to a valid text that parses back to itself.
    const std::int32_t numbers[] = {0, 1, 15, 16, 255, 256, 0xFFFF, 0x10000, 0xFFFFFE, 0xFFFFFF};
    for (std::int32_t n : numbers) {
        const std::string id = FormatRemoteID(n);
        EXPECT_TRUE(IsValidRemoteID(id)) << id;
        EXPECT_EQ(HexToRemoteNumber(id), n) << id;
    }
}

TEST(RemoteId, ValidityOfTypedTexts)
{
    // A leading blank passes but a trailing one does not, and case is ignored. A leading zero, a
    // '#', wrong check digits ("15050" beside "15051") or a number past 24 bits each make the text
    // invalid.
    const std::pair<const char*, bool> cases[] = {
        {"000", true},
        {"", false},
        {"1", false},
        {"15051", true},
        {"15050", false},
        {" 12AB3C85", true},
        {"12AB3C85 ", false},
        {"12ab3c85", true},
        {"012AB3C85", false},
        {"#12AB3C85", false},
        {"FFFFFFFF", true},
        // Past 24 bits: the number 0x1000000 with the check digits it would get.
        {"100000000", false},
        {"100000001", false},
        {"FFFFFFFFFF", false},
        {"FFFFFFFFFFFFFFFF00", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(IsValidRemoteID(text), valid) << '"' << text << '"';
}

TEST(RemoteId, HexToRemoteNumber)
{
    // Parsing is more lenient than validity: '#' and inner blanks are skipped, "85", "" and
    // "XYZ00" give 0, and an overlong text gives the largest int32.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12AB3C85", 1223484},
        {"#12AB3C85", 1223484},
        {"12 ab 3c85", 1223484},
        {"85", 0},
        {"", 0},
        {"XYZ00", 0},
        {"FFFFFFFFFFFF00", std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(HexToRemoteNumber(text), number) << text;
}

TEST(RemoteId, RemoteIdBytes)
{
    // Bytes 1 to 3 take the number high byte first, from plain hexadecimal with no check digits,
    // so "150" gives 0x000150.
    std::array<std::uint8_t, 4> bytes{};
    RemoteIDBytes("150", bytes);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 0x50);
    RemoteIDBytes(" 12ab3c ", bytes);
    EXPECT_EQ(bytes[1], 0x12);
    EXPECT_EQ(bytes[2], 0xAB);
    EXPECT_EQ(bytes[3], 0x3C);
    RemoteIDBytes("zz", bytes);  // other characters count as 0
    EXPECT_EQ(bytes[3], 0);
}

TEST(RemoteId, NumberPastTwentyFourBitsIsLoggedAndGetsZeroCheckDigits)
{
    test::TempDir dir;
    FakeClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0)));
    EventLog log(clock);
    log.EventLogFile = dir / "L.log";

    // The bytes are filled beforehand so the test can see that a number past 24 bits leaves them
    // untouched.
    std::array<std::uint8_t, 4> bytes{0, 7, 8, 9};
    RemoteIDBytes("1234567", bytes, &log);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0, 7, 8, 9}));
    // Past 24 bits, formatting keeps the hexadecimal but adds "00" as check digits. Each refusal
    // writes an error line stamped with the fake clock's time.
    EXPECT_EQ(FormatRemoteID(0x1000000, &log), "100000000");
    EXPECT_EQ(test::ReadBytes(log.EventLogFile),
              "\"3/9/2026 10:15:00 AM , Error bad remoteid 12345677\"\r\n"
              "\"3/9/2026 10:15:00 AM , Error bad remoteid 10000007\"\r\n");

    const auto before = test::ReadBytes(log.EventLogFile);
    // At diagnostic level 0 the same refusal writes nothing.
    log.DiagnosticLevel = 0;
    FormatRemoteID(0x1000000, &log);
    EXPECT_EQ(test::ReadBytes(log.EventLogFile), before);  // nothing more at level 0
}

} // namespace
} // namespace quibbo
