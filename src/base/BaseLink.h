#pragma once
// The program's side of the base station: sending commands (with or without
// waiting for the echo), reading reports without blocking, waiting for a
// base that went away, the USB trace of it all, and the commands that
// program the base, write its display and read its statistics.
#include "platform/BaseTransport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quibbo {

class BaseSystem;

// Payload bytes from byte 1 on; the link puts the report ID in front and
// fills the rest of the 64 bytes with 0.
using BasePayload = std::vector<std::uint8_t>;

// The base display's second line: each answer's share of the voters.
std::string PercentagesLine(const std::array<std::int16_t, 7>& tally);
// The event-log line of a statistics reply.
std::string StatisticsLine(const BaseReport& reply, std::int32_t recordedVotes);
// "A".."E" for 1..5, "L" for the login key 6, "?" otherwise.
std::string AnswerLetter(int choice);
// A display line command: the first 16 characters, filled with blanks.
BasePayload DisplayLinePayload(int line, const std::string& text);

class BaseLink {
public:
    explicit BaseLink(BaseSystem& system) : s_(system) {}

    static constexpr int kEchoPasses = 10;
    static constexpr std::int64_t kEchoTimeoutMs = 1000;
    static constexpr double kLostBaseRetryMs = 2000;
    static constexpr double kResetWaitMs = 1500;
    static constexpr const char* kLostBaseMessage = "Could not find Quibbo please check USB connection";

    // Finds and opens the base; true when found. Leaves FoundBase alone.
    bool OpenBase();
    void CloseBase();
    // Writes one command; a missing base makes it a no-op, a lost one waits.
    void SendCommand(const BasePayload& payload);
    // The same, then waits for the base's echo of the command code.
    void SendCommandConfirmed(const BasePayload& payload);
    // One read that never blocks: 64 when a whole report was read, else 0
    // (and the report's first bytes are zeroed).
    int ReadBaseReport(BaseReport& report);
    // The echo wait's time-out (tmrCommandConfirmed, 1 s).
    void tmrCommandConfirmed_Timer();
    bool EchoTimerEnabled() const { return echoTimer_; }

    // Frequency code, instructor's remote, then stopped with numbering from 0.
    void ConfigureBase();
    void SendInstructorRemote();
    void ResetBufferNumbering();
    void DrainBaseInput();
    // Resets a base that stayed silent: only when one is open; the base is
    // closed and opened again after its reboot.
    void ResetBase();
    void SetLcdLine1(const std::string& text);
    void SetLcdLine2(const std::string& text);
    void ShowPercentagesOnLcd();
    void LogBaseStatistics();

private:
    // Reopening a missing base, the presence test and the lost-base wait;
    // true when a base is there to talk to.
    bool ready(bool forSend);
    // SendCommand's work; false when no base was there, so nothing went out.
    bool send(const BasePayload& payload);
    void waitForBase();
    void pump();
    double now() const;
    void traceReport(const char* what, int result, const BaseReport& report);

    BaseSystem& s_;
    bool echoTimer_ = false;
    std::int64_t echoStartMs_ = 0;
};

} // namespace quibbo
