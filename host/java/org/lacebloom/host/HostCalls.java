package org.lacebloom.host;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/** Every call the game made into the recording host classes, in order. */
public final class HostCalls {
    /** One call: "Class.method" and its arguments as Java received them (boxed). */
    public static final class Call {
        public final String method;
        public final List<Object> args;

        Call(String method, Object[] args) {
            this.method = method;
            this.args = Collections.unmodifiableList(new ArrayList<>(Arrays.asList(args)));
        }

        @Override
        public String toString() {
            return method + args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void record(String method, Object... args) {
        calls.add(new Call(method, args));
    }

    public static synchronized List<Call> all() {
        return new ArrayList<>(calls);
    }

    /** The calls of one "Class.method", in order. */
    public static synchronized List<Call> of(String method) {
        List<Call> found = new ArrayList<>();
        for (Call call : calls) {
            if (call.method.equals(method)) found.add(call);
        }
        return found;
    }

    public static synchronized void clear() {
        calls.clear();
    }
}
