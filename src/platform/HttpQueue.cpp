#include "platform/HttpQueue.h"

#include "platform/Clock.h"

#include <QMetaObject>
#include <QObject>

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

HttpQueue::Ticket HttpQueue::Send(std::string url, HttpLimits limits, int gate, bool replyRead,
                                  std::function<void(const HttpReply&)> onDone)
{
    auto job = std::make_shared<Job>();
    job->url = std::move(url);
    job->limits = limits;
    job->gate = gate;
    job->replyRead = replyRead;
    job->onDone = std::move(onDone);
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
            if (job->gate != kNoGate && gaveUp_.contains(job->gate)) {
                job->skipped = true;
                job->done = true;
                changed_.notify_all();
                continue;
            }
            current_ = job;
        }
        HttpReply reply = client_->Fetch(job->url, job->limits, &job->control);
        {
            std::lock_guard lock(mutex_);
            current_.reset();
            if (reply.timedOut && job->gate != kNoGate)
                gaveUp_.insert(job->gate);
            job->reply = std::move(reply);
            job->done = true;
            if (job->onDone && !job->control.abort) {
                QMetaObject::invokeMethod(
                    home_, [job] { job->onDone(job->reply); }, Qt::QueuedConnection);
            }
        }
        changed_.notify_all();
    }
}

bool HttpQueue::Await(const Ticket& ticket, Clock& clock, const std::function<bool()>& giveUp)
{
    Clock::Busy busy(clock);
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (ticket->done)
                return !ticket->skipped && !ticket->control.abort;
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
            return !ticket->skipped && !ticket->control.abort;
    }
    Cancel(ticket);
    return false;
}

HttpReply HttpQueue::ReplyOf(const Ticket& ticket) const
{
    std::lock_guard lock(mutex_);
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

bool HttpQueue::GaveUp(int gate) const
{
    std::lock_guard lock(mutex_);
    return gaveUp_.contains(gate);
}

} // namespace quibbo
