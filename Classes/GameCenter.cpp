#include "GameCenter.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

// No operation here logs what the host answers: the address and the token are personal.

bool GameCenter::isSignedIn() { return lb::host::callBool(kGameCenterClass, "isSignedIn", "()Z"); }

const char* GameCenter::getUserEmailAddress() {
    static lb::host::HostStringBuffer buffer;
    return buffer.fetch(kGameCenterClass, "getUserEmailAddress", "()Ljava/lang/String;");
}

const char* GameCenter::getUserGPAuthToken() {
    static lb::host::HostStringBuffer buffer;
    return buffer.fetch(kGameCenterClass, "getUserGPAuthToken", "()Ljava/lang/String;");
}
