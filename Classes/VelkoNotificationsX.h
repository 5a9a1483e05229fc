#pragma once

// Local notifications scheduled by the host.
class VelkoNotificationsX {
public:
    // Schedules one notification delaySeconds from now.
    static void VN_setupLocalNotifications(const char* title, const char* message,
                                           int delaySeconds);
};
