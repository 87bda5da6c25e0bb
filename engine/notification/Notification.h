#pragma once
// What an app asks the device to show, and when. Everything not here (repeats, groups,
// styles, extra data) is left to the device's defaults.

#include <string>

#include "engine/core/Clock.h"

namespace engine {

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;  // icon resource names, as the app ships them
    std::string largeIcon;
    DateTime fireTime;  // local time at which the device shows it
    int number = 0;     // the count shown with it (a badge); 0 shows none
};

}  // namespace engine
