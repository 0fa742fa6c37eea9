// The session's reports to the fake web polling service: StartSession at the
// welcome screen's Start, StartPolling and EndPolling around each question on
// the bar, the votes fetched and merged by each write of the session log,
// and EndSession at quit.
#include "commandbar/CycleFixture.h"
#include "platform/HttpGet.h"
#include "store/Files.h"
#include "store/QuestionEnd.h"
#include "store/QuestionList.h"
#include "store/VoteTables.h"
#include "store/WebVotes.h"
#include "support/FakeWebService.h"
#include "support/WebOnTheClock.h"
#include "web/ServiceRequests.h"
#include "web/WebPolling.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <optional>

namespace quibbo::test {
namespace {

constexpr const char* kAccount = "prof@uni.edu|s3cret";

class WebPollingTest : public CycleFixture {
protected:
    WebPollingTest() : CycleFixture(Deferred{})
    {
        store.ProgramFolder = dir.path();
        store.CourseFolder = dir.path() / "Classes" / "Bio 101";
        std::filesystem::create_directories(store.SessionDataFolder());
        WriteBytes(dir / "web_voting_config.ini",
                   "[WebVoting]\r\nwsHost=" + service.Host() +
                       "\r\n[InstDetails]\r\nEmail=cHJvZkB1bmkuZWR1\r\npwd=czNjcmV0\r\n");
        store.settings.ENABLEWEBVOTING = true;
        program.web.http = std::make_shared<CurlHttpClient>(HttpLimits{});
        client = program.webClient.get();
        MakeCycle(onTheFly, *client);
    }

    void OpenSession(const std::string& id = "WS42")
    {
        service.ReplyIni("StartSession", "[Session]\r\nStatus=TRUE\r\nSessionID=" + id + "\r\nInstID=I7");
        StartWebSession(program.session, program.web);
        ASSERT_EQ(program.web.WebSessionID, id);
        service.Clear();
    }
    // The requests since the last Clear as "function param", once the
    // queue has sent what it holds.
    std::vector<std::string> Sent()
    {
        EXPECT_TRUE(program.web.Requests().WaitIdle(20000));
        std::vector<std::string> out;
        for (const auto& r : service.Requests())
            out.push_back(r.function + " " + r.param);
        return out;
    }
    void Quit()
    {
        client->PollEnded();
        client->EndWebSession();
    }
    // STOP's tick, then the end of the question awaited (time stands still
    // meanwhile) until its web votes are in and the log is written.
    void EndTheStop()
    {
        Tick();
        for (int i = 0; i < 2000 && base.tick.EndPending(); ++i) {
            program.web.Requests().WaitIdle(5);
            QCoreApplication::processEvents();
        }
        ASSERT_FALSE(base.tick.EndPending());
    }
    // Votes for `question`, awaited as the end of a question awaits them
    // (until the reply, in these tests). False when none was asked for.
    bool FetchVotes(int question)
    {
        bool done = false;
        if (!client->FetchWebVotes(question, [&done] { done = true; }))
            return false;
        for (int i = 0; i < 2000 && !done; ++i) {
            program.web.Requests().WaitIdle(10);
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(done);
        return true;
    }

    FakeWebService service;
    WebPolling* client = nullptr;
};

TEST_F(WebPollingTest, StartSessionOpensASessionOnlyForATrueStatusWithAnId)
{
    const struct {
        const char* name;
        std::string body;
        std::string id, inst;
    } cases[] = {
        {"success", Base64EncodeBytes("[Session]\r\nStatus= true \r\nSessionID= WS42 \r\nInstID= I7 "), "WS42", "I7"},
        {"refused", Base64EncodeBytes("[Session]\r\nStatus=FALSE\r\nSessionID=WS42"), "", ""},
        {"no status", Base64EncodeBytes("[Session]\r\nSessionID=WS42"), "", ""},
        {"no session id", Base64EncodeBytes("[Session]\r\nStatus=TRUE\r\nInstID=I7"), "", ""},
        {"blank", "", "", ""},
        {"not Base64", "<html><body>Service Unavailable</body></html>", "", ""},
        {"Base64 of no INI", Base64EncodeBytes(std::string("\x01\xff\x00garbage", 10)), "", ""},
    };
    for (const auto& c : cases) {
        service.ReplyRaw("StartSession", c.body);
        program.web.WebSessionID = "stale";
        program.web.WebInstID = "stale";
        StartWebSession(program.session, program.web);
        EXPECT_EQ(program.web.WebSessionID, c.id) << c.name;
        EXPECT_EQ(program.web.WebInstID, c.inst) << c.name;
    }
    // Function and parameter each Base64 in the address, the account decoded
    // inside the parameter, the course named by its folder.
    ASSERT_FALSE(service.Requests().empty());
    EXPECT_EQ(service.Requests()[0].target,
              "/ws/service.aspx?fnc=U3RhcnRTZXNzaW9u&param=cHJvZkB1bmkuZWR1fHMzY3JldHxCaW8gMTAx");
    EXPECT_EQ(service.Requests()[0].param, "prof@uni.edu|s3cret|Bio 101");
}

TEST_F(WebPollingTest, EachPollIsReportedAndItsWebVotesMergedIntoTheLog)
{
    OpenSession();
    store.settings.PARTICIPATIONPOINTS = "2";
    store.settings.PARTICIPATIONREQUIREMENT = "1";
    store.settings.PERFORMANCEANYCHOICE = "0";
    store.settings.PERFORMANCECORRECTCHOICE = "1";
    store.settings.PERFORMANCEMAXPOINTS = "-1";
    store.settings.TIMER = "0";
    service.ReplyIni("Votes", "[Vote]\r\nStatus=True\r\nID=ws42\r\n"
                              "Data= ABCDEF123456,3,c,x| |short,1,a|,2,b,z|zz0000000001,1,F,0,9 ");

    ClickStart();
    const std::string title = Record(1).Title;
    Tick();
    ClickStart();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"StartPolling WS42|1|" + title + "|2|1|0|0|1|0|0|0",
                                                "EndPolling WS42|1"}));
    service.Clear();
    EndTheStop();  // the stop at the base writes the log, which fetches the votes
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Votes " + std::string(kAccount) + "|WS42"}));

