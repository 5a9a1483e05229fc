package com.velkoapps.AdNetworks;

/**
 * A host that is only partly there: one method as the game expects it, one with another return
 * type than the game's signature, one that throws, and nothing else.
 */
public final class AdsHandler {
    public static int sendEventCalls = 0;

    private AdsHandler() {}

    public static void GASendEvent(String category, String action, String label) {
        sendEventCalls++;
    }

    public static long NetworkIsPresent() {
        return 2;
    }

    public static boolean isApplicationInstalled(String packageName) {
        throw new IllegalStateException("no package manager");
    }
}
