/*
 * Turns a TIMER setting or a count of seconds into the clock's texts, and moves the clock on from
 * the shared QuestionClockState. That state's LastClockSecond, LastLcdDigit and PercentagesDue let
 * a step pass when no new second has come, and rewrite the base display only when the units digit
 * changes. ServeClockStep is the tick's caller: it takes the base's new-votes flag, gives the
 * display to roll call while it runs, shows percentages an earlier step asked for, then applies
 * the step to the bar and the base. The "+" and "-" helpers change CountdownSeconds, which the
 * next step reads.
 */
#include "base/QuestionClock.h"

#include "base/BarView.h"
#include "base/BaseHooks.h"
#include "base/BasePort.h"
#include "platform/Clock.h"
#include "store/Shared.h"
#include "store/Text.h"

#include <cmath>

namespace quibbo {

std::int32_t CountdownFromSetting(const std::string& timer)
{
    // Blanks are trimmed first, so " 4 " gives 60. The text must equal the plain number, so "04"
    // or "4.0" gives 0.
    const std::string t = Upper(Trim(timer));
    for (int i = 1; i <= 16; ++i) {
        if (t == std::to_string(i))
            return i * 15;
    }
    return 0;
}

std::string ClockText(std::int32_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    const std::int32_t minutes = seconds / 60;
    const std::int32_t rest = seconds % 60;
    std::string s = std::to_string(minutes) + ":";
    // rest is 0..59, so two digits are always written: 125 gives minutes 2 and rest 5, so "2:05".
    s += static_cast<char>('0' + rest / 10);
    s += static_cast<char>('0' + rest % 10);
    return s;
}

std::string ClockDisplayLine(const std::string& clockText, int voters)
{
    // "2:05" has 4 characters, so 9 blanks follow it and the voter count starts at index 13. A
    // text of 13 or more characters gets no blanks.
    const int blanks = 13 - static_cast<int>(clockText.size());
    return clockText + std::string(blanks > 0 ? blanks : 0, ' ') + std::to_string(voters);
}

ClockStep AdvanceClock(QuestionClockState& state, double now, std::int32_t questionStartSecond,
                       bool polling, int voters)
{
    ClockStep step;
    const double elapsed = now - questionStartSecond;
    // The test compares the fractional elapsed time with a whole second. At 3.4 s with
    // LastClockSecond 3 the step goes on and rounds back to 3, so `show` can repeat the same text.
    // The units-digit test below keeps the display from being rewritten.
    if (!(elapsed > state.LastClockSecond) || !polling)
        return step;

    state.LastClockSecond = static_cast<std::int32_t>(RoundHalfEven(elapsed));
    std::int32_t n = state.LastClockSecond;
    if (state.CountdownSeconds > 0) {
        // A countdown of 60 with 12 seconds gone shows 48, "0:48". Past the end it stays at 0.
        n = state.CountdownSeconds - state.LastClockSecond;
        if (n < 0)
            n = 0;
    }
    step.show = true;
    step.text = ClockText(n);

    // n % 60 % 10 is n's units digit. It changes once a second, and each change also flags the
    // percentages for the next ServeClockStep.
    const auto units = static_cast<std::int16_t>(n % 60 % 10);
    if (units != state.LastLcdDigit) {
        state.LastLcdDigit = units;
        step.writeDisplay = true;
        step.displayLine = ClockDisplayLine(step.text, voters);
        state.PercentagesDue = true;
    }
    step.countdownEnded = state.CountdownSeconds > 0 && n == 0;
    return step;
}

void AddCountdownTime(QuestionClockState& state)
{
    if (state.CountdownSeconds > 0)
        state.CountdownSeconds += 20;
}

void SubtractCountdownTime(QuestionClockState& state, double now, std::int32_t questionStartSecond)
{
    if (state.CountdownSeconds <= 0)
        return;
    // now is reduced to single precision before the remaining time is worked out.
    const float nowF = static_cast<float>(now);
    const double remaining = static_cast<double>(state.CountdownSeconds) + questionStartSecond - nowF;
    // With a countdown of 60 from second 1000: at 1030, 30 remain and the countdown becomes 40. At
    // 1040, 20 remain and it becomes round(1045 - 1000) = 45, so 5 remain.
    if (remaining > 25)
        state.CountdownSeconds -= 20;
    else if (remaining > 5)
        state.CountdownSeconds =
            static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(nowF) + 5 - questionStartSecond));
}

void ServeClockStep(Shared& session, BasePort& base, BarView& bar, ResultsDisplay& results,
                    const RegistrationScreens& registration)
{
    QuestionClockState& clock = session.questionClock;
    session.baseActivity.LCD = true;
    // The flag is cleared as it is read, so a batch of votes redraws the chart once.
    if (base.NewVotesFlag()) {
        base.ClearNewVotesFlag();
        results.RedrawChart();
    }
    // PercentagesDue is dropped here so that the shares are not written over the roll-call status.
    // The clock does not advance while registering.
    if (session.remotes.Registering) {
        base.SetLcdLine1(registration.RollCallStatus());
        clock.PercentagesDue = false;
        return;
    }
    if (clock.PercentagesDue) {
        base.ShowPercentagesOnLcd();
        clock.PercentagesDue = false;
    }
    // While 0:00 flashes the caption stays "STOP".
    if (bar.CountdownEnding())
        return;

    const ClockStep step = AdvanceClock(clock, session.clock.SecondsSinceMidnight(), base.QuestionStartSecond(),
                                        session.baseActivity.Polling, base.AnswerTallyVoters());
    if (step.show)
        bar.SetClockCaption(step.text);
    if (step.writeDisplay)
        base.SetLcdLine1(step.displayLine);
    if (step.countdownEnded)
        bar.StartCountdownEnd();
}

} // namespace quibbo
