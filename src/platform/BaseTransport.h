#pragma once
// The USB link to the base station, as small as hidapi: open the first
// device with the base's vendor and product ID, write one report, read one
// waiting report without blocking, close. Reports are 65 bytes: the report
// ID 0, then the 64 payload bytes numbered 1 to 64.
#include <array>
#include <cstdint>
#include <memory>

namespace quibbo {

class Clock;

constexpr int kBaseReportSize = 65;
using BaseReport = std::array<std::uint8_t, kBaseReportSize>;

class BaseTransport {
public:
    virtual ~BaseTransport() = default;
    // Closes any earlier opening, then opens the first device with the
    // base's vendor and product ID. True when one was found and opened.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // True while the opened device is still there (not unplugged or reset).
    virtual bool IsPresent() = 0;
    // Writes one output report (index 0 the report ID). True when the whole
    // report was taken.
    virtual bool Write(const BaseReport& report) = 0;
    // Takes one waiting input report without blocking: kBaseReportSize when a
    // whole report was read, 0 when none waits, -1 when the device failed.
    virtual int Read(BaseReport& report) = 0;
};

// The environment variable that runs the program against the simulated base
// station; it names a vote script.
inline const char* const kSimulatedBaseVariable = "QUIBBO_SIMULATED_BASE";

// The simulated base when QUIBBO_SIMULATED_BASE names a vote script, else the
// USB base through hidapi.
std::unique_ptr<BaseTransport> MakeBaseTransport(Clock& clock);

} // namespace quibbo
