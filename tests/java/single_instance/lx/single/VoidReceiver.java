package lx.single;

/** Takes a later start's arguments without an answer. */
public final class VoidReceiver {
    private VoidReceiver() {}

    public static void main(String[] args) {
        Receivers.stayAlive();
    }

    public static void secondaryMain(String[] args) {
        Receivers.report(args);
    }
}
