package lx.modlib;

/** The second module: only reachable when the module system resolved it from the module path. */
public final class Greeting {
    private Greeting() {}

    public static String text() {
        return "from " + Greeting.class.getModule().getName();
    }
}
