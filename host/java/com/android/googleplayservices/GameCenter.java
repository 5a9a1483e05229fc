package com.android.googleplayservices;

import org.lacebloom.host.HostCalls;

/** The games-service account, as a recording stand-in whose answers can be set. */
public final class GameCenter {
    public static volatile boolean signedIn = false;
    public static volatile String email = null;
    public static volatile String token = null;

    private GameCenter() {}

    /** The host's report of cloud save data. */
    public static native void cloudDataReceived(int key, String data);

    public static boolean isSignedIn() {
        HostCalls.record("GameCenter.isSignedIn");
        return signedIn;
    }

    public static String getUserEmailAddress() {
        HostCalls.record("GameCenter.getUserEmailAddress");
        return email;
    }

    public static String getUserGPAuthToken() {
        HostCalls.record("GameCenter.getUserGPAuthToken");
        return token;
    }
}
