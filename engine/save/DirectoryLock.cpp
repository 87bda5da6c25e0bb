/*
 * Lets one process at a time hold a data directory, through an flock on the directory itself. The
 * lock lasts as long as the returned object, so the caller must keep it while using the directory.
 */
#include "engine/save/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"

namespace engine {

std::unique_ptr<DirectoryLock> DirectoryLock::acquire(const std::filesystem::path& dir,
                                                      std::string& error) {
    if (!AtomicFile::prepareDirectory(dir, error)) return nullptr;
    // Close-on-exec keeps a program started from this one from inheriting the descriptor, and the
    // lock with it.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data directory " + dir.string() + ": " +
                std::system_category().message(errno);
        return nullptr;
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        error = "another Lumenhall is running on the data directory " + dir.string();
        return nullptr;
    }
    // Other failures are only logged, so a non-null result does not prove that the lock is held.
    if (locked != 0) {
        Log::error("cannot lock the data directory " + dir.string() + ": " +
                   std::system_category().message(errno) + "; a second game there would not be " +
                   "noticed");
    }
    return std::unique_ptr<DirectoryLock>(new DirectoryLock(fd));
}

DirectoryLock::~DirectoryLock() {
    ::close(fd_);  // releases the lock
}

}  // namespace engine
