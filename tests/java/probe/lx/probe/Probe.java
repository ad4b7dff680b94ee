package lx.probe;

import java.lang.management.ManagementFactory;

/**
 * Reports to System.out what a host hands to main; -Dprobe=MODE picks extra behaviour:
 * extra, throw, exit:N, linger, stack, memory. -Dprobe.codepoints=true also prints each argument's
 * Unicode code points in hex, so that a character beyond U+FFFF shows as one.
 */
public final class Probe {
    private Probe() {}

    public static void main(String[] args) throws Exception {
        System.out.println("main");
        System.out.println("args=" + args.length);
        for (int i = 0; i < args.length; ++i) System.out.println("arg" + i + "=" + escape(args[i]));
        System.out.println("java.version=" + System.getProperty("java.version"));
        System.out.println("os.arch=" + System.getProperty("os.arch"));
        String mode = System.getProperty("probe", "");
        if (Boolean.getBoolean("probe.codepoints")) {
            for (int i = 0; i < args.length; ++i) {
                StringBuilder points = new StringBuilder();
                args[i].codePoints().forEach(
                        c -> points.append(points.length() == 0 ? "" : " ").append(Integer.toHexString(c)));
                System.out.println("codepoints" + i + "=" + points);
            }
        }
        if (mode.equals("extra")) {
            Object line = Class.forName("lx.probe.extra.Extra").getMethod("line").invoke(null);
            System.out.println("extra=" + line);
        } else if (mode.equals("throw")) {
            throw new IllegalStateException("probe failure");
        } else if (mode.startsWith("exit:")) {
            System.exit(Integer.parseInt(mode.substring(5)));
        } else if (mode.equals("linger")) {
            Thread worker = new Thread(() -> {
                sleep(1000);
                System.out.println("worker done");
            });
            worker.start();
            System.out.println("main returned");
        } else if (mode.equals("stack")) {
            System.out.println("vmargs=" + ManagementFactory.getRuntimeMXBean().getInputArguments());
            System.out.println("depth.main=" + depth());
            int[] small = new int[1];
            Thread t = new Thread(null, () -> small[0] = depth(), "small", 1 << 20);
            t.start();
            t.join();
            System.out.println("depth.1m=" + small[0]);
        } else if (mode.equals("memory")) {
            System.out.println("vmargs=" + ManagementFactory.getRuntimeMXBean().getInputArguments());
            System.out.println("maxMemory=" + Runtime.getRuntime().maxMemory());
        }
        System.out.flush();
    }

    private static String escape(String s) {
        StringBuilder b = new StringBuilder();
        for (char c : s.toCharArray()) {
            if (c >= 0x20 && c < 0x7f) b.append(c);
            else b.append(String.format("\\u%04x", (int) c));
        }
        return b.toString();
    }

    private static void sleep(long ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static int level;

    private static void recurse() {
        ++level;
        recurse();
    }

    /** Frames until the stack overflows: proportional to the thread's stack size. */
    private static int depth() {
        level = 0;
        try {
            recurse();
        } catch (StackOverflowError e) {
            // expected
        }
        return level;
    }
}
