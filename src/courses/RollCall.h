#pragma once
// Roll call: the roster passes down the projected screen on 20 rows; a row
// offers two letters while it passes through a band, and a student claims
// his row with its first letter and confirms with the second, which
// registers his remote for the term. A registered remote releases itself by
// pressing D twice. This is the board the roll-call window shows: the rows,
// their letter boxes, the clear prompt and what each vote does to them.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace quibbo {

class Clock;
class Store;
struct RosterEntry;

// Colours as the window takes them: &HBBGGRR.
inline constexpr std::uint32_t kRollBackground = 0xFFFFFF;  // the window's white
inline constexpr std::uint32_t kRollBlack = 0x000000;
inline constexpr std::uint32_t kRollGreen = 0x00FF00;
inline constexpr std::uint32_t kRollBlue = 0xFF0000;
inline constexpr std::uint32_t kRollRed = 0x0000FF;

struct LetterBox {
    std::string Caption;
    bool Visible = false;
    bool Enabled = false;
    std::uint32_t BackColor = kRollBackground;
    std::uint32_t ForeColor = kRollBlack;
};

struct RollCallRow {
    int Top = 0;              // twips from the top of the row area
    std::string Name = " ";   // the name label; " " for a blank row
    LetterBox First, Second;  // label3(i), Label2(i)
    std::string Student;      // RowStudent: the student ID shown, "" for none
    std::int32_t Claimer = 0; // the remote that claimed the row, 0 for none
    bool Flash = false;       // a letter box flashes green at the next blink
};

struct RollCallTexts {
    std::string Msg, Step2, Step3;
};

class RollCallBoard {
public:
    static constexpr int kRows = 20;
    static constexpr int kLoopTwips = 10000;
    static constexpr int kDesignTops[kRows] = {255,  720,  1245, 1800, 2280, 2760, 3240, 3795, 4270, 4800,
                                               5280, 5790, 6240, 6720, 7200, 7680, 8160, 8640, 9120, 9600};
    // The second D is taken no sooner than this after the first.
    static constexpr std::int64_t kClearPauseMs = 500;

    RollCallBoard(Store& store, Clock& clock);

    // A row's letters: rows 0..19 read A, B, C, D, E, A, ...; the second is
    // the first moved on by two, wrapping after E.
    static char FirstLetter(int row);
    static char SecondLetter(int row);
    // The display mode: the leading number of CLASSREGISTRATION (0 when blank
    // or no number).
    static int DisplayModeOf(const std::string& classRegistration);
    static RollCallTexts TextsFor(int mode);

    // The load's steps: rows blank at their design places, the display mode,
    // its instruction texts and (mode 0) the names held by more than one
    // roster row, the normal band.
    void Load();
    void UseCompactBand();
    // Every row blank, its first letter black and disabled, its second empty.
    void SetNames();

    // One scroll tick: each row moves down `step` twips, or wraps at the
    // bottom of the loop and takes the next student waiting.
    void Scroll_Names(int step);
    // One blink tick: flashes the boxes of a new claim or confirmation,
    // hides disabled boxes, colours the clear prompt's status text.
    void Blink();
    // The clear prompt's ageing (every 1.5 s).
    void Increment_Names();
    // One key (1..5 = A..E, 6 = the ID key) of one remote.
    void RegisterStudent(std::int16_t vote, std::int32_t remoteNumber);

    // The text a row shows for a roster entry.
    std::string DisplayText(const RosterEntry& entry) const;
    bool IsDuplicateName(const std::string& key) const;

    std::array<RollCallRow, kRows> rows;
    int BandTop = 3150;
    int BandBottom = 5200;
    int DisplayMode = 0;
    RollCallTexts Texts;
    int LastLoadedRow = 0;
    int ClearState = 0;
    bool BlinkPhase = false;
    // The status text Label1(21) and its colour, the prompt Label10, the
    // caption of the bottom bar Frame5 and the trace lblLastAction.
    std::string StatusText;
    std::uint32_t StatusColor = kRollBlack;
    std::string ClearPrompt = "To CLEAR your Registration, Press \"DD\"";
    std::string BarCaption;
    std::string LastAction;

private:
    bool inBand(const RollCallRow& row) const;
    void wrap(int i);
    bool registeredStudent(int rosterRow) const;
    void loadNextStudent(int i);
    void registerVote(std::int16_t vote, std::int32_t remoteNumber);

    Store& store_;
    Clock& clock_;
    // D presses of registered remotes are ignored until this tick count.
    // The monotonic count, unlike the time of day, does not start again at
    // midnight, so a D pressed just before midnight is not ignored for a day.
    std::int64_t ignoreDUntilMs_ = 0;
    bool ignoreDSet_ = false;
    std::unordered_set<std::string> duplicateNames_;
};

} // namespace quibbo
