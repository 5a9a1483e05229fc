package org.lacebloom.test;

/** Test natives (tests/jvm/NativeProbe.cpp) that run the game's host wrappers by name. */
public final class NativeProbe {
    private NativeProbe() {}

    /** Runs a wrapper; "\\xNN" in an argument stands for the raw byte NN. */
    public static native String call(String wrapper, String[] args);
    /** Runs a wrapper that many times within one native call. */
    public static native void repeat(String wrapper, String[] args, int times);
    public static native boolean sameBufferTwice(boolean token);
    public static native void captureLog();
    public static native String[] takeLog();
    public static native String[] takeMessages();
    /** "seconds|frames|paused|has view|content scale" of the engine's director. */
    public static native String directorState();

    /** Loads the game library (its JNI_OnLoad runs) and then these natives. */
    public static void load() {
        System.load(System.getProperty("lacebloom.library"));
        System.load(System.getProperty("lacebloom.probe"));
        captureLog();
    }
}
