#pragma once
// The session's reports to the web polling service: StartSession when the
// instructor starts a session, StartPolling and EndPolling around each
// question started or stopped on the bar, Votes before every write of the
// session log (merged into the student table), EndSession at quit. A call
// that fails shows no message and leaves web voting without effect; a
// course whose name the service knows for another course is told before its
// session starts.
#include "commandbar/QuestionCycle.h"
#include "store/StoreHooks.h"

#include <QObject>

#include <string>
#include <vector>


namespace quibbo {

struct Shared;
struct WebState;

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

// The calls of a session go out with WebState::classLimits, each with its
// own limit: a call that runs out of time is logged and costs no other call.
//
// Queued; the flow goes on without the reply.
void SendClassCall(Shared& session, WebState& web, const std::string& function,
                   const std::vector<std::string>& fields);
// Queued and awaited (events served, busy sign); "" when a quit (from the
// bar, the welcome screen or a logout) ended the wait or the time ran out.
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

    // WebPollReports: StartPolling and EndPolling for the polled question
    // (VoteTables::PolledQuestion).
    void PollStarted() override;
    void PollEnded() override;
    // WebVoteFetcher: Votes, merged into `question` (the one whose log is
    // being written).
    void FetchWebVotes(int question) override;
    // EndSession; the web session is closed. Queued: the quit
    // does not wait for it.
    void EndWebSession();

private:
    Shared& session_;
    WebState& web_;
};

} // namespace quibbo
