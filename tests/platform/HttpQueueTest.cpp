// The ordered queue of web requests against the fake web service: one
// request at a time in the order sent, each within its own time limit
// counted from when it was sent, short waits after a time-out until the
// peer answers again, a cancelled request goes nowhere, and the end of the
// program lets the requests nobody reads go out without waiting for their
// replies.
#include "platform/HttpQueue.h"
#include "support/FakeWebService.h"
#include "support/Fakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace quibbo::test {
namespace {

class HttpQueueTest : public ::testing::Test {
protected:
    std::string Url(const std::string& function) const
    {
        return service.Host() + "?fnc=" + Base64Encode(function) + "&param=";
    }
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

// A request that runs out of time costs no other: the ones after it go out
// and get their replies, and the reply lifts the back-off the time-out began.
TEST_F(HttpQueueTest, ATimeOutCostsOnlyItsOwnRequest)
{
    service.Hang("Dead");
    service.ReplyRaw("Later", "QQ==");
    const auto dead = queue.Send(Url("Dead"), HttpLimits{2000, 150, 1000, 0});
    const auto later = queue.Send(Url("Later"), patient);
    ASSERT_TRUE(queue.WaitIdle(20000));
    EXPECT_TRUE(queue.ReplyOf(dead).timedOut);
    EXPECT_EQ(queue.ReplyOf(later).body, "QQ==");
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"Dead", "Later"}));
    EXPECT_FALSE(queue.BackingOff());
}

// A request's limit counts from when it was sent: one that cannot start
// while the one before it hangs is given up unsent once its time is up (its
// caller told so), and none waits behind a peer that does not answer for
// longer than its own limit.
TEST_F(HttpQueueTest, ARequestStuckBehindAHungOneIsGivenUpUnsent)
{
    service.Hang("Hung");
    queue.Send(Url("Hung"), HttpLimits{2000, 600, 1000, 0});
    HttpReply told;
    const auto stuck = queue.Send(Url("Stuck"), HttpLimits{2000, 150, 1000, 0}, false,
                                  [&](const HttpReply& reply) { told = reply; });
    ASSERT_TRUE(queue.WaitIdle(20000));
    EXPECT_TRUE(stuck->skipped);
    EXPECT_TRUE(queue.ReplyOf(stuck).timedOut);
    EXPECT_EQ(service.Functions(), std::vector<std::string>{"Hung"});
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.timedOut) << "its caller is told";
    EXPECT_TRUE(queue.BackingOff());
}

// After a time-out, a wait for a reply lasts only the backed-off wait while
// the peer stays silent (not its whole limit); the first reply lifts the
// back-off, and a slow reply is waited for again.
TEST_F(HttpQueueTest, AfterATimeOutAWaitIsShortUntilThePeerAnswers)
{
    FakeClock clock;
    const HttpLimits limits{2000, 5000, 1000, 0, 200};
    service.Hang("Dead");
    queue.Send(Url("Dead"), HttpLimits{2000, 150, 1000, 0});
    ASSERT_TRUE(queue.WaitIdle(5000));
    ASSERT_TRUE(queue.BackingOff());

    const auto began = std::chrono::steady_clock::now();
    const auto silent = queue.Send(Url("Dead"), limits);
    EXPECT_FALSE(queue.Await(silent, clock, {}));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(2500))
        << "the backed-off wait, not the limit";
    EXPECT_TRUE(queue.ReplyOf(silent).timedOut);
    ASSERT_TRUE(queue.WaitIdle(5000)) << "the request ended with the wait";

    service.Release();
    service.ReplyRaw("Votes", "QQ==");
    ASSERT_TRUE(queue.WaitFor(queue.Send(Url("Ping"), limits), 5000));
    EXPECT_FALSE(queue.BackingOff()) << "lifted by the reply";
    service.Delay("Votes", 600);
    const auto slow = queue.Send(Url("Votes"), limits);
    EXPECT_TRUE(queue.Await(slow, clock, {}));
    EXPECT_EQ(queue.ReplyOf(slow).body, "QQ==");
}

TEST_F(HttpQueueTest, ACancelledRequestGoesNowhereOrEndsAtOnce)
{
    service.Hang("Hung");
    const auto underWay = queue.Send(Url("Hung"), patient);
    const auto waiting = queue.Send(Url("Waiting"), patient);
    queue.Cancel(waiting);
    for (int i = 0; i < 500 && service.Functions().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    queue.Cancel(underWay);
    ASSERT_TRUE(queue.WaitIdle(5000)) << "the request under way ended";
    const auto after = queue.Send(Url("After"), patient);
    ASSERT_TRUE(queue.WaitFor(after, 5000));
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"Hung", "After"}));
    EXPECT_EQ(queue.ReplyOf(underWay).body, "");
}

// At the end of the program a service that takes requests but never answers
// them still gets every request nobody reads, in order; one whose reply is
// read ends with the time given.
TEST_F(HttpQueueTest, TheEndLetsWhatNobodyReadsGoOutInOrder)
{
    for (const char* f : {"EndPolling", "EndSession", "Votes"})
        service.Hang(f);
    queue.Send(Url("EndPolling"), patient, false);
    queue.Send(Url("EndSession"), patient, false);
    const auto read = queue.Send(Url("Votes"), patient);
    EXPECT_FALSE(queue.Finish(1500));
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"EndPolling", "EndSession", "Votes"}));
    EXPECT_TRUE(queue.WaitIdle(5000));
    EXPECT_EQ(queue.ReplyOf(read).body, "");
}

} // namespace
} // namespace quibbo::test
