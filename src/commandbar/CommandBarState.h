#pragma once
// The command bar's public variables: the shared state of the whole program
// (polling, roll call, quitting, the base's frequency and the instructor's
// remote). Plain data, so the tick and the tests reach it without a window.
#include <cstdint>
#include <string>

namespace quibbo {

struct CommandBarState {
    bool LCD = false;
    bool Polling = false;
    bool Registering = false;
    bool Command_Confirmed = true;
    std::int16_t BaseFrequency = 0;
    std::int16_t BaseRoom = 0;
    bool QuitNow = false;
    bool WarnBaseCode = false;
    std::int16_t FoundBase = 0;  // 1 open, -1 not found at start-up, 0 not tried
    bool FirstTime = false;
    std::string InstructorID;
    bool ShowGrid = false;
    bool ShowGridVotes = false;
    bool StartUpMode = false;
    bool SettingPreferences = false;
    bool ShowQuestionBox = false;
    bool WaitOnQuestionBox = false;
    std::int16_t GridLocationTop = -1;
    std::int16_t GridLocationLeft = -1;
    std::int16_t HistogramLeft = -1;
    std::int16_t HistogramTop = -1;
    bool blnContinueSession = false;
    bool blnContinueSessionFromSP = false;

    // Set by start-up, read by the flow.
    std::string CommandLine;
    bool ScreenCaptureEnabled = true;

    // Gaming mode, as its settings form last started it: list all students
    // (else the registered ones only), register each student's first vote
    // only, and how many votes to show first. Nothing reads them yet.
    bool GameListAll = false;
    bool GameFirstVoteOnly = false;
    std::int16_t GameStudentNumber = 0;
    bool GamingMode = false;
};

} // namespace quibbo
