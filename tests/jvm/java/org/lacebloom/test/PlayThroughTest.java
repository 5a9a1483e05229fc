package org.lacebloom.test;

import com.velkoapps.AdNetworks.AdsHandler;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.lacebloom.engine.EngineRenderer;
import org.lacebloom.host.HostCalls;

/**
 * A whole makeover through the real JVM host: Java loads the library, hands it its folders,
 * makes the surface and renders every frame on the fixed clock; the desktop player decides the
 * touches from the live scene, and Java sends each one through the renderer natives. Offline,
 * so the game plays from its packaged ad answer and nothing leaves the machine.
 */
public final class PlayThroughTest {
    private static final Checks checks = new Checks();
    // About twice what a makeover takes at autoplay speed 4 (a little over the player's own
    // 90 s without progress), so that a play that goes round in circles ends within a minute.
    private static final int MAX_FRAMES = 6000;
    private static final String WHOLE_MAKEOVER = "loading > play-game > main menu > character selection > "
            + "facial > makeup > dress-up > final > character selection";

    private static final String SCREEN = "AdsHandler.GASendScreenMeasure";
    private static final String EVENT = "AdsHandler.GASendEvent";

    private static String call(String method, String... args) {
        return method + Arrays.asList(args);
    }

    /** Screen views and the events the player's taps cause, in the order a child meets them. */
    private static final List<String> PLAY = Arrays.asList(
            "AdsHandler.GAStartServices",
            call(SCREEN, "Home Screen"),
            call(SCREEN, "CrossPromoX Scene"),
            call(EVENT, "CrossPromoX", "Scene>PlayNow", "Clicked"),
            call(EVENT, "Game_Play", "Button", "Play"),
            call(SCREEN, "Character Selection"),
            call(EVENT, "Game_Play", "Selection", "GirlOne"),
            call(SCREEN, "Makeup Screen"),
            call(SCREEN, "Makeup Screen"),
            call(EVENT, "Engagement", "Button", "shirt"),
            call(EVENT, "Engagement", "Button", "jeans"),
            call(EVENT, "Engagement", "Button", "shoe"),
            call(SCREEN, "Makeover Screen"),
            call(SCREEN, "Final Screen"),
            call(EVENT, "Networking", "Button", "Replay"),
            call(SCREEN, "Character Selection"));

    /** "game_start": pre-loaded at launch, shown once the girl is chosen (AdMob leads offline). */
    private static final List<String> GAME_START = Arrays.asList(
            call(EVENT, "Monetization", "Ad_Requested", "Interstitial_Requested_AdMob"),
            call(SCREEN, "Character Selection"),
            call(EVENT, "Monetization", "Ad_Served", "Interstitial_Served_AdMob"),
            call("AdsHandler.adMobPresentInterstaial"),
            call(SCREEN, "Final Screen"));

    /** "game_end": Chartboost caches at launch and shows on the final screen, before Replay. */
    private static final List<String> GAME_END = Arrays.asList(
            call(EVENT, "CrossPromotion", "Ad_Requested", "Interstitial_Requested_Chartboost"),
            call("ChartboostBridge.cacheInterstitial", "cb_end_loop"),
            call(SCREEN, "Final Screen"),
            call(EVENT, "CrossPromotion", "Ad_Served", "Interstitial_Served_Chartboost"),
            call("ChartboostBridge.showInterstitial", "cb_end_loop"),
            call(EVENT, "Networking", "Button", "Replay"));

    /** Host calls the player's taps never ask for: no share, photo, rating or link. */
    private static final List<String> NEVER = Arrays.asList("AdsHandler.viralShare",
            "AdsHandler.saveScreenshotToGallery", "AdsHandler.rateApp", "EngineActivity.openURL");

    private static float number(String text) {
        return Float.parseFloat(text);
    }

