#pragma once
// The question clock's arithmetic: the countdown's length from the course's
// TIMER setting, the "m:ss" text, the base display's first line, and one
// step of the clock as the poll goes on; and the step the polling tick serves
// after a final vote packet, which redraws the chart, writes the base's
// display and drives the bar's clock line through its view.
#include "store/SharedState.h"

#include <cstdint>
#include <string>

namespace quibbo {

class BarView;
class BasePort;
class RegistrationScreens;
class ResultsDisplay;
struct Shared;

// "1" to "16" (blanks around allowed) give 15 to 240 seconds; anything else
// gives 0, a clock that counts up.
std::int32_t CountdownFromSetting(const std::string& timer);
// Minutes without leading zeros, ":", two digits of seconds: 0:05, 12:00.
// A negative count shows as 0:00.
std::string ClockText(std::int32_t seconds);
// The base display's first line: the clock text, blanks up to column 13,
// the number of voters.
std::string ClockDisplayLine(const std::string& clockText, int voters);

// One step of the clock at time `now` (seconds since midnight).
struct ClockStep {
    bool show = false;          // the caption changes to `text`
    std::string text;
    bool writeDisplay = false;  // the display's first line becomes `displayLine`
    std::string displayLine;
    bool countdownEnded = false;  // a countdown reached 0:00
};
// Advances only while polling and when `now` is past the second last shown;
// sets LastClockSecond, LastLcdDigit and PercentagesDue as it goes.
ClockStep AdvanceClock(QuestionClockState& state, double now, std::int32_t questionStartSecond,
                       bool polling, int voters);

// The clock's step after each tick's reading: the chart redrawn when votes
// came; while a roll call runs, its status on the base's display and nothing
// else; the answer shares on the display when due; then, unless 0:00 is
// flashing, the clock's caption, the display's first line and a countdown's
// end.
void ServeClockStep(Shared& session, BasePort& base, BarView& bar, ResultsDisplay& results,
                    const RegistrationScreens& registration);

// "+": 20 seconds more for a countdown; a clock that counts up stays so.
void AddCountdownTime(QuestionClockState& state);
// "-": 20 seconds less while more than 25 remain, else down to 5 remaining
// while more than 5 remain; nothing with 5 or less, or counting up.
void SubtractCountdownTime(QuestionClockState& state, double now, std::int32_t questionStartSecond);

} // namespace quibbo
