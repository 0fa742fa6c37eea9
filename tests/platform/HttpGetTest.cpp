// The HTTP GET stand-in against the fake web service on 127.0.0.1: bodies,
// refused addresses, time-out, size cap, redirects, and window events served
// while a reply is awaited.
#include "platform/HttpGet.h"
#include "support/FakeWebService.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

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

TEST_F(HttpGetTest, ServesWindowEventsWhileItWaits)
{
    service.ReplyRaw("Slow", "RG9uZQ==");
    service.Hold();
    bool served = false;
    // The reply is held until a timer of the event loop has run.
    QTimer::singleShot(0, [&] {
        served = true;
        service.Release();
    });
    EXPECT_EQ(http.Get(Url("Slow")), "RG9uZQ==");
    EXPECT_TRUE(served);
}

TEST_F(HttpGetTest, GivesUpAfterItsTimeLimit)
{
    CurlHttpClient impatient{HttpLimits{2000, 150, 1000, 0}, [] {}};
    service.ReplyRaw("Slow", "RG9uZQ==");
    service.Hold();
    EXPECT_EQ(impatient.Get(Url("Slow")), "");
    service.Release();
}

} // namespace
} // namespace quibbo::test