    /** Sends one event of the player through the renderer natives. */
    private static void send(String event) {
        String[] f = event.split("\\|");
        switch (f[0]) {
            case "begin":
                EngineRenderer.nativeTouchesBegin(Integer.parseInt(f[1]), number(f[2]), number(f[3]));
                break;
            case "move":
                EngineRenderer.nativeTouchesMove(new int[] {Integer.parseInt(f[1])},
                        new float[] {number(f[2])}, new float[] {number(f[3])});
                break;
            case "end":
                EngineRenderer.nativeTouchesEnd(Integer.parseInt(f[1]), number(f[2]), number(f[3]));
                break;
            case "key":
                EngineRenderer.nativeKeyDown(Integer.parseInt(f[1]));
                break;
            default:
                throw new IllegalArgumentException("unknown player event " + event);
        }
    }

    /** Whether `expected` occurs within `calls` in this order (an entry without "[" names a method). */
    private static boolean inOrder(List<HostCalls.Call> calls, List<String> expected) {
        int next = 0;
        for (HostCalls.Call c : calls) {
            if (next == expected.size()) break;
            String want = expected.get(next);
            if (want.contains("[") ? want.equals(c.toString()) : want.equals(c.method)) next++;
        }
        if (next < expected.size()) System.out.println("missing in order: " + expected.get(next));
        return next == expected.size();
    }

    public static void main(String[] argv) throws IOException {
        AdsHandler.networkStatus = 0;
        NativeProbe.load();
        String work = System.getProperty("lacebloom.work");
        EngineRenderer.nativeSetPaths(System.getProperty("lacebloom.resources"), work);
        EngineRenderer.nativeInit(540, 960);
        AutoplayProbe.start(1, 4);

        int frames = 0;
        long events = 0;
        while (frames < MAX_FRAMES && !AutoplayProbe.finished() && AutoplayProbe.stuckReason() == null) {
            String decided = AutoplayProbe.step();
            if (!decided.isEmpty()) {
                for (String event : decided.split("\n")) {
                    send(event);
                    events++;
                }
            }
            EngineRenderer.nativeRender();
            frames++;
        }
        System.out.println("played " + frames + " frames, " + events + " touch and key events");

        checks.equal("not stuck", null, AutoplayProbe.stuckReason());
        checks.isTrue("finished within " + MAX_FRAMES + " frames", AutoplayProbe.finished());
        checks.equal("makeovers done", 1, AutoplayProbe.makeoversDone());
        checks.equal("screens", WHOLE_MAKEOVER, AutoplayProbe.screens());

        List<HostCalls.Call> calls = HostCalls.all();
        boolean play = inOrder(calls, PLAY), gameStart = inOrder(calls, GAME_START), gameEnd = inOrder(calls, GAME_END);
        checks.isTrue("screen views and play events in order", play);
        checks.isTrue("game_start interstitial path", gameStart);
        checks.isTrue("game_end interstitial path", gameEnd);
        if (!(play && gameStart && gameEnd)) {
            for (HostCalls.Call c : calls) System.out.println("host call " + c);
        }
        List<HostCalls.Call> start = HostCalls.of("AdsHandler.GAStartServices");
        checks.equal("analytics started once", 1, start.size());
        checks.equal("game_start shown once", 1, HostCalls.of("AdsHandler.adMobPresentInterstaial").size());
        checks.equal("game_end shown once", 1, HostCalls.of("ChartboostBridge.showInterstitial").size());
        for (String method : NEVER) checks.equal(method + " calls", 0, HostCalls.of(method).size());
        checks.isTrue("reachability asked", !HostCalls.of("AdsHandler.NetworkIsPresent").isEmpty());

        // What the child did is kept in the folder the host handed over.
        List<String> settings = Files.readAllLines(Paths.get(work, "settings.txt"), StandardCharsets.UTF_8);
        checks.isTrue("privacy acceptance saved", settings.contains("VelkoPrivacyPolicy\ttrue"));
        checks.isTrue("first session over", settings.contains("isAfterFirstSession\ttrue"));
        checks.finish("PlayThroughTest");
    }
}
