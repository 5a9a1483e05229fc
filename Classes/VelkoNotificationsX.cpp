/*
 * Forwards a notification's title, message and delay in seconds to the host; the argument order
 * must match the signature's two strings and int.
 */
#include "VelkoNotificationsX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void VelkoNotificationsX::VN_setupLocalNotifications(const char* title, const char* message,
                                                     int delaySeconds) {
    lb::host::callVoid(kAdsHandlerClass, "VN_setupLocalNotifications",
                       "(Ljava/lang/String;Ljava/lang/String;I)V", {title, message, delaySeconds});
}
