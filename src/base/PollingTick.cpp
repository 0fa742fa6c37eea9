#include "base/PollingTick.h"

#include "base/BaseSystem.h"
#include "base/QuestionClock.h"
#include "store/QuestionEnd.h"
#include "store/RemoteId.h"
#include "store/SessionLog.h"
#include "platform/BaseProtocol.h"
#include "platform/Clock.h"
#include "store/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace quibbo {

using namespace baseproto;

// The moment the votes are taken: the same for every vote of a tick's
// reading, which takes well under a millisecond. A vote that goes to the
// instructor's keys or to roll call may open a window and wait, so it is
// read again after it. The vote rules (settings, grid) and the instructor's
// remote are read again for each packet too, since a read may serve window
// events.
struct PollingTick::Intake {
    std::optional<VoteMoment> at;
    std::optional<VoteRules> rules;
    std::optional<std::int32_t> instructor;
};

static_assert(PollingTick::kMissingBaseLogMs == BaseLink::kResetWaitMs + PollingTick::kIntervalMs,
              "the missing-base line follows the reset cycle");

PollingTick::PollingTick(BaseSystem& system)
    : clockStep([this] { ServeClockStep(s_.session, s_, s_.hooks.bar, s_.hooks.display, s_.hooks.registration); }),
      s_(system)
{
}

class PollingTick::Stretch {
public:
    explicit Stretch(PollingTick& tick) : tick_(tick), was_(tick.running_) { tick_.running_ = true; }
    ~Stretch()
    {
        tick_.running_ = was_;
        if (!was_)
            tick_.releaseDeferred();
    }
    Stretch(const Stretch&) = delete;
    Stretch& operator=(const Stretch&) = delete;

private:
    PollingTick& tick_;
    const bool was_;
};

void PollingTick::tmrCheckUSB_Timer()
{
    if (s_.state.Terminated)
        return;
    Stretch stretch(*this);
    s_.SetPollTimerEnabled(false);
    if (endPending_) {
        goOnWhileEnding(true);
        return;
    }
    ReadVotes();
    ServiceRequests([this] { finishTick(); });
}

void PollingTick::goOnWhileEnding(bool read)
{
    // The base is stopped and the question's log awaits its web votes: the
    // instructor's remote is still heard (a key A then is dropped as START
    // is, a key C steps the slides now, not seconds later), and no request
    // is served before the end is done. An end done meanwhile (the base's
    // reads serve window events) goes on once this is over.
    whileEnding_ = true;
    if (read)
        ReadVotes();
    if (!endRest_)
        RequestVotes();
    whileEnding_ = false;
    if (endRest_) {
        const std::function<void()> rest = std::exchange(endRest_, nullptr);
        rest();
        return;
    }
    s_.SetPollTimerEnabled(true);
}

void PollingTick::OutsideTheTick(QObject& owner, std::function<void()> call)
{
    if (!running_) {
        call();
        return;
    }
    deferred_.push_back({&owner, std::move(call)});
}

void PollingTick::releaseDeferred()
{
    if (deferred_.empty() || s_.state.Terminated)
        return;
    for (Deferred& d : std::exchange(deferred_, {})) {
        if (!d.owner)
            continue;
        // From the event loop, by the owner: gone with it. A tick under way
        // by then puts it off again.
        QMetaObject::invokeMethod(
            d.owner.data(),
            [self = QPointer<PollingTick>(this), owner = d.owner, call = std::move(d.call)] {
                if (self && owner)
                    self->OutsideTheTick(*owner, call);
            },
            Qt::QueuedConnection);
    }
}

void PollingTick::finishTick()
{
    if (s_.state.Terminated)
        return;  // the program is ending: no more requests, no more ticks
    RequestVotes();
    s_.SetPollTimerEnabled(true);
}

