#pragma once
// The state of the running session that is not the course's data and not
// bound to one window: what the command bar, the polling tick, the clock,
// the results and the settings screens read and set of each other's (the
// command bar's public variables, the question clock's count, the screen's
// mode and the roll-call scroll step, a few flags between windows). Plain
// data, so the logic and its tests reach it without a window.
#include <cstdint>
#include <string>

namespace quibbo {

// The command bar's public variables (polling, roll call, quitting, the
// base's frequency and the instructor's remote, the screens to show).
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


struct QuestionClockState {
    // Length of the countdown in seconds from the poll's start; 0 counts up.
    std::int32_t CountdownSeconds = 0;
    // Whole seconds of the running poll the clock last showed; the start of
    // voting sets it to 0.
    std::int32_t LastClockSecond = 0;
    // Units digit of the seconds last written to the base display; kept
    // from poll to poll.
    std::int16_t LastLcdDigit = 0;
    // The next clock step writes the answer shares to the display.
    bool PercentagesDue = false;
};

struct GraphicsState {
    // The display mode as height "X" width, e.g. "768X1024"; empty until
    // CheckScreenResolution first runs.
    std::string ScreenResolution;
    // Twips moved per scroll tick of the roll-call window.
    std::int16_t ScrollSpeed = 0;
    // The last display mode read; used again when a query fails.
    int modeWidth = 0;
    int modeHeight = 0;
};

// Flags one window sets for another.
struct WindowFlags {
    // Set while an anonymous question is polled: the grid then shows that a
    // vote arrived but not its answer, whatever SHOWGRIDVOTES says. The
    // course's setting itself is never changed for it.
    bool GridVotesHidden = false;
    // The settings dialog was left with Cancel: its return skips the roster
    // reload and the base. Cleared by that return when the dialog was opened
    // from the bar, and by the menu entry that opens it.
    bool PreferencesCancelled = false;
    // A frequency letter on the General tab differs from the stored one:
    // the return from the dialog during a session programs the base again.
    bool FrequencyChanged = false;
};

struct CourseSettings;
// Whether the votes grid colours its cells by answer now.
bool GridShowsVotes(const CourseSettings& settings, const WindowFlags& flags);

} // namespace quibbo
