#pragma once
// The session's reports to the web polling service: StartSession when the
// instructor starts a session, StartPolling and EndPolling around each
// question started or stopped on the bar, Votes at the end of each question
// (merged into the student table before its log is written), EndSession at
// quit, after the Votes of a question the quit ends. A call that fails shows
// no message and leaves web voting without effect; a course whose name the
// service knows for another course is told before its session starts.
#include "commandbar/QuestionCycle.h"
#include "platform/HttpQueue.h"
#include "store/StoreHooks.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>


namespace quibbo {

struct Shared;
struct WebState;
class Timer;

// Web voting is on: the service's settings file exists and the course's
// ENABLEWEBVOTING is set.
bool WebVotingOn(const Shared& session);
// A web session is open: WebSessionID is not blank.
bool WebSessionOpen(const WebState& web);

// PERFORMANCEMAXPOINTS as the service takes it: the stored text when it
// reads as a number of 0 or more, else "0" (the stored "-1", no cap).
std::string PerformanceCap(const std::string& stored);
// The eleven StartPolling fields for question k.
std::vector<std::string> StartPollingFields(const Shared& session, const WebState& web, int k);

struct WebVoteEntry {
    std::string voterId;
    std::string attempts;
    std::string answer;
};
// The entries of a Votes reply's Data: pieces at "|" (blank ones skipped),
// each split at ","; kept when it has four fields or more and a voter ID,
// with its first three fields trimmed.
std::vector<WebVoteEntry> ParseWebVoteData(const std::string& data);

// The calls of a session go out in order with WebState::classLimits: each
// waits its turn and then has its whole limit. The event log names a call
// that went out and got no answer, and one given up before it went out, and
// says when the service answers again; a call without an answer makes the
// waits for Votes short (WebState::backedOffWaitMs) until one is answered.
//
// Queued; the flow goes on without the reply.
void SendClassCall(Shared& session, WebState& web, const std::string& function,
                   const std::vector<std::string>& fields);
// Queued and awaited (events served, busy sign) until its reply or the end
// of its limit; "" when there was no reply, or a quit (from the bar, the
// welcome screen or a logout) ended the wait (the call is then dropped).
std::string AwaitClassCall(Shared& session, WebState& web, const std::string& function,
                           const std::vector<std::string>& fields);

// StartSession (the welcome screen's cmdStartSession): tells the instructor
// when another course reaches the service under the same name
// (SharedWebCourseNameNotice), sends the account and the course name and
// waits for the reply with the limits of the other
// calls of the session (a quit ends the wait: no session); a reply with
// Status "TRUE" and a session ID opens the web session, anything else
// leaves none.
void StartWebSession(Shared& session, WebState& web);

// The web client of a running session: the question cycle's poll reports,
// the end of a question's vote fetch and the end of the web session at quit.
// The program has one from the start; while web voting is off or no web
// session is open, it sends nothing.
class WebPolling final : public QObject, public WebPollReports, public WebVoteFetcher {
    Q_OBJECT

public:
    WebPolling(Shared& session, WebState& web);
    ~WebPolling() override;

    // WebPollReports: StartPolling and EndPolling for the polled question
    // (VoteTables::PolledQuestion).
    void PollStarted() override;
    void PollEnded() override;
    // WebVoteFetcher: Votes, merged into `question` (the one whose log is
    // being written). The wait for the reply runs in the event loop, the
    // busy sign shown; it lasts the calls' time limit at most, counted from
    // its start, WebState::backedOffWaitMs at most while the service does
    // not answer, and ends at most WebState::quitWaitMs after a quit. A
    // reply that comes after the wait is merged into `question` then, and
    // the session log written again (RewriteSessionLog). A reply asked for
    // already and not come yet is awaited without a second call.
    bool FetchWebVotes(int question, std::function<void()> done) override;
    void StopWaiting() override;
    // The quit: Votes for the polled question when its votes were not asked
    // for yet (its last write of the log awaits them), then EndSession; the
    // web session is closed. Queued: the quit does not wait for them here.
    // The Votes calls of earlier questions still out are dropped, so that
    // the ends of the poll and of the session go out.
    void EndWebSession();
    // The end of the program: the calls still queued get `ms` milliseconds
    // to go out (WebState::Finish); the event log names those that did not.
    void Finish(int ms);

private:
    struct VotesCall;
    struct Wait;
    std::shared_ptr<VotesCall> sendVotes(int question);
    // Merges a Votes reply into the call's question; the number of votes
    // merged.
    int mergeVotes(const VotesCall& call, const std::string& body);
    // A Votes call is done (from the event loop).
    void votesDone(const std::shared_ptr<VotesCall>& call, const HttpReply& reply, HttpQueue::Fate fate);
    // The wait's timer: it ends once its time is up.
    void checkWait();
    // The wait is over: its `done` runs.
    void endWait();
    // Drops the Votes calls still out but those of question `keep` (the
    // ones not sent are logged).
    void dropVotesCalls(int keep);

    Shared& session_;
    WebState& web_;
    // The Votes calls whose replies have not come.
    std::vector<std::shared_ptr<VotesCall>> votesOut_;
    // The last question whose votes were asked for.
    int askedFor_ = 0;
    // When the quit began (Clock::TickMs).
    std::optional<std::int64_t> quitAtMs_;
    std::unique_ptr<Wait> wait_;
    Timer* waitCheck_;
};

} // namespace quibbo
