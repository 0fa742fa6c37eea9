#pragma once
// The 80 ms polling tick of the command bar: it reads the vote packets that
// answer the last request, hands each vote to the instructor's remote, to
// roll call or to vote recording, serves the stop, start and quit requests,
// and asks the base for the next vote buffer. Also the start of voting.
#include "platform/BaseTransport.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quibbo {

class BaseSystem;
struct VoteMoment;

class PollingTick final : public QObject {
    Q_OBJECT

public:
    explicit PollingTick(BaseSystem& system);

    static constexpr int kIntervalMs = 80;
    static constexpr int kMaxReadsPerTick = 55;
    static constexpr int kSilentTicksBeforeReset = 5;
    static constexpr std::int32_t kTestRemote = 336;
    static constexpr std::int16_t kTestRemoteCycle = 1852;
    // One reset cycle of a silent base: the reset's 1.5 s wait and the tick
    // interval. Without a base, "Did not get packet" is written no more often.
    static constexpr std::int64_t kMissingBaseLogMs = 1500 + kIntervalMs;

    // tmrCheckUSB_Timer: one tick. While the end of a question awaits its
    // web votes, the tick only reads the base (the instructor's keys act as
    // they are pressed) and asks for the next buffer; the rest of the tick
    // that stopped the question goes on once that end is done.
    void tmrCheckUSB_Timer();
    // A tick is under way (it may be waiting, with window events served, or
    // its end of a question awaits the web votes).
    bool Running() const { return running_ || endPending_; }
    // Runs `call` now when no tick is under way; else from the event loop
    // once the tick is over (a wait of the tick serves window events, a vote
    // may be a key of the instructor's remote). So what opens a modal window
    // (START's frequency alert and question box) never opens it inside the
    // tick, which reads the base on meanwhile. Nothing runs once `owner` has
    // gone.
    void OutsideTheTick(QObject& owner, std::function<void()> call);
    // The end of the last question stopped awaits its web votes.
    bool EndPending() const { return endPending_; }
    void ReadVotes();
    // Serves the stop, start and quit requests, then runs `then` (the rest
    // of the tick): at once, or once a stop's end of the question is done.
    // A quit asked while that end awaited its web votes is served as soon as
    // it is done (the base stopped and the log written once). Nothing more
    // runs after a quit.
    void ServiceRequests(std::function<void()> then);
    void RequestVotes();
    void StartAtBase();
    // Stops the poll at the base, reads the last votes and ends the question
    // (EndQuestionAwaitingWebVotes), then runs `then`: at once, or from the
    // event loop once the question's web votes are merged or given up.
    void StopAtBase(std::function<void()> then);
    // The question cycle calls it once the question's record is filled.
    void StartVoting();
    // The program ends while a question runs: the question is stopped as
    // STOP stops it (its stop time, the cycle at Stopping). Nothing when
    // none runs.
    void StopForTheEnd();

    // The clock's step after a final vote packet: ServeClockStep over the
    // link and its views. The tests of the tick alone count it instead.
    std::function<void()> clockStep;

signals:
    // A quit request was served: the base is stopped, the log written and
    // the tick ends for good. Whoever runs the program ends it.
    void quitServed();
    // A key of the instructor's remote (1..5 = A..E, 6 = login) that passed
    // the repeat filter.
    void instructorKey(std::int16_t key);

private:
    // What the votes of one ReadVotes call share, read when first needed.
    struct Intake;
    // A stretch of a tick (the tick, or the rest of its end of a question):
    // the calls put off until the tick is over go once the outermost ends.
    class Stretch;
    // While the end of a question awaits its web votes: the base read (when
    // `read`) and asked for the next buffer.
    void goOnWhileEnding(bool read);
    // The calls put off until the tick is over go to the event loop.
    void releaseDeferred();
    void takePacket(const BaseReport& r, int& entries, Intake& intake);
    void dispatch(std::int16_t choice, std::int32_t remote, Intake& intake);
    // The instructor's remote number, -1 when its ID text names none.
    std::int32_t instructorNumber();
    // Whether a tick without a vote packet writes its event-log line now.
    bool missingPacketLogDue();
    // The tick's last step: the next vote request and the timer on again.
    void finishTick();
    // The stop command, then two more requests and reads of the votes.
    void stopAndReadTheLast();
    // Roll call's stop (its screen closed with no question asked): the base
    // stops and its last votes are read, the session log is written again
    // as it stands; no question is ended.
    void stopRollCallAtBase();
    // The base is stopped and the log written: the rest of the tick, or the
    // end of a quit asked meanwhile.
    void stopped(const std::function<void()>& then);
    // The quit's last steps once the base is stopped and the log written:
    // the base's closing lines, the log's raw copy, quitServed.
    void endForTheQuit();

    BaseSystem& s_;
    bool running_ = false;
    bool endPending_ = false;
    // The base is read or asked while the end awaits its web votes; an end
    // done meanwhile goes on (endRest_) once that is over.
    bool whileEnding_ = false;
    std::function<void()> endRest_;
    struct Deferred {
        QPointer<QObject> owner;
        std::function<void()> call;
    };
    std::vector<Deferred> deferred_;
    // The instructor's remote number for the ID text last seen, so a vote is
    // compared as a number.
    std::string instructorText_;
    std::int32_t instructorNumber_ = -1;
    // The last "Did not get packet" line while no base was open.
    bool missingBaseLogged_ = false;
    std::int64_t lastMissingBaseLogMs_ = 0;
};

} // namespace quibbo
