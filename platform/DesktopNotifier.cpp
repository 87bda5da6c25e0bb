/*
 * Starts one child process per notification and follows it until it ends. installIfPresent looks
 * the program up and gives the service a hook that calls show; show spawns the child and files it
 * in running_ under its pid, and idle later collects the exit status. Finished children are
 * collected only when idle runs, at the start of show, in the destructor or at a caller's request,
 * so a failure can be logged well after its notification.
 */
#include "platform/DesktopNotifier.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {
namespace {

constexpr std::string_view kProgramName = "notify-send";

void logNotShown(const engine::Notification& n, const std::string& why) {
    engine::Log::error("Desktop notification not shown: " + why);
    engine::Log::info("Notification \"" + n.title + "\": " + n.text);
}

}  // namespace

// Walks the entries between colons. For "/usr/bin:/bin" (13 characters) the first ends at 8 and
// the second at 13, which moves from to 14 and stops the loop.
std::optional<std::filesystem::path> DesktopNotifier::findProgram(std::string_view searchPath) {
    std::size_t from = 0;
    while (from <= searchPath.size()) {
        std::size_t end = searchPath.find(':', from);
        if (end == std::string_view::npos) end = searchPath.size();
        std::string_view dir = searchPath.substr(from, end - from);
        from = end + 1;
        // An empty entry means the working directory: never run a program from there.
        if (dir.empty() || dir.front() != '/') continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / kProgramName;
        std::error_code ec;
        // The regular-file test matters because access also grants X_OK on a directory that can be
        // entered. Passing ec makes an unreadable entry count as no match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

void DesktopNotifier::installIfPresent(engine::LocalNotifications& service,
                                       const std::string& appName) {
    const char* path = std::getenv("PATH");
    std::optional<std::filesystem::path> program = findProgram(path ? path : "");
    if (!program) {
        engine::Log::info("Notifications go to the log (no notify-send on PATH)");
        return;
    }
    engine::Log::info("Notifications show on the desktop through " + program->string());
    auto notifier = std::make_shared<DesktopNotifier>(*program, appName);
    // The lambda shares ownership, so the notifier and its table of runs live as long as the hook
    // does.
    service.setDeliveryHook(
        [notifier](const engine::LocalNotifications::Entry& entry) { notifier->show(entry); });
}

DesktopNotifier::DesktopNotifier(std::filesystem::path program, std::string appName)
    : program_(std::move(program)), appName_(std::move(appName)) {}

DesktopNotifier::~DesktopNotifier() {
    // Runs still going are left to finish; once this process ends, init reaps them.
    idle();
}

std::vector<std::string> DesktopNotifier::arguments(const engine::Notification& n) const {
    return {"--app-name=" + appName_, "--", n.title, n.text};
}

void DesktopNotifier::show(const engine::LocalNotifications::Entry& entry) {
    idle();
    std::vector<std::string> args = arguments(entry.notification);
    // The name goes in before any pointer is taken, since inserting moves the strings and would
    // leave argv dangling.
    args.insert(args.begin(), std::string(kProgramName));
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so the message is built from failed, not errno.
    int failed = ::posix_spawn(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        logNotShown(entry.notification,
                    "cannot start " + program_.string() + ": " + std::strerror(failed));
        return;
    }
    running_.emplace(pid, entry.notification);
}

bool DesktopNotifier::idle() {
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        pid_t done = ::waitpid(it->first, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        // status is filled in only when done > 0, so that is tested first.
        if (done > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            std::string how = WIFEXITED(status)
                                  ? "exit status " + std::to_string(WEXITSTATUS(status))
                                  : "signal " + std::to_string(WTERMSIG(status));
            logNotShown(it->second, program_.filename().string() + " ended with " + how);
        }
        it = running_.erase(it);  // also when it is not our child any more (done < 0)
    }
    return running_.empty();
}

}  // namespace platform
