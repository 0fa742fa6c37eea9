#pragma once
// The generic table of named parameters kept in the same Config.CSV: every
// line of two or more fields is one row (name, value, extra).
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace quibbo {

class EventLog;
class Store;

struct ParameterRow {
    std::string Name;
    std::string Value;
    std::string Extra;
};

class Parameters {
public:
    static constexpr int kMaxRows = 99;

    explicit Parameters(const EventLog& log) : log_(log) {}

    // The value of the first row whose name matches by SameText, trimmed;
    // the default unchanged when none matches.
    std::string GetParameter(const std::string& name, const std::string& defaultValue) const;
    // Sets the first matching row or appends one; a full table stores nothing
    // and logs it.
    void SetParameter(const std::string& name, const std::string& value);
    // Replaces the table with the rows of the file. Lines past the 99th row
    // are kept aside, untouched, so a rewrite does not drop them. False when
    // the file could not be read (the table is then empty).
    bool LoadParameters(const std::filesystem::path& configFile);
    // Rewrites the file from the table in the parameter layout, whole or not
    // at all. False when it could not be written (and the reason in `log`).
    bool SaveParameters(const std::filesystem::path& configFile, const EventLog* log = nullptr) const;

    int ParameterCount() const { return count_; }
    const ParameterRow& Row(int i) const { return rows_.at(static_cast<size_t>(i)); }

private:
    const EventLog& log_;
    std::array<ParameterRow, kMaxRows + 1> rows_{};  // 1..99
    int count_ = 0;
    std::vector<std::string> overflow_;  // file lines past the last row
};

// The start-up version check: loads the parameter rows of the course's
// Config.CSV and, when "quibbo.exe.major", "quibbo.exe.minor" or
// "quibbo.exe.rev" differs from the running version, stores all three and
// rewrites the file in the parameter layout. True when it rewrote the file.
// A file that cannot be read is left alone.
bool UpdateVersionParameters(Store& store);

} // namespace quibbo
