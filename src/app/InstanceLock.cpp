/*
 * Keeps a second copy of the program from running by holding an exclusive flock on a lock file in
 * a private per-user folder. The path comes from the constructor or from DefaultPath, which
 * prefers the runtime folder and falls back to a quibbo folder under the cache folder. Acquire
 * opens and locks the file, and Release or the destructor drops it. ClaimSingleInstance turns the
 * outcome into a message: a lock held elsewhere stops the start, while a file that cannot be made
 * only warns and lets the program run.
 */
#include "app/InstanceLock.h"

#include "platform/MessageBoxes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibbo {

namespace {

constexpr const char* kLockName = "quibbo.lock";

// The system's reason in English: the message boxes take single-byte text,
// and a translated reason may not be.
std::string Reason(int err)
{
    // strerrordesc_np gives null for an error number it does not know, so the reason then reads
    // like "error 22".
    const char* text = ::strerrordesc_np(err);
    return text ? text : "error " + std::to_string(err);
}

// Empty when `folder` is a real folder (no link) of this user that nobody
// else may write to; else why not.
std::string PrivateFolderProblem(const std::string& folder)
{
    struct stat st {};
    // lstat rather than stat, so a link to a folder is seen as a link and fails the S_ISDIR test
    // below.
    if (::lstat(folder.c_str(), &st) != 0)
        return folder + ": " + Reason(errno);
    if (!S_ISDIR(st.st_mode))
        return folder + " is not a folder";
    if (st.st_uid != ::getuid())
        return folder + " belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return folder + " may be written by other users";
    return {};
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return pw->pw_dir;
    return {};
}

} // namespace

std::string InstanceLock::DefaultPath(std::string* why)
{
    // The runtime folder is the user's own, made private by the session; a
    // value that is not (relative, someone else's, open to others) is passed over.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        if (PrivateFolderProblem(runtime).empty())
            return std::string(runtime) + "/" + kLockName;
    }
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        cache = xdg;
    else if (const std::string home = HomeFolder(); !home.empty())
        cache = home + "/.cache";
    if (cache.empty()) {
        if (why)
            *why = "no home folder is known for this user";
        return {};
    }
    const std::string folder = cache + "/quibbo";
    ::mkdir(cache.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    if (std::string problem = PrivateFolderProblem(folder); !problem.empty()) {
        if (why)
            *why = std::move(problem);
        return {};
    }
    return folder + "/" + kLockName;
}

InstanceLock::InstanceLock(std::string path)
{
    // An empty path picks the default; when none is found, error_ keeps the reason and Acquire
    // reports CannotCreate.
    path_ = path.empty() ? DefaultPath(&error_) : std::move(path);
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire()
{
    // Acquiring again while the lock is held opens nothing new.
    if (fd_ >= 0)
        return Result::Acquired;
    if (path_.empty()) {
        if (error_.empty())
            error_ = "no folder for the lock file";
        return Result::CannotCreate;
    }
    error_.clear();
    // O_NOFOLLOW refuses a link placed at the lock's name; O_CLOEXEC keeps the descriptor out of
    // programs this process starts.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = path_ + ": " + Reason(errno);
        return Result::CannotCreate;
    }
    // LOCK_NB makes a lock held by another process fail at once with EWOULDBLOCK instead of
    // waiting; the lock ends with the descriptor, so a process that dies leaves no stale lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return Result::HeldElsewhere;
        error_ = path_ + ": " + Reason(err);
        return Result::CannotCreate;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::Release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // Resetting fd_ lets the destructor call Release after an explicit Release without closing
    // twice.
    fd_ = -1;
}

bool ClaimSingleInstance(InstanceLock& lock, MessageBoxes& messages)
{
    switch (lock.Acquire()) {
    case InstanceLock::Result::Acquired:
        return true;
    case InstanceLock::Result::HeldElsewhere:
        messages.Show("Another instance of this program is already open.");
        return false;
    case InstanceLock::Result::CannotCreate:
        break;
    }
    messages.Show("The lock file that keeps this program from being started twice could not be made (" +
                      lock.Error() + "). The program starts without that check.",
                  MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

} // namespace quibbo
