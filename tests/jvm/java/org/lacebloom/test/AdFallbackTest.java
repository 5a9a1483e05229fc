package org.lacebloom.test;

import com.velkoapps.AdNetworks.AdsHandler;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.lacebloom.host.HostCalls;

/**
 * The default "game_start" fallback walk through a real VM: every interstitialFailedToLoad
 * report from Java reaches the mediation service, which at once makes the next Java calls (the
 * failure and request events, then the next network's pre-load) until the list is exhausted.
 */
public final class AdFallbackTest {
    private static final Checks checks = new Checks();
    private static final String EVENT = "AdsHandler.GASendEvent";

    /** One host report and the Java calls that must follow it. */
    private static final class Step {
        final int network;
        final String placement;
        final List<String> calls;
        final String failedLabel;
        final String requestedLabel;
        final String positionAfter;

        Step(int network, String placement, List<String> calls, String failedLabel,
                String requestedLabel, String positionAfter) {
            this.network = network;
            this.placement = placement;
            this.calls = calls;
            this.failedLabel = failedLabel;
            this.requestedLabel = requestedLabel;
            this.positionAfter = positionAfter;
        }
    }

    private static List<String> calls(String... methods) {
        return Arrays.asList(methods);
    }

    private static final Step[] WALK = {
        new Step(8, "game_start", calls(EVENT, EVENT, "AdsHandler.initHZInterstitial"),
                "Interstitial_Failed_AdMob", "Interstitial_Requested_Heyzap", "1"),
        // A late report from the network no longer in charge changes nothing.
        new Step(8, "game_start", calls(), null, null, "1"),
        // Heyzap is in charge of "game_start", not of "game_end".
        new Step(5, "game_end", calls(), null, null, "1"),
        new Step(5, "game_start",
                calls(EVENT, EVENT, "ChartboostBridge.setAppId", "ChartboostBridge.setAppSignature",
                        "ChartboostBridge.startSession", "ChartboostBridge.cacheInterstitial"),
                "Interstitial_Failed_Heyzap", "Interstitial_Requested_Chartboost", "2"),
        new Step(6, "game_start", calls(EVENT, EVENT), "Interstitial_Failed_Chartboost",
                "Interstitial_Requested_House Ads", "3"),
        new Step(6, "game_start", calls(), null, null, "3"),
    };

    private static String position() {
        return NativeProbe.call("positionForPlacement", new String[] {"game_start"});
    }

    public static void main(String[] argv) {
        NativeProbe.load();
        NativeProbe.call("VAS_Initialize", new String[0]);
        List<HostCalls.Call> everything = new ArrayList<>();
        for (int i = 0; i < WALK.length; i++) {
            Step step = WALK[i];
            String what = "step " + i + " (" + step.network + ", " + step.placement + ")";
            HostCalls.clear();
            AdsHandler.interstitialFailedToLoad(step.network, step.placement);
            List<HostCalls.Call> made = HostCalls.all();
            everything.addAll(made);
            List<String> methods = new ArrayList<>();
            for (HostCalls.Call call : made) methods.add(call.method);
            checks.equal(what + " Java calls", step.calls, methods);
            checks.equal(what + " position", step.positionAfter, position());
            if (step.failedLabel == null || !methods.equals(step.calls)) continue;
            checks.equal(what + " failure event",
                    Arrays.asList("Monetization", "Ad_Failed", step.failedLabel), made.get(0).args);
            checks.equal(what + " request event",
                    Arrays.asList("Monetization", "Ad_Requested", step.requestedLabel), made.get(1).args);
        }
        checks.equal("Heyzap pre-loads under its tag", "main_menu",
                firstArg(everything, "AdsHandler.initHZInterstitial"));
        checks.equal("Chartboost caches at the start location", "cb_rev_loop",
                firstArg(everything, "ChartboostBridge.cacheInterstitial"));
        checks.finish("AdFallbackTest");
    }

    private static Object firstArg(List<HostCalls.Call> calls, String method) {
        for (HostCalls.Call call : calls) {
            if (call.method.equals(method) && !call.args.isEmpty()) return call.args.get(0);
        }
        return null;
    }
}
