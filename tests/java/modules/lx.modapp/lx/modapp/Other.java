package lx.modapp;

/** A second class with a main method, run when the INI names it as module/class. */
public final class Other {
    private Other() {}

    public static void main(String[] args) {
        Main.report("Other", args);
    }
}
