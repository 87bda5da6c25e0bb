#pragma once
// The game's side of the device's local notifications: one channel, registered before the
// manager's first frame; reminders scheduled some seconds ahead; everything cancelled at once.
// The notifications live in the device's service (the runtime's), not here, so they outlast
// the run that scheduled them until the next start cancels them.

#include <string>

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class NotifMgr : public SingletonBehaviour<NotifMgr> {
public:
    std::string ChannelId = "0";  // the one channel the game uses; the scene may set another

    // One more notification on ChannelId, `fireTime` seconds from now; earlier ones stay.
    void setNotification(const std::string& title, const std::string& body, int fireTime);
    // Those already shown, then those still waiting.
    void cancelAllNotificaton();

protected:
    void start() override;
};

}  // namespace lumenhall