void PollingTick::ReadVotes()
{
    BaseState& st = s_.state;
    if (st.SilentTicks < 32767)
        ++st.SilentTicks;
    int k = 0;
    int j = 0;
    st.ChangesThisTick = 0;
    bool more = true;
    bool done = false;
    int highestBaseCount = -1;
    Intake intake;
    while ((!done || more) && j < kMaxReadsPerTick) {
        ++j;
        BaseReport r{};
        if (s_.link.ReadBaseReport(r) == 0)
            continue;
        BaseDiagnostics* d = s_.diag();
        if (d)
            d->ShowReceivedReport(r);
        if (!IsVotePacket(r))
            continue;
        st.SilentTicks = 0;
        if (d) {
            d->SetRemoteIDLabel(9, "Got one");
            if (r[kBaseCountByte] > highestBaseCount) {
                highestBaseCount = r[kBaseCountByte];
                d->SetRemoteVoteLabel(17, std::to_string(highestBaseCount));
            }
        }
        if (VoteChecksum(r) != r[kChecksumByte] && s_.store.log.Above(4))
            s_.store.log.LogEvent("Failed Checksum!");
        more = r[kMoreByte] == 1;
        if (r[kBufferByte] == st.ExpectedBufferNumber) {
            if (d) {
                d->SetRemoteVoteLabel(18, std::to_string(r[kBufferByte]));
                d->SetRemoteVoteLabel(19, std::to_string(r[kNextBufferByte]));
            }
            st.ExpectedBufferNumber = r[kNextBufferByte];
            takePacket(r, k, intake);
            // The votes may have run window events: look the windows up again.
            d = s_.diag();
            st.PreviousPacket = r;
            done = !more;
            if (done && d)
                d->SetRemoteVoteLabel(15, std::to_string(k));
        } else if (s_.trace.Active()) {
            s_.trace.Line("Wrong Buffer, expected " + PrintNumber(st.ExpectedBufferNumber) + " Got " +
                          PrintNumber(r[kBufferByte]));
            s_.trace.Dump(st.PreviousPacket);
            s_.trace.Line("Failed...New Buffer");
            s_.trace.Dump(r);
        }
        if (d)
            d->SetRemoteIDLabel(9, std::string("More:") + (more ? "True" : "False"));
    }
    if (BaseDiagnostics* d = s_.diag()) {
        d->SetRemoteIDLabel(9, "Done");
        d->SetRemoteIDLabel(10, std::to_string(k));
        d->SetRemoteIDLabel(11, std::to_string(j));
    }
    if (more) {
        if (s_.store.log.Above(2) && missingPacketLogDue())
            s_.store.log.LogEvent("Did not get packet " + std::to_string(st.ExpectedBufferNumber));
        s_.link.DrainBaseInput();
    } else if (!whileEnding_) {
        // (While the end of a question awaits its web votes, the clock line
        // says so: it takes no step.)
        clockStep();
    }
    if (k > 0) {
        TimingHistory& t = st.timing;
        if (t.TimingCount < TimingHistory::kLast)
            ++t.TimingCount;
        const auto i = static_cast<size_t>(t.TimingCount);
        t.TimingTime[i] = static_cast<float>(s_.clock.SecondsSinceMidnight());
        t.TimingVotes[i] = static_cast<std::int16_t>(k);
        t.TimingNewVotes[i] = static_cast<std::int16_t>(k - st.ChangesThisTick);
    }
}

bool PollingTick::missingPacketLogDue()
{
    // A silent base is reset at every tick from the sixth on, and the reset's
    // wait spaces the lines out. Without a base there is nothing to reset and
    // the ticks follow each other every 80 ms: a class that forgot the base
    // would fill its event log with tens of thousands of lines an hour. So
    // while no base is open the line is written at most once per reset cycle.
    if (s_.state.FoundBase == 1) {
        missingBaseLogged_ = false;
        return true;
    }
    const std::int64_t now = s_.clock.TickMs();
    if (missingBaseLogged_ && now - lastMissingBaseLogMs_ < kMissingBaseLogMs)
        return false;
    missingBaseLogged_ = true;
    lastMissingBaseLogMs_ = now;
    return true;
}

void PollingTick::takePacket(const BaseReport& r, int& entries, Intake& intake)
{
    BaseState& st = s_.state;
    // A packet holds at most 14 entries, whatever its count says.
    int count = r[kCountByte];
    if (count > kSlotsPerPacket) {
        if (s_.store.log.Above(2))
            s_.store.log.LogEvent("Vote packet claims " + std::to_string(count) + " entries, read " +
                                  std::to_string(kSlotsPerPacket));
        count = kSlotsPerPacket;
    }
    if (count == 0)
        return;
    intake.rules.reset();
    intake.instructor.reset();
    // The packet's remotes sit far apart in the class's tables: their reads
    // are started together before the votes are taken one by one.
    std::int32_t remotes[kSlotsPerPacket];
    for (int i = 1; i <= count; ++i)
        remotes[i - 1] = PacketEntry(r, i).remote;
    s_.votes.Prefetch(remotes, count);
    for (int i = 1; i <= count; ++i) {
        ++entries;
        const VoteEntry e = PacketEntry(r, i);
        const int choice = e.choiceByte - 96;
        std::int32_t remote = e.remote;
        if (remote == kTestRemote) {
            st.TestRemoteCounter = static_cast<std::int16_t>(st.TestRemoteCounter % kTestRemoteCycle + 1);
            remote = 100000 + kTestRemote + st.TestRemoteCounter;
        }
        if (choice >= 1 && choice <= 6 && remote > 0) {
            if (BaseDiagnostics* d = s_.diag())
                d->SetRemoteIDLabel(9, std::to_string(remote));
            ++st.RecordedVotes;
            dispatch(static_cast<std::int16_t>(choice), remote, intake);
        } else if (s_.store.log.Above(2)) {
            s_.store.log.LogEvent("Invalid vote. Vote = " + std::to_string(choice) + " ID= " + std::to_string(remote));
        }
    }
    s_.votes.ShowVoteCount();
}

