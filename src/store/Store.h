#pragma once
// The course data and session files of one run: the course folder, the
// settings and parameter rows, the session tables, the answer key and
// predefined questions, the registrations and the event log.
#include "store/CourseSettings.h"
#include "store/EventLog.h"
#include "store/Parameters.h"
#include "store/QuestionList.h"
#include "store/Registrations.h"
#include "store/Roster.h"
#include "store/VoteTables.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quibbo {

class Clock;
class MessageBoxes;

class Store {
public:
    Store(Clock& clock, MessageBoxes& messages);

    Clock& clock;
    MessageBoxes& messages;

    // The folder of the running program, and its file name without extension
    // (the edition test reads it).
    std::filesystem::path ProgramFolder;
    std::string ProgramName = "quibbo";
    // The folder of every course file.
    std::filesystem::path CourseFolder;

    EventLog log;
    CourseSettings settings;
    bool SessionOnlySettings = false;
    bool SettingsLoaded = false;
    Parameters params;
    VoteTables tables;
    PredefinedQuestionTable predefined;
    std::vector<TitleListItem> questionTitles;  // the question box's list
    std::string QuestionListFile;
    AnswerKey answers;
    Registrations registrations;
    RosterTable roster;

    // The session log's name relative to CourseFolder, "SessionData/L" and
    // the session's start as yymmddhhnn and ".csv" (see SessionLog.h).
    std::string SessionFile;
    // The questions the session log was last written with at the end of a
    // question (0 before any).
    int LoggedQuestions = 0;

    // The K-12 edition takes two flags from the file.
    static constexpr const char* kK12ProgramName = "quibbo_k12";
    bool IsK12() const;
    std::filesystem::path SessionDataFolder() const { return CourseFolder / "SessionData"; }
    std::filesystem::path ConfigFile() const { return SessionDataFolder() / "Config.CSV"; }

private:
    // Ends with the store: a notice posted to the event loop finds no store.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace quibbo