    ASSERT_EQ(store.tables.StudentCount, 2);
    const StudentRecord& web = store.tables.Students.Get(1);
    EXPECT_EQ(web.WebID, "ABCDEF123456");
    EXPECT_EQ(web.RemoteID, 1);
    EXPECT_EQ(web.Attempts[1], 3);
    EXPECT_EQ(web.Answer[1], 3);
    EXPECT_EQ(web.FirstAnswer[1], 3);
    EXPECT_EQ(store.tables.Students.Get(2).Answer[1], 0) << "the letter F is no answer";
    EXPECT_NE(LogText().find("#ABCDEF123456"), std::string::npos);

    // The next question's votes: the same voter in another case keeps its slot.
    service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS42\r\nData=abcdef123456,2,a,x");
    store.settings.PERFORMANCEMAXPOINTS = "20";
    service.Clear();
    ClickStart();
    Tick();
    ClickStart();
    EndTheStop();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "StartPolling WS42|2|" + Record(2).Title + "|2|1|0|20|1|20|0|0");
    EXPECT_EQ(sent[1], "EndPolling WS42|2");
    EXPECT_EQ(store.tables.StudentCount, 2);
    EXPECT_EQ(store.tables.Students.Get(1).Answer[2], 1);
    EXPECT_EQ(store.tables.Students.Get(1).Attempts[2], 2);
}

// A voter ID that the session log cannot carry is refused with a line in
// the event log; it never lands in the slot of the voter whose ID it would
// be once its quotes were replaced.
TEST_F(WebPollingTest, AVoterIdTheLogCannotCarryIsRefusedAndLogged)
{
    OpenSession();
    store.log.EventLogFile = store.SessionDataFolder() / "events.log";
    store.tables.NextQuestionNumber = 1;
    service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS42\r\n"
                              "Data=a\"b\"c\"d\"e\"f\",1,A,0|a_b_c_d_e_f_,2,B,0|x\"y\"z\"1234567,3,C,0");
    FetchVotes(store.tables.NextQuestionNumber);
    ASSERT_EQ(store.tables.StudentCount, 1);
    const StudentRecord& voter = store.tables.Students.Get(1);
    EXPECT_EQ(voter.WebID, "a_b_c_d_e_f_");
    EXPECT_EQ(voter.Answer[1], 2);
    EXPECT_EQ(voter.Attempts[1], 2);
    const std::string events = ReadBytes(store.log.EventLogFile);
    EXPECT_NE(events.find("web vote refused, its voter ID \"a\"\"b\"\"c\"\"d\"\"e\"\"f\"\"\" holds a double quote, "
                          "comma or line break: attempts \"1\", answer \"A\""),
              std::string::npos)
        << events;
    EXPECT_NE(events.find("its voter ID \"x\"\"y\"\"z\"\"1234567\""), std::string::npos) << events;
}

