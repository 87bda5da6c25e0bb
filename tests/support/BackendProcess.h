#pragma once
// A real lumenhall-backend process for a test: started on a free port of 127.0.0.1 with its
// own data directory, stopped (SIGTERM, then waited for) when the object goes. The service's
// request log goes to "<data directory>.log" beside the data directory.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lumenhall::testing {

class BackendProcess {
public:
    // Starts the service with `--data-dir dataDir --port 0` and `extraArgs`, and waits until it
    // says where it listens. Throws std::runtime_error when it does not come up.
    explicit BackendProcess(const std::filesystem::path& dataDir,
                            std::vector<std::string> extraArgs = {});
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // "http://127.0.0.1:<port>".
    const std::string& url() const { return url_; }
    // Stops the service and returns its exit status (0 for a clean stop).
    int stop();
    // Kills the service at once (SIGKILL), wherever it is, as a crash would.
    void kill();

private:
    pid_t pid_ = -1;
    std::string url_;
};

// Runs the service binary with `args` to its end and returns its exit status, for start-up
// errors; `output` gets what it wrote on stderr.
int runBackend(const std::vector<std::string>& args, std::string& output);

}  // namespace lumenhall::testing
