#pragma once
// Session tickets handed out at login and asked for by every later call. Tickets are 256
// random bits, live in memory only (a restarted service asks its players to log in again),
// expire after a day, and are capped in number so a flood of logins cannot fill the memory.
//
// Safe to call from the server's threads at once.

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace lumenhall::backend {

class Sessions {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::hours kLifetime{24};
    static constexpr std::size_t kMaxSessions = 10000;

    // A new ticket for the account; the oldest session goes when the table is full.
    std::string open(const std::string& accountKey);
    // The account a live ticket belongs to.
    std::optional<std::string> accountOf(const std::string& ticket);

private:
    struct Session {
        std::string accountKey;
        Clock::time_point expires;
    };
    void dropExpired(Clock::time_point now);

    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
};

}  // namespace lumenhall::backend
