#pragma once
// One HTTP GET to the web polling service. The program uses libcurl. While
// a request waits only painting is served: the polling tick, the user's
// clicks and keys and quit requests wait for its end (see Clock::Request),
// and the program shows that it is busy.
#include <cstddef>
#include <string>

namespace quibbo {

class Clock;

struct HttpLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // A longer body is refused whole.
    std::size_t maxBodyBytes = 1024 * 1024;
    long maxRedirects = 5;
};

struct HttpReply {
    // The body of the reply, whatever its status; "" when the address is not
    // an http or https address, nothing could be read, the transfer failed
    // or timed out, or the body ran past the size limit.
    std::string body;
    // The time limit ran out before the reply was whole.
    bool timedOut = false;
};

class HttpClient {
public:
    explicit HttpClient(HttpLimits defaults = {}) : limits(defaults) {}
    virtual ~HttpClient() = default;
    virtual HttpReply Fetch(const std::string& url, const HttpLimits& limits) = 0;
    // With the client's own limits.
    std::string Get(const std::string& url) { return Fetch(url, limits).body; }

    HttpLimits limits;
};

// True for an "http://" or "https://" address (scheme in any case) without
// control characters or blanks.
bool IsWebAddress(const std::string& url);

// libcurl: certificates verified, redirects followed only within the
// address's own scheme, time limits, a cap on the body, the system's proxy
// settings from the environment, no cache.
class CurlHttpClient final : public HttpClient {
public:
    // With a clock, each request is a Clock::Request that serves painting
    // while it waits; without one nothing is served.
    explicit CurlHttpClient(HttpLimits limits = {}, Clock* clock = nullptr);
    HttpReply Fetch(const std::string& url, const HttpLimits& limits) override;

private:
    Clock* clock_;
};

} // namespace quibbo
