#pragma once
// One running program per user: a lock on a file in a folder that only the
// user can write to, so no other local user can take the name first. The
// kernel drops the lock when the process ends, however it ends, so a
// crashed run leaves no stale lock behind.
#include <string>

namespace quibbo {

class MessageBoxes;

class InstanceLock {
public:
    enum class Result {
        Acquired,     // this object holds the lock: no other instance runs
        HeldElsewhere,  // another running instance holds it
        CannotCreate,   // the lock file could not be made; Error() says why
    };

    // `path` empty: DefaultPath().
    explicit InstanceLock(std::string path = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result Acquire();
    bool Held() const { return fd_ >= 0; }
    void Release();
    const std::string& Path() const { return path_; }
    // Why the last Acquire could not make the lock; empty otherwise.
    const std::string& Error() const { return error_; }

    // $XDG_RUNTIME_DIR/quibbo.lock when that folder is the user's own and
    // private; else quibbo.lock in a private "quibbo" folder of the user's
    // cache folder ($XDG_CACHE_HOME, or ~/.cache), made when missing. Empty,
    // with `why` set, when neither can be used.
    static std::string DefaultPath(std::string* why = nullptr);

private:
    std::string path_;
    std::string error_;
    int fd_ = -1;
};

// Takes the lock for this run. When another instance holds it, tells the
// user so and returns false: the program ends without changing any file.
// When the lock cannot be made at all, tells the user why and returns true:
// the program runs, only without the guard against a second start.
bool ClaimSingleInstance(InstanceLock& lock, MessageBoxes& messages);

} // namespace quibbo
