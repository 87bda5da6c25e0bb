/*
 * Keeps a map from ticket to account and expiry time, with one mutex around every access. Expired
 * entries leave in two ways: all at once when a session is opened, or singly when their ticket is
 * looked up.
 */
#include "backend/Sessions.h"

#include <algorithm>

#include "backend/Secrets.h"

namespace lumenhall::backend {

std::string Sessions::open(const std::string& accountKey) {
    std::string ticket = randomHex(32);
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    // Swept before the size is tested, so a live session is dropped only when live ones alone fill
    // the table.
    dropExpired(now);
    if (sessions_.size() >= kMaxSessions) {
        // All sessions get the same lifetime, so the earliest expiry marks the oldest.
        auto oldest = std::min_element(sessions_.begin(), sessions_.end(), [](auto& a, auto& b) {
            return a.second.expires < b.second.expires;
        });
        sessions_.erase(oldest);
    }
    sessions_[ticket] = Session{accountKey, now + kLifetime};
    return ticket;
}

std::optional<std::string> Sessions::accountOf(const std::string& ticket) {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(ticket);
    if (found == sessions_.end()) return std::nullopt;
    if (found->second.expires <= Clock::now()) {
        sessions_.erase(found);
        return std::nullopt;
    }
    return found->second.accountKey;
}

void Sessions::dropExpired(Clock::time_point now) {
    std::erase_if(sessions_, [now](const auto& entry) { return entry.second.expires <= now; });
}

}  // namespace lumenhall::backend