TEST_F(WebPollingTest, AStartGivenUpInTheQuestionBoxReportsTheEndOfTheLastPoll)
{
    OpenSession();
    store.settings.SHOWQUESTIONBOX = "TRUE";
    ScriptBoxCancel();
    ClickStart();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"EndPolling WS42|0"}));
}

TEST_F(WebPollingTest, VoteRepliesThatDoNotFitChangeNothing)
{
    OpenSession();
    store.tables.NextQuestionNumber = 2;
    for (const std::string& body : {Base64EncodeBytes("[Vote]\r\nStatus=FALSE\r\nID=WS42\r\nData=ABCDEF123456,1,a,x"),
                                    Base64EncodeBytes("[Vote]\r\nStatus=TRUE\r\nID=WS43\r\nData=ABCDEF123456,1,a,x"),
                                    Base64EncodeBytes("[Vote]\r\nStatus=TRUE\r\nData=ABCDEF123456,1,a,x"),
                                    std::string(), std::string("%%%% not base64 %%%%")}) {
        service.ReplyRaw("Votes", body);
        FetchVotes(store.tables.NextQuestionNumber);
        EXPECT_EQ(store.tables.StudentCount, 0) << body;
    }
    EXPECT_EQ(service.Requests().size(), 5u);
}

TEST_F(WebPollingTest, WithoutWebVotingOnlyTheEndOfTheSessionGoesOut)
{
    const struct {
        const char* name;
        bool enable;
        bool sessionOpen;
        std::vector<std::string> sent;
    } cases[] = {
        {"course without web voting", false, true, {"EndSession prof@uni.edu|s3cret|Bio 101"}},
        {"no web session", true, false, {"EndSession prof@uni.edu|s3cret|Bio 101"}},
    };
    for (const auto& c : cases) {
        store.settings.ENABLEWEBVOTING = c.enable;
        program.web.WebSessionID = c.sessionOpen ? "WS42" : " ";
        service.Clear();
        client->PollStarted();
        client->PollEnded();
        FetchVotes(store.tables.NextQuestionNumber);
        Quit();
        EXPECT_EQ(Sent(), c.sent) << c.name;
        EXPECT_EQ(program.web.WebSessionID, "") << c.name;
    }
}

// A quit during question 2: its votes are asked for before the web session
// ends, and the quit's end of the question merges them without asking
// again; later ends of questions ask nothing.
TEST_F(WebPollingTest, QuittingAsksTheVotesOfItsQuestionAndEndsTheSession)
{
    OpenSession();
    store.tables.NextQuestionNumber = 3;
    service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS42\r\nData=ABCDEF123456,1,c,x");
    Quit();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"EndPolling WS42|2", "Votes " + std::string(kAccount) + "|WS42",
                                                "EndSession prof@uni.edu|s3cret|Bio 101"}));
    EXPECT_EQ(program.web.WebSessionID, "");
    EXPECT_EQ(program.web.WebInstID, "");
    service.Clear();
    bool written = false;
    EndQuestionAwaitingWebVotes(store, base.questionEnd, 2, [&](bool ok) { written = ok; });
    for (int i = 0; i < 1000 && !written; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(written);
    ASSERT_EQ(store.tables.StudentCount, 1);
    EXPECT_EQ(store.tables.Students.Get(1).Answer[2], 3);
    std::optional<bool> again;
    EndQuestionAwaitingWebVotes(store, base.questionEnd, 2, [&](bool ok) { again = ok; });
    EXPECT_EQ(again, true) << "written at once";
    EXPECT_TRUE(service.Requests().empty());

    // Without the service's settings file nothing goes out at all.
    std::filesystem::remove(dir / "web_voting_config.ini");
    OpenSession("");  // refused without asking anyone
    Quit();
    EXPECT_TRUE(service.Requests().empty());
}

// ---------------------------------------------------------------- the service
// What the service does with the calls of a question.
using ServiceBehaviour = std::function<void(FakeWebService&)>;

