package org.lacebloom.engine;

/**
 * The engine's renderer natives: what a host calls to drive the game. Touch coordinates are
 * pixels with the origin at the top-left; key codes 4 (back) and 82 (menu).
 */
public final class EngineRenderer {
    private EngineRenderer() {}

    public static native void nativeSetPaths(String resourceRoot, String writableDir);
    /** The drawing surface was created (again) with this size in pixels. */
    public static native void nativeInit(int width, int height);
    /** Draws one frame. */
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    /** Returns true when the game took the key. */
    public static native boolean nativeKeyDown(int keyCode);
}
