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
    // None at all: only a cancel or the end of the program ends the request.
    HttpLimits endless{0, 0, 1000, 0};
    // A wait that a passing test never meets: it only keeps a broken one
    // from hanging.
    static constexpr int kNeverMs = 60000;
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
// became of the one ahead of it: it waits its turn behind a slow one or one
// that hangs until its own limit ends, goes out as soon as the one ahead is
// cancelled or dropped (before or after that one went out), and then has
// its own limit; a limit of 0 is none. The limit runs on the program's
// clock (the client here has none of its own), so a wait for the reply
// counts alike, and a wait for it is true only for a reply.
enum class Ahead { Hangs, Slow, CancelledUnderWay, CancelledAsSent, DroppedWhileWaiting };

struct LimitOrder {
    const char* name;
    Ahead ahead;
    // The limits of the one ahead and of the one behind it (0: none).
    long aheadLimitMs, limitMs;
    // The one behind gets no answer.
    bool hangs;
    // When the one behind goes out, from the sending of both; then what it
    // is told, and how long after it went out.
    std::int64_t goesOutMs;
    HttpQueue::Fate fate;
    std::int64_t endsMs;
};

// On the clock: the limit, and a slow answer within it (two in a row take
// longer than one limit).
constexpr long kLimitMs = 1000;
constexpr int kSlowMs = 600;

class HttpQueueLimits : public HttpQueueTest, public ::testing::WithParamInterface<LimitOrder> {};

TEST_P(HttpQueueLimits, EachRequestHasItsWholeLimitFromWhenItGoesOut)
{
    const LimitOrder& c = GetParam();
    FakeWebService peer;
    WebOnTheClock calls(clock, peer, kSlowMs);
    HttpQueue timed{calls.Client(), &clock};
    calls.Watch(timed);
    if (c.ahead == Ahead::Hangs)
        peer.Hang("Ahead");
    if (c.hangs)
        peer.Hang("Behind");
    peer.Hold();
    peer.ReplyRaw("Behind", "QQ==");
    const auto url = [&peer](const char* f) { return peer.Host() + "?fnc=" + Base64Encode(f) + "&param="; };
    const std::int64_t sent = clock.TickMs();
    if (c.ahead == Ahead::DroppedWhileWaiting) {
        // A slow one under way, the one ahead waiting behind it.
        timed.Send(url("Lead"), HttpLimits{kLimitMs, kLimitMs});
        calls.Settle();
    }
    std::optional<HttpQueue::Fate> aheadTold;
    std::optional<std::int64_t> ended;
    std::optional<HttpQueue::Fate> told;
    // Made beforehand, so that the two go into the queue one right after
    // the other.
    const std::string aheadUrl = url("Ahead");
    const std::string behindUrl = url("Behind");
    const auto ahead = timed.Send(aheadUrl, HttpLimits{kLimitMs, c.aheadLimitMs}, true,
                                  [&aheadTold](const HttpReply&, HttpQueue::Fate fate) { aheadTold = fate; });
    const auto behind = timed.Send(behindUrl, HttpLimits{kLimitMs, c.limitMs}, true,
                                   [&](const HttpReply&, HttpQueue::Fate fate) {
                                       told = fate;
                                       ended = clock.TickMs();
                                   });
    switch (c.ahead) {
    case Ahead::CancelledAsSent:
        timed.Cancel(ahead);
        break;
    case Ahead::CancelledUnderWay:
        calls.Settle();
        ASSERT_TRUE(timed.WentOut(ahead));
        EXPECT_FALSE(timed.Cancel(ahead)) << "it went out";
        break;
    case Ahead::DroppedWhileWaiting:
        EXPECT_TRUE(timed.Drop(ahead));
        break;
    default:
        break;
    }
    calls.Settle();
    std::optional<std::int64_t> wentOut;
    for (int i = 0; i < 300 && !ended; ++i) {
        if (!wentOut && timed.WentOut(behind))
            wentOut = clock.TickMs();
        calls.Step(20);
    }
    ASSERT_TRUE(wentOut) << "the one behind never went out";
    EXPECT_EQ(*wentOut - sent, c.goesOutMs) << "it went out once the one ahead was done";
    ASSERT_TRUE(ended) << "the one behind never ended";
    EXPECT_EQ(told, c.fate);
    EXPECT_EQ(*ended - *wentOut, c.endsMs) << "its own limit, from when it went out";
    EXPECT_EQ(timed.ReplyOf(behind).answered, c.fate == HttpQueue::Fate::Answered);
    EXPECT_EQ(timed.ReplyOf(behind).timedOut, c.fate == HttpQueue::Fate::Unanswered);
    if (c.fate == HttpQueue::Fate::Answered) {
        EXPECT_EQ(timed.ReplyOf(behind).body, "QQ==");
    }
    if (c.ahead == Ahead::Hangs) {
        EXPECT_EQ(aheadTold, HttpQueue::Fate::Unanswered);
        EXPECT_TRUE(timed.ReplyOf(ahead).timedOut);
    } else if (c.ahead == Ahead::Slow) {
        EXPECT_EQ(aheadTold, HttpQueue::Fate::Answered);
    } else {
        EXPECT_EQ(aheadTold, std::nullopt) << "a request cancelled or dropped is not told";
    }
    ASSERT_FALSE(peer.Functions().empty());
    EXPECT_EQ(peer.Functions().back(), "Behind") << "in turn";
    peer.Release();
}

