/*
 * Builds and reads 65-byte base reports in which index 0 stays the report ID. Vote packets carry a
 * header, a count of up to 14 four-byte entries from index 8, and an XOR checksum at index 64 over
 * the entry area.
 */
#include "platform/BaseProtocol.h"

#include <algorithm>

namespace quibbo::baseproto {

BaseReport MakeReport(std::initializer_list<std::uint8_t> payload)
{
    return MakeReport(std::vector<std::uint8_t>(payload));
}

BaseReport MakeReport(const std::vector<std::uint8_t>& payload)
{
    BaseReport r{};
    // At most 64 payload bytes fit after the report ID; a 70-byte payload keeps its first 64.
    const size_t n = std::min(payload.size(), static_cast<size_t>(kBaseReportSize - 1));
    std::copy_n(payload.begin(), n, r.begin() + 1);
    return r;
}

std::uint8_t VoteChecksum(const BaseReport& report)
{
    std::uint8_t x = 0;
    // Covers indices 8 to 63; empty slots are zero and do not change the result.
    for (int i = kFirstSlotByte; i < kChecksumByte; ++i)
        x ^= report[static_cast<size_t>(i)];
    return x;
}

bool IsVotePacket(const BaseReport& report)
{
    return report[1] == kInputType && report[2] == kInputCode;
}

BaseReport MakeVotePacket(std::uint8_t buffer, std::uint8_t next, bool more,
                          const std::vector<VoteEntry>& entries, std::uint8_t baseCount)
{
    BaseReport r{};
    r[1] = kInputType;
    r[2] = kInputCode;
    r[kMoreByte] = more ? 1 : 0;
    r[kBaseCountByte] = baseCount;
    r[kBufferByte] = buffer;
    r[kNextBufferByte] = next;
    const int k = std::min(static_cast<int>(entries.size()), kSlotsPerPacket);
    r[kCountByte] = static_cast<std::uint8_t>(k);
    for (int s = 1; s <= k; ++s) {
        const VoteEntry& e = entries[static_cast<size_t>(s - 1)];
        // Slot s starts at 4s+4: slot 1 fills 8..11 and slot 14 fills 60..63, just before the
        // checksum.
        const size_t at = static_cast<size_t>(4 * s + 4);
        r[at] = e.choiceByte;
        // The remote goes out big-endian in three bytes, so 0x123456 becomes 0x12, 0x34, 0x56, and
        // bits above 23 are dropped.
        r[at + 1] = static_cast<std::uint8_t>((e.remote >> 16) & 0xFF);
        r[at + 2] = static_cast<std::uint8_t>((e.remote >> 8) & 0xFF);
        r[at + 3] = static_cast<std::uint8_t>(e.remote & 0xFF);
    }
    // Computed last, once every slot byte is set.
    r[kChecksumByte] = VoteChecksum(r);
    return r;
}

VoteEntry PacketEntry(const BaseReport& report, int slot)
{
    const size_t at = static_cast<size_t>(4 * slot + 4);
    VoteEntry e;
    e.choiceByte = report[at];
    // Uses the same 4s+4 offset as the packer, for slots 1..14 as the header states.
    e.remote = (report[at + 1] << 16) | (report[at + 2] << 8) | report[at + 3];
    return e;
}

} // namespace quibbo::baseproto
