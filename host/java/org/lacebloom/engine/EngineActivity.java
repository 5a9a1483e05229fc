package org.lacebloom.engine;

import org.lacebloom.host.HostCalls;

/** The engine's activity: opens links for the game (recorded here; nothing is launched). */
public final class EngineActivity {
    private EngineActivity() {}

    public static void openURL(String url) {
        HostCalls.record("EngineActivity.openURL", url);
    }
}