std::int32_t PollingTick::instructorNumber()
{
    const std::string& id = s_.session.remotes.InstructorID;
    if (id != instructorText_) {
        // A remote's ID text is unique to its number, so the instructor's text
        // names one number, or none when it is no well-formed ID.
        instructorText_ = id;
        const std::int32_t n = HexToRemoteNumber(id);
        instructorNumber_ = SameText(FormatRemoteID(n), id) ? n : -1;
    }
    return instructorNumber_;
}

void PollingTick::dispatch(std::int16_t choice, std::int32_t remote, Intake& intake)
{
    RegistrationScreens& reg = s_.hooks.registration;
    if (choice == 6 && reg.NewRemoteIDVisible() && Trim(reg.RemoteIDText()).empty())
        reg.SetRemoteIDText(FormatRemoteID(remote));
    if (!intake.at)
        intake.at = s_.votes.Now();
    // While the session comes up, votes and the instructor's keys are not taken.
    const bool waiting = s_.state.Phase == QuestionPhase::SessionStarting;
    if (!intake.instructor)
        intake.instructor = instructorNumber();
    if (remote == *intake.instructor) {
        // The command may open a window: the votes before it show first.
        s_.votes.ShowVoteCount();
        if (!waiting && s_.state.instructorKeys.Accept(choice, intake.at->tickMs))
            emit instructorKey(choice);
        intake = {};
    } else if (s_.session.remotes.Registering) {
        s_.votes.ShowVoteCount();
        reg.RegisterStudent(choice, remote);
        intake = {};
    } else if (!waiting) {
        if (!intake.rules)
            intake.rules = s_.votes.ReadRules();
        s_.votes.ProcessVote(choice, remote, *intake.at, *intake.rules);
    }
}

void PollingTick::ServiceRequests(std::function<void()> then)
{
    BaseState& st = s_.state;
    // The program ended while this tick waited: nothing more is served.
    if (st.Terminated)
        return;
    Clock& clock = s_.clock;
    if (st.SilentTicks > kSilentTicksBeforeReset)
        s_.link.ResetBase();
    if (st.StopRequest) {
        st.StopRequest = false;
        // Only a stopped question is ended. The roll-call screen's close asks
        // for a stop too: it stops the base that roll call started, or, when
        // a question was started meanwhile, leaves that question's poll on.
        if (st.Phase != QuestionPhase::Asked) {
            clock.WaitMilliseconds(100);
            if (st.Phase == QuestionPhase::Stopping) {
                StopAtBase([this, then = std::move(then)] { stopped(then); });
            } else {
                stopRollCallAtBase();
                stopped(then);
            }
            return;
        }
    }
    if (st.StartRequest) {
        st.StartRequest = false;
        StartAtBase();
        s_.session.baseActivity.Polling = true;
    }
    if (st.QuitRequest) {
        StopForTheEnd();
        clock.WaitMilliseconds(100);
        // Its stop asks for the question's web votes, as STOP's does.
        StopAtBase([this] { endForTheQuit(); });
        return;
    }
    then();
}

void PollingTick::stopped(const std::function<void()>& then)
{
    s_.clock.WaitMilliseconds(100);
    s_.session.baseActivity.Polling = false;
    // A quit asked meanwhile: the base is stopped and the log written, so
    // the quit neither stops it nor writes it again.
    if (s_.state.QuitRequest) {
        endForTheQuit();
        return;
    }
    then();
}

void PollingTick::endForTheQuit()
{
    Clock& clock = s_.clock;
    clock.WaitMilliseconds(100);
    s_.link.SetLcdLine1("Quibbo System");
    clock.WaitMilliseconds(100);
    s_.link.SetLcdLine2("    USB Base   ");
    // The quit's copy of the log, named with "raw".
    UseQuitCopyName(s_.store);
    EndQuestionGivingUpWebVotes(s_.store, s_.questionEnd, s_.store.tables.PolledQuestion());
    s_.state.Terminated = true;
    emit quitServed();
}

void PollingTick::StartAtBase()
{
    Clock& clock = s_.clock;
    clock.WaitMilliseconds(50);
    s_.link.SendCommandConfirmed({1, kBuffer, kPrepareStart});
    clock.WaitMilliseconds(100);
    // The start command goes out in the array of the one before, whose
    // fourth byte (the 5) it keeps.
    s_.link.SendCommandConfirmed({1, kPollStart, 0, 5});
    s_.state.ExpectedBufferNumber = 0;
    s_.hooks.bar.SetClockCaption("Go");
    s_.hooks.bar.SetClockColor(kColorGreen);
}

