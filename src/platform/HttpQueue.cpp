/*
 * Runs each Send on one worker thread, in order. Send puts a shared Job on pending_ under mutex_
 * and wakes the worker, which takes the front one as current_, fetches outside the lock, then
 * stores the reply and posts the job's end to home_. The clock limits live on home_'s thread:
 * turn_ and unstarted_ track whose timer runs, and passTurn starts the next one when a job ends or
 * is dropped. Each change to done, current_ or pending_ is followed by a notify on changed_, which
 * every wait sleeps on.
 */
#include "platform/HttpQueue.h"

#include "platform/Clock.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <climits>

namespace quibbo {

namespace {
// How often a wait looks at its giving-up condition between rounds of events.
constexpr auto kAwaitSlice = std::chrono::milliseconds(5);
} // namespace

HttpQueue::HttpQueue(std::shared_ptr<HttpClient> client, Clock* clock)
    : client_(std::move(client)), clock_(clock), home_(new QObject)
{
    worker_ = std::thread([this] { serve(); });
}

HttpQueue::~HttpQueue()
{
    {
        // Under the lock, so the worker, once woken, sees stop_ before it can take another job;
        // the fetch under way ends through its abort flag.
        std::lock_guard lock(mutex_);
        stop_ = true;
        dropAll();
    }
    changed_.notify_all();
    // Joined before home_ is deleted, so no finished() call can post to a deleted object.
    if (worker_.joinable())
        worker_.join();
    // Calls still posted to it, and the limits' timers, go with it.
    delete home_;
}

void HttpQueue::dropAll(std::vector<std::string>* unsent)
{
    // The job under way is only flagged; the worker marks it done when its fetch returns.
    if (current_)
        current_->control.abort = true;
    for (const Ticket& job : pending_) {
        job->skipped = true;
        job->done = true;
        if (unsent)
            unsent->push_back(job->label);
    }
    pending_.clear();
}

HttpQueue::Ticket HttpQueue::Send(std::string url, HttpLimits limits, bool replyRead, OnDone onDone,
                                  std::string label)
{
    auto job = std::make_shared<Job>();
    job->url = std::move(url);
    job->label = std::move(label);
    job->limits = limits;
    job->replyRead = replyRead;
    job->onDone = std::move(onDone);
    bool goesOutNow = false;
    {
        std::lock_guard lock(mutex_);
        // Once the destructor has begun, the ticket comes back already done and skipped, so any
        // wait on it returns false at once.
        if (stop_) {
            job->skipped = true;
            job->done = true;
            return job;
        }
        if (hurry_ && !replyRead)
            job->control.leaveOnceSent = true;
        // Decided under the lock: with nothing under way or waiting, the worker takes this one
        // next, so its limit starts now; otherwise it waits in unstarted_ until passTurn reaches
        // it.
        goesOutNow = !current_ && pending_.empty();
        pending_.push_back(job);
    }
    changed_.notify_all();
    // Its limit on the clock runs from when it goes out: now, or once the
    // request before it is done.
    if (clock_) {
        if (goesOutNow)
            startLimit(job);
        else
            unstarted_.push_back(job);
    }
    return job;
}

void HttpQueue::finished(const Ticket& job, Fate fate, bool tellIt)
{
    tellIt = tellIt && static_cast<bool>(job->onDone);
    if (!tellIt && !clock_)
        return;
    // Queued to home_, so onDone runs on the thread that made the queue; the reply is copied here,
    // under the lock the caller holds.
    QMetaObject::invokeMethod(
        home_,
        [this, job, reply = job->reply, fate, tellIt] {
            if (clock_)
                passTurn(job);
            if (tellIt)
                job->onDone(reply, fate);
        },
        Qt::QueuedConnection);
}

void HttpQueue::passTurn(const Ticket& job)
{
    delete job->limit;
    job->limit = nullptr;
    // Only the one that had the turn passes it on: one done meanwhile behind
    // it was passed over already (it was done when its turn came).
    if (turn_ != job)
        return;
    turn_.reset();
    // Jobs already done, such as ones cancelled or dropped while waiting, are passed over; done is
    // read under the lock because the worker writes it.
    while (!unstarted_.empty()) {
        const Ticket next = unstarted_.front();
        unstarted_.pop_front();
        {
            std::lock_guard lock(mutex_);
            if (next->done)
                continue;
        }
        startLimit(next);
        return;
    }
}

void HttpQueue::startLimit(const Ticket& job)
{
    turn_ = job;
    // A limit of 0 is none.
    if (job->limits.totalTimeoutMs <= 0)
        return;
    job->limit = new Timer(*clock_, home_);
    job->limit->setSingleShot(true);
    // Timer takes an int, so a longer limit is clamped to INT_MAX; a totalTimeoutMs of 30000 gives
    // one 30 s shot.
    job->limit->setInterval(static_cast<int>(std::min<long>(job->limits.totalTimeoutMs, INT_MAX)));
    QObject::connect(job->limit, &Timer::timeout, home_, [this, job] { limitRanOut(job); });
    job->limit->start();
}

void HttpQueue::limitRanOut(const Ticket& job)
{
    std::lock_guard lock(mutex_);
    if (job->done)
        return;
    // Not taken yet (the worker is late): its limit starts over.
    if (current_ != job) {
        // The worker has not taken it yet, so the restart gives it a full limit again.
        job->limit->start();
        return;
    }
    // The abort makes the fetch return; serve then stores the reply as timed out.
    job->timeUp = true;
    job->control.abort = true;
}

void HttpQueue::serve()
{
    for (;;) {
        Ticket job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || !pending_.empty(); });
            if (stop_)
                return;
            job = pending_.front();
            pending_.pop_front();
            current_ = job;
            // Set when the job is taken, so Drop and WentOut see it before any byte has gone out.
            job->sent = true;
        }
        // Its whole limit, from now: the time it waited in the queue is not
        // taken from it.
        HttpReply reply = client_->Fetch(job->url, job->limits, &job->control);
        {
            std::lock_guard lock(mutex_);
            current_.reset();
            if (job->timeUp)
                reply = HttpReply{{}, true, false};
            job->reply = std::move(reply);
            job->done = true;
            // A hurried job whose reply came anyway is Answered. One ended by its clock limit is
            // Unanswered, because timeUp rules out Left, and it is still told, since that abort
            // came from the limit.
            const Fate fate = job->reply.answered                          ? Fate::Answered
                              : job->control.leaveOnceSent && !job->timeUp ? Fate::Left
                                                                           : Fate::Unanswered;
            // A cancelled one is not told.
            finished(job, fate, !job->control.abort || job->timeUp);
        }
        changed_.notify_all();
    }
}

