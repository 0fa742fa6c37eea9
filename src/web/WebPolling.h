#pragma once
// The session's reports to the web polling service: StartSession when the
// instructor starts a session, StartPolling and EndPolling around each
// question (however it is started or stopped: the bar, the instructor's
// remote, the end of its countdown), Votes at the end of each question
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
// A call queued and awaited (events served, busy sign) until its reply or
// the end of its limit; "" when there was no reply, or a quit (from the bar,
// the welcome screen or a logout) ended the wait (the call is then dropped).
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
// session is open, it sends nothing. A question whose StartPolling has not
// gone out when it stops (at STOP or at the quit) is never polled at the
// service: that StartPolling is dropped, and the question's EndPolling and
// Votes are not sent. A poll that started gets every call of its question,
// in order: its EndPolling as soon as the service takes it, however long
// the class waited. So the queue never holds more than one question's
// calls, and none of a question goes out after the next one's. The event
// log names each call given up with its question.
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
    // busy sign shown. It lasts until the reply comes or the call's own
    // limit, which counts from when the call goes out, has run out, and at
    // a STOP no longer than one call's limit (WebState::classLimits) from
    // its beginning, however long the calls before it take; while the
    // service does not answer, WebState::backedOffWaitMs at most; at a quit
    // as Quit says. The call goes on after the wait: a reply that comes
    // later is merged into `question` then, and the session log written
    // again (RewriteSessionLog). A reply asked for already and not come yet
    // is awaited without a second call; at a quit, so is any Votes reply
    // still to come.
    bool FetchWebVotes(int question, std::function<void()> done) override;
    void StopWaiting() override;

    // How long a quit waits for the web votes still to come.
    enum class QuitWait {
        // The quit box's Yes: each Votes call has its own limit; while the
        // service does not answer, the backed-off wait, and no longer than
        // WebState::promptQuitWaitMs from the quit.
        WholeLimit,
        // A termination signal: WebState::promptQuitWaitMs from now at most.
        Prompt,
        // A second quit: the wait ends now, its calls given up.
        None,
    };
    // A quit begins, or another comes during it: the waits for a reply end
    // at once (WebState::Quit), but the wait for the web votes, which `wait`
    // bounds from now (a later quit only ever shortens it; a STOP's wait
    // under way has the quit's bounds from now on). At the first, the running
    // question's StartPolling that has not gone out is dropped, before the
    // queue hurries.
    void Quit(QuitWait wait);
    // The quit: Votes for the polled question when its votes were not asked
    // for yet (its last write of the log awaits them), then EndSession; the
    // web session is closed. Queued behind the calls still on their way:
    // the quit does not wait for them here.
    void EndWebSession();
    // The end of the program: the calls still queued get `ms` milliseconds
    // to go out (WebState::Finish); the event log names those that did not,
    // and the Votes calls whose replies were not taken.
    void Finish(int ms);
    // The program ends now, serving no event (the display is gone): a wait
    // for the web votes under way ends and the Votes calls are given up;
    // unless a quit did already, the end of the poll and of the web session
    // are sent as a quit sends them (no Votes); then Finish(ms).
    void EndAtOnce(int ms);

private:
    struct Call;
    struct Wait;
    // Queues a call of `question` (0: of the session).
    std::shared_ptr<Call> send(const std::string& function, int question, const std::vector<std::string>& fields,
                               bool replyRead);
    std::shared_ptr<Call> sendVotes(int question);
    // Merges a Votes reply into the call's question; the number of votes
    // merged.
    int mergeVotes(const Call& call, const std::string& body);
    // A call is done (from the event loop).
    void callDone(const std::shared_ptr<Call>& call, const HttpReply& reply, HttpQueue::Fate fate);
    // The earliest of the ends that cut the wait short; none when only its
    // reply or its call's own limit ends it.
    std::optional<std::int64_t> cutEnd() const;
    // Sets the wait's one timer to that end.
    void armWait();
    // The timer: the wait ends once its end has come.
    void checkWait();
    // The wait is over (`cut`: before its reply came): its `done` runs.
    void endWait(bool cut);
    // Drops the StartPolling of `question` when it has not gone out: the
    // service never polls the question (unpolled_). True when dropped.
    bool dropStart(int question);
    // A quit gives up the Votes calls still out, each logged.
    void giveUpVotes();
    // EndSession, after Votes for the polled question when `askVotes` and its
    // votes were not asked for yet; the web session is closed.
    void endSession(bool askVotes);

    Shared& session_;
    WebState& web_;
    // The calls of questions whose replies have not come or that have not
    // gone out.
    std::vector<std::shared_ptr<Call>> out_;
    // The last question whose votes were asked for.
    int askedFor_ = 0;
    // The last question that was over before its StartPolling went out.
    int unpolled_ = 0;
    // When the quit began (Clock::TickMs).
    std::optional<std::int64_t> quitAtMs_;
    // EndSession was sent.
    bool sessionEnded_ = false;
    // The latest end a quit gave the wait for the web votes.
    std::optional<std::int64_t> quitEndMs_;
    std::unique_ptr<Wait> wait_;
    Timer* waitEnd_;
};

} // namespace quibbo
