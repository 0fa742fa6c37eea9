#pragma once
// The base station's report layout, shared by the program's side of the
// protocol and by the simulated base. Payload byte k sits at index k of a
// report; index 0 is the report ID.
#include "platform/BaseTransport.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace quibbo::baseproto {

// Command codes (output payload byte 2; byte 1 is always 1).
constexpr std::uint8_t kConfigure = 0x10;
constexpr std::uint8_t kPollStart = 0x11;
constexpr std::uint8_t kPollStopTest = 0x12;
constexpr std::uint8_t kLcdLine1 = 0x13;
constexpr std::uint8_t kLcdLine2 = 0x14;
constexpr std::uint8_t kBaseStatus = 0x15;
constexpr std::uint8_t kPollStop = 0x16;
constexpr std::uint8_t kBuffer = 0x17;     // byte 3 says which buffer operation
constexpr std::uint8_t kResetBase = 0x18;

// Byte 3 of a kBuffer command.
constexpr std::uint8_t kRequestVotes = 1;
constexpr std::uint8_t kResetNumbering = 3;
constexpr std::uint8_t kRequestStatistics = 4;
constexpr std::uint8_t kPrepareStart = 5;
constexpr std::uint8_t kInstructorRemote = 6;

// Input reports: a vote packet and the statistics reply start 2, 0x18.
constexpr std::uint8_t kInputType = 2;
constexpr std::uint8_t kInputCode = 0x18;
constexpr std::uint8_t kStatisticsTag = 22;

// Vote packet layout.
constexpr int kMoreByte = 3;
constexpr int kBaseCountByte = 4;
constexpr int kBufferByte = 5;
constexpr int kNextBufferByte = 6;
constexpr int kCountByte = 7;
constexpr int kFirstSlotByte = 8;
constexpr int kChecksumByte = 64;
constexpr int kSlotsPerPacket = 14;
constexpr std::uint8_t kChoiceBase = 0x60;  // 'a' is choice 1

struct VoteEntry {
    std::uint8_t choiceByte = 0;  // 'a'..'e' answers, 'f' the login key
    std::int32_t remote = 0;      // 24-bit remote number
};

// A report holding the payload bytes from byte 1 on, the rest 0.
BaseReport MakeReport(std::initializer_list<std::uint8_t> payload);
BaseReport MakeReport(const std::vector<std::uint8_t>& payload);

// The XOR of payload bytes 8 to 63, which byte 64 of a vote packet carries.
std::uint8_t VoteChecksum(const BaseReport& report);

bool IsVotePacket(const BaseReport& report);

// A vote packet of buffer `buffer`, naming `next` as the following buffer;
// at most 14 entries are packed.
BaseReport MakeVotePacket(std::uint8_t buffer, std::uint8_t next, bool more,
                          const std::vector<VoteEntry>& entries, std::uint8_t baseCount = 0);

// Slot s (1..14) of a vote packet.
VoteEntry PacketEntry(const BaseReport& report, int slot);

} // namespace quibbo::baseproto
