#pragma once
// The USB trace SessionData/usbdat.log: opened once per run, created empty,
// and flushed at every write so it is complete when the program stops.
// Numbers go in the print form of the session files.
#include "platform/BaseTransport.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace quibbo {

class UsbTrace {
public:
    UsbTrace() = default;
    ~UsbTrace();
    UsbTrace(const UsbTrace&) = delete;
    UsbTrace& operator=(const UsbTrace&) = delete;

    // The detail of the trace (parameter "LogUSBLevel"): above 2 the commands
    // and reports, above 20 every read; the wrong-buffer and out-of-sequence
    // blocks at every level.
    std::int16_t LogUSBLevel = 1;

    // Creates the file empty and keeps it open. A trace already open stays
    // as it is (one file per run). False when it cannot be created; the trace
    // is then off for the run.
    bool Open(const std::filesystem::path& path);
    // UsbLogActive: the file is open.
    bool Active() const { return file_ != nullptr; }
    bool Above(int level) const { return Active() && LogUSBLevel > level; }
    const std::filesystem::path& Path() const { return path_; }

    // Text as is / text and CR LF. Nothing while the trace is not active.
    void Write(const std::string& text);
    void Line(const std::string& text);

    // A report's first line and its 14 vote slots: 15 lines.
    void Dump(const BaseReport& report);

    // N(x) of the trace: a time in single precision, 7 significant digits.
    static std::string Time(double seconds);

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

} // namespace quibbo