bool HttpQueue::Await(const Ticket& ticket, Clock& clock, const std::function<bool()>& stop)
{
    Clock::Busy busy(clock);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (ticket->done)
                return !ticket->skipped && !ticket->control.abort && ticket->reply.answered;
        }
        if (stop && stop())
            return false;
        // Queued events, such as onDone calls and limit timers, run here while the caller waits.
        clock.ServeEvents();
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kAwaitSlice, [&] { return ticket->done; });
    }
}

bool HttpQueue::WaitFor(const Ticket& ticket, int ms)
{
    {
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0), [&] { return ticket->done; }))
            return !ticket->skipped && !ticket->control.abort && ticket->reply.answered;
    }
    // Time ran out: a pending ticket is dropped, and one under way is aborted and finishes without
    // onDone.
    Cancel(ticket);
    return false;
}

HttpReply HttpQueue::ReplyOf(const Ticket& ticket) const
{
    std::lock_guard lock(mutex_);
    // An aborted ticket whose clock limit ran out still returns its timed-out reply; any other
    // aborted one gives an empty reply.
    if (!ticket->done || ticket->skipped || (ticket->control.abort && !ticket->timeUp))
        return {};
    return ticket->reply;
}

bool HttpQueue::Cancel(const Ticket& ticket)
{
    std::lock_guard lock(mutex_);
    if (ticket->done)
        return false;
    if (current_ == ticket) {
        ticket->control.abort = true;
        return false;
    }
    skipPending(ticket);
    return true;
}

bool HttpQueue::Drop(const Ticket& ticket)
{
    std::lock_guard lock(mutex_);
    // With nothing under way, a pending ticket is the worker's next, so it counts as going out now
    // and is kept.
    if (ticket->done || ticket->sent || !current_)
        return false;
    skipPending(ticket);
    return true;
}

void HttpQueue::skipPending(const Ticket& ticket)
{
    std::erase(pending_, ticket);
    ticket->skipped = true;
    ticket->done = true;
    changed_.notify_all();
    // Dropped before the worker took it, perhaps once its turn had come:
    // the one behind it goes out then.
    if (clock_)
        QMetaObject::invokeMethod(home_, [this, ticket] { passTurn(ticket); }, Qt::QueuedConnection);
}

bool HttpQueue::WentOut(const Ticket& ticket) const
{
    std::lock_guard lock(mutex_);
    return ticket->sent;
}

void HttpQueue::Hurry()
{
    std::lock_guard lock(mutex_);
    hurry_ = true;
    if (current_ && !current_->replyRead)
        current_->control.leaveOnceSent = true;
    for (const Ticket& job : pending_)
        if (!job->replyRead)
            job->control.leaveOnceSent = true;
}

bool HttpQueue::Finish(int ms, std::vector<std::string>* unsent)
{
    Hurry();
    if (WaitIdle(ms))
        return true;
    {
        std::lock_guard lock(mutex_);
        // The job under way is aborted, not waited for, so false can return while the worker is
        // still ending it.
        dropAll(unsent);
    }
    changed_.notify_all();
    return false;
}

bool HttpQueue::WaitIdle(int ms)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0),
                             [this] { return !current_ && pending_.empty(); });
}

bool HttpQueue::Idle() const
{
    std::lock_guard lock(mutex_);
    return !current_ && pending_.empty();
}

} // namespace quibbo
