#include "web/WebPolling.h"

#include "platform/Clock.h"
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

WebPolling::WebPolling(Shared& session, WebState& web) : session_(session), web_(web)
{
    setObjectName("WebPolling");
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
struct WebPolling::VotesCall {
    int question = 0;
    std::string session;
    HttpQueue::Ticket ticket;
    bool taken = false;
};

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

void WebPolling::votesDone(VotesCall& call, const HttpReply& reply, HttpQueue::Fate fate)
{
    std::erase_if(votesOut_, [&call](const auto& out) { return out.get() == &call; });
    noteFate(session_, web_, "Votes", reply, fate);
    if (call.taken || fate != HttpQueue::Fate::Answered || web_.Ended())
        return;
    call.taken = true;
    // The question's log was written without them: it is written again.
    if (mergeVotes(call, reply.body) > 0) {
        logEvent(session_, "Web votes of question " + std::to_string(call.question) +
                               " came after its session log was written: the log is written again");
        RewriteSessionLog(session_.store);
    }
}

std::int64_t WebPolling::waitEndMs(std::int64_t began) const
{
    std::int64_t end = began + web_.classLimits.totalTimeoutMs;
    if (web_.unansweredSinceMs)
        end = std::min(end, std::max(began, *web_.unansweredSinceMs) + web_.backedOffWaitMs);
    return end;
}

void WebPolling::FetchWebVotes(int question)
{
    if (!WebVotingOn(session_) || !WebSessionOpen(web_))
        return;
    Store& store = session_.store;
    auto call = std::make_shared<VotesCall>();
    call->question = question;
    call->session = Trim(web_.WebSessionID);
    HttpQueue& queue = web_.Requests();
    const std::weak_ptr<VotesCall> told = call;
    call->ticket = queue.Send(
        ServiceCallUrl(store, "Votes", {decodedEmail(store), decodedPassword(store), call->session}),
        web_.classLimits, true,
        [this, told](const HttpReply& reply, HttpQueue::Fate fate) {
            if (const auto c = told.lock())
                votesDone(*c, reply, fate);
        },
        "Votes");
    votesOut_.push_back(call);
    Clock& clock = session_.clock;
    const std::int64_t began = clock.TickMs();
    const auto over = [&] { return quitAsked(session_, web_) || clock.TickMs() >= waitEndMs(began); };
    if (queue.Await(call->ticket, clock, over)) {
        call->taken = true;
        mergeVotes(*call, queue.ReplyOf(call->ticket).body);
    } else if (quitAsked(session_, web_)) {
        dropVotesCalls();
    }
}

void WebPolling::dropVotesCalls()
{
    for (const auto& call : std::exchange(votesOut_, {}))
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
    // Their replies would come too late to be merged: the calls behind them
    // go out now.
    dropVotesCalls();
    Store& store = session_.store;
    SendClassCall(session_, web_, "EndSession",
                  {decodedEmail(store), decodedPassword(store), WebCourseName(store)});
    web_.WebSessionID.clear();
    web_.WebInstID.clear();
}

} // namespace quibbo
