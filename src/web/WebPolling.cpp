#include "web/WebPolling.h"

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/Shared.h"
#include "store/Store.h"
#include "store/Text.h"
#include "store/WebVotes.h"
#include "web/Base64.h"
#include "web/ServiceRequests.h"
#include "web/WebState.h"

namespace quibbo {

namespace {

// A quit from the welcome screen counts as a quit from the bar or a logout.
bool quitAsked(const Shared& session, const WebState& web) { return web.quitting || session.startUp.QuitNow; }

std::string decodedEmail(const Store& store) { return Base64Decode(StoredEmail(store)); }
std::string decodedPassword(const Store& store) { return Base64Decode(StoredPassword(store)); }

// Logs a call that ran out of time (unanswered, or not sent because the
// calls before it were still unanswered).
std::function<void(const HttpReply&)> noteTimeOut(Shared& session, WebState& web, const std::string& function)
{
    return [&session, &web, function](const HttpReply& reply) {
        if (!reply.timedOut || web.quitting || !session.store.log.Above(0))
            return;
        session.store.log.LogEvent("The web polling service did not answer " + function + " in time");
    };
}

} // namespace

void SendClassCall(Shared& session, WebState& web, const std::string& function,
                   const std::vector<std::string>& fields)
{
    web.Requests().Send(ServiceCallUrl(session.store, function, fields), web.classLimits, false,
                        noteTimeOut(session, web, function));
}

std::string AwaitClassCall(Shared& session, WebState& web, const std::string& function,
                           const std::vector<std::string>& fields)
{
    const auto quitting = [&session, &web] { return quitAsked(session, web); };
    if (quitting())
        return {};
    HttpQueue& queue = web.Requests();
    const HttpQueue::Ticket ticket = queue.Send(ServiceCallUrl(session.store, function, fields), web.classLimits,
                                                true, noteTimeOut(session, web, function));
    queue.Await(ticket, session.clock, quitting);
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

void WebPolling::FetchWebVotes(int question)
{
    if (!WebVotingOn(session_) || !WebSessionOpen(web_))
        return;
    Store& store = session_.store;
    const std::string session = Trim(web_.WebSessionID);
    const std::string body = AwaitClassCall(session_, web_, "Votes",
                                            {decodedEmail(store), decodedPassword(store), session});
    const ReplyIni ini(Base64Decode(body));
    if (Upper(Trim(ini.Read("Vote", "Status"))) != "TRUE")
        return;
    if (Upper(Trim(ini.Read("Vote", "ID"))) != Upper(session))
        return;
    for (const WebVoteEntry& e : ParseWebVoteData(ini.Read("Vote", "Data"))) {
        // An ID the log cannot carry is refused, never made into another
        // voter's: the event log keeps the vote.
        if (!IsLoggableVoterId(e.voterId)) {
            if (store.log.Above(0))
                store.log.LogEvent("Error: web vote refused, its voter ID " + PrintableText(e.voterId) +
                                   " holds a double quote, comma or line break: attempts " +
                                   PrintableText(e.attempts) + ", answer " + PrintableText(e.answer));
            continue;
        }
        MergeWebVote(store.tables, question, e.voterId, e.attempts, e.answer);
    }
}

void WebPolling::EndWebSession()
{
    Store& store = session_.store;
    SendClassCall(session_, web_, "EndSession",
                  {decodedEmail(store), decodedPassword(store), WebCourseName(store)});
    web_.WebSessionID.clear();
    web_.WebInstID.clear();
}

} // namespace quibbo
