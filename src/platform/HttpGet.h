#pragma once
// One HTTP GET to the web polling service. The program uses libcurl. A
// fetch blocks its thread until the reply is whole or a limit runs out: the
// program's requests run on the worker of an HttpQueue, never on the
// user-interface thread.
#include <atomic>
#include <cstddef>
#include <string>

namespace quibbo {

struct HttpLimits {
    // In milliseconds; 0 (or less) sets none (a connection still has
    // libcurl's own, 300 s).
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
    // The peer sent a reply, whatever its status or size.
    bool answered = false;
};

// What another thread may ask of a fetch under way.
struct HttpControl {
    // End it now: its reply is "".
    std::atomic<bool> abort{false};
    // End it once the request has gone out whole and the peer has had a
    // moment (200 ms) to take it: nobody reads its reply, and the program
    // is ending.
    std::atomic<bool> leaveOnceSent{false};
};

class HttpClient {
public:
    explicit HttpClient(HttpLimits defaults = {}) : limits(defaults) {}
    virtual ~HttpClient() = default;
    virtual HttpReply Fetch(const std::string& url, const HttpLimits& limits,
                            const HttpControl* control = nullptr) = 0;
    // With the client's own limits.
    std::string Get(const std::string& url) { return Fetch(url, limits).body; }

    HttpLimits limits;
};

// True for an "http://" or "https://" address (scheme in any case) without
// control characters or blanks.
bool IsWebAddress(const std::string& url);

// libcurl: certificates verified, redirects followed only within the
// address's own scheme, time limits, a cap on the body, the system's proxy
// settings from the environment, no cache. A control is looked at every
// 20 ms at most.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {});
    HttpReply Fetch(const std::string& url, const HttpLimits& limits,
                    const HttpControl* control = nullptr) override;
};

} // namespace quibbo
