#pragma once
// One running program per user: a lock on a file in the user's runtime
// folder. The kernel drops the lock when the process ends, however it ends,
// so a crashed run leaves no stale lock behind.
#include <string>

namespace quibbo {

class InstanceLock {
public:
    // `path` empty: $XDG_RUNTIME_DIR/quibbo.lock, else /tmp/quibbo-<uid>.lock.
    explicit InstanceLock(std::string path = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock (no other instance runs).
    bool Acquire();
    bool Held() const { return fd_ >= 0; }
    void Release();
    const std::string& Path() const { return path_; }

    static std::string DefaultPath();

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace quibbo
