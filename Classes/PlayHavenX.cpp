/*
 * Hands the placement to the host's ads handler as the call's single string argument.
 */
#include "PlayHavenX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void PlayHavenX::PH_Initalize(const char* token, const char* secret, const char* placement) {
    (void)token;
    (void)secret;
    lb::host::callVoid(kAdsHandlerClass, "initializePHInterstial", kSigString, {placement});
}
