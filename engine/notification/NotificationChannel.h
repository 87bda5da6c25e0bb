#pragma once
// A channel of local notifications: the device groups what an app sends by channel, and the
// player's settings (sound, badge, lock screen) apply per channel. Anything left at its zero
// value is off or unset.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;         // shown in the device's settings
    std::string description;  // shown in the device's settings
    int importance = 0;       // 0 none .. 4 high (may show as a heads-up banner)
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;           // 0: the device's own setting
    std::vector<int64_t> vibrationPattern;  // milliseconds off, on, off, ...; empty: none
};

}  // namespace engine
