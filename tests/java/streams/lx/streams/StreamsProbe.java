package lx.streams;

/**
 * The first argument picks what main does: "print" writes a line to each stream, "overlap" writes
 * a long text to System.out and a short one to System.err, "npe" prints the stack trace of a
 * NullPointerException and a marker to System.out, starts a worker that outlives main, and lets
 * that exception escape from main. The worker prints "worker done" after a moment or, when a second
 * argument names a file, once that file exists.
 */
public final class StreamsProbe {
    private StreamsProbe() {}

    public static void main(String[] args) {
        String mode = args.length > 0 ? args[0] : "";
        if (mode.equals("print")) {
            System.out.println("to out");
            System.err.println("to err");
        } else if (mode.equals("overlap")) {
            System.out.print("OUTPUT-LINE-LONG");
            System.out.flush();
            System.err.print("ERR");
            System.err.flush();
        } else if (mode.equals("npe")) {
            NullPointerException failure = failure();
            failure.printStackTrace(System.out);
            System.out.println("--end of trace--");
            System.out.flush();
            java.io.File release = args.length > 1 ? new java.io.File(args[1]) : null;
            Thread worker = new Thread(() -> {
                try {
                    Thread.sleep(1500);
                    while (release != null && !release.exists()) Thread.sleep(20);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
                System.out.println("worker done");
                System.out.flush();
            });
            worker.start();
            throw failure;
        }
    }

    private static NullPointerException failure() {
        try {
            length(null);
        } catch (NullPointerException e) {
            return e;
        }
        return null;
    }

    private static int length(String text) {
        return text.length();
    }
}
