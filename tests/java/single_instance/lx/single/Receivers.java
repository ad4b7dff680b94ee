package lx.single;

/** What the receivers share: staying alive after main, reporting and hashing what arrived. */
final class Receivers {
    private Receivers() {}

    /** Keeps the VM running after main returns, as a user interface would. */
    static void stayAlive() {
        Thread keeper = new Thread(() -> {
            try {
                Thread.sleep(120_000);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        keeper.start();
        System.out.println("main");
        System.out.flush();
    }

    /** One line: "secondary N [arg]...". */
    static void report(String[] args) {
        StringBuilder line = new StringBuilder("secondary ").append(args.length).append(' ');
        for (String a : args) line.append('[').append(a).append(']');
        synchronized (System.out) {
            System.out.println(line);
            System.out.flush();
        }
    }

    /** String.hashCode's rule over every argument followed by a line feed. */
    static int hash(String[] args) {
        int h = 0;
        for (String a : args) {
            for (int i = 0; i < a.length(); ++i) h = 31 * h + a.charAt(i);
            h = 31 * h + '\n';
        }
        return h;
    }
}
