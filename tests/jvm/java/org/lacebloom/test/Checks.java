package org.lacebloom.test;

import java.util.Objects;

/** Collects failed expectations; finish() prints them and sets the exit status. */
final class Checks {
    private int passed = 0;
    private int failed = 0;

    void equal(String what, Object expected, Object actual) {
        if (Objects.equals(expected, actual)) {
            passed++;
        } else {
            failed++;
            System.out.println("FAIL " + what + ": expected <" + expected + "> but got <" + actual + ">");
        }
    }

    void isTrue(String what, boolean condition) {
        equal(what, true, condition);
    }

    void finish(String name) {
        System.out.println(name + ": " + passed + " checks passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
