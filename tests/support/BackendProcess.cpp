/*
 * Runs the service binary with posix_spawn, learns its address from its first line on stdout, and
 * turns its end into a single exit number. The constructor reads a pipe until a newline, the end
 * of output or ten seconds, then keeps what follows the marker as the URL. stop() and kill() both
 * reap the child and set pid_ to -1, so a later call or the destructor finds nothing left to do.
 * runBackend() shares the spawning and waiting but lets the process run to its own end.
 */
#include "tests/support/BackendProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace lumenhall::testing {
namespace {

constexpr const char* kBinary = LUMENHALL_BACKEND_BINARY;

// The pointers lead into the strings of `args`, so that vector must outlive the result and stay
// unchanged meanwhile. The null at the end marks where the argument list stops.
std::vector<char*> argv(std::vector<std::string>& args) {
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Spawns the service with stdout into `stdoutFd` and stderr into the file `stderrPath`.
pid_t spawn(std::vector<std::string> args, int stdoutFd, const std::string& stderrPath) {
    args.insert(args.begin(), kBinary);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 loses the close-on-exec flag, so the child keeps its stdout while the
    // pipe's own O_CLOEXEC ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    std::vector<char*> pointers = argv(args);
    // posix_spawn returns the error number itself, and zero means success.
    const int failed = posix_spawn(&pid, kBinary, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error(std::string("cannot start ") + kBinary);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only that case is tried again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal's number is added to 128, as shells do: SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

BackendProcess::BackendProcess(const std::filesystem::path& dataDir,
                               std::vector<std::string> extraArgs) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    std::vector<std::string> args = {"--data-dir", dataDir.string(), "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    const std::string log =
        (dataDir.parent_path() / (dataDir.filename().string() + ".log")).string();
    try {
        pid_ = spawn(args, out[1], log);
    } catch (...) {
        close(out[0]);
        close(out[1]);
        throw;
    }
    // With the parent's write end still open, read() would never report the end of output, and a
    // service that dies early would cost the full ten seconds.
    close(out[1]);

    // The first line names the address: "... listening on http://127.0.0.1:PORT".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{out[0], POLLIN, 0};
        // The short timeout lets the loop look at the deadline again while the service is silent.
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        // The line may arrive in pieces, so they are gathered until a newline is among them.
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    const std::string marker = "listening on ";
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) {
        // The child is reaped before its log is read, so the log is complete. It has to happen
        // here because no destructor runs for an object whose constructor throws.
        stop();
        std::ifstream errors(log);
        throw std::runtime_error("the backend did not start: " +
                                 std::string(std::istreambuf_iterator<char>(errors), {}));
    }
    url_ = line.substr(at + marker.size());
    url_ = url_.substr(0, url_.find_first_of("\r\n"));
}

BackendProcess::~BackendProcess() {
    stop();
}

int BackendProcess::stop() {
    // This also keeps -1 away from the kill call, which would take it as every process it may
    // signal.
    if (pid_ <= 0) return 0;
    ::kill(pid_, SIGTERM);
    // A service that does not stop within seconds is a fault the exit status shows (137).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    pid_t ended = 0;
    // WNOHANG returns 0 while the child still runs, so this looks every 10 ms until the child ends
    // or the deadline passes.
    while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        usleep(10000);
    }
    if (ended == 0) ::kill(pid_, SIGKILL);
    // If the loop has already reaped the child, its status is here and a second wait would find no
    // such child; otherwise waitFor() collects it.
    const int result = ended == pid_
                           ? (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status))
                           : waitFor(pid_);
    pid_ = -1;
    return result;
}

void BackendProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitFor(pid_);
    pid_ = -1;
}

int runBackend(const std::vector<std::string>& args, std::string& output) {
    char pattern[] = "/tmp/lumenhall-backend-run-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    // Only the name is needed, as spawn() opens the file again by its path.
    close(fd);
    const int devNull = open("/dev/null", O_WRONLY);
    const pid_t pid = spawn(args, devNull, pattern);
    close(devNull);
    const int status = waitFor(pid);
    std::ifstream in(pattern);
    output.assign(std::istreambuf_iterator<char>(in), {});
    unlink(pattern);
    return status;
}

}  // namespace lumenhall::testing
