/*
 * Registers one notification channel at start, then schedules or cancels through the runtime's
 * notification service, keeping no record of its own.
 */
#include "game/services/NotifMgr.h"

#include "engine/core/Clock.h"
#include "engine/core/RuntimeParts.h"
#include "engine/notification/LocalNotifications.h"

namespace lumenhall {

void NotifMgr::start() {
    // ChannelId is read here and again at each send. Changing it after start would send to an id
    // this manager has not registered.
    engine::NotificationChannel channel;
    channel.id = ChannelId;
    channel.name = "Default ChannelName";
    channel.description = "Channel Description";
    channel.importance = 4;  // high
    engine::notificationsOf(runtime()).registerChannel(channel);
}

void NotifMgr::setNotification(const std::string& title, const std::string& body, int fireTime) {
    engine::Notification notification;
    notification.title = title;
    notification.text = body;
    notification.smallIcon = "icon_0";
    notification.largeIcon = "icon_1";
    // The time is absolute, counted from the runtime clock at this call: a fireTime of 90 means a
    // minute and a half from now.
    notification.fireTime = engine::clockOf(runtime()).now().addSeconds(fireTime);
    notification.number = 1;
    // The device drops (and logs) what it cannot take; the reminder is a nicety, not a need.
    engine::notificationsOf(runtime()).send(notification, ChannelId);
}

void NotifMgr::cancelAllNotificaton() {
    engine::LocalNotifications& service = engine::notificationsOf(runtime());
    service.cancelAllDisplayed();
    service.cancelAllScheduled();
}

}  // namespace lumenhall
