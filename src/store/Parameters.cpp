/*
 * Holds Config.CSV's parameter rows in a fixed table numbered from 1, with count_ the number in
 * use. LoadParameters fills it from the file, GetParameter and SetParameter work on it, and
 * SaveParameters writes it back with the lines beyond the table kept in overflow_.
 * UpdateVersionParameters runs load, compare, set and save in that order.
 */
#include "store/Parameters.h"

#include "store/CourseSettings.h"
#include "store/EventLog.h"
#include "store/Files.h"
#include "store/Store.h"
#include "store/Text.h"

#include <utility>

namespace quibbo {

std::string Parameters::GetParameter(const std::string& name, const std::string& defaultValue) const
{
    // Rows 1 to count_ are scanned in order and the first match wins; row 0 is never used.
    for (int i = 1; i <= count_; ++i)
        if (SameText(rows_[static_cast<size_t>(i)].Name, name))
            return Trim(rows_[static_cast<size_t>(i)].Value);
    return defaultValue;
}

void Parameters::SetParameter(const std::string& name, const std::string& value)
{
    for (int i = 1; i <= count_; ++i) {
        if (SameText(rows_[static_cast<size_t>(i)].Name, name)) {
            rows_[static_cast<size_t>(i)].Value = value;
            return;
        }
    }
    if (count_ < kMaxRows) {
        ++count_;
        // A new row keeps its name and value trimmed, with an empty Extra.
        rows_[static_cast<size_t>(count_)] = {Trim(name), Trim(value), {}};
        return;
    }
    if (log_.Above(0))
        log_.LogEvent("Unable to set parameter " + name + ". Too many parameters");
}

bool Parameters::LoadParameters(const std::filesystem::path& configFile)
{
    // The table is emptied before the read, so a failed read leaves no rows.
    count_ = 0;
    overflow_.clear();
    std::vector<std::string> lines;
    if (!ReadLines(configFile, lines))
        return false;
    std::vector<std::string> fields(10);
    for (const auto& line : lines) {
        // Once 99 rows are taken, every remaining line, blank or not, is kept as it stands.
        if (count_ == kMaxRows) {
            overflow_.push_back(line);
            continue;
        }
        const int last = SplitCsvLine(line, fields, ',', CsvQuotes::Switch);
        // Lines with fewer than two fields before the table is full are dropped, so a save does
        // not write them back.
        if (last < 1)
            continue;
        // A quote within a cell of a line whose quotes do not pair up is a
        // character; a row holds none, as the layout that writes it quotes
        // each field.
        for (int f = 0; f <= last; ++f)
            std::erase(fields[static_cast<size_t>(f)], '"');
        std::string extra;
        for (int f = 3; f <= last; ++f)
            extra += "," + fields[static_cast<size_t>(f)];
        ++count_;
        // Names are stored upper case and values as read; GetParameter trims a value only when it
        // returns it.
        rows_[static_cast<size_t>(count_)] = {Upper(fields[0]), fields[1], extra};
    }
    return true;
}

bool Parameters::SaveParameters(const std::filesystem::path& configFile, const EventLog* log) const
{
    std::string text;
    for (int i = 1; i <= count_; ++i) {
        const ParameterRow& r = rows_[static_cast<size_t>(i)];
        // Each field is quoted: a row ("ALPHA", "3", "") is written as "ALPHA" ,"3" ,"" followed
        // by CR LF.
        text += '"' + OneLine(Trim(r.Name)) + "\" ,\"" + OneLine(r.Value) + "\" ,\"" + OneLine(r.Extra) + "\"\r\n";
    }
    for (const auto& line : overflow_)
        text += line + "\r\n";
    return WriteFileAtomic(configFile, text, log);
}

bool UpdateVersionParameters(Store& store)
{
    Parameters& params = store.params;
    // Without the file's rows a rewrite would leave only the version rows.
    if (!params.LoadParameters(store.ConfigFile()))
        return false;
    const std::pair<const char*, std::string> running[] = {
        {"quibbo.exe.major", ProgramVersionMajor()},
        {"quibbo.exe.minor", ProgramVersionMinor()},
        {"quibbo.exe.rev", ProgramVersionRev()},
    };
    // The default "0" makes a missing row count as different unless the running part is itself
    // "0".
    bool differs = false;
    for (const auto& [name, value] : running)
        differs = differs || params.GetParameter(name, "0") != value;
    // Nothing is written when all three match, so false here means nothing needed doing.
    if (!differs)
        return false;
    // All three are set even when only one differs; on a full table SetParameter stores nothing,
    // yet the file is still rewritten.
    for (const auto& [name, value] : running)
        params.SetParameter(name, value);
    return params.SaveParameters(store.ConfigFile(), &store.log);
}

} // namespace quibbo
