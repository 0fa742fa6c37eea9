/*
 * Turns SIGTERM and SIGINT into a call on the event loop. The handler writes the signal number as
 * one byte into a non-blocking pipe. A QSocketNotifier on the read end wakes the loop, and
 * readSignal drains the pipe and posts onSignal through the clock once per byte.
 */
#include "app/TerminationSignals.h"

#include "platform/Clock.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quibbo {

namespace {
// Lives at file scope because the handler can reach no member. Both ends stay -1 until pipe2
// succeeds.
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int sig)
{
    const unsigned char b = static_cast<unsigned char>(sig);
    // write is callable from a signal handler. The pipe is non-blocking, so on a full pipe the
    // byte is dropped rather than the handler blocking.
    [[maybe_unused]] const auto n = ::write(g_pipe[1], &b, 1);
}
} // namespace

TerminationSignals::TerminationSignals(Clock& clock, std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), clock_(clock), onSignal_(std::move(onSignal))
{
    // If the pipe fails, no notifier or handler is installed and both signals keep their default
    // action.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // System calls that the handler interrupts restart instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // Default actions come back before the pipe closes, so no handler writes into a descriptor
    // that is being closed.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    delete notifier_;
    notifier_ = nullptr;
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::readSignal()
{
    unsigned char b = 0;
    // Reads until the empty non-blocking pipe returns no byte. Each byte is one delivered signal
    // and leads to one posted call.
    while (::read(g_pipe[0], &b, 1) == 1) {
        if (onSignal_)
            clock_.Post([call = onSignal_, sig = static_cast<int>(b)] { call(sig); });
    }
}

} // namespace quibbo
