#pragma once
// The web polling client's state for the run: the open web session and the
// ordered queue its requests go through, off the user-interface thread.
#include "platform/HttpGet.h"
#include "platform/HttpQueue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quibbo {

class Clock;

struct WebState {
    WebState();
    ~WebState();
    WebState(const WebState&) = delete;
    WebState& operator=(const WebState&) = delete;

    // The service's ID of the open web session; empty when none is open.
    std::string WebSessionID;
    // The instructor's ID the service gave with the session (nothing reads it).
    std::string WebInstID;
    // The HTTP client the queue fetches with: libcurl with the default
    // limits, until a test installs another (the queue then takes it once
    // what it holds is done).
    std::shared_ptr<HttpClient> http;
    // The clock whose events a wait for a reply serves, and on which the
    // requests' time limits run.
    Clock* clock = nullptr;
    HttpClient& Http();
    // The one queue of every web request, made on first use.
    HttpQueue& Requests();
    // Queues a request and waits for its reply, serving events with the
    // busy sign shown. A quit ends the wait at once and drops the request
    // (and none begins once quitting): the reply is then "".
    HttpReply Await(const std::string& url, const HttpLimits& limits);
    // A client whose every fetch is queued and awaited so, for the flows
    // that read a reply at once (the sign-up dialog).
    HttpClient& Awaiting();

    // The limits of the calls of a session (StartSession, StartPolling,
    // EndPolling, Votes, EndSession): shorter than the others. Each call has
    // its whole limit from when it goes out, however long it waited behind
    // the calls before it; the limit runs on the clock as well.
    HttpLimits classLimits{5000, 10000};
    // Once a call went out and got no answer, the class's waits for a reply
    // last at most this long (on the clock) until the service answers again.
    long backedOffWaitMs = 2000;
    // A quit that must end promptly (a termination signal, or any quit while
    // the service is not answering) waits for the web votes at most this
    // long from the quit (on the clock), so that it ends within 2 s.
    long promptQuitWaitMs = 1000;
    // When (Clock::TickMs) the service stopped answering: a call of the
    // session went out and got no answer, and none has been answered since.
    // None while the service answers.
    std::optional<std::int64_t> unansweredSinceMs;

    // A quit is under way: waits for a reply end at once (but the wait for
    // the web votes, which WebPolling::Quit bounds), and the requests whose
    // reply nobody reads leave as soon as they have gone out.
    bool quitting = false;
    void Quit();
    // The end of the program: what is still queued gets `ms` milliseconds to
    // go out; the rest is dropped and named in `unsent`. Replies that come
    // after it are not taken.
    void Finish(int ms, std::vector<std::string>* unsent = nullptr);
    bool Ended() const { return ended_; }

private:
    bool ended_ = false;
    std::unique_ptr<HttpQueue> queue_;
    // The client the queue was made with.
    const HttpClient* queueClient_ = nullptr;
    std::unique_ptr<HttpClient> awaiting_;
};

} // namespace quibbo
