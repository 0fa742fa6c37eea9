/*
 * Reads and writes the course's Config.CSV lines and keeps CourseSettings in step with them. One
 * table maps 25 keys to text members: the parser stores a value by looking its key up there, and
 * the writer walks the same table in order. Three flag keys are handled by hand. Loading sets
 * SettingsLoaded and parses each line into store.settings, and saving builds the whole text and
 * replaces the file at once. The other helpers read other courses' files or turn stored texts into
 * compared values.
 */
#include "store/CourseSettings.h"

#include "store/Files.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"

#include <utility>

namespace quibbo {

// Two steps so the macro's value, not its name, becomes text: QUIBBO_STR expands its argument
// before QUIBBO_STR2 quotes it.
#define QUIBBO_STR2(x) #x
#define QUIBBO_STR(x) QUIBBO_STR2(x)
std::string ProgramVersionMajor() { return QUIBBO_STR(QUIBBO_VERSION_MAJOR); }
std::string ProgramVersionMinor() { return QUIBBO_STR(QUIBBO_VERSION_MINOR); }
std::string ProgramVersionRev() { return QUIBBO_STR(QUIBBO_VERSION_REV); }

namespace {

using TextMember = std::string CourseSettings::*;

// Keys 1 to 25 in file order: the text settings.
const std::pair<const char*, TextMember> kTextKeys[] = {
    {"QUIBBO.EXE.MAJOR", &CourseSettings::QuibboExeMajor},
    {"QUIBBO.EXE.MINOR", &CourseSettings::QuibboExeMinor},
    {"QUIBBO.EXE.REV", &CourseSettings::QuibboExeRev},
    {"MARKORA.EXE.MAJOR", &CourseSettings::MarkoraExeMajor},
    {"MARKORA.EXE.MINOR", &CourseSettings::MarkoraExeMinor},
    {"MARKORA.EXE.REV", &CourseSettings::MarkoraExeRev},
    {"COURSENAME", &CourseSettings::COURSENAME},
    {"FREQUENCY1", &CourseSettings::FREQUENCY1},
    {"FREQUENCY2", &CourseSettings::FREQUENCY2},
    {"COMMANDBARSIZE", &CourseSettings::COMMANDBARSIZE},
    {"INSTRUCTORREMOTE", &CourseSettings::INSTRUCTORREMOTE},
    {"FREQUENCYALERT", &CourseSettings::FREQUENCYALERT},
    {"TIMER", &CourseSettings::TIMER},
    {"SHOWGRID", &CourseSettings::SHOWGRID},
    {"SHOWGRIDVOTES", &CourseSettings::SHOWGRIDVOTES},
    {"CHARTTYPE", &CourseSettings::CHARTTYPE},
    {"SHOWQUESTIONBOX", &CourseSettings::SHOWQUESTIONBOX},
    {"PARTICIPATIONPOINTS", &CourseSettings::PARTICIPATIONPOINTS},
    {"PARTICIPATIONREQUIREMENT", &CourseSettings::PARTICIPATIONREQUIREMENT},
    {"PERFORMANCEANYCHOICE", &CourseSettings::PERFORMANCEANYCHOICE},
    {"PERFORMANCECORRECTCHOICE", &CourseSettings::PERFORMANCECORRECTCHOICE},
    {"PERFORMANCEMAXPOINTS", &CourseSettings::PERFORMANCEMAXPOINTS},
    {"CLASSREGISTRATION", &CourseSettings::CLASSREGISTRATION},
    {"CMS", &CourseSettings::CMS},
    {"WEBCODE", &CourseSettings::WEBCODE},
};

// Key and value each in double quotes, then an empty third field and CR LF. For example, TIMER and
// 30 give "TIMER","30","".
std::string typedLine(const std::string& key, const std::string& value)
{
    return '"' + key + "\",\"" + OneLine(value) + "\",\"\"\r\n";
}

// Drops every double quote, even one inside a value.
std::string removeQuotes(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '"')
            out.push_back(c);
    return out;
}

// Always returns at least one part: n commas give n+1 parts, empty ones included, so "A,,B" gives
// A, an empty part and B.
std::vector<std::string> splitAtCommas(const std::string& s)
{
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

} // namespace

bool CourseSettings::GridShown() const { return ReadsTrue(SHOWGRID); }

bool CourseSettings::GridVotesShown() const { return ReadsTrue(SHOWGRIDVOTES); }

bool CourseSettings::QuestionBoxShown() const { return ReadsTrue(SHOWQUESTIONBOX); }

bool CourseSettings::SmallBar() const { return SameText(COMMANDBARSIZE, "SMALL"); }

std::int16_t CourseSettings::BaseFrequency() const { return FrequencyLetterIndex(FREQUENCY1); }

std::int16_t CourseSettings::BaseRoom() const { return FrequencyLetterIndex(FREQUENCY2); }

std::string CourseSettings::InstructorID() const { return InstructorIDFromSetting(INSTRUCTORREMOTE); }

// The line is changed in place. A line with no comma is ignored, which also ensures parts[1]
// exists. Text after a second comma is dropped. Example: "timer","30","" becomes timer,30, and
// then key TIMER with value 30.
void ParseCourseSettingLine(CourseSettings& settings, std::string& line, bool k12)
{
    line = Trim(removeQuotes(line));
    if (line.find(',') == std::string::npos)
        return;
    const auto parts = splitAtCommas(line);
    const std::string key = Upper(Trim(parts[0]));
    const std::string value = Trim(parts[1]);
    for (const auto& [name, member] : kTextKeys) {
        if (key == name) {
            settings.*member = value;
            return;
        }
    }
    // Outside K12, ACCEPTUNREGISTEREDVOTES is always true and DISPLAYSTUDENTID always false,
    // whatever the file says. In K12, only FALSE (any case) turns the first off, and the second is
    // on unless blank or FALSE. Unknown keys are ignored.
    if (key == "ACCEPTUNREGISTEREDVOTES")
        settings.ACCEPTUNREGISTEREDVOTES = !k12 || value.empty() || Upper(value) != "FALSE";
    else if (key == "DISPLAYSTUDENTID")
        settings.DISPLAYSTUDENTID = k12 && !value.empty() && Upper(value) != "FALSE";
    else if (key == "ENABLEWEBVOTING")
        settings.ENABLEWEBVOTING = ReadsTrue(value);
}

bool ConfigFileCarries(char c) { return c != ',' && c != '"' && c != '\r' && c != '\n'; }

std::string CourseSettingsText(const CourseSettings& s)
{
    auto flag = [](bool b) { return std::string(b ? "TRUE" : "FALSE"); };
    std::string text;
    // The version lines always carry the running program's numbers, not the settings' values.
    text += typedLine("QUIBBO.EXE.MAJOR", ProgramVersionMajor());
    text += typedLine("QUIBBO.EXE.MINOR", ProgramVersionMinor());
    text += typedLine("QUIBBO.EXE.REV", ProgramVersionRev());
    // Starting at 3 skips the table rows already written above, giving 22 lines; with the 3 before
    // and 4 after, that makes 29.
    for (size_t i = 3; i < std::size(kTextKeys); ++i)
        text += typedLine(kTextKeys[i].first, s.*(kTextKeys[i].second));
    text += typedLine("ACCEPTUNREGISTEREDVOTES", flag(s.ACCEPTUNREGISTEREDVOTES));
    const std::string integrate = Trim(s.INTEGRATE);
    // A blank INTEGRATE is written as 0.
    text += typedLine("INTEGRATE", integrate.empty() ? "0" : integrate);
    text += typedLine("DISPLAYSTUDENTID", flag(s.DISPLAYSTUDENTID));
    text += typedLine("ENABLEWEBVOTING", flag(s.ENABLEWEBVOTING));
    return text;
}

// An unreadable file leaves memory as it was, and keys the file lacks keep their values.
static void readSettingsFile(Store& store, const fs::path& file)
{
    std::vector<std::string> lines;
    if (!ReadLines(file, lines))
        return;
    const bool k12 = store.IsK12();
    for (auto& line : lines)
        ParseCourseSettingLine(store.settings, line, k12);
}

void LoadCourseSettings(Store& store)
{
    // Set even when the file is missing; memory then keeps the values it already held.
    store.SettingsLoaded = true;
    if (!FileExists(store.ConfigFile()))
        return;
    readSettingsFile(store, store.ConfigFile());
}

bool SaveCourseSettings(Store& store, const std::string& path)
{
    // A path of blanks counts as blank.
    const fs::path target = Trim(path).empty() ? store.ConfigFile() : fs::path(path);
    return WriteFileAtomic(target, CourseSettingsText(store.settings), &store.log);
}

// The edition picks the two vote flags: a K12 program starts without unregistered votes and with
// student IDs shown.
void SetDefaultSettings(Store& store)
{
    CourseSettings& s = store.settings;
    s.QuibboExeMajor = ProgramVersionMajor();
    s.QuibboExeMinor = ProgramVersionMinor();
    s.QuibboExeRev = ProgramVersionRev();
    s.COURSENAME.clear();
    s.FREQUENCY1 = "A";
    s.FREQUENCY2 = "A";
    s.COMMANDBARSIZE = "SMALL";
    s.INSTRUCTORREMOTE.clear();
    s.FREQUENCYALERT = "0";
    s.TIMER = "0";
    s.SHOWGRID = "FALSE";
    s.SHOWGRIDVOTES = "FALSE";
    s.CHARTTYPE = "1";
    s.SHOWQUESTIONBOX = "FALSE";
    s.PARTICIPATIONPOINTS.clear();
    s.PARTICIPATIONREQUIREMENT = "1";
    s.PERFORMANCEANYCHOICE = "0";
    s.PERFORMANCECORRECTCHOICE = "1";
    s.PERFORMANCEMAXPOINTS = "-1";
    s.CLASSREGISTRATION = "2";
    s.CMS = "GENERAL";
    s.WEBCODE.clear();
    const bool k12 = store.IsK12();
    s.ACCEPTUNREGISTEREDVOTES = !k12;
    s.DISPLAYSTUDENTID = k12;
    s.ENABLEWEBVOTING = false;
}

void SetDefaultSettings(Shared& session)
{
    SetDefaultSettings(session.store);
    // 0 is what FrequencyLetterIndex gives for the default "A".
    session.channel.BaseFrequency = 0;
    session.channel.BaseRoom = 0;
}

// The file's values overwrite store.settings. When path has no file, memory's values with the new
// flag are written there.
bool UpdateCourseWebVoting(Store& store, const std::string& path, bool enable)
{
    // Memory now holds another course's values: the current course's
    // settings count as not loaded, so the next use reads them again.
    store.SettingsLoaded = false;
    if (FileExists(path))
        readSettingsFile(store, path);
    store.settings.ENABLEWEBVOTING = enable;
    return SaveCourseSettings(store, path);
}

bool CourseWebVotingEnabled(Store& /*store*/, const std::string& folder)
{
    // Only looks at another course's file: the current course's settings
    // are no more loaded than before.
    const fs::path file = fs::path(folder) / "SessionData" / "Config.CSV";
    std::vector<std::string> lines;
    // A missing or unreadable file counts as off. The first ENABLEWEBVOTING line decides, and a
    // file without one gives false.
    if (!FileExists(file) || !ReadLines(file, lines))
        return false;
    for (const auto& line : lines) {
        const auto parts = splitAtCommas(removeQuotes(line));
        if (parts.size() < 2)
            continue;
        if (Upper(Trim(parts[0])) == "ENABLEWEBVOTING")
            return ReadsTrue(parts[1]);
    }
    return false;
}

std::int16_t FrequencyLetterIndex(const std::string& setting)
{
    // Example: " d " becomes D, found at 3. A blank setting gives 0, the same as A.
    const std::string letter = Upper(Trim(setting));
    if (letter.empty())
        return 0;
    const auto at = std::string("ABCDE").find(letter);
    return at == std::string::npos ? -1 : static_cast<std::int16_t>(at);
}

std::string InstructorIDFromSetting(const std::string& setting)
{
    // Example: " 007ab" becomes "007AB" and then "AB".
    std::string id = Upper(Trim(setting));
    while (!id.empty() && id[0] == '0')
        id.erase(0, 1);
    return id;
}

// The versions, FREQUENCYALERT, CLASSREGISTRATION, INTEGRATE and the three flags are not copied.
void CopySettingsToParameters(Store& store)
{
    const CourseSettings& s = store.settings;
    const std::pair<const char*, const std::string*> rows[] = {
        {"CourseName", &s.COURSENAME},
        {"Frequency1", &s.FREQUENCY1},
        {"Frequency2", &s.FREQUENCY2},
        {"CommandBarSize", &s.COMMANDBARSIZE},
        {"InstructorRemote", &s.INSTRUCTORREMOTE},
        {"timer", &s.TIMER},
        {"ShowGrid", &s.SHOWGRID},
        {"ShowGridVotes", &s.SHOWGRIDVOTES},
        {"ChartType", &s.CHARTTYPE},
        {"ShowQuestionBox", &s.SHOWQUESTIONBOX},
        {"ParticipationPoints", &s.PARTICIPATIONPOINTS},
        {"ParticipationRequirement", &s.PARTICIPATIONREQUIREMENT},
        {"PerformanceAnyChoice", &s.PERFORMANCEANYCHOICE},
        {"PerformanceCorrectChoice", &s.PERFORMANCECORRECTCHOICE},
        {"PerformanceMaxPoints", &s.PERFORMANCEMAXPOINTS},
        {"WebCode", &s.WEBCODE},
        {"CMS", &s.CMS},
    };
    for (const auto& [name, value] : rows)
        store.params.SetParameter(name, *value);
}

} // namespace quibbo
