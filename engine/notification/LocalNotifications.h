#pragma once
// The device's local-notification service: channels, notifications scheduled for a local time,
// and those already shown.
//
// A device keeps what an app scheduled across the app's restarts, so once keepIn() names the
// data directory every change is written to one file there at once (AtomicFile). The runtime
// calls deliverDue() every frame: a notification whose time has come moves to the displayed
// list and reaches the delivery hook (the platform shows it), or, with no hook, the log.
//
// Errors are the device's: a notification on an unregistered channel is dropped with an error
// logged; a store that cannot be read or written is logged and the service goes on in memory.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/notification/Notification.h"
#include "engine/notification/NotificationChannel.h"

namespace engine {

class AtomicFile;

class LocalNotifications {
public:
    static constexpr std::string_view fileName = "localNotifications.json";

    // One notification the service holds, under the id it gave it when sent.
    struct Entry {
        int id = 0;
        std::string channelId;
        Notification notification;
    };
    using DeliveryHook = std::function<void(const Entry&)>;

    LocalNotifications();
    ~LocalNotifications();
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    // Reads what a previous run left in `dataDir` (replacing what is held now) and writes every
    // later change there. Without it the service lives in memory only.
    void keepIn(const std::filesystem::path& dataDir);

    // Registers `channel`, or replaces the one with its id.
    void registerChannel(const NotificationChannel& channel);
    const NotificationChannel* channel(std::string_view id) const;

    // Schedules `notification` on the channel; a fire time already past is shown at the next
    // delivery. Returns the new id, or none (with an error logged) when no such channel is
    // registered.
    std::optional<int> send(const Notification& notification, std::string_view channelId);

    void cancelAllDisplayed();
    void cancelAllScheduled();

    // Waiting to be shown, by fire time (equal times in the order sent).
    const std::vector<Entry>& scheduled() const { return scheduled_; }
    // Shown and not cancelled, oldest first.
    const std::vector<Entry>& displayed() const { return displayed_; }

    // Called with each notification as it is shown; none logs it instead.
    void setDeliveryHook(DeliveryHook hook) { hook_ = std::move(hook); }

    // Shows every scheduled notification due at `now`, in fire-time order.
    void deliverDue(DateTime now);
    // As above, reading `clock` only when something is scheduled.
    void deliverDue(const LocalClock& clock) {
        if (!scheduled_.empty()) deliverDue(clock.now());
    }

private:
    void load();
    void store();

    std::map<std::string, NotificationChannel, std::less<>> channels_;
    std::vector<Entry> scheduled_;
    std::vector<Entry> displayed_;
    int nextId_ = 1;
    DeliveryHook hook_;
    std::unique_ptr<AtomicFile> file_;  // none: in memory only
};

}  // namespace engine