INSTANTIATE_TEST_SUITE_P(
    , HttpQueueLimits,
    ::testing::Values(
        LimitOrder{"BehindOneThatRunsOut", Ahead::Hangs, kLimitMs, kLimitMs, false, kLimitMs,
                   HttpQueue::Fate::Answered, kSlowMs},
        LimitOrder{"BehindASlowOne", Ahead::Slow, kLimitMs, kLimitMs, false, kSlowMs, HttpQueue::Fate::Answered,
                   kSlowMs},
        LimitOrder{"BehindASlowOneItHangs", Ahead::Slow, kLimitMs, kLimitMs, true, kSlowMs,
                   HttpQueue::Fate::Unanswered, kLimitMs},
        LimitOrder{"BehindOneCancelledUnderWay", Ahead::CancelledUnderWay, kLimitMs, kLimitMs, true, 0,
                   HttpQueue::Fate::Unanswered, kLimitMs},
        // Dropped before the worker took it, or ended as soon as it did.
        LimitOrder{"BehindOneCancelledAsItWasSent", Ahead::CancelledAsSent, kLimitMs, kLimitMs, true, 0,
                   HttpQueue::Fate::Unanswered, kLimitMs},
        LimitOrder{"BehindOneDroppedWhileItWaitedItsTurn", Ahead::DroppedWhileWaiting, kLimitMs, kLimitMs, true,
                   kSlowMs, HttpQueue::Fate::Unanswered, kLimitMs},
        LimitOrder{"BehindOneWithoutALimit", Ahead::Slow, 0, kLimitMs, true, kSlowMs, HttpQueue::Fate::Unanswered,
                   kLimitMs},
        LimitOrder{"WithoutALimitOfItsOwn", Ahead::Slow, kLimitMs, 0, false, kSlowMs, HttpQueue::Fate::Answered,
                   kSlowMs}),
    [](const ::testing::TestParamInfo<LimitOrder>& info) { return std::string(info.param.name); });

// A wait is true only for a reply, whatever its status: not for a request
// whose limit ran out (only its limit ends it), nor for one that found no
// service.
TEST_F(HttpQueueTest, AWaitIsTrueOnlyForAReply)
{
    service.ReplyRaw("Error", "oops", 500);
    service.Hang("Hung");
    EXPECT_TRUE(queue.Await(queue.Send(Url("Error"), patient), clock, {}));
    EXPECT_FALSE(queue.Await(queue.Send(Url("Hung"), HttpLimits{1000, 300, 1000}), clock, {}));
    service.Stop();
    std::optional<HttpQueue::Fate> told;
    const auto refused =
        queue.Send(Url("Refused"), patient, true, [&](const HttpReply&, HttpQueue::Fate f) { told = f; });
    EXPECT_FALSE(queue.Await(refused, clock, {}));
    EXPECT_FALSE(queue.ReplyOf(refused).timedOut);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, HttpQueue::Fate::Unanswered);
}

// The request under way has no time limit: only the cancel ends it.
TEST_F(HttpQueueTest, ACancelledRequestGoesNowhereOrEndsAtOnce)
{
    service.Hang("Hung");
    const auto underWay = queue.Send(Url("Hung"), endless);
    const auto waiting = queue.Send(Url("Waiting"), patient);
    EXPECT_TRUE(queue.Cancel(waiting)) << "never sent";
    for (int i = 0; i < kNeverMs / 10 && service.Functions().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(queue.Cancel(underWay)) << "sent";
    ASSERT_TRUE(queue.WaitIdle(kNeverMs)) << "the request under way ended";
    const auto after = queue.Send(Url("After"), patient);
    ASSERT_TRUE(queue.WaitFor(after, kNeverMs));
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"Hung", "After"}));
    EXPECT_EQ(queue.ReplyOf(underWay).body, "");
}

// At the end of the program a service that takes requests but never answers
// them still gets every request nobody reads, in order, each left once it
// went out; one whose reply is read ends with the time given, and the ones
// behind it are named as never sent. None of the requests has a time limit
// of its own, so only the end decides, however slow the machine.
TEST_F(HttpQueueTest, TheEndLetsWhatNobodyReadsGoOutInOrder)
{
    for (const char* f : {"EndPolling", "EndSession", "Votes"})
        service.Hang(f);
    std::vector<HttpQueue::Fate> fates;
    const auto tell = [&fates](const HttpReply&, HttpQueue::Fate f) { fates.push_back(f); };
    queue.Send(Url("EndPolling"), endless, false, tell);
    queue.Send(Url("EndSession"), endless, false, tell);
    queue.Send(Url("Answered"), endless, true, tell);
    EXPECT_TRUE(queue.Finish(kNeverMs)) << "each went out and was left";
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"EndPolling", "EndSession", "Answered"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(fates, (std::vector<HttpQueue::Fate>{HttpQueue::Fate::Left, HttpQueue::Fate::Left,
                                                   HttpQueue::Fate::Answered}));

    // The reply read waits out the time given; it has gone out by then.
    const auto read = queue.Send(Url("Votes"), endless);
    queue.Send(Url("Late"), endless, false, {}, "Late");
    for (int i = 0; i < kNeverMs / 10 && service.Functions().size() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> unsent;
    EXPECT_FALSE(queue.Finish(100, &unsent));
    EXPECT_EQ(unsent, std::vector<std::string>{"Late"});
    EXPECT_EQ(service.Functions(), (std::vector<std::string>{"EndPolling", "EndSession", "Answered", "Votes"}));
    EXPECT_TRUE(queue.WaitIdle(kNeverMs));
    EXPECT_EQ(queue.ReplyOf(read).body, "");
}

} // namespace
} // namespace quibbo::test
