package org.lacebloom.test;

import com.velkoapps.AdNetworks.AdsHandler;

/**
 * Without the games-service class and the engine activity, and with a partial AdsHandler, every
 * wrapper gives its silent default (false, 0, " ") and the VM goes on.
 */
public final class MissingHostTest {
    public static void main(String[] argv) {
        NativeProbe.load();
        Checks checks = new Checks();
        String[] none = new String[0];
        Object[][] defaults = {
            {"isSignedIn", none, "false"},                                   // class missing
            {"getUserEmailAddress", none, " "},
            {"getUserGPAuthToken", none, " "},
            {"ReturnNetworkStatus", none, "0"},                              // other return type
            {"VAS_isApplicationInstalled", new String[] {"com.a.b"}, "false"},  // host threw
            {"viralNewsletter", none, null},                                 // method missing
            {"IM_initBanenr", new String[] {"im", "5"}, null},
            {"openURL", new String[] {"https://example.com"}, null},         // class missing
            {"CB::showMoreApps", none, null},
        };
        for (Object[] d : defaults) {
            checks.equal(d[0] + " without a host", d[2], NativeProbe.call((String) d[0], (String[]) d[1]));
        }
        // The bridge still reaches what is there, so nothing was left pending by the misses.
        NativeProbe.call("GA_sendEvent", new String[] {"c", "a", "l"});
        checks.equal("present method still called", 1, AdsHandler.sendEventCalls);
        checks.finish("MissingHostTest");
    }
}
