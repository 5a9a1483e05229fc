#pragma once

// Analytics in the host: start, screen views and (category, action, label) events. Fire and
// forget.
class GoogleAnalyticsX {
public:
    static void GA_initServices(const char* trackingId);
    static void GA_sendScreenMeasurement(const char* screenName);
    static void GA_sendEvent(const char* category, const char* action, const char* label);
};
