#include "web/WebState.h"

#include "platform/HttpGet.h"

namespace quibbo {

namespace {

// Fetches through the state's queue and waits for the reply.
class AwaitingClient final : public HttpClient {
public:
    explicit AwaitingClient(WebState& web) : HttpClient(web.Http().limits), web_(web) {}
    HttpReply Fetch(const std::string& url, const HttpLimits& limits, const HttpControl*) override
    {
        return web_.Await(url, limits);
    }

private:
    WebState& web_;
};

} // namespace

WebState::WebState() = default;

WebState::~WebState()
{
    // The queue's worker ends before the client it fetches with.
    queue_.reset();
}

HttpClient& WebState::Http()
{
    if (!http)
        http = std::make_shared<CurlHttpClient>(HttpLimits{});
    return *http;
}

HttpQueue& WebState::Requests()
{
    Http();
    if (queue_ && queueClient_ != http.get())
        queue_.reset();  // ends what it still holds
    if (!queue_) {
        queue_ = std::make_unique<HttpQueue>(http, clock);
        queueClient_ = http.get();
        if (quitting)
            queue_->Hurry();
    }
    return *queue_;
}

HttpReply WebState::Await(const std::string& url, const HttpLimits& limits)
{
    if (quitting)
        return {};
    HttpQueue& queue = Requests();
    const HttpQueue::Ticket ticket = queue.Send(url, limits);
    if (clock) {
        if (!queue.Await(ticket, *clock, [this] { return quitting; }))
            queue.Cancel(ticket);
    } else {  // nothing to serve meanwhile: the limits end the wait
        queue.WaitFor(ticket, static_cast<int>(limits.connectTimeoutMs + limits.totalTimeoutMs) + 1000);
    }
    return queue.ReplyOf(ticket);
}

HttpClient& WebState::Awaiting()
{
    if (!awaiting_)
        awaiting_ = std::make_unique<AwaitingClient>(*this);
    return *awaiting_;
}

void WebState::Quit()
{
    quitting = true;
    if (queue_)
        queue_->Hurry();
}

void WebState::Finish(int ms, std::vector<std::string>* unsent)
{
    ended_ = true;
    if (queue_)
        queue_->Finish(ms, unsent);
}

} // namespace quibbo
