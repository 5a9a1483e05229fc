/*
 * Passes sharing and newsletter requests to the host; the share strings travel in the order title,
 * message, image name.
 */
#include "ViralX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void ViralX::viralShare(const char* title, const char* message, const char* imageName) {
    lb::host::callVoid(kAdsHandlerClass, "viralShare", kSigThreeStrings,
                       {title, message, imageName});
}

void ViralX::viralNewsletter() { lb::host::callVoid(kAdsHandlerClass, "viralNewsletter", kSigVoid); }
