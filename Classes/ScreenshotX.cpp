/*
 * Sends the host's ads handler a picture name and gives the caller no result back.
 */
#include "ScreenshotX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void ScreenshotX::saveScreenshotToGallery(const char* imageName, int width, int height) {
    (void)width;
    (void)height;
    lb::host::callVoid(kAdsHandlerClass, "saveScreenshotToGallery", kSigString, {imageName});
}
