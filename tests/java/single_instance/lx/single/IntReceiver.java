package lx.single;

/** Answers a later start with the hash of its arguments. */
public final class IntReceiver {
    private IntReceiver() {}

    public static void main(String[] args) {
        Receivers.stayAlive();
    }

    public static int secondaryMain(String[] args) {
        Receivers.report(args);
        return Receivers.hash(args);
    }
}