// The calls' time limit, a slow answer well inside it (two in a row take
// longer than one limit), and the class's wait once a call got no answer;
// all on the clock.
constexpr int kLimitMs = 1000;
constexpr int kSlowMs = 800;
constexpr int kBackedOffMs = 400;
// STOP's tick, from the click to its end of the question asking for Votes.
constexpr int kStopTickMs = 390;
// The class's waits: the calls answer at once; one limit from the wait's
// beginning, however long the calls before Votes take (EndPolling and then
// Votes, each slowly, take 2 * kSlowMs - kStopTickMs, longer); Votes's limit,
// from when it went out at the end of the tick; EndPolling's limit, from
// the click; the backed-off wait.
constexpr int kNoWait = 0;
constexpr int kOneLimit = kLimitMs;
static_assert(2 * kSlowMs - kStopTickMs > kOneLimit);
constexpr int kVotesLimit = kLimitMs;
constexpr int kEndPollingLimit = kLimitMs - kStopTickMs;
constexpr int kBackedOff = kBackedOffMs;

const ServiceBehaviour kPrompt = [](FakeWebService&) {};
// Each answer is held until the test gives it, kSlowMs after the call came.
const ServiceBehaviour kSlow = [](FakeWebService& s) { s.Hold(); };
const ServiceBehaviour kDead = [](FakeWebService& s) { s.Stop(); };
const ServiceBehaviour kHung = [](FakeWebService& s) {
    for (const char* f : {"StartPolling", "EndPolling", "Votes", "EndSession"})
        s.Hang(f);
};
ServiceBehaviour StallOn(const char* function)
{
    return [function](FakeWebService& s) { s.Hang(function); };
}

struct ServiceCase {
    const char* name;
    // What the service does for the first question's calls, and then for
    // the second's.
    ServiceBehaviour first, then;
    // The web voter of each question has its row in the log.
    bool voter1, voter2;
    // The class's wait at each STOP, on the clock (within a step of 20 ms).
    int wait1, wait2;
    // The event log's lines on the service and on late web votes, in order.
    std::vector<std::string> events;
};

std::string NoAnswer(const std::string& f) { return "The web polling service did not answer " + f + " in time"; }
std::string Unreached(const std::string& f) { return "The web polling service could not be reached for " + f; }
std::string AnswersAgain(const std::string& f) { return "The web polling service answers again (" + f + ")"; }
std::string CameLate(int q)
{
    return "Web votes of question " + std::to_string(q) + " came after its session log was written: the log is "
                                                           "written again";
}

class WebServiceTable : public WebPollingTest, public ::testing::WithParamInterface<ServiceCase> {
protected:
    void TickOnceTheCallsRest(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            web.Settle();
            Tick();
        }
    }
    // Time moves on in steps of 20 ms, each once the calls rest, for `ms`.
    void RunFor(std::int64_t ms)
    {
        for (const std::int64_t end = clock.TickMs() + ms; clock.TickMs() < end;)
            web.Step(20);
    }
    // STOP's tick, then time goes on in steps of 20 ms until the log is
    // written; the class's wait for the web votes (the busy sign) on the
    // clock.
    std::int64_t StopAndWait()
    {
        std::int64_t began = -1, ended = -1;
        const auto listener = QObject::connect(&clock, &Clock::busyChanged,
                                               [&](bool busy) { (busy ? began : ended) = clock.TickMs(); });
        TickOnceTheCallsRest();
        for (int i = 0; i < 500 && base.tick.EndPending(); ++i)
            web.Step(20);
        QObject::disconnect(listener);
        EXPECT_FALSE(base.tick.EndPending());
        EXPECT_EQ(base.state.Phase, QuestionPhase::Ready);
        EXPECT_TRUE(began >= 0 && ended >= began) << "the wait showed";
        return ended - began;
    }
    std::vector<std::string> ServiceEvents() const
    {
        std::vector<std::string> lines, out;
        ReadLines(store.log.EventLogFile, lines);
        for (const auto& l : lines)
            if (l.find("web polling service") != std::string::npos || l.find("Web votes") != std::string::npos)
                out.push_back(l.substr(l.find(" , ") + 3, l.rfind('"') - l.find(" , ") - 3));
        return out;
    }

    WebOnTheClock web{clock, service, program.web, kSlowMs};
};

