// The ordered queue of web requests against the fake web service: one
// request at a time in the order sent, each within its own time limit
// counted from when it goes out, a wait true only for a reply, a cancelled
// request goes nowhere, and the end of the program lets the requests nobody
// reads go out without waiting for their replies.
#include "platform/HttpQueue.h"
#include "support/FakeWebService.h"
#include "support/Fakes.h"
#include "support/WebOnTheClock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace quibbo::test {
namespace {

class HttpQueueTest : public ::testing::Test {
protected:
    std::string Url(const std::string& function) const
    {
        return service.Host() + "?fnc=" + Base64Encode(function) + "&param=";
    }
    FakeClock clock;
    FakeWebService service;
    HttpQueue queue{std::make_shared<CurlHttpClient>()};
    // Long enough never to run out in a test, unless a test wants it to.
    HttpLimits patient{2000, 20000, 1000, 0};
};

TEST_F(HttpQueueTest, RequestsGoOneAtATimeInTheOrderSent)
{
    service.ReplyRaw("A", "QQ==");
    service.Delay(30);
    std::vector<HttpQueue::Ticket> tickets;
    for (const char* f : {"A", "B", "C", "A", "B"})
        tickets.push_back(queue.Send(Url(f), patient));
    ASSERT_TRUE(queue.WaitIdle(20000));
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    EXPECT_EQ(service.MostAtOnce(), 1);
    EXPECT_EQ(queue.ReplyOf(tickets[3]).body, "QQ==");
    EXPECT_EQ(queue.ReplyOf(tickets[4]).body, "");
}

// Each request gets its whole time limit from when it goes out, whatever
// the one before it did: it waits its turn behind a slow one or one that
// hangs until its own limit ends, and is then sent and answered. The limit
// runs on the program's clock (the client here has none of its own), so a
// wait for the reply counts alike. Each is told what became of it, and a
// wait for it is true only for a reply.
TEST_F(HttpQueueTest, EachRequestHasItsWholeLimitFromWhenItGoesOut)
{
    // On the clock: the limit, and a slow answer within it (two in a row
    // take longer than one limit).
    const HttpLimits limit{1000, 1000};
    constexpr int kSlowMs = 600;
    const struct {
        const char* name;
        bool firstHangs;
        HttpQueue::Fate first;
        // When the second is answered, from the sending of both.
        std::int64_t secondAnsweredMs;
    } cases[] = {
        {"behind one that hangs", true, HttpQueue::Fate::Unanswered, 1000 + kSlowMs},
        {"behind a slow one", false, HttpQueue::Fate::Answered, 2 * kSlowMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWebService peer;
        WebOnTheClock calls(clock, peer, kSlowMs);
        HttpQueue timed{calls.Client(), &clock};
        calls.Watch(timed);
        if (c.firstHangs)
            peer.Hang("First");
        peer.Hold();
        peer.ReplyRaw("Second", "QQ==");
        const auto url = [&peer](const char* f) {
            return peer.Host() + "?fnc=" + Base64Encode(f) + "&param=";
        };
        std::vector<std::pair<HttpQueue::Fate, bool>> told;
        const auto tell = [&told](const HttpReply& reply, HttpQueue::Fate fate) {
            told.emplace_back(fate, reply.timedOut);
        };
        const std::int64_t sent = clock.TickMs();
        const auto first = timed.Send(url("First"), limit, true, tell);
        const auto second = timed.Send(url("Second"), limit, true, tell);
        calls.Settle();
        EXPECT_TRUE(timed.WentOut(first));
        EXPECT_FALSE(timed.WentOut(second)) << "waits its turn";
        std::optional<std::int64_t> answered;
        for (int i = 0; i < 200 && !answered; ++i) {
            calls.Step(20);
            if (timed.ReplyOf(second).answered)
                answered = clock.TickMs() - sent;
        }
        EXPECT_EQ(answered, c.secondAnsweredMs) << "answered within its own limit";
        EXPECT_EQ(timed.ReplyOf(second).body, "QQ==");
        EXPECT_EQ(timed.ReplyOf(first).answered, c.first == HttpQueue::Fate::Answered);
        EXPECT_EQ(timed.ReplyOf(first).timedOut, c.first == HttpQueue::Fate::Unanswered);
        EXPECT_EQ(told, (std::vector<std::pair<HttpQueue::Fate, bool>>{
                            {c.first, c.first == HttpQueue::Fate::Unanswered}, {HttpQueue::Fate::Answered, false}}));
        EXPECT_EQ(peer.Functions(), (std::vector<std::string>{"First", "Second"}));
    }
}

// A wait is true only for a reply, whatever its status: not for a request
// whose limit ran out, nor for one that found no service.
TEST_F(HttpQueueTest, AWaitIsTrueOnlyForAReply)
{
    service.ReplyRaw("Error", "oops", 500);
    service.Hang("Hung");
    const HttpLimits limit{1000, 300, 1000};
    EXPECT_TRUE(queue.Await(queue.Send(Url("Error"), limit), clock, {}));
    EXPECT_FALSE(queue.Await(queue.Send(Url("Hung"), limit), clock, {}));
    service.Stop();
    std::optional<HttpQueue::Fate> told;
    const auto refused = queue.Send(Url("Refused"), limit, true, [&](const HttpReply&, HttpQueue::Fate f) { told = f; });
    EXPECT_FALSE(queue.Await(refused, clock, {}));
    EXPECT_FALSE(queue.ReplyOf(refused).timedOut);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, HttpQueue::Fate::Unanswered);
}

TEST_F(HttpQueueTest, ACancelledRequestGoesNowhereOrEndsAtOnce)
{
    service.Hang("Hung");
    const auto underWay = queue.Send(Url("Hung"), patient);
    const auto waiting = queue.Send(Url("Waiting"), patient);
    EXPECT_TRUE(queue.Cancel(waiting)) << "never sent";
    for (int i = 0; i < 500 && service.Functions().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(queue.Cancel(underWay)) << "sent";
    ASSERT_TRUE(queue.WaitIdle(5000)) << "the request under way ended";
    const auto after = queue.Send(Url("After"), patient);
    ASSERT_TRUE(queue.WaitFor(after, 5000));
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"Hung", "After"}));
    EXPECT_EQ(queue.ReplyOf(underWay).body, "");
}

// At the end of the program a service that takes requests but never answers
// them still gets every request nobody reads, in order; one whose reply is
// read ends with the time given, and the ones behind it are named as never
// sent.
TEST_F(HttpQueueTest, TheEndLetsWhatNobodyReadsGoOutInOrder)
{
    for (const char* f : {"EndPolling", "EndSession", "Votes"})
        service.Hang(f);
    queue.Send(Url("EndPolling"), patient, false);
    queue.Send(Url("EndSession"), patient, false);
    const auto read = queue.Send(Url("Votes"), patient);
    queue.Send(Url("Late"), patient, false, {}, "Late");
    std::vector<std::string> unsent;
    EXPECT_FALSE(queue.Finish(1500, &unsent));
    EXPECT_EQ(unsent, std::vector<std::string>{"Late"});
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"EndPolling", "EndSession", "Votes"}));
    EXPECT_TRUE(queue.WaitIdle(5000));
    EXPECT_EQ(queue.ReplyOf(read).body, "");
}

} // namespace
} // namespace quibbo::test
