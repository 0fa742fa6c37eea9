#include "platform/HttpQueue.h"

#include "platform/Clock.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>

namespace quibbo {

namespace {
// How often a wait looks at its giving-up condition between rounds of events.
constexpr auto kAwaitSlice = std::chrono::milliseconds(5);
} // namespace

HttpQueue::HttpQueue(std::shared_ptr<HttpClient> client) : client_(std::move(client)), home_(new QObject)
{
    worker_ = std::thread([this] { serve(); });
}

HttpQueue::~HttpQueue()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        dropAll();
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
    // Calls still posted to it go with it.
    delete home_;
}

void HttpQueue::dropAll()
{
    if (current_)
        current_->control.abort = true;
    for (const Ticket& job : pending_) {
        job->skipped = true;
        job->done = true;
    }
    pending_.clear();
}

HttpQueue::Ticket HttpQueue::Send(std::string url, HttpLimits limits, bool replyRead,
                                  std::function<void(const HttpReply&)> onDone)
{
    auto job = std::make_shared<Job>();
    job->url = std::move(url);
    job->limits = limits;
    job->replyRead = replyRead;
    job->onDone = std::move(onDone);
    if (limits.totalTimeoutMs > 0)
        job->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.totalTimeoutMs);
    {
        std::lock_guard lock(mutex_);
        if (stop_) {
            job->skipped = true;
            job->done = true;
            return job;
        }
        if (hurry_ && !replyRead)
            job->control.leaveOnceSent = true;
        pending_.push_back(job);
    }
    changed_.notify_all();
    return job;
}

void HttpQueue::tell(const Ticket& job)
{
    if (!job->onDone)
        return;
    QMetaObject::invokeMethod(
        home_, [job, reply = job->reply] { job->onDone(reply); }, Qt::QueuedConnection);
}

void HttpQueue::noteTimeOut()
{
    if (backingOff_)
        return;
    backingOff_ = true;
    backingOffSince_ = std::chrono::steady_clock::now();
}

void HttpQueue::runOut(const Ticket& ticket)
{
    if (ticket->done)
        return;
    ticket->ranOut = true;
    noteTimeOut();
    if (current_ == ticket) {
        // The worker ends it at once; its reply, should one come now, is not
        // taken.
        ticket->control.abort = true;
    } else {
        std::erase(pending_, ticket);
        ticket->skipped = true;
        ticket->done = true;
    }
    ticket->reply = {{}, true};
    tell(ticket);
}

void HttpQueue::serve()
{
    for (;;) {
        Ticket job;
        HttpLimits limits;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || !pending_.empty(); });
            if (stop_)
                return;
            job = pending_.front();
            const Instant now = std::chrono::steady_clock::now();
            if (job->deadline && now >= *job->deadline) {
                // Its time ran out while the requests before it were served.
                runOut(job);
                changed_.notify_all();
                continue;
            }
            pending_.pop_front();
            current_ = job;
            limits = job->limits;
            if (job->deadline) {
                const long left = static_cast<long>(
                    std::chrono::ceil<std::chrono::milliseconds>(*job->deadline - now).count());
                limits.totalTimeoutMs = std::min(limits.totalTimeoutMs, left);
                if (limits.connectTimeoutMs > left)
                    limits.connectTimeoutMs = left;
            }
        }
        HttpReply reply = client_->Fetch(job->url, limits, &job->control);
        {
            std::lock_guard lock(mutex_);
            current_.reset();
            if (!job->ranOut) {
                if (reply.timedOut)
                    noteTimeOut();
                else if (reply.answered)
                    backingOff_ = false;
                job->reply = std::move(reply);
            }
            job->done = true;
            // A job that ran out was told so then; a cancelled one is not.
            if (!job->control.abort)
                tell(job);
        }
        changed_.notify_all();
    }
}

bool HttpQueue::Await(const Ticket& ticket, Clock& clock, const std::function<bool()>& giveUp)
{
    Clock::Busy busy(clock);
    const Instant started = std::chrono::steady_clock::now();
    const auto backedOffWait = std::chrono::milliseconds(ticket->limits.backedOffWaitMs);
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (ticket->done)
                return !ticket->skipped && !ticket->control.abort && !ticket->ranOut;
            // While backing off, the wait is short from when it began or the
            // back-off did, whichever came later.
            const Instant now = std::chrono::steady_clock::now();
            const bool timeUp = ticket->deadline && now >= *ticket->deadline;
            const bool backedOff = backingOff_ && backedOffWait.count() > 0 &&
                                   now - std::max(started, backingOffSince_) >= backedOffWait;
            if (timeUp || backedOff) {
                runOut(ticket);
                lock.unlock();
                changed_.notify_all();
                return false;
            }
        }
        if (giveUp && giveUp()) {
            Cancel(ticket);
            return false;
        }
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
            return !ticket->skipped && !ticket->control.abort && !ticket->ranOut;
    }
    Cancel(ticket);
    return false;
}

HttpReply HttpQueue::ReplyOf(const Ticket& ticket) const
{
    std::lock_guard lock(mutex_);
    if (ticket->ranOut)
        return {{}, true};
    if (!ticket->done || ticket->skipped || ticket->control.abort)
        return {};
    return ticket->reply;
}

void HttpQueue::Cancel(const Ticket& ticket)
{
    std::lock_guard lock(mutex_);
    if (ticket->done)
        return;
    if (current_ == ticket) {
        ticket->control.abort = true;
        return;
    }
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (*it == ticket) {
            pending_.erase(it);
            break;
        }
    }
    ticket->skipped = true;
    ticket->done = true;
    changed_.notify_all();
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

bool HttpQueue::Finish(int ms)
{
    Hurry();
    if (WaitIdle(ms))
        return true;
    {
        std::lock_guard lock(mutex_);
        dropAll();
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

bool HttpQueue::BackingOff() const
{
    std::lock_guard lock(mutex_);
    return backingOff_;
}

} // namespace quibbo
