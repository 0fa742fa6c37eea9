#pragma once
// The program's web requests, off the user-interface thread: one worker
// thread serves an ordered queue, one request at a time, in the order they
// were sent, each within its own limits. The user-interface thread goes on
// meanwhile (the tick, clicks, painting); only where the flow needs a reply
// does it wait for it (Await), serving its events and showing that it is
// busy, and a quit ends that wait at once.
#include "platform/HttpGet.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

class QObject;

namespace quibbo {

class Clock;

class HttpQueue {
public:
    // A request with no gate is always sent.
    static constexpr int kNoGate = -1;

    struct Job {
        std::string url;
        HttpLimits limits;
        int gate = kNoGate;
        // Something reads the reply; else a hurried queue leaves the request
        // as soon as it has gone out.
        bool replyRead = true;
        // Runs on the thread that made the queue, from its event loop, once
        // the request is done (not for a cancelled one).
        std::function<void(const HttpReply&)> onDone;

        HttpControl control;
        // Set by the worker, under the queue's lock.
        bool done = false;
        // Not sent: its gate had given up, it was cancelled, or the queue ended.
        bool skipped = false;
        HttpReply reply;
    };
    using Ticket = std::shared_ptr<Job>;

    // Made on the user-interface thread, which gets the onDone calls.
    explicit HttpQueue(std::shared_ptr<HttpClient> client);
    // Ends the request under way, drops the rest and joins the worker.
    ~HttpQueue();
    HttpQueue(const HttpQueue&) = delete;
    HttpQueue& operator=(const HttpQueue&) = delete;

    // Queues one GET behind every earlier one. Once a request of a gate has
    // run out of time, the later ones of the same gate are not sent: a peer
    // that does not answer costs one time limit per gate.
    Ticket Send(std::string url, HttpLimits limits, int gate = kNoGate, bool replyRead = true,
                std::function<void(const HttpReply&)> onDone = {});
    // Waits for the ticket's reply, serving events through the clock with the
    // busy sign shown. When `giveUp` says so first (looked at before each
    // round of events), the ticket is cancelled and the result is false.
    bool Await(const Ticket& ticket, Clock& clock, const std::function<bool()>& giveUp);
    // Blocks (serving nothing) until the ticket is done, at most `ms`
    // milliseconds; when it is not done by then it is cancelled. True when
    // its reply came.
    bool WaitFor(const Ticket& ticket, int ms);
    // The reply of a request done; "" for one not sent, cancelled or not done.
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
    // A request of the gate has run out of time.
    bool GaveUp(int gate) const;

private:
    void serve();
    // Ends the request under way and drops the rest; the lock is held.
    void dropAll();

    std::shared_ptr<HttpClient> client_;
    // Receives the onDone calls on the thread that made the queue.
    QObject* home_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Ticket> pending_;
    Ticket current_;
    std::set<int> gaveUp_;
    bool hurry_ = false;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace quibbo
