#pragma once
// A base station in software: it speaks the base's side of every command the
// program sends (echoes, numbered vote buffers with the more flag and the
// check byte, re-serving a buffer asked for again, the statistics reply, the
// two display lines, reset) and plays a vote script: each vote arrives at its
// time, counted in milliseconds from the start of the poll on the program's
// clock. Between polls the base hears only the instructor's remote it was
// told of: that remote's lines play on, timed from the last poll's start
// (before the first poll, from the base's first opening), so that its key A
// can start a question. Faults come on demand: silence, a wrong buffer number, a bad check
// byte, an entry count past 14, a device that goes away. A real base takes a
// while to answer: answerDelayMs holds every answer back that long after the
// command that asked for it (0, the default, answers at once).
#include "platform/BaseProtocol.h"
#include "platform/BaseTransport.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quibbo {

class Clock;

class SimulatedBase final : public BaseTransport {
public:
    struct ScriptVote {
        std::int64_t ms = 0;           // after the poll starts
        std::int32_t remote = 0;       // the remote's 24-bit number
        std::uint8_t choiceByte = 0;   // 'a'..'e', 'f' for the login key
    };

    explicit SimulatedBase(Clock& clock, std::vector<ScriptVote> script = {});

    // One vote a line: milliseconds after the poll starts, the remote's ID
    // text, the letter (A to E, or L for the login key), separated by commas
    // or blanks. Blank lines and lines starting with "#" or "//" are skipped;
    // a line that cannot be read is skipped and described in `errors`.
    static std::vector<ScriptVote> ParseScript(const std::string& text,
                                               std::vector<std::string>* errors = nullptr);
    static std::unique_ptr<SimulatedBase> FromScriptFile(Clock& clock, const std::filesystem::path& file,
                                                         std::vector<std::string>* errors = nullptr);

    // A vote added to the script; `letter` as in a script line.
    void AddVote(std::int64_t ms, std::int32_t remote, char letter);
    // A key pressed on a remote now, once (no line of the script): heard at
    // the next vote request as the script's votes are, so between polls only
    // when it is the instructor's remote.
    void Press(std::int32_t remote, char letter);

    bool Open() override;
    void Close() override;
    bool IsPresent() override;
    bool Write(const BaseReport& report) override;
    int Read(BaseReport& report) override;

    // Faults. Each count spoils that many of the next vote packets sent; the
    // stored buffer stays good, so asking for it again gets a sound copy.
    struct Faults {
        bool silent = false;         // takes commands, answers nothing
        int wrongBuffer = 0;         // buffer number moved by 7
        int badChecksum = 0;         // check byte inverted
        int overCount = 0;           // entry count says overCountValue
        std::uint8_t overCountValue = 200;
    } faults;
    // Milliseconds from a command to the moment its answer (echo, vote
    // packets, statistics) can be read.
    std::int64_t answerDelayMs = 0;
    void Unplug();
    void PlugIn();
    // The device goes away after `reads` more reads (0: at the next read).
    void UnplugAfterReads(int reads) { unplugAfterReads_ = reads; }
    bool Plugged() const { return plugged_; }

    // What a test looks at.
    const std::vector<BaseReport>& Written() const { return written_; }
    void ClearWritten() { written_.clear(); }
    // Puts any report in the input queue, as if the base had sent it.
    // It can be read at once.
    void Inject(const BaseReport& report) { queue_.push_back({report, -1, 0, 0}); }
    std::size_t Waiting() const { return queue_.size(); }
    bool Polling() const { return polling_; }
    const std::string& DisplayLine1() const { return line1_; }
    const std::string& DisplayLine2() const { return line2_; }
    std::uint8_t FrequencyByte() const { return frequency_; }
    std::uint8_t RoomByte() const { return room_; }
    std::int32_t InstructorRemote() const { return instructor_; }
    int ResetCount() const { return resets_; }
    int OpenCount() const { return opens_; }
    // Script votes that have not reached the program's reads yet.
    std::size_t VotesNotRead() const;

    // The base reboots for this long after a reset command.
    static constexpr std::int64_t kRebootMs = 1000;
    // About how long a base station takes to answer a request.
    static constexpr std::int64_t kTypicalAnswerDelayMs = 20;

private:
    struct Packet {
        BaseReport report;  // as stored; a fault spoils only the copy sent
        std::vector<baseproto::VoteEntry> votes;
        bool read = false;
    };
    struct Queued {
        BaseReport report;
        int packet;              // index into chain_, -1 for other reports
        std::uint64_t chainId;
        std::int64_t readyMs;    // the clock's time from which it can be read
    };

    void handle(const BaseReport& r);
    void collect();
    void serveVotes(std::uint8_t buffer);
    void send(const BaseReport& r, int packet = -1);
    void sendPacket(int index);
    void dropChain();
    void dropQueue();
    void powerLoss();
    bool rebooting() const;

    Clock& clock_;
    std::vector<ScriptVote> script_;
    std::size_t cursor_ = 0;  // next script vote not yet received (or passed between polls)
    bool roundActive_ = false;
    std::int64_t roundStart_ = 0;  // where the script's time line begins
    std::deque<baseproto::VoteEntry> received_;  // received, not yet packed
    std::vector<ScriptVote> pressed_;             // pressed, not yet heard

    std::vector<Packet> chain_;  // the buffers of the last vote request
    std::uint8_t chainFirst_ = 0;
    std::uint64_t chainId_ = 0;
    std::deque<Queued> queue_;

    bool plugged_ = true;
    bool opened_ = false;
    std::int64_t rebootUntil_ = 0;
    int unplugAfterReads_ = -1;
    bool polling_ = false;

    std::vector<BaseReport> written_;
    std::string line1_, line2_;
    std::uint8_t frequency_ = 0, room_ = 0;
    std::int32_t instructor_ = 0;
    int resets_ = 0, opens_ = 0;
    // Statistics counters.
    std::uint16_t messages_ = 0, checksumErrors_ = 0, acks_ = 0, toCpu_ = 0;
};

} // namespace quibbo
