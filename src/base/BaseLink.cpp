/*
 * Talks to the base over the transport: it opens, reopens and configures the base, sends payloads
 * as reports, waits for command echoes, reads reports, and formats LCD and statistics lines. Every
 * send and read goes through ready(), which retries opening according to FoundBase and blocks in
 * waitForBase while a base that was open has vanished. pump() serves window events during the
 * waits and fires the echo time-out. Diagnostics and trace calls only observe.
 */
#include "base/BaseLink.h"

#include "base/BaseSystem.h"
#include "store/RemoteId.h"
#include "platform/BaseProtocol.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Text.h"

#include <cmath>

namespace quibbo {

using namespace baseproto;

// Gives answers 1..5 as rounded percentages of tally[0], each followed by a space, with a leading
// space below 10. For example, a total of 4 with tallies 1 and 3 gives "25 75  0  0  0 ". A zero
// total gives all zeros.
std::string PercentagesLine(const std::array<std::int16_t, 7>& tally)
{
    std::string line;
    for (int i = 1; i <= 5; ++i) {
        long p = 0;
        if (tally[0] != 0)
            p = std::lrint(tally[static_cast<size_t>(i)] * 100.0 / tally[0]);  // halves to even
        if (p < 10)
            line += ' ';
        line += std::to_string(p) + ' ';
    }
    return line;
}

std::string StatisticsLine(const BaseReport& r, std::int32_t recordedVotes)
{
    struct Part {
        const char* label;
        int high;
    };
    static const Part parts[] = {{"Question Statistics: Messages=", 4},
                                 {": Xsum Err=", 6},
                                 {" : FullBuff Err=", 8},
                                 {": Ack=", 12},
                                 {" : ToCPU=", 18}};
    std::string line;
    for (const auto& p : parts) {
        // Each counter is a high byte and a low byte. For example, bytes 1 and 44 give 300.
        const int value = 256 * r[static_cast<size_t>(p.high)] + r[static_cast<size_t>(p.high + 1)];
        // The counters are 16-bit signed: one past 32767 is left out.
        if (value <= 32767)
            line += p.label + std::to_string(value);
    }
    return line + " Recorded= " + std::to_string(recordedVotes);
}

// Choices 1..5 map to A..E and 6 maps to L. Anything else maps to "?".
std::string AnswerLetter(int choice)
{
    if (choice >= 1 && choice <= 5)
        return std::string(1, static_cast<char>('A' + choice - 1));
    if (choice == 6)
        return "L";
    return "?";
}

BasePayload DisplayLinePayload(int line, const std::string& text)
{
    // Any line other than 1 goes to the second line. The text is cut or space-padded to exactly 16
    // bytes.
    BasePayload p{1, line == 1 ? kLcdLine1 : kLcdLine2};
    for (size_t i = 0; i < 16; ++i)
        p.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
    return p;
}

double BaseLink::now() const { return s_.clock.SecondsSinceMidnight(); }

void BaseLink::pump()
{
    // A tick's reads follow each other far faster than events come: they
    // serve events at most once a frame.
    s_.clock.ServeEventsPaced();
    // The echo time-out is a timer: it fires while window events are handled.
    if (echoTimer_ && s_.clock.TickMs() - echoStartMs_ >= kEchoTimeoutMs)
        tmrCommandConfirmed_Timer();
}

bool BaseLink::OpenBase()
{
    BaseTransport* t = s_.transport();
    return t && t->Open();
}

void BaseLink::CloseBase()
{
    if (BaseTransport* t = s_.transport())
        t->Close();
}

// A failed reopen shows kLostBaseMessage and waits kLostBaseRetryMs before the next try, with no
// limit on tries. Termination leaves FoundBase unchanged.
void BaseLink::waitForBase()
{
    // A base that went away and came back has restarted, stopped: a poll
    // that was running must be started at it again, also when it is back at
    // the first try, or every later vote of the question is lost.
    auto back = [&] {
        s_.state.FoundBase = 1;
        if (s_.session.baseActivity.Polling)
            s_.state.StartRequest = true;
    };
    if (OpenBase()) {
        back();
        return;
    }
    // The program's end (the quit's fallback timer) ends the waiting too.
    while (!s_.state.Terminated) {
        s_.messages.Show(kLostBaseMessage);
        s_.clock.WaitMilliseconds(kLostBaseRetryMs);
        if (s_.state.Terminated)
            return;
        if (OpenBase()) {
            back();
            return;
        }
    }
}

// For a send, any FoundBase other than 1 (0 too) retries OpenBase. For a read, only -1 does. A
// failed retry leaves FoundBase as it was. The result is true only with FoundBase 1 and a
// transport.
bool BaseLink::ready(bool forSend)
{
    auto& found = s_.state.FoundBase;
    if (forSend ? found != 1 : found == -1) {
        if (OpenBase())
            found = 1;
    }
    BaseTransport* t = s_.transport();
    if (found == 1 && t && !t->IsPresent())
        waitForBase();
    return found == 1 && t;
}

void BaseLink::traceReport(const char* what, int result, const BaseReport& r)
{
    std::string line = std::string(what) + PrintNumber(result) + "," + UsbTrace::Time(now());
    for (int i = 1; i <= 5; ++i) {
        line += ',';
        line += PrintNumber(r[static_cast<size_t>(i)]);
    }
    s_.trace.Line(line);
}

// Returns true once a base is ready, even if the write then fails; false means nothing went out. A
// failed write is only logged.
bool BaseLink::send(const BasePayload& payload)
{
    if (!ready(true))
        return false;
    const BaseReport report = MakeReport(payload);
    if (BaseDiagnostics* d = s_.diag())
        d->ShowSentReport(report);
    const int result = s_.transport()->Write(report) ? 1 : 0;
    if (s_.trace.Above(2))
        traceReport("wrote, ", result, report);
    if (result != 1 && s_.store.log.Above(0))
        s_.store.log.LogEvent("Error sending message to base: " + std::to_string(result));
    return true;
}

void BaseLink::SendCommand(const BasePayload& payload) { send(payload); }

// Sends, then waits for the base's echo. It clears Command_Confirmed, arms the echo time-out and
// pauses 50 ms. Then it runs up to kEchoPasses passes, each pumping events and reading, with up to
// two extra reads on an empty result. Each failed or missing echo adds to nFailed.
void BaseLink::SendCommandConfirmed(const BasePayload& payload)
{
    // No base to talk to: nothing was sent, so there is no echo to wait for.
    if (!send(payload))
        return;
    // A one-byte payload is compared against code 0.
    const std::uint8_t code = payload.size() > 1 ? payload[1] : 0;
    auto& confirmed = s_.state.Command_Confirmed;
    confirmed = false;
    echoTimer_ = true;
    echoStartMs_ = s_.clock.TickMs();
    if (BaseDiagnostics* d = s_.diag())
        d->SetRemoteIDLabel(7, "False");
    s_.clock.WaitMilliseconds(50);
    BaseReport r{};
    int passes = 0;
    for (int pass = 0; pass < kEchoPasses && !confirmed; ++pass) {
        passes = pass + 1;
        pump();
        // pump may have fired the time-out, which already counted the failure.
        if (confirmed)
            break;
        r = BaseReport{};
        int n = ReadBaseReport(r);
        for (int extra = 0; n == 0 && extra < 2; ++extra) {
            n = ReadBaseReport(r);
            pump();
        }
        if (n > 0) {
            // An echo is type byte 1 followed by the command's own code.
            const bool echo = r[1] == 1 && r[2] == code;
            if (!echo)
                ++s_.state.nFailed;
            if (BaseDiagnostics* d = s_.diag())
                d->SetRemoteIDLabel(7, std::string(echo ? "" : "Err") + std::to_string(r[2]) + "=" +
                                           std::to_string(code));
            // Any full report ends the wait, echo or not.
            confirmed = true;
            echoTimer_ = false;
        }
    }
    if (BaseDiagnostics* d = s_.diag()) {
        d->ShowReceivedReport(r);
        d->ShowEchoPasses(passes);
    }
    if (!confirmed) {
        if (s_.store.log.Above(2))
            s_.store.log.LogEvent("Missed Confirm for command " + std::to_string(code));
        // Callers never wait past the passes: the command is marked confirmed and counted as
        // failed.
        confirmed = true;
        echoTimer_ = false;
        ++s_.state.nFailed;
    }
}

// Does nothing once the echo wait has ended.
void BaseLink::tmrCommandConfirmed_Timer()
{
    if (!echoTimer_)
        return;
    s_.state.Command_Confirmed = true;
    ++s_.state.nFailed;
    echoTimer_ = false;
}

// Returns kBaseReportSize - 1 for a full report. Otherwise it returns 0 with the first nine bytes
// zeroed, which callers take as empty.
int BaseLink::ReadBaseReport(BaseReport& report)
{
    auto empty = [&] {
        std::fill_n(report.begin(), 9, 0);
        return 0;
    };
    if (!ready(false))
        return empty();
    const bool verbose = s_.trace.Above(20);
    if (verbose)
        s_.trace.Write("readingUSB," + UsbTrace::Time(now()));
    const int n = s_.transport()->Read(report);
    // Only an exact full-size read counts. A negative count is shown as 0 bytes.
    const int result = n == kBaseReportSize ? 1 : 0;
    const int bytes = n > 0 ? n : 0;
    auto readResult = [&] {
        s_.trace.Line("read USB," + UsbTrace::Time(now()) + " , " + PrintNumber(result) + " , " +
                      PrintNumber(bytes));
    };
    if (verbose) {
        s_.trace.Write("readingUSB," + UsbTrace::Time(now()));
        readResult();
    }
    pump();
    if (verbose)
        readResult();
    if (n != kBaseReportSize) {
        if (BaseDiagnostics* d = s_.diag()) {
            d->SetRemoteVoteLabel(13, std::to_string(bytes));
            d->SetRemoteVoteLabel(14, std::to_string(result));
        }
        return empty();
    }
    if (s_.trace.Above(2))
        traceReport("read, ", result, report);
    return kBaseReportSize - 1;
}

void BaseLink::ConfigureBase()
{
    auto& channel = s_.session.channel;
    s_.clock.WaitMilliseconds(50);
    // Frequency and room go out offset by fixed constants.
    SendCommandConfirmed({1, kConfigure, static_cast<std::uint8_t>(0x21 + channel.BaseFrequency),
                          static_cast<std::uint8_t>(0x41 + channel.BaseRoom)});
    s_.clock.WaitMilliseconds(50);
    SendInstructorRemote();
    s_.clock.WaitMilliseconds(50);
    SendCommandConfirmed({1, kPollStop});
    // Configuring, sending the remote and stopping polling run 50 ms apart. The expected buffer
    // number then restarts at 0.
    s_.state.ExpectedBufferNumber = 0;
    channel.WarnBaseCode = channel.BaseFrequency != 0 || channel.BaseRoom != 0;
}

void BaseLink::SendInstructorRemote()
{
    const std::string& id = s_.store.settings.INSTRUCTORREMOTE;
    // Skipped unless INSTRUCTORREMOTE converts to a positive number. The last two characters are
    // dropped before the ID becomes bytes, and bytes 1..3 are sent.
    if (HexToRemoteNumber(id) <= 0)
        return;
    std::array<std::uint8_t, 4> bytes{};
    RemoteIDBytes(id.substr(0, id.size() - 2), bytes, &s_.store.log);
    SendCommandConfirmed({1, kBuffer, kInstructorRemote, bytes[1], bytes[2], bytes[3]});
}

void BaseLink::ResetBufferNumbering()
{
    // Draining first matters because any report ends the echo wait, so a stale one would pass for
    // this command's echo.
    DrainBaseInput();
    SendCommandConfirmed({1, kBuffer, kResetNumbering});
    s_.state.ExpectedBufferNumber = 0;
}

void BaseLink::DrainBaseInput()
{
    // The driver holds at most 256 reports; the bound only guards against a
    // device that never stops talking.
    BaseReport r{};
    // Stops at the first empty read, which is also what a missing base gives.
    for (int i = 0; i < 4096 && ReadBaseReport(r) != 0; ++i) {
    }
}

void BaseLink::ResetBase()
{
    // Nothing to reset while no base is open; reads keep looking for one.
    if (s_.state.FoundBase != 1)
        return;
    // Sent without waiting for an echo. After kResetWaitMs the transport is closed and opened
    // again, and a running poll is flagged to start again.
    SendCommand({1, kResetBase, 1, 0});
    s_.clock.WaitMilliseconds(kResetWaitMs);
    CloseBase();
    OpenBase();
    if (s_.trace.Above(2))
        s_.trace.Line("Reset Base " + UsbTrace::Time(now()));
    if (s_.session.baseActivity.Polling)
        s_.state.StartRequest = true;
}

void BaseLink::SetLcdLine1(const std::string& text)
{
    SendCommand(DisplayLinePayload(1, text));
    // Each LCD line is followed by a 30 ms pause before the next command.
    s_.clock.WaitMilliseconds(30);
}

void BaseLink::SetLcdLine2(const std::string& text)
{
    SendCommand(DisplayLinePayload(2, text));
    s_.clock.WaitMilliseconds(30);
}

void BaseLink::ShowPercentagesOnLcd() { SetLcdLine2(PercentagesLine(s_.state.AnswerTally)); }

void BaseLink::LogBaseStatistics()
{
    SendCommandConfirmed({1, kBuffer, kRequestStatistics});
    s_.clock.WaitMilliseconds(100);
    if (s_.store.log.DiagnosticLevel == 0)
        return;
    int emptyReads = 0;
    // Stops at the statistics report or after 25 empty reads in a row. Any other report resets the
    // count to 1, so unrelated traffic lengthens the wait.
    do {
        ++emptyReads;
        BaseReport r{};
        if (ReadBaseReport(r) == 0)
            continue;
        if (BaseDiagnostics* d = s_.diag())
            d->ShowReceivedReport(r);
        emptyReads = 1;
        if (r[1] == kInputType && r[2] == kInputCode && r[3] == kStatisticsTag) {
            if (s_.store.log.Above(0))
                s_.store.log.LogEvent(StatisticsLine(r, s_.state.RecordedVotes));
            break;
        }
    } while (emptyReads < 25);
}

} // namespace quibbo
