#pragma once
// The program's web requests, off the user-interface thread: one worker
// thread serves an ordered queue, one request at a time, in the order they
// were sent, each within its own limits. The user-interface thread goes on
// meanwhile (the tick, clicks, painting); only where the flow needs a reply
// does it wait for it (Await), serving its events and showing that it is
// busy, and a quit ends that wait at once.
#include "platform/HttpGet.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class QObject;

namespace quibbo {

class Clock;

class HttpQueue {
public:
    using Instant = std::chrono::steady_clock::time_point;

    struct Job {
        std::string url;
        HttpLimits limits;
        // Something reads the reply; else a hurried queue leaves the request
        // as soon as it has gone out.
        bool replyRead = true;
        // Runs on the thread that made the queue, from its event loop, once
        // the request is done (not for a cancelled one).
        std::function<void(const HttpReply&)> onDone;
        // The request's time limit counts from when it was sent: it ends by
        // then, queued or under way. None for a limit of 0.
        std::optional<Instant> deadline;

        HttpControl control;
        // Set by the worker, under the queue's lock.
        bool done = false;
        // Not sent: it was cancelled, its time ran out in the queue, or the
        // queue ended.
        bool skipped = false;
        // Its time ran out before a reply came (queued, under way or awaited).
        bool ranOut = false;
        HttpReply reply;
    };
    using Ticket = std::shared_ptr<Job>;

    // Made on the user-interface thread, which gets the onDone calls.
    explicit HttpQueue(std::shared_ptr<HttpClient> client);
    // Ends the request under way, drops the rest and joins the worker.
    ~HttpQueue();
    HttpQueue(const HttpQueue&) = delete;
    HttpQueue& operator=(const HttpQueue&) = delete;

    // Queues one GET behind every earlier one. Its time limit
    // (limits.totalTimeoutMs) counts from now: a request still queued behind
    // one that hangs when its time is up is given up unsent, and one that
    // starts gets what is left of it. So a peer that does not answer holds
    // no request longer than its own limit, and the queue never backs up.
    Ticket Send(std::string url, HttpLimits limits, bool replyRead = true,
                std::function<void(const HttpReply&)> onDone = {});
    // Waits for the ticket's reply, serving events through the clock with the
    // busy sign shown, until the request's time is up; while the peer has
    // not answered since a time-out, at most limits.backedOffWaitMs from the
    // later of the wait's start and that time-out. When
    // `giveUp` says so first (looked at before each round of events), the
    // ticket is cancelled. True when its reply came.
    bool Await(const Ticket& ticket, Clock& clock, const std::function<bool()>& giveUp);
    // Blocks (serving nothing) until the ticket is done, at most `ms`
    // milliseconds; when it is not done by then it is cancelled. True when
    // its reply came.
    bool WaitFor(const Ticket& ticket, int ms);
    // The reply of a request done; "" for one not sent, cancelled or not
    // done, and timed out for one whose time ran out.
    HttpReply ReplyOf(const Ticket& ticket) const;
    // Drops a queued request, or ends the one under way.
    void Cancel(const Ticket& ticket);
    // From now on, a request whose reply nobody reads ends as soon as it
    // has gone out (the program is ending).
    void Hurry();
    // Hurries, then blocks (serving nothing) until every request is done or
    // `ms` milliseconds have passed; what is left is then ended and dropped.
    // True when every request was done.
    bool Finish(int ms);
    // Blocks until every request is done, at most `ms` milliseconds. True
    // when they are.
    bool WaitIdle(int ms);
    bool Idle() const;
    // A request ran out of time and the peer has not answered one since:
    // waits for replies are short. The first reply lifts it.
    bool BackingOff() const;

private:
    void serve();
    // Ends the request under way and drops the rest; the lock is held.
    void dropAll();
    // The ticket's time ran out before its reply: it is ended, or dropped
    // unsent, and its onDone told so; the lock is held.
    void runOut(const Ticket& ticket);
    // Posts the job's onDone to the queue's thread; the lock is held.
    void tell(const Ticket& job);
    // A request ran out of time: the back-off begins, unless it is on; the
    // lock is held.
    void noteTimeOut();

    std::shared_ptr<HttpClient> client_;
    // Receives the onDone calls on the thread that made the queue.
    QObject* home_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Ticket> pending_;
    Ticket current_;
    bool backingOff_ = false;
    Instant backingOffSince_;
    bool hurry_ = false;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace quibbo
