package org.lacebloom.test;

import java.util.List;
import org.lacebloom.engine.EngineRenderer;
import org.lacebloom.host.HostCalls;

/**
 * Drives the game as a phone's host would, headless: paths, the surface, frames on the fixed
 * clock, touches, keys, pause and resume, and a re-created surface.
 */
public final class GameLifecycleTest {
    private static final Checks checks = new Checks();

    private static String[] state() {
        return NativeProbe.directorState().split("\\|");
    }

    private static void render(int frames) {
        for (int i = 0; i < frames; i++) EngineRenderer.nativeRender();
    }

    public static void main(String[] argv) {
        NativeProbe.load();
        final double step = Double.parseDouble(System.getenv("LACEBLOOM_FIXED_DT"));
        EngineRenderer.nativeSetPaths(System.getProperty("lacebloom.resources"),
                System.getProperty("lacebloom.work"));
        checks.equal("no view before the surface", "0", state()[3]);

        EngineRenderer.nativeInit(720, 1280);
        String[] launched = state();
        checks.equal("view after the surface", "1", launched[3]);
        checks.equal("content scale for 1280 pixels", "0.8000", launched[4]);
        List<HostCalls.Call> start = HostCalls.of("AdsHandler.GAStartServices");
        checks.equal("analytics started once", 1, start.size());
        if (start.size() == 1) {
            checks.isTrue("tracking id " + start.get(0).args,
                    String.valueOf(start.get(0).args.get(0)).matches("UA-\\d{8}-\\d{2}"));
        }

        String[] before = state();
        render(180);
        String[] after = state();
        checks.equal("frames rendered", Long.parseLong(before[1]) + 180, Long.parseLong(after[1]));
        double advanced = Double.parseDouble(after[0]) - Double.parseDouble(before[0]);
        checks.isTrue("clock advanced by exactly 180 fixed steps (" + advanced + ")",
                Math.abs(advanced - 180 * (double) (float) step) < 1e-5);

        EngineRenderer.nativeTouchesBegin(1, 360, 640);
        EngineRenderer.nativeTouchesMove(new int[] {1}, new float[] {370}, new float[] {650});
        EngineRenderer.nativeTouchesEnd(1, 370, 650);
        EngineRenderer.nativeTouchesBegin(2, 100, 100);
        EngineRenderer.nativeTouchesCancel(new int[] {2, 9}, new float[] {100, 1}, new float[] {100});
        EngineRenderer.nativeTouchesMove(null, null, null);
        EngineRenderer.nativeKeyDown(82);
        render(10);

        EngineRenderer.nativeOnPause();
        checks.equal("paused in the background", "1", state()[2]);
        render(5);
        EngineRenderer.nativeOnResume();
        checks.equal("running again in the foreground", "0", state()[2]);

        // The context was lost and a new surface made: restore, not a second launch.
        EngineRenderer.nativeInit(720, 1280);
        render(10);
        checks.equal("analytics still started once", 1, HostCalls.of("AdsHandler.GAStartServices").size());
        checks.equal("content scale kept", "0.8000", state()[4]);
        checks.finish("GameLifecycleTest");
    }
}
