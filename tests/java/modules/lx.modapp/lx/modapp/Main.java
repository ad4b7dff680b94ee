package lx.modapp;

import lx.modlib.Greeting;

/**
 * The main class of module lx.modapp (its descriptor names it): reports the module it runs in, the
 * properties that name the command and the main class, its arguments and the second module.
 */
public final class Main {
    private Main() {}

    public static void main(String[] args) {
        report("Main", args);
    }

    static void report(String which, String[] args) {
        System.out.println("main " + which + " in " + Main.class.getModule().getName());
        System.out.println("layer=" + (ModuleLayer.boot().findModule("lx.modapp").isPresent() ? "boot" : "other"));
        System.out.println("args=" + String.join("|", args));
        System.out.println("command=" + System.getProperty("sun.java.command"));
        System.out.println("main.class=" + System.getProperty("jdk.module.main.class"));
        System.out.println("greeting=" + Greeting.text());
        System.out.println("java.sql=" + ModuleLayer.boot().findModule("java.sql").isPresent());
        System.out.flush();
    }
}
