#include "web/WebPolling.h"

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/QuestionEnd.h"
#include "store/Text.h"
#include "store/WebVotes.h"
#include "web/Base64.h"
#include "web/ServiceRequests.h"
#include "web/WebState.h"

#include <algorithm>
#include <utility>

namespace quibbo {

namespace {

// A quit from the welcome screen counts as a quit from the bar or a logout.
bool quitAsked(const Shared& session, const WebState& web) { return web.quitting || session.startUp.QuitNow; }

std::string decodedEmail(const Store& store) { return Base64Decode(StoredEmail(store)); }
std::string decodedPassword(const Store& store) { return Base64Decode(StoredPassword(store)); }

void logEvent(const Shared& session, const std::string& text)
{
    if (session.store.log.Above(0))
        session.store.log.LogEvent(text);
}

// What became of a call that went out: the event log says when the service
// does not answer and when it answers again, and a call that got no answer
// starts the short waits (WebState::unansweredSinceMs) until one is
// answered.
void noteFate(Shared& session, WebState& web, const std::string& function, const HttpReply& reply,
              HttpQueue::Fate fate)
{
    if (web.Ended())
        return;
    switch (fate) {
    case HttpQueue::Fate::Answered:
        if (web.unansweredSinceMs) {
            web.unansweredSinceMs.reset();
            logEvent(session, "The web polling service answers again (" + function + ")");
        }
        break;
    case HttpQueue::Fate::Unanswered:
        if (!web.unansweredSinceMs)
            web.unansweredSinceMs = session.clock.TickMs();
        logEvent(session, reply.timedOut ? "The web polling service did not answer " + function + " in time"
                                         : "The web polling service could not be reached for " + function);
        break;
    case HttpQueue::Fate::Left:
        break;
    }
}

HttpQueue::OnDone fateNoted(Shared& session, WebState& web, const std::string& function)
{
    return [&session, &web, function](const HttpReply& reply, HttpQueue::Fate fate) {
        noteFate(session, web, function, reply, fate);
    };
}

// A call given up before it went out.
void noteUnsent(const Shared& session, const std::string& function)
{
    logEvent(session, function + " was not sent to the web polling service");
}

} // namespace

void SendClassCall(Shared& session, WebState& web, const std::string& function,
                   const std::vector<std::string>& fields)
{
    web.Requests().Send(ServiceCallUrl(session.store, function, fields), web.classLimits, false,
                        fateNoted(session, web, function), function);
}

std::string AwaitClassCall(Shared& session, WebState& web, const std::string& function,
                           const std::vector<std::string>& fields)
{
    const auto quitting = [&session, &web] { return quitAsked(session, web); };
    if (quitting())
        return {};
    HttpQueue& queue = web.Requests();
    const HttpQueue::Ticket ticket = queue.Send(ServiceCallUrl(session.store, function, fields), web.classLimits,
                                                true, fateNoted(session, web, function), function);
    if (!queue.Await(ticket, session.clock, quitting) && queue.Cancel(ticket))
        noteUnsent(session, function);
    return queue.ReplyOf(ticket).body;
}

bool WebVotingOn(const Shared& session)
{
    return WebVotingConfigExists(session.store) && session.store.settings.ENABLEWEBVOTING;
}

bool WebSessionOpen(const WebState& web) { return !Trim(web.WebSessionID).empty(); }

std::string PerformanceCap(const std::string& stored)
{
    return IsNumeric(stored) && Val(stored) >= 0 ? stored : std::string("0");
}

std::vector<std::string> StartPollingFields(const Shared& session, const WebState& web, int k)
{
    const CourseSettings& s = session.store.settings;
    const VoteTables& tables = session.store.tables;
    const std::string title = VoteTables::ValidQuestion(k) ? tables.Question(k).Title : std::string();
    const std::string cap = PerformanceCap(s.PERFORMANCEMAXPOINTS);
    return {web.WebSessionID,
            std::to_string(k),
            title,
            s.PARTICIPATIONPOINTS,
            s.PARTICIPATIONREQUIREMENT,
            s.PERFORMANCEANYCHOICE,
            cap,
            s.PERFORMANCECORRECTCHOICE,
            cap,
            s.TIMER,
            "0"};
}

std::vector<WebVoteEntry> ParseWebVoteData(const std::string& data)
{
    std::vector<WebVoteEntry> entries;
    const std::string all = Trim(data);
    size_t start = 0;
    while (start <= all.size()) {
        size_t bar = all.find('|', start);
        if (bar == std::string::npos)
            bar = all.size();
        const std::string piece = all.substr(start, bar - start);
        start = bar + 1;
        if (Trim(piece).empty())
            continue;
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            const size_t comma = piece.find(',', from);
            fields.push_back(piece.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        if (fields.size() < 4 || Trim(fields[0]).empty())
            continue;
        entries.push_back({Trim(fields[0]), Trim(fields[1]), Trim(fields[2])});
    }
    return entries;
}

void StartWebSession(Shared& session, WebState& web)
{
    Store& store = session.store;
    // A course the service would take for another one: the instructor is
    // told before its session goes out under that name.
    if (const std::string notice = SharedWebCourseNameNotice(store, store.CourseFolder); !notice.empty())
        session.messages.Show(notice, MsgButtons::Ok, MsgIcon::Exclamation);
    const std::vector<std::string> fields{decodedEmail(store), decodedPassword(store), WebCourseName(store)};
    const std::string body = AwaitClassCall(session, web, "StartSession", fields);
    web.WebSessionID.clear();
    web.WebInstID.clear();
    // A quit during the wait leaves no session, whatever came meanwhile.
    if (quitAsked(session, web))
        return;
    const std::string reply = Base64Decode(body);
    if (Trim(reply).empty())
        return;
    const ReplyIni ini(reply);
    if (Upper(Trim(ini.Read("Session", "Status"))) != "TRUE")
        return;
    // A session the service named no ID for is no session: "NULL" would go
    // out as the ID of every later call.
    const std::string id = Trim(ini.Read("Session", "SessionID"));
    if (Upper(id) == "NULL")
        return;
    web.WebSessionID = id;
    const std::string inst = Trim(ini.Read("Session", "InstID"));
    web.WebInstID = Upper(inst) == "NULL" ? std::string() : inst;
}

void WebPolling::PollStarted()
{
    if (!WebVotingOn(session_) || !WebSessionOpen(web_))
        return;
    const int k = session_.store.tables.PolledQuestion();
    SendClassCall(session_, web_, "StartPolling", StartPollingFields(session_, web_, k));
}

void WebPolling::PollEnded()
{
    if (!WebVotingOn(session_) || !WebSessionOpen(web_))
        return;
    const int k = session_.store.tables.PolledQuestion();
    SendClassCall(session_, web_, "EndPolling", {web_.WebSessionID, std::to_string(k)});
}

// One Votes call: the question its votes go into and the web session it
// asked for. Its reply is taken once, by the wait or when it comes later.
namespace {
// How often a wait for the web votes looks at whether its time is up.
constexpr int kWaitCheckMs = 20;
} // namespace

// One Votes call: the question its votes go into and the web session it
// asked for.
struct WebPolling::VotesCall {
    int question = 0;
    std::string session;
    HttpQueue::Ticket ticket;
};

// The end of a question waits for its web votes: the busy sign shows.
struct WebPolling::Wait {
    Wait(std::shared_ptr<VotesCall> c, std::function<void()> d, Clock& clock)
        : call(std::move(c)), done(std::move(d)), beganMs(clock.TickMs()), busy(clock)
    {
    }
    std::shared_ptr<VotesCall> call;
    std::function<void()> done;
    std::int64_t beganMs;
    Clock::Busy busy;
};

WebPolling::WebPolling(Shared& session, WebState& web)
    : session_(session), web_(web), waitCheck_(new Timer(session.clock, this))
{
    setObjectName("WebPolling");
    waitCheck_->setInterval(kWaitCheckMs);
    connect(waitCheck_, &Timer::timeout, this, &WebPolling::checkWait);
}

WebPolling::~WebPolling() = default;

int WebPolling::mergeVotes(const VotesCall& call, const std::string& body)
{
    Store& store = session_.store;
    const ReplyIni ini(Base64Decode(body));
    if (Upper(Trim(ini.Read("Vote", "Status"))) != "TRUE")
        return 0;
    if (Upper(Trim(ini.Read("Vote", "ID"))) != Upper(call.session))
        return 0;
    int merged = 0;
    for (const WebVoteEntry& e : ParseWebVoteData(ini.Read("Vote", "Data"))) {
        // An ID the log cannot carry is refused, never made into another
        // voter's: the event log keeps the vote.
        if (!IsLoggableVoterId(e.voterId)) {
            logEvent(session_, "Error: web vote refused, its voter ID " + PrintableText(e.voterId) +
                                   " holds a double quote, comma or line break: attempts " +
                                   PrintableText(e.attempts) + ", answer " + PrintableText(e.answer));
            continue;
        }
        if (MergeWebVote(store.tables, call.question, e.voterId, e.attempts, e.answer))
            ++merged;
    }
    return merged;
}

std::shared_ptr<WebPolling::VotesCall> WebPolling::sendVotes(int question)
{
    Store& store = session_.store;
    auto call = std::make_shared<VotesCall>();
    call->question = question;
    call->session = Trim(web_.WebSessionID);
    const std::weak_ptr<VotesCall> told = call;
    call->ticket = web_.Requests().Send(
        ServiceCallUrl(store, "Votes", {decodedEmail(store), decodedPassword(store), call->session}),
        web_.classLimits, true,
        [this, told](const HttpReply& reply, HttpQueue::Fate fate) {
            if (const auto c = told.lock())
                votesDone(c, reply, fate);
        },
        "Votes");
    askedFor_ = question;
    votesOut_.push_back(call);
    return call;
}

void WebPolling::votesDone(const std::shared_ptr<VotesCall>& call, const HttpReply& reply, HttpQueue::Fate fate)
{
    std::erase(votesOut_, call);
    if (web_.Ended())
        return;
    noteFate(session_, web_, "Votes", reply, fate);
    const int merged = fate == HttpQueue::Fate::Answered ? mergeVotes(*call, reply.body) : 0;
    if (wait_ && wait_->call == call) {
        endWait();
        return;
    }
    // The question's log was written without them: it is written again.
    // (Asked for by a quit, they come before its question's end.)
    if (merged > 0 && call->question <= session_.store.LoggedQuestions) {
        logEvent(session_, "Web votes of question " + std::to_string(call->question) +
                               " came after its session log was written: the log is written again");
        RewriteSessionLog(session_.store);
    }
}

bool WebPolling::FetchWebVotes(int question, std::function<void()> done)
{
    if (wait_)
        return false;
    // Asked for already and not come (at a quit: the question whose wait
    // was over, or whose votes the quit asked for): that reply is awaited.
    std::shared_ptr<VotesCall> call;
    for (const auto& out : votesOut_)
        if (out->question == question)
            call = out;
    if (!call) {
        if (!WebVotingOn(session_) || !WebSessionOpen(web_))
            return false;
        call = sendVotes(question);
    }
    wait_ = std::make_unique<Wait>(std::move(call), std::move(done), session_.clock);
    waitCheck_->start();
    return true;
}

void WebPolling::checkWait()
{
    if (!wait_) {
        waitCheck_->stop();
        return;
    }
    const std::int64_t now = session_.clock.TickMs();
    if (quitAsked(session_, web_) && !quitAtMs_)
        quitAtMs_ = now;
    const std::int64_t began = wait_->beganMs;
    std::int64_t end = began + web_.classLimits.totalTimeoutMs;
    if (web_.unansweredSinceMs)
        end = std::min(end, std::max(began, *web_.unansweredSinceMs) + web_.backedOffWaitMs);
    if (quitAtMs_)
        end = std::min(end, *quitAtMs_ + web_.quitWaitMs);
    if (now >= end)
        endWait();
}

void WebPolling::endWait()
{
    waitCheck_->stop();
    std::unique_ptr<Wait> wait = std::move(wait_);
    // Quitting: a reply that has not come would come after the end; the
    // calls behind it (EndSession) go out now.
    if (quitAtMs_) {
        if (std::erase(votesOut_, wait->call) > 0) {
            HttpQueue& queue = web_.Requests();
            const HttpReply reply = queue.ReplyOf(wait->call->ticket);
            if (reply.answered)  // it came just now
                mergeVotes(*wait->call, reply.body);
            else if (queue.Cancel(wait->call->ticket))
                noteUnsent(session_, "Votes");
            else
                logEvent(session_, "The web polling service did not answer Votes before the quit");
        }
        dropVotesCalls(0);
    }
    std::function<void()> done = std::move(wait->done);
    wait.reset();  // the busy sign goes first
    done();
}

void WebPolling::StopWaiting()
{
    waitCheck_->stop();
    wait_.reset();
}

void WebPolling::dropVotesCalls(int keep)
{
    std::vector<std::shared_ptr<VotesCall>> dropped;
    std::erase_if(votesOut_, [&](const auto& call) {
        if (call->question == keep)
            return false;
        dropped.push_back(call);
        return true;
    });
    for (const auto& call : dropped)
        if (web_.Requests().Cancel(call->ticket))
            noteUnsent(session_, "Votes");
}

void WebPolling::Finish(int ms)
{
    std::vector<std::string> unsent;
    web_.Finish(ms, &unsent);
    for (const std::string& function : unsent)
        noteUnsent(session_, function);
}

void WebPolling::EndWebSession()
{
    if (!quitAtMs_)
        quitAtMs_ = session_.clock.TickMs();
    // The Votes calls of earlier questions: their replies would come after
    // the quit's write of the log, and the calls behind them go out now.
    const int question = session_.store.tables.PolledQuestion();
    dropVotesCalls(question);
    // The question the quit ends has not had its votes asked for: they are,
    // before the session ends, and the quit's write of the log awaits them.
    if (question >= 1 && askedFor_ != question && WebVotingOn(session_) && WebSessionOpen(web_))
        sendVotes(question);
    Store& store = session_.store;
    SendClassCall(session_, web_, "EndSession",
                  {decodedEmail(store), decodedPassword(store), WebCourseName(store)});
    web_.WebSessionID.clear();
    web_.WebInstID.clear();
}

} // namespace quibbo
