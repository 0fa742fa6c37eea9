#pragma once
// The calls the base link makes upward, into the results display, the
// registration screens and the diagnostic windows (the command bar is a
// BarView; the instructor's remote keys and a served quit are the tick's
// signals). Each is a small interface the link is given when it is made:
// the program builds the windows' side first, the tests give their own.
#include "base/BarView.h"
#include "platform/BaseTransport.h"

#include <cstdint>
#include <string>

namespace quibbo {

// Colours as the grid and the clock label take them: &HBBGGRR.
constexpr std::uint32_t kColorWhite = 0xFFFFFF;
constexpr std::uint32_t kColorGreen = 0x00FF00;

// frmHistogram, frmGrid and the captures.
class ResultsDisplay {
public:
    virtual ~ResultsDisplay() = default;
    // frmHistogram.MyQuestion := q.
    virtual void SetMyQuestion(int q) = 0;
    // frmHistogram.TestData: load MyQuestion from the question table and redraw.
    virtual void TestData() = 0;
    // New votes came: the chart shown is drawn again with the stored answer.
    virtual void RedrawChart() = 0;
    // The back colour of grid cell `slot` (frmGrid.lblbox(slot)); false when
    // there is no such cell.
    virtual bool GridCellColor(int slot, std::uint32_t& color) = 0;
    // Sets caption and back colour of grid cell `slot`; false when there is
    // no such cell.
    virtual bool SetGridCell(int slot, const std::string& caption, std::uint32_t color) = 0;
    // Shows one vote in grid cell `slot`: the caption, and the answer's
    // colour, or when the grid hides answers the other of the two vote
    // colours (NextGridColor). False when there is no such cell. By default
    // through GridCellColor and SetGridCell; the real grid does it in one step.
    virtual bool ShowGridVote(int slot, const std::string& caption, int choice, bool showVotes);
    // A hint that votes for these cells (0 or past the grid: none) are shown
    // next; the grid may start reading their cells. Changes nothing.
    virtual void PrefetchGridCells(const int* /*cells*/, int /*count*/) const {}
    // Every cell back to white.
    virtual void ClearGrid() = 0;
    virtual void SetGridVisible(bool visible) = 0;
    // Captures the screen as the question's image file; handles its own failures.
    virtual void Capt_Screen() = 0;
    // Saves the chart of the question just stopped; handles its own failures.
    virtual void SaveChartImage() = 0;
};

// frmRegister (roll call) and frmNewRemoteID (manual registration).
class RegistrationScreens {
public:
    virtual ~RegistrationScreens() = default;
    // frmRegister.RegisterStudent: one key of one remote during roll call.
    virtual void RegisterStudent(std::int16_t choice, std::int32_t remoteNumber) = 0;
    // frmNewRemoteID.Visible, and its box txtRemoteID.
    virtual bool NewRemoteIDVisible() const = 0;
    virtual std::string RemoteIDText() const = 0;
    virtual void SetRemoteIDText(const std::string& text) = 0;
    // At the start of voting, when frmRegister is visible: its cmdStart
    // reads "Start" and its tmrScroll stops.
    virtual void StopRollCallScrolling() = 0;
    // The roll call's status for the base's display ("" without a roll call).
    virtual std::string RollCallStatus() const = 0;
};

// The read-outs of the diagnostic windows (the vote read-out and the USB
// test bench). They only show what the link does and never change it. The
// link skips all of them while Enabled() is false, so a run without the
// windows formats nothing.
class BaseDiagnostics {
public:
    virtual ~BaseDiagnostics() = default;
    virtual bool Enabled() const = 0;
    // frmVoteDisplay.lblRemoteID(i) and lblRemoteVote(i), i = 0..19.
    virtual void SetRemoteIDLabel(int index, const std::string& text) = 0;
    virtual void SetRemoteVoteLabel(int index, const std::string& text) = 0;
    // frmVoteDisplay.ClearVoteDisplay: every vote read-out back to ".".
    virtual void ClearVoteDisplay() = 0;
    // frmProgramTest.lblsend(0..7): the first eight bytes of a report sent.
    virtual void ShowSentReport(const BaseReport& report) = 0;
    // frmProgramTest.lblByte(0..31): bytes 0..31 of the last report buffer.
    virtual void ShowReceivedReport(const BaseReport& report) = 0;
    // frmProgramTest.lblNtry: passes used by the last echo wait.
    virtual void ShowEchoPasses(int passes) = 0;
    // frmProgramTest.lblVote and lblID: the last vote's letter and remote.
    virtual void ShowLastVote(const std::string& letter, const std::string& id) = 0;
};

// Where the link's upward calls go, given when the link is made.
struct BaseHooks {
    ResultsDisplay& display;
    RegistrationScreens& registration;
    BarView& bar;
    BaseDiagnostics& diagnostics;
};

} // namespace quibbo
