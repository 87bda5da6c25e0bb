#pragma once
// Local notifications. The device service is not wired yet, so the manager
// keeps what it was asked to schedule and cancel; that is what the game and
// its tests observe.

#include <string>
#include <vector>

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class NotifMgr : public SingletonBehaviour<NotifMgr> {
public:
    struct Scheduled {
        std::string title;
        std::string body;
        double fireAfterSeconds;
    };

    void setNotification(const std::string& title, const std::string& body,
                         double fireAfterSeconds) {
        scheduled.push_back({title, body, fireAfterSeconds});
    }
    void cancelAllNotificaton() {
        scheduled.clear();
        ++cancelCount;
    }

    std::vector<Scheduled> scheduled;  // pending, oldest first
    int cancelCount = 0;
};

}  // namespace lumenhall