// Two questions against a service that answers every call slowly within
// its limit, stalls once on one call, does not take calls, or takes them and
// never answers. A service that answers a call within that call's own limit
// loses no web vote, whatever the calls before it did: the class's wait for
// Votes lasts until its reply or its own limit counted from when it went
// out, but no longer than one limit from its beginning, and only the short
// backed-off wait once a call went out and got no answer; a reply that
// comes after the wait is merged into its own question and the log written
// again. Every call of a question whose poll started goes out, in order.
// Each call given up is logged, and so is the service answering again.
TEST_P(WebServiceTable, WebVotesTheClassesWaitAndTheEventLog)
{
    const ServiceCase& c = GetParam();
    program.web.classLimits = HttpLimits{kLimitMs, kLimitMs};
    program.web.backedOffWaitMs = kBackedOffMs;
    OpenSession();
    c.first(service);
    const char* letters[] = {"", "B", "D"};
    for (int q = 1; q <= 2; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        service.ReplyIni("Votes", "[Vote]\r\nStatus=TRUE\r\nID=WS42\r\nData=WEBVOTER000" + std::to_string(q) + ",1," +
                                      letters[q] + ",0");
        ClickStart();
        TickOnceTheCallsRest(4);
        // The question outlasts StartPolling's limit.
        RunFor(kLimitMs + 100);
        ClickStart();
        EXPECT_NEAR(StopAndWait(), q == 1 ? c.wait1 : c.wait2, 20);
        // What is still on its way comes (merged late, when it is Votes).
        for (int i = 0; i < 500 && !program.web.Requests().Idle(); ++i)
            web.Step(20);
        ASSERT_TRUE(program.web.Requests().Idle());
        // The log holds the question's web voter by now (written again for
        // votes that came after its write).
        const std::string id = "WEBVOTER000" + std::to_string(q);
        EXPECT_EQ(LogText().find("#" + id) != std::string::npos, q == 1 ? c.voter1 : c.voter2) << id;
        if (q == 1) {
            service.Release();
            c.then(service);
        }
    }
    const std::string log = LogText();
    for (int q = 1; q <= 2; ++q) {
        const std::string id = "WEBVOTER000" + std::to_string(q);
        const bool expected = q == 1 ? c.voter1 : c.voter2;
        EXPECT_EQ(log.find("#" + id) != std::string::npos, expected) << id << "\n" << log;
        // In its own question, whenever its reply came.
        for (int slot = 1; slot <= store.tables.StudentCount; ++slot) {
            const StudentRecord& r = store.tables.Students.Get(slot);
            if (r.WebID != id)
                continue;
            EXPECT_EQ(r.Answer[q], AnswerNumber(letters[q])) << id;
            EXPECT_EQ(r.Answer[3 - q], 0) << id;
        }
    }
    EXPECT_EQ(ServiceEvents(), c.events);
}

