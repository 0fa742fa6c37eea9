#pragma once
// One HTTP GET to the web polling service. The program uses libcurl; window
// events keep being handled while the request waits, so the polling tick and
// the user's clicks are served meanwhile.
#include <cstddef>
#include <functional>
#include <string>

namespace quibbo {

struct HttpLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // A longer body is refused whole.
    std::size_t maxBodyBytes = 1024 * 1024;
    long maxRedirects = 5;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // The body of the reply, whatever its status; "" when the address is not
    // an http or https address, nothing could be read, the transfer failed
    // or timed out, or the body ran past the size limit.
    virtual std::string Get(const std::string& url) = 0;
};

// True for an "http://" or "https://" address (scheme in any case) without
// control characters or blanks.
bool IsWebAddress(const std::string& url);

// libcurl: certificates verified, redirects followed only within the
// address's own scheme, time limits, a cap on the body, the system's proxy
// settings from the environment, no cache.
class CurlHttpClient final : public HttpClient {
public:
    // `serveEvents` runs between waits for the network; the default handles
    // pending Qt events when an application exists.
    explicit CurlHttpClient(HttpLimits limits = {}, std::function<void()> serveEvents = {});
    std::string Get(const std::string& url) override;

private:
    HttpLimits limits_;
    std::function<void()> serveEvents_;
};

} // namespace quibbo
