// The ordered queue of web requests against the fake web service: one
// request at a time in the order sent, a gate that ran out of time sends no
// more, a cancelled request goes nowhere, and the end of the program lets
// the requests nobody reads go out without waiting for their replies.
#include "platform/HttpQueue.h"
#include "support/FakeWebService.h"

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

// A peer that does not answer costs one time limit per gate.
TEST_F(HttpQueueTest, AGateThatRanOutOfTimeSendsNoMore)
{
    service.Hang("Dead");
    const HttpLimits impatient{2000, 150, 1000, 0};
    const auto first = queue.Send(Url("Dead"), impatient, 1);
    const auto second = queue.Send(Url("Later"), impatient, 1);
    const auto otherGate = queue.Send(Url("Other"), impatient, 2);
    const auto noGate = queue.Send(Url("Free"), impatient);
    ASSERT_TRUE(queue.WaitIdle(20000));
    EXPECT_TRUE(queue.GaveUp(1));
    EXPECT_FALSE(queue.GaveUp(2));
    EXPECT_TRUE(first->reply.timedOut);
    EXPECT_TRUE(second->skipped);
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"Dead", "Other", "Free"}));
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
    queue.Send(Url("EndPolling"), patient, HttpQueue::kNoGate, false);
    queue.Send(Url("EndSession"), patient, HttpQueue::kNoGate, false);
    const auto read = queue.Send(Url("Votes"), patient);
    EXPECT_FALSE(queue.Finish(1500));
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"EndPolling", "EndSession", "Votes"}));
    EXPECT_TRUE(queue.WaitIdle(5000));
    EXPECT_EQ(queue.ReplyOf(read).body, "");
}

} // namespace
} // namespace quibbo::test
