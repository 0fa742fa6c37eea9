#include "store/Parameters.h"

#include "store/EventLog.h"
#include "store/Files.h"
#include "store/Text.h"

namespace quibbo {

std::string Parameters::GetParameter(const std::string& name, const std::string& defaultValue) const
{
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
        rows_[static_cast<size_t>(count_)] = {Trim(name), Trim(value), {}};
        return;
    }
    if (log_.Above(0))
        log_.LogEvent("Unable to set parameter " + name + ". Too many parameters");
}

void Parameters::LoadParameters(const std::filesystem::path& configFile)
{
    count_ = 0;
    overflow_.clear();
    std::vector<std::string> lines;
    if (!ReadLines(configFile, lines))
        return;
    std::vector<std::string> fields(10);
    for (const auto& line : lines) {
        if (count_ == kMaxRows) {
            overflow_.push_back(line);
            continue;
        }
        const int last = SplitCsvLine(line, fields, ',');
        if (last < 1)
            continue;
        std::string extra;
        for (int f = 3; f <= last; ++f)
            extra += "," + fields[static_cast<size_t>(f)];
        ++count_;
        rows_[static_cast<size_t>(count_)] = {Upper(fields[0]), fields[1], extra};
    }
}

bool Parameters::SaveParameters(const std::filesystem::path& configFile) const
{
    std::string text;
    for (int i = 1; i <= count_; ++i) {
        const ParameterRow& r = rows_[static_cast<size_t>(i)];
        text += '"' + Trim(r.Name) + "\" ,\"" + r.Value + "\" ,\"" + r.Extra + "\"\r\n";
    }
    for (const auto& line : overflow_)
        text += line + "\r\n";
    return WriteFileAtomic(configFile, text);
}

} // namespace quibbo
