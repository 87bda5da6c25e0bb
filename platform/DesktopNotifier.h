#pragma once
// Shows the game's local notifications on the desktop, through notify-send (Debian package
// libnotify-bin) when it is installed. No SDL.
//
// Does: find the program on PATH once; start it for each notification with an argument vector
// (never a shell, and "--" before the texts, so no title or text is read as a command or an
// option); reap finished runs without waiting, and fall back to the log line for one that
// could not show its notification.
// Does not: wait for the program, pass icons (the game's are drawn by code, not files), or
// replace the log when notify-send is missing.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notification/LocalNotifications.h"

namespace platform {

class DesktopNotifier {
public:
    // The first executable "notify-send" in the directories of `searchPath` (a PATH value).
    static std::optional<std::filesystem::path> findProgram(std::string_view searchPath);
    // Makes the service show its notifications through notify-send when it is on PATH; else
    // leaves the log line in place. Says which, in one log line.
    static void installIfPresent(engine::LocalNotifications& service, const std::string& appName);

    DesktopNotifier(std::filesystem::path program, std::string appName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // The program's arguments after its own name.
    std::vector<std::string> arguments(const engine::Notification& notification) const;
    void show(const engine::LocalNotifications::Entry& entry);
    // Reaps the runs that have ended; true when none is still running.
    bool idle();

private:
    std::filesystem::path program_;
    std::string appName_;
    std::map<pid_t, engine::Notification> running_;  // to log what a failed run did not show
};

}  // namespace platform
