/*
 * Keeps a single instance per lock file by holding an exclusive, non-blocking flock on a file
 * descriptor that stays open from Acquire until Release or destruction.
 */
#include "platform/InstanceLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quibbo {

std::string InstanceLock::DefaultPath()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/quibbo.lock";
    // The user id in the name keeps users' locks apart.
    return "/tmp/quibbo-" + std::to_string(::getuid()) + ".lock";
}

InstanceLock::InstanceLock(std::string path) : path_(path.empty() ? DefaultPath() : std::move(path)) {}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire()
{
    if (fd_ >= 0)
        return true;
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes a second instance fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace quibbo
