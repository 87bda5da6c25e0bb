#pragma once
// Makes every write of a file past a few bytes fail for as long as it lives, as a full disk
// would, for root too: the process's file size limit is lowered and the signal it raises
// ignored, so write() reports EFBIG.

#include <signal.h>
#include <sys/resource.h>

namespace lumenhall::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes = 8) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

}  // namespace lumenhall::testing