void PollingTick::stopAndReadTheLast()
{
    Clock& clock = s_.clock;
    s_.link.SendCommandConfirmed({1, kPollStop});
    clock.WaitMilliseconds(50);
    RequestVotes();
    clock.WaitMilliseconds(50);
    ReadVotes();
    RequestVotes();
    clock.WaitMilliseconds(50);
    ReadVotes();
}

void PollingTick::stopRollCallAtBase()
{
    stopAndReadTheLast();
    // The last question was ended at its own stop: its log is written again
    // as it stands, without asking for its web votes again or writing its
    // timing file over with roll call's.
    RewriteSessionLog(s_.store);
    s_.link.LogBaseStatistics();
    s_.hooks.display.SaveChartImage();
}

void PollingTick::StopAtBase(std::function<void()> then)
{
    stopAndReadTheLast();
    endPending_ = true;
    const int question = s_.store.tables.PolledQuestion();
    EndQuestionAwaitingWebVotes(s_.store, s_.questionEnd, question, [this, then = std::move(then)](bool) {
        // The rest of the tick that stopped the question.
        auto rest = [this, then] {
            Stretch stretch(*this);
            s_.SetPollTimerEnabled(false);
            endPending_ = false;
            s_.link.LogBaseStatistics();
            s_.hooks.display.SaveChartImage();
            // The stopped question's log is written: the next may start,
            // unless a quit is under way (START stays off until the end).
            if (s_.state.Phase == QuestionPhase::Stopping)
                s_.state.Phase = QuestionPhase::Ready;
            if (!s_.state.QuitRequest)
                s_.hooks.bar.ShowQuestionEnded();
            then();
        };
        if (whileEnding_)
            endRest_ = std::move(rest);
        else
            rest();
    });
    // Awaited: the base is read on meanwhile.
    if (endPending_)
        goOnWhileEnding(false);
}

void PollingTick::StopForTheEnd()
{
    if (s_.state.Phase != QuestionPhase::Asked)
        return;
    StampStopTime(s_.store, s_.store.tables.PolledQuestion());
    s_.state.Phase = QuestionPhase::Stopping;
}

void PollingTick::RequestVotes()
{
    s_.link.DrainBaseInput();
    s_.link.SendCommand({1, kBuffer, kRequestVotes, static_cast<std::uint8_t>(s_.state.ExpectedBufferNumber), 4});
    if (BaseDiagnostics* d = s_.diag())
        d->SetRemoteIDLabel(9, "Waiting");
}

void PollingTick::StartVoting()
{
    BaseState& st = s_.state;
    BarView& bar = s_.hooks.bar;
    Store& store = s_.store;
    bar.SetStartEnabled(false);
    if (store.log.Above(8))
        store.log.LogEvent("BaseCommunications:StartVoting");
    const double now = s_.clock.SecondsSinceMidnight();
    st.timing.TimingCount = 0;
    st.timing.TimingTime[0] = static_cast<float>(now);
    st.Phase = QuestionPhase::Asked;
    bar.SetStartCaption(StartCaptionFor(st.Phase, store.tables.AnonymousQuestion));
    bar.ShowVoteCountAndRoster();
    s_.votes.ClearVotes();
    s_.hooks.diagnostics.ClearVoteDisplay();
    st.QuestionStartSecond = static_cast<std::int32_t>(std::lrint(now));
    st.QuestionStartTickMs = s_.clock.TickMs();
    st.QuestionStartFractionMs =
        static_cast<std::int64_t>(std::llround(now * 1000.0)) - std::int64_t{st.QuestionStartSecond} * 1000;
    st.RecordedVotes = 0;
    st.InSequenceVotes = st.RepeatedVotes = st.OutOfSequenceVotes = 0;
    s_.session.questionClock.LastClockSecond = 0;
    bar.SetVoteCount(std::to_string(st.AnswerTally[0]));
    bar.SetClockCaption("Wait");
    s_.hooks.display.SetMyQuestion(store.tables.PolledQuestion());
    s_.hooks.display.TestData();
    s_.hooks.registration.StopRollCallScrolling();
    s_.session.remotes.Registering = false;
    st.StartRequest = true;
    bar.TStop_Set();
    bar.SetClockColor(kColorWhite);
    bar.ShowClock();
    s_.hooks.display.SetGridVisible(false);
    s_.hooks.display.Capt_Screen();
    s_.hooks.display.SetGridVisible(s_.session.gridFlags.ShowGrid);
    bar.SetStartEnabled(true);
}

} // namespace quibbo
