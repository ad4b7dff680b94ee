package lx.probe.extra;

/** Lives in a jar of its own, so that loading it proves the second jar is on the class path. */
public final class Extra {
    private Extra() {}

    public static String line() {
        return "extra jar loaded";
    }
}
