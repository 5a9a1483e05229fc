package org.lacebloom.test;

/**
 * The desktop player compiled into the test natives (tests/jvm/AutoplayProbe.cpp): it looks at
 * the running scene and decides touches, which Java then sends through the renderer natives.
 */
public final class AutoplayProbe {
    private AutoplayProbe() {}

    /** A new player for that many makeovers, at the desktop program's autoplay speed. */
    public static native void start(int makeovers, int speed);
    /**
     * One look at the scene (before the frame is drawn): the events decided, one a line, as
     * "begin|id|x|y", "move|id|x|y", "end|id|x|y" (window pixels, top-left origin) or "key|code".
     */
    public static native String step();
    public static native boolean finished();
    /** Why the play cannot go on; null while it can. */
    public static native String stuckReason();
    public static native int makeoversDone();
    /** The screens entered, in order, as "loading > play-game > ...". */
    public static native String screens();
}
