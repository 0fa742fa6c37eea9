// The HTTP GET stand-in against the fake web service on 127.0.0.1: bodies,
// refused addresses, time-out, size cap, redirects, and the program running
// on while a reply is awaited.
#include "platform/HttpGet.h"
#include "platform/HttpQueue.h"
#include "app/TerminationSignals.h"
#include "support/FakeWebService.h"
#include "support/Fakes.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <csignal>

namespace quibbo::test {
namespace {

class HttpGetTest : public ::testing::Test {
protected:
    std::string Url(const std::string& function) const
    {
        return service.Host() + "?fnc=" + Base64Encode(function) + "&param=";
    }
    FakeWebService service;
    CurlHttpClient http{HttpLimits{2000, 5000, 1000, 3}};
};

TEST_F(HttpGetTest, ReturnsTheBodyWhateverTheStatus)
{
    service.ReplyRaw("Fine", "QUJD");
    service.ReplyRaw("Broken", "<html>server error</html>", 500);
    EXPECT_EQ(http.Get(Url("Fine")), "QUJD");
    EXPECT_EQ(http.Get(Url("Broken")), "<html>server error</html>");
    EXPECT_EQ(http.Get(Url("Silent")), "");
    ASSERT_EQ(service.Requests().size(), 3u);
    EXPECT_EQ(service.Requests()[0].target, "/ws/service.aspx?fnc=RmluZQ==&param=");
}

TEST_F(HttpGetTest, RefusesAddressesThatAreNotWebAddresses)
{
    for (const std::string url : {"NULL?fnc=U3Q=&param=", "file:///etc/passwd", "ftp://127.0.0.1/x", "",
                                  "http://127.0.0.1/a\r\nHost: evil"}) {
        EXPECT_FALSE(IsWebAddress(url)) << url;
        EXPECT_EQ(http.Get(url), "") << url;
    }
    EXPECT_TRUE(IsWebAddress("HTTPS://polls.example/ws?fnc=a+/=&param=b"));
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(HttpGetTest, NoServiceGivesNothing)
{
    int port = 0;
    {
        FakeWebService gone;
        port = gone.Port();
    }
    EXPECT_EQ(http.Get("http://127.0.0.1:" + std::to_string(port) + "/ws?fnc=U3Q="), "");
}

TEST_F(HttpGetTest, ABodyPastTheCapIsRefusedWhole)
{
    service.ReplyRaw("Exact", std::string(1000, 'A'));
    service.ReplyRaw("Huge", std::string(1001, 'A'));
    EXPECT_EQ(http.Get(Url("Exact")).size(), 1000u);
    EXPECT_EQ(http.Get(Url("Huge")), "");
}

TEST_F(HttpGetTest, RedirectsStayWithinTheScheme)
{
    service.ReplyRaw("Final", "T0s=");
    service.ReplyRedirect("Hop", Url("Final"));
    service.ReplyRedirect("Away", "file:///etc/passwd");
    EXPECT_EQ(http.Get(Url("Hop")), "T0s=");
    EXPECT_EQ(http.Get(Url("Away")), "");
}

// The request runs on the queue's worker: while the flow awaits its reply
// the program runs on (the tick, posted calls, a quit request, clicks and
// painting), and the pointer shows the program is busy. A quit request ends
// the wait at once.
TEST_F(HttpGetTest, WhileAReplyIsAwaitedTheProgramRunsOn)
{
    FakeClock clock;
    HttpQueue queue(std::make_shared<CurlHttpClient>(HttpLimits{2000, 20000, 1000, 3}));
    service.ReplyRaw("Slow", "RG9uZQ==");
    service.Hold();

    struct Painted : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } window;
    window.resize(100, 60);
    auto* button = new QPushButton("START", &window);
    window.show();
    QCoreApplication::processEvents();

    std::vector<std::string> order;
    QObject::connect(button, &QPushButton::clicked, [&] { order.push_back("click"); });
    Timer tick(clock);
    tick.setInterval(80);
    QObject::connect(&tick, &Timer::timeout, [&] { order.push_back("tick"); });
    tick.start();
    bool quit = false;
    TerminationSignals logout(clock, [&](int) {
        order.push_back("quit");
        quit = true;
    });
    bool busy = false;
    QObject::connect(&clock, &Clock::busyChanged, &window, [&](bool b) { busy = b; });

    // Inside the wait: the tick comes due, a call is posted, a click comes,
    // the window asks to be painted; then the service answers.
    int paintsBefore = 0;
    bool cursorWaits = false;
    QMetaObject::invokeMethod(
        &window,
        [&] {
            EXPECT_TRUE(busy);
            cursorWaits = QGuiApplication::overrideCursor() &&
                          QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            clock.Advance(80);
            clock.Post([&] { order.push_back("posted"); });
            QTest::mouseClick(button, Qt::LeftButton);
            paintsBefore = window.paints;
            window.update();
            QMetaObject::invokeMethod(
                &window, [&] { service.Release(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    const HttpQueue::Ticket slow = queue.Send(Url("Slow"), HttpLimits{2000, 20000, 1000, 3});
    EXPECT_TRUE(queue.Await(slow, clock, [&] { return quit; }));
    order.push_back("reply");
    EXPECT_EQ(queue.ReplyOf(slow).body, "RG9uZQ==");
    EXPECT_GT(window.paints, paintsBefore) << "painting goes on";
    EXPECT_TRUE(cursorWaits);
    EXPECT_FALSE(busy);
    std::sort(order.begin(), order.end() - 1);
    EXPECT_EQ(order, (std::vector<std::string>{"click", "posted", "tick", "reply"}));

    // A logout while the service does not answer: the wait ends at once, and
    // the request once cancelled (it has no time limit: nothing else ends
    // it).
    service.Hang("Slow");
    QMetaObject::invokeMethod(&window, [] { std::raise(SIGTERM); }, Qt::QueuedConnection);
    const HttpQueue::Ticket hung = queue.Send(Url("Slow"), HttpLimits{2000, 0, 1000, 3});
    EXPECT_FALSE(queue.Await(hung, clock, [&] { return quit; }));
    EXPECT_TRUE(quit);
    queue.Cancel(hung);
    EXPECT_EQ(queue.ReplyOf(hung).body, "");
    EXPECT_TRUE(queue.WaitIdle(60000)) << "the request ended with the cancel";
    EXPECT_FALSE(busy);
}

// The service holds its reply until the fetch is over, so only the fetch's
// own limit can end it, however slow the machine; an empty reply, fetched
// without a limit, is no time-out.
TEST_F(HttpGetTest, GivesUpAfterItsTimeLimit)
{
    CurlHttpClient impatient{HttpLimits{2000, 150, 1000, 0}};
    service.ReplyRaw("Slow", "RG9uZQ==");
    service.Hold();
    const HttpReply reply = impatient.Fetch(Url("Slow"), impatient.limits);
    EXPECT_EQ(reply.body, "");
    EXPECT_TRUE(reply.timedOut);
    EXPECT_FALSE(reply.answered);
    service.Release();
    const HttpReply silent = impatient.Fetch(Url("Silent"), HttpLimits{0, 0, 1000, 0});
    EXPECT_TRUE(silent.answered);
    EXPECT_FALSE(silent.timedOut) << "no answer is no time-out";
}

} // namespace
} // namespace quibbo::test
