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

#include <QPointer>

#include <algorithm>
#include <limits>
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

// What became of a call that went out (`call`: its function, and its
// question when it has one): the event log says when the service does not
// answer and when it answers again, and a call that got no answer starts the
// short waits (WebState::unansweredSinceMs) until one is answered.
void noteFate(Shared& session, WebState& web, const std::string& call, const HttpReply& reply,
              HttpQueue::Fate fate)
{
    if (web.Ended())
        return;
    switch (fate) {
    case HttpQueue::Fate::Answered:
        if (web.unansweredSinceMs) {
            web.unansweredSinceMs.reset();
            logEvent(session, "The web polling service answers again (" + call + ")");
        }
        break;
    case HttpQueue::Fate::Unanswered:
        if (!web.unansweredSinceMs)
            web.unansweredSinceMs = session.clock.TickMs();
        logEvent(session, reply.timedOut ? "The web polling service did not answer " + call + " in time"
                                         : "The web polling service could not be reached for " + call);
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

// A call that went out and that the quit could not wait for.
void noteUnansweredAtQuit(const Shared& session, const std::string& call)
{
    logEvent(session, "The web polling service did not answer " + call + " before the quit");
}

} // namespace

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

// One call of a question (0: of the session): the question its reply goes
// into and, for Votes, the web session it asked for.
struct WebPolling::Call {
    std::string function;
    int question = 0;
    std::string session;
    HttpQueue::Ticket ticket;
    // "Votes for question 3", as the event log names it.
    std::string Name() const
    {
        return question >= 1 ? function + " for question " + std::to_string(question) : function;
    }
};

// The end of a question waits for its web votes: the busy sign shows.
struct WebPolling::Wait {
    Wait(std::shared_ptr<Call> c, std::function<void()> d, Clock& clock, std::optional<std::int64_t> bound)
        : call(std::move(c)), done(std::move(d)), beganMs(clock.TickMs()), boundMs(bound), busy(clock)
    {
    }
    std::shared_ptr<Call> call;
    std::function<void()> done;
    std::int64_t beganMs;
    // The end of a STOP's wait: one call's limit from its beginning, however
    // long the calls before Votes take. None for the quit's wait.
    std::optional<std::int64_t> boundMs;
    Clock::Busy busy;
};

WebPolling::WebPolling(Shared& session, WebState& web)
    : session_(session), web_(web), waitEnd_(new Timer(session.clock, this))
{
    setObjectName("WebPolling");
    waitEnd_->setSingleShot(true);
    connect(waitEnd_, &Timer::timeout, this, &WebPolling::checkWait);
}

WebPolling::~WebPolling() = default;

std::shared_ptr<WebPolling::Call> WebPolling::send(const std::string& function, int question,
                                                   const std::vector<std::string>& fields, bool replyRead)
{
    auto call = std::make_shared<Call>();
    call->function = function;
    call->question = question;
    const std::weak_ptr<Call> told = call;
    call->ticket = web_.Requests().Send(
        ServiceCallUrl(session_.store, function, fields), web_.classLimits, replyRead,
        [this, told](const HttpReply& reply, HttpQueue::Fate fate) {
            if (const auto c = told.lock())
                callDone(c, reply, fate);
        },
        call->Name());
    out_.push_back(call);
    return call;
}

void WebPolling::PollStarted()
{
    if (!WebVotingOn(session_) || !WebSessionOpen(web_))
        return;
    const int k = session_.store.tables.PolledQuestion();
    send("StartPolling", k, StartPollingFields(session_, web_, k), false);
}

void WebPolling::PollEnded()
{
    if (!WebVotingOn(session_) || !WebSessionOpen(web_))
        return;
    const int k = session_.store.tables.PolledQuestion();
    if ((k >= 1 && k == unpolled_) || dropStart(k))
        return;
    send("EndPolling", k, {web_.WebSessionID, std::to_string(k)}, false);
}

bool WebPolling::dropStart(int question)
{
    if (question < 1)
        return false;
    const auto start = std::find_if(out_.begin(), out_.end(), [question](const std::shared_ptr<Call>& call) {
        return call->function == "StartPolling" && call->question == question;
    });
    if (start == out_.end() || !web_.Requests().Drop((*start)->ticket))
        return false;
    noteUnsent(session_, (*start)->Name());
    out_.erase(start);
    unpolled_ = question;
    return true;
}

int WebPolling::mergeVotes(const Call& call, const std::string& body)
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

std::shared_ptr<WebPolling::Call> WebPolling::sendVotes(int question)
{
    Store& store = session_.store;
    const std::string id = Trim(web_.WebSessionID);
    auto call = send("Votes", question, {decodedEmail(store), decodedPassword(store), id}, true);
    call->session = id;
    askedFor_ = question;
    return call;
}

void WebPolling::callDone(const std::shared_ptr<Call>& call, const HttpReply& reply, HttpQueue::Fate fate)
{
    std::erase(out_, call);
    if (web_.Ended())
        return;
    noteFate(session_, web_, call->Name(), reply, fate);
    if (call->function == "Votes") {
        const int merged = fate == HttpQueue::Fate::Answered ? mergeVotes(*call, reply.body) : 0;
        if (wait_ && wait_->call == call) {
            endWait(false);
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
    // The service stopped answering, or answers again: the wait's end moves.
    armWait();
}

bool WebPolling::FetchWebVotes(int question, std::function<void()> done)
{
    if (wait_)
        return false;
    // Asked for already and not come (at a quit: the question whose wait
    // was over, or whose votes the quit asked for): that reply is awaited.
    // A quit awaits any Votes reply still to come, which its log then holds.
    std::shared_ptr<Call> call;
    for (const auto& out : out_)
        if (out->function == "Votes" && (out->question == question || quitAtMs_))
            call = out;
    if (!call) {
        if ((question >= 1 && question == unpolled_) || !WebVotingOn(session_) || !WebSessionOpen(web_))
            return false;
        call = sendVotes(question);
    }
    std::optional<std::int64_t> bound;
    if (!quitAtMs_ && web_.classLimits.totalTimeoutMs > 0)
        bound = session_.clock.TickMs() + web_.classLimits.totalTimeoutMs;
    wait_ = std::make_unique<Wait>(std::move(call), std::move(done), session_.clock, bound);
    armWait();
    return true;
}

std::optional<std::int64_t> WebPolling::cutEnd() const
{
    std::optional<std::int64_t> end;
    const auto cut = [&end](std::int64_t at) { end = end ? std::min(*end, at) : at; };
    if (wait_->boundMs)
        cut(*wait_->boundMs);
    if (web_.unansweredSinceMs) {
        cut(std::max(wait_->beganMs, *web_.unansweredSinceMs) + web_.backedOffWaitMs);
        if (quitAtMs_)
            cut(*quitAtMs_ + web_.promptQuitWaitMs);
    }
    if (quitEndMs_)
        cut(*quitEndMs_);
    return end;
}

void WebPolling::armWait()
{
    const std::optional<std::int64_t> end = wait_ ? cutEnd() : std::nullopt;
    if (!end) {
        // None, or the reply or the call's own limit on the clock ends it.
        waitEnd_->stop();
        return;
    }
    const std::int64_t left = *end - session_.clock.TickMs();
    if (left > 0) {
        waitEnd_->start(static_cast<int>(std::min<std::int64_t>(left, std::numeric_limits<int>::max())));
        return;
    }
    // Its end has come: it ends from the event loop, never inside the call
    // that moved the end (a quit's click, another call's reply).
    waitEnd_->stop();
    session_.clock.Post([self = QPointer<WebPolling>(this)] {
        if (self)
            self->checkWait();
    });
}

void WebPolling::checkWait()
{
    if (!wait_)
        return;
    if (const auto end = cutEnd(); end && session_.clock.TickMs() >= *end)
        endWait(true);
    else
        armWait();
}

void WebPolling::endWait(bool cut)
{
    waitEnd_->stop();
    std::unique_ptr<Wait> wait = std::move(wait_);
    // The quit ends with what has come: the Votes calls still out would
    // answer after its log (the calls behind them, EndSession, go out now).
    // Otherwise they go on: a reply that comes later is merged into its own
    // question and the log written again.
    if (quitAtMs_ && cut)
        giveUpVotes();
    std::function<void()> done = std::move(wait->done);
    wait.reset();  // the busy sign goes first
    done();
}

void WebPolling::StopWaiting()
{
    waitEnd_->stop();
    wait_.reset();
}

void WebPolling::giveUpVotes()
{
    std::vector<std::shared_ptr<Call>> votes;
    std::erase_if(out_, [&votes](const std::shared_ptr<Call>& call) {
        if (call->function != "Votes")
            return false;
        votes.push_back(call);
        return true;
    });
    HttpQueue& queue = web_.Requests();
    for (const auto& call : votes) {
        if (queue.Cancel(call->ticket))
            noteUnsent(session_, call->Name());
        else
            noteUnansweredAtQuit(session_, call->Name());
    }
}

void WebPolling::Quit(QuitWait wait)
{
    const std::int64_t now = session_.clock.TickMs();
    if (!quitAtMs_) {
        quitAtMs_ = now;
        // Before the queue hurries on: the running question's StartPolling
        // that has not gone out would go out after the quit's write of the
        // log; the service never polls that question. The calls of earlier
        // questions go on (their polls started): a poll that started is
        // ended, and the quit awaits the Votes reply still to come.
        dropStart(session_.store.tables.PolledQuestion());
    }
    web_.Quit();
    // A STOP's wait under way becomes the quit's: it has the quit's bounds,
    // not the class's, so a quit box's Yes keeps the votes on their way.
    if (wait_)
        wait_->boundMs.reset();
    std::optional<std::int64_t> end;
    if (wait == QuitWait::Prompt)
        end = now + web_.promptQuitWaitMs;
    else if (wait == QuitWait::None)
        end = now;
    if (end)
        quitEndMs_ = quitEndMs_ ? std::min(*quitEndMs_, *end) : *end;
    armWait();
}

void WebPolling::Finish(int ms)
{
    std::vector<std::string> unsent;
    web_.Finish(ms, &unsent);
    for (const std::string& name : unsent)
        noteUnsent(session_, name);
    // The Votes calls that went out and whose replies were not taken.
    for (const auto& call : out_) {
        if (call->function != "Votes" || !web_.Requests().WentOut(call->ticket))
            continue;
        if (web_.Requests().ReplyOf(call->ticket).answered)
            logEvent(session_, "Web votes of question " + std::to_string(call->question) +
                                   " came after the quit's session log was written: they are not in the log");
        else
            noteUnansweredAtQuit(session_, call->Name());
    }
    out_.clear();
}

void WebPolling::EndWebSession() { endSession(true); }

void WebPolling::endSession(bool askVotes)
{
    if (!quitAtMs_)
        quitAtMs_ = session_.clock.TickMs();
    sessionEnded_ = true;
    const int question = session_.store.tables.PolledQuestion();
    // The question the quit ends has not had its votes asked for: they are,
    // before the session ends, and the quit's write of the log awaits them.
    if (askVotes && question >= 1 && askedFor_ != question && question != unpolled_ && WebVotingOn(session_) &&
        WebSessionOpen(web_))
        sendVotes(question);
    Store& store = session_.store;
    send("EndSession", 0, {decodedEmail(store), decodedPassword(store), WebCourseName(store)}, false);
    web_.WebSessionID.clear();
    web_.WebInstID.clear();
}

void WebPolling::EndAtOnce(int ms)
{
    // Nothing is served from here on: no Votes reply can reach a log.
    StopWaiting();
    if (!sessionEnded_) {
        Quit(QuitWait::None);
        PollEnded();
        endSession(false);
    }
    giveUpVotes();
    Finish(ms);
}

} // namespace quibbo
