#pragma once
// One process per data directory. Two games on the same files would interleave their writes
// (each replacing the other's wallet every second) and fill the log; the second one is told
// at start instead. An advisory lock (flock) on the directory itself, held for as long as the
// object lives and released by the system however the process ends.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DirectoryLock {
public:
    // Creates `dir` if needed and locks it. Returns null with a one-line `error` when the
    // directory cannot be used or another process holds the lock. Where the file system has no
    // locks, an error is logged and the run goes on unlocked.
    static std::unique_ptr<DirectoryLock> acquire(const std::filesystem::path& dir,
                                                  std::string& error);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    explicit DirectoryLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