INSTANTIATE_TEST_SUITE_P(
    , WebServiceTable,
    ::testing::Values(
        ServiceCase{"EveryCallSlow", kSlow, kSlow, true, true, kOneLimit, kOneLimit, {CameLate(1), CameLate(2)}},
        ServiceCase{"StallOnStartPollingThenPrompt",
                    StallOn("StartPolling"),
                    kPrompt,
                    true,
                    true,
                    kNoWait,
                    kNoWait,
                    {NoAnswer("StartPolling for question 1"), AnswersAgain("EndPolling for question 1")}},
        ServiceCase{"StallOnStartPollingThenSlow",
                    StallOn("StartPolling"),
                    kSlow,
                    true,
                    true,
                    kNoWait,
                    kOneLimit,
                    {NoAnswer("StartPolling for question 1"), AnswersAgain("EndPolling for question 1"),
                     CameLate(2)}},
        ServiceCase{"StallOnEndPollingThenPrompt",
                    StallOn("EndPolling"),
                    kPrompt,
                    true,
                    true,
                    kEndPollingLimit,
                    kNoWait,
                    {NoAnswer("EndPolling for question 1"), AnswersAgain("Votes for question 1")}},
        ServiceCase{"StallOnEndPollingThenSlow",
                    StallOn("EndPolling"),
                    kSlow,
                    true,
                    true,
                    kEndPollingLimit,
                    kOneLimit,
                    {NoAnswer("EndPolling for question 1"), AnswersAgain("Votes for question 1"), CameLate(2)}},
        ServiceCase{"StallOnVotesThenPrompt",
                    StallOn("Votes"),
                    kPrompt,
                    false,
                    true,
                    kVotesLimit,
                    kNoWait,
                    {NoAnswer("Votes for question 1"), AnswersAgain("StartPolling for question 2")}},
        ServiceCase{"StallOnVotesThenSlow",
                    StallOn("Votes"),
                    kSlow,
                    false,
                    true,
                    kVotesLimit,
                    kOneLimit,
                    {NoAnswer("Votes for question 1"), AnswersAgain("StartPolling for question 2"), CameLate(2)}},
        // EndPolling gets no answer for its whole limit; Votes, behind it,
        // is slow: the class waits the backed-off wait from EndPolling's
        // end, and the votes that come after it are merged into their own
        // question and the log written again.
        ServiceCase{"StallOnEndPollingWithSlowVotes",
                    [](FakeWebService& s) {
                        s.Hang("EndPolling");
                        s.Hold();
                    },
                    kPrompt,
                    true,
                    true,
                    kEndPollingLimit + kBackedOffMs,
                    kNoWait,
                    {NoAnswer("EndPolling for question 1"), AnswersAgain("Votes for question 1"), CameLate(1)}},
        ServiceCase{"Dead",
                    kDead,
                    kDead,
                    false,
                    false,
                    kNoWait,
                    kNoWait,
                    {Unreached("StartPolling for question 1"), Unreached("EndPolling for question 1"),
                     Unreached("Votes for question 1"), Unreached("StartPolling for question 2"),
                     Unreached("EndPolling for question 2"), Unreached("Votes for question 2")}},
        // Votes waits behind EndPolling, which gets no answer for its whole
        // limit: the class waits the backed-off wait; each poll that started
        // still gets its end and its Votes, in turn.
        ServiceCase{"Hung",
                    kHung,
                    kHung,
                    false,
                    false,
                    kBackedOff,
                    kBackedOff,
                    {NoAnswer("StartPolling for question 1"), NoAnswer("EndPolling for question 1"),
                     NoAnswer("Votes for question 1"), NoAnswer("StartPolling for question 2"),
                     NoAnswer("EndPolling for question 2"), NoAnswer("Votes for question 2")}}),
    [](const ::testing::TestParamInfo<ServiceCase>& info) { return std::string(info.param.name); });

TEST(WebPollFields, CapAndTitleGoAsStored)
{
    const struct {
        const char* stored;
        const char* sent;
    } caps[] = {{"-1", "0"}, {"20", "20"}, {"0", "0"}, {"", "0"}, {"many", "0"}, {"2.5", "2.5"}};
    for (const auto& c : caps)
        EXPECT_EQ(PerformanceCap(c.stored), c.sent) << c.stored;
}

TEST_F(WebPollingTest, AFieldHoldingABarShiftsTheFieldsAfterIt)
{
    program.web.WebSessionID = "WS42";
    store.tables.NextQuestionNumber = 2;
    store.tables.Question(1).Title = "Cats|Dogs";
    client->PollStarted();
    ASSERT_EQ(Sent().size(), 1u);
    const std::string param = service.Requests()[0].param;
    EXPECT_EQ(std::count(param.begin(), param.end(), '|'), 11);
    EXPECT_TRUE(param.starts_with("WS42|1|Cats|Dogs|"));
}

TEST(WebVoteData, EntriesNeedFourFieldsAndAVoterId)
{
    const auto entries = ParseWebVoteData("  a1,2,B,x |b2,1,c| ,1,a,x||c3 , 4 , d ,x,y,z|");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].voterId, "a1");
    EXPECT_EQ(entries[0].answer, "B");
    EXPECT_EQ(entries[1].voterId, "c3");
    EXPECT_EQ(entries[1].attempts, "4");
    EXPECT_EQ(entries[1].answer, "d");
    EXPECT_TRUE(ParseWebVoteData("NULL").empty());
}

TEST(MergeWebVoteSlots, ANewWebVoterNeedsASlotBelow4000)
{
    VoteTables session;
    session.NextQuestionNumber = 2;
    session.StudentCount = kMaxRemoteSlot;
    EXPECT_FALSE(MergeWebVote(session, session.NextQuestionNumber, "new voter 01", "1", "A"));
    EXPECT_EQ(session.StudentCount, kMaxRemoteSlot);
}

} // namespace
} // namespace quibbo::test
