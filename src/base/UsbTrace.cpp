/*
 * Owns one FILE handle, opened by Open and closed by the destructor. Write is the only path to the
 * file and flushes after every write. Line and Dump build their text and pass it through Write,
 * and Time formats a number for the trace.
 */
#include "base/UsbTrace.h"

#include "store/Text.h"

#include <cstdlib>

namespace quibbo {

UsbTrace::~UsbTrace()
{
    if (file_)
        std::fclose(file_);
}

bool UsbTrace::Open(const std::filesystem::path& path)
{
    if (file_)
        return true;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_)
        path_ = path;
    return file_ != nullptr;
}

void UsbTrace::Write(const std::string& text)
{
    if (!file_)
        return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

void UsbTrace::Line(const std::string& text) { Write(text + "\r\n"); }

void UsbTrace::Dump(const BaseReport& r)
{
    if (!file_)
        return;
    std::string text;
    // Report indices 1..7 form the first line. Slot s takes indices 4s+4..4s+7, so slot 1 is 8..11
    // and slot 14 is 60..63.
    for (int i = 1; i <= 7; ++i)
        text += PrintNumber(r[static_cast<size_t>(i)]) + ",";
    text += " \r\n";
    for (int s = 1; s <= 14; ++s) {
        for (int i = 4 * s + 4; i <= 4 * s + 7; ++i)
            text += PrintNumber(r[static_cast<size_t>(i)]) + ",";
        text += " \r\n";
    }
    Write(text);
}

std::string UsbTrace::Time(double seconds)
{
    char buf[32];
    // %.7g keeps 7 significant digits of the single-precision value, so a time of day of 10000 s
    // or more keeps at most two decimals. It is parsed back so that PrintNumber prints that
    // rounded value.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(static_cast<float>(seconds)));
    return PrintNumber(std::strtod(buf, nullptr));
}

} // namespace quibbo
