#pragma once
// The program's web requests, off the user-interface thread: one worker
// thread serves an ordered queue, one request at a time, in the order they
// were sent, each within its own limits counted from when it goes out. The
// user-interface thread goes on meanwhile (the tick, clicks, painting); only
// where the flow needs a reply does it wait for it (Await), serving its
// events and showing that it is busy. Given the program's clock, a request's
// time limit also runs on that clock from when it goes out, so that the
// limit and the waits for its reply are counted alike.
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
class Timer;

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
        // Set by the worker, under the queue's lock: it has gone out (the
        // worker took it); it is done.
        bool sent = false;
        bool done = false;
        // Not sent: it was cancelled before it went out, or the queue ended.
        bool skipped = false;
        // Its time limit ran out on the program's clock.
        bool timeUp = false;
        HttpReply reply;
        // The limit on the program's clock; only the queue's thread touches
        // it.
        Timer* limit = nullptr;
    };
    using Ticket = std::shared_ptr<Job>;

    // Made on the user-interface thread, which gets the onDone calls. With
    // `clock`, a request still under way when its limits.totalTimeoutMs has
    // passed on it since it went out ends there, timed out (the client's own
    // limits stay as well); a limit of 0 is none, as the client reads it.
    // It goes out, as this thread counts it, when it is sent with nothing
    // before it, or else when the one before it is done, whatever became of
    // that one: answered, run out, cancelled, or dropped before or after it
    // went out (just before that one's onDone, when it has one).
    explicit HttpQueue(std::shared_ptr<HttpClient> client, Clock* clock = nullptr);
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
    // Drops a request that waits its turn behind another one under way; one
    // under way or done goes on, and so does one that goes out now (nothing
    // is under way). True when it was dropped.
    bool Drop(const Ticket& ticket);
    // The request has gone out (it may be done).
    bool WentOut(const Ticket& ticket) const;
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
    // A request that has not gone out is dropped; the lock is held.
    void skipPending(const Ticket& ticket);
    // Posts the end of the job to the queue's thread: its limit on the clock
    // stops, and its onDone is told (when `tellIt`). The lock is held.
    void finished(const Ticket& job, Fate fate, bool tellIt);
    // On the queue's thread: the job goes out, its limit on the clock runs
    // (it has the turn).
    void startLimit(const Ticket& job);
    // On the queue's thread: the job is done, dropped or ended; when it had
    // the turn, the next one not done goes out.
    void passTurn(const Ticket& job);
    void limitRanOut(const Ticket& job);

    std::shared_ptr<HttpClient> client_;
    Clock* clock_ = nullptr;
    // Receives the onDone calls on the thread that made the queue.
    QObject* home_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Ticket> pending_;
    // The request that has gone out as the queue's thread counts it (its
    // limit runs), and those behind it whose limit has not started, in
    // order; only the queue's thread touches them.
    Ticket turn_;
    std::deque<Ticket> unstarted_;
    Ticket current_;
    bool hurry_ = false;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace quibbo
