#pragma once
// The plain state the parts of the running program share that is not the
// course's data and not one window's own: the base's activity and channel,
// the remotes' roles, the start-up's and the settings dialog's flags, what
// the grid shows, the question clock's count, the screen's mode and the
// roll-call scroll step. Plain data, so the logic and its tests reach it
// without a window.
#include <cstdint>
#include <string>

namespace quibbo {

// The base station as the bar, the question clock and the tick share it:
// whether it polls, and whether the clock goes to its display.
struct BaseActivity {
    bool Polling = false;
    bool LCD = false;
};

// The frequency and room the base is set to (0 and 0, "AA", the default),
// and whether a question's start warns that the base is not on the default.
struct BaseChannel {
    std::int16_t BaseFrequency = 0;
    std::int16_t BaseRoom = 0;
    bool WarnBaseCode = false;
};

// The remotes the tick treats apart from the class's votes: the
// instructor's, and every remote while the class registers them.
struct RemoteRoles {
    bool Registering = false;
    std::string InstructorID;
};

// The start-up's way through the welcome screen and what it was given:
// the command line ("DEBUG" chooses a course under Classes) and whether
// screen captures are on, as start-up and the settings' return read it.
struct StartUpFlags {
    bool StartUpMode = false;
    bool QuitNow = false;
    std::string CommandLine;
    bool ScreenCaptureEnabled = true;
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

// What the votes grid shows: the course's grid and grid-votes settings as
// start-up and the settings' return read them, and whether the votes are
// held back for now.
struct GridFlags {
    bool ShowGrid = false;
    bool ShowGridVotes = false;
    // Set while an anonymous question is polled: the grid then shows that a
    // vote arrived but not its answer, whatever SHOWGRIDVOTES says. The
    // course's setting itself is never changed for it.
    bool GridVotesHidden = false;
};

// The settings dialog's visit: whether it is open, whether it was opened
// from the bar during a session, and how it was left.
struct PreferencesFlags {
    bool SettingPreferences = false;
    // Set by the bar's "Continue session" and by its opening the dialog;
    // cleared by the dialog's return.
    bool blnContinueSession = false;
    bool blnContinueSessionFromSP = false;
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
bool GridShowsVotes(const CourseSettings& settings, const GridFlags& grid);

} // namespace quibbo
