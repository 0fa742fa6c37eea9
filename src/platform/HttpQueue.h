#pragma once
// The program's web requests, off the user-interface thread: one worker
// thread serves an ordered queue, one request at a time, in the order they
// were sent, each within its own limits counted from when it goes out. The
// user-interface thread goes on meanwhile (the tick, clicks, painting); only
// where the flow needs a reply does it wait for it (Await), serving its
// events and showing that it is busy.
#include "platform/HttpGet.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QObject;

namespace quibbo {

class Clock;

class HttpQueue {
public:
    // What became of a request that went out, as its onDone is told.
    enum class Fate {
        // The peer replied, whatever the status.
        Answered,
        // No reply came: its time limit ran out, or no connection was made.
        Unanswered,
        // The program stopped waiting for the reply (Hurry): nobody reads it.
        Left,
    };
    using OnDone = std::function<void(const HttpReply& reply, Fate fate)>;

    struct Job {
        std::string url;
        // What the request is, for the program's log (Finish names the ones
        // never sent).
        std::string label;
        HttpLimits limits;
        // Something reads the reply; else a hurried queue leaves the request
        // as soon as it has gone out.
        bool replyRead = true;
        // Runs on the thread that made the queue, from its event loop, once
        // the request that went out is done; not for a cancelled one, nor
        // for one dropped unsent.
        OnDone onDone;

        HttpControl control;
        // Set by the worker, under the queue's lock.
        bool done = false;
        // Not sent: it was cancelled before it went out, or the queue ended.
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

    // Queues one GET behind every earlier one. It waits its turn however
    // long the ones before it take, and gets its whole time limit
    // (limits.totalTimeoutMs) from when it goes out: a peer that answers
    // every request within its own limit loses none.
    Ticket Send(std::string url, HttpLimits limits, bool replyRead = true, OnDone onDone = {},
                std::string label = {});
    // Waits until the ticket is done, serving events through the clock with
    // the busy sign shown, or until `stop` says so (looked at before each
    // round of events); the request itself goes on then. True when its
    // reply came.
    bool Await(const Ticket& ticket, Clock& clock, const std::function<bool()>& stop);
    // Blocks (serving nothing) until the ticket is done, at most `ms`
    // milliseconds; when it is not done by then it is cancelled. True when
    // its reply came.
    bool WaitFor(const Ticket& ticket, int ms);
    // The reply of a request done; "" for one not sent, cancelled or not
    // done, and timed out for one whose time limit ran out.
    HttpReply ReplyOf(const Ticket& ticket) const;
    // Drops a queued request, or ends the one under way. True when it was
    // dropped before it went out.
    bool Cancel(const Ticket& ticket);
    // From now on, a request whose reply nobody reads ends as soon as it
    // has gone out (the program is ending).
    void Hurry();
    // Hurries, then blocks (serving nothing) until every request is done or
    // `ms` milliseconds have passed; what is left is then ended and dropped,
    // and the labels of the ones that never went out are added to `unsent`.
    // True when every request was done.
    bool Finish(int ms, std::vector<std::string>* unsent = nullptr);
    // Blocks until every request is done, at most `ms` milliseconds. True
    // when they are.
    bool WaitIdle(int ms);
    bool Idle() const;

private:
    void serve();
    // Ends the request under way and drops the rest, adding the labels of
    // those to `unsent`; the lock is held.
    void dropAll(std::vector<std::string>* unsent = nullptr);
    // Posts the job's onDone to the queue's thread; the lock is held.
    void tell(const Ticket& job, Fate fate);

    std::shared_ptr<HttpClient> client_;
    // Receives the onDone calls on the thread that made the queue.
    QObject* home_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Ticket> pending_;
    Ticket current_;
    bool hurry_ = false;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace quibbo
