#pragma once
// The course settings kept in SessionData/Config.CSV, one text per key plus
// three flags, and the readers and writer of the file's typed lines.
#include <cstdint>
#include <string>

namespace quibbo {

class Store;
struct Shared;

struct CourseSettings {
    std::string QuibboExeMajor, QuibboExeMinor, QuibboExeRev;
    std::string MarkoraExeMajor, MarkoraExeMinor, MarkoraExeRev;
    std::string COURSENAME;
    std::string FREQUENCY1, FREQUENCY2;
    std::string COMMANDBARSIZE;
    std::string INSTRUCTORREMOTE;
    std::string FREQUENCYALERT;
    std::string TIMER;
    std::string SHOWGRID, SHOWGRIDVOTES;
    std::string CHARTTYPE;
    std::string SHOWQUESTIONBOX;
    std::string PARTICIPATIONPOINTS, PARTICIPATIONREQUIREMENT;
    std::string PERFORMANCEANYCHOICE, PERFORMANCECORRECTCHOICE, PERFORMANCEMAXPOINTS;
    std::string CLASSREGISTRATION;
    std::string CMS;
    std::string WEBCODE;
    bool ACCEPTUNREGISTEREDVOTES = false;
    std::string INTEGRATE;
    bool DISPLAYSTUDENTID = false;
    bool ENABLEWEBVOTING = false;

    // The settings as the program acts on them, each read by one rule.
    // SHOWGRID: the votes grid is shown and filled during polls;
    // SHOWGRIDVOTES: its cells are coloured by answer; SHOWQUESTIONBOX: the
    // question box opens at each start. Each when it reads "TRUE" (trimmed,
    // any case).
    bool GridShown() const;
    bool GridVotesShown() const;
    bool QuestionBoxShown() const;
    // COMMANDBARSIZE reads "SMALL" (trimmed, any case); anything else is the
    // large bar.
    bool SmallBar() const;
    // FREQUENCY1 and FREQUENCY2 as the base is programmed
    // (FrequencyLetterIndex).
    std::int16_t BaseFrequency() const;
    std::int16_t BaseRoom() const;
    // INSTRUCTORREMOTE as the tick compares it (InstructorIDFromSetting).
    std::string InstructorID() const;
};

// The running program's version numbers as decimal text.
std::string ProgramVersionMajor();
std::string ProgramVersionMinor();
std::string ProgramVersionRev();

// Stores one line's value into the setting its key names; the line is left
// without quotes and trimmed. `k12` is the edition test of the program name.
void ParseCourseSettingLine(CourseSettings& settings, std::string& line, bool k12);
// The whole typed file text (29 lines, CR LF after each).
std::string CourseSettingsText(const CourseSettings& settings);
// Whether a value holding the character comes back from Config.CSV as it was
// written: the reader drops every double quote and cuts a value at a comma,
// the writer turns a line end into a blank.
bool ConfigFileCarries(char c);

// Reads the course's Config.CSV when it exists; sets SettingsLoaded.
void LoadCourseSettings(Store& store);
// Writes the 29 keys whole or not at all; a blank path means the course's own
// file. False when the file could not be written (the old one stays).
bool SaveCourseSettings(Store& store, const std::string& path = {});
// The defaults in memory (versions 4..6 and INTEGRATE untouched).
void SetDefaultSettings(Store& store);
// The same in the running program, where the bar's base frequency and room,
// taken from the settings, go back to none with them.
void SetDefaultSettings(Shared& session);
// Reads another course's Config.CSV into memory, sets ENABLEWEBVOTING and
// writes that file back; the current course's settings then count as not
// loaded.
bool UpdateCourseWebVoting(Store& store, const std::string& path, bool enable);
// True when that course folder's Config.CSV has ENABLEWEBVOTING "TRUE".
// Touches no setting in memory and no flag.
bool CourseWebVotingEnabled(Store& store, const std::string& folder);

// The 0-based place of a frequency letter (trimmed, any case) in "ABCDE", as
// the base is programmed: A gives 0, D 3, E 4, an empty text 0, any other -1.
std::int16_t FrequencyLetterIndex(const std::string& setting);
// The instructor's remote as the tick compares it: the setting trimmed, in
// upper case, without leading zeros ("0000" gives an empty ID).
std::string InstructorIDFromSetting(const std::string& setting);

// Copies 17 settings into the parameter rows (memory only).
void CopySettingsToParameters(Store& store);

} // namespace quibbo
