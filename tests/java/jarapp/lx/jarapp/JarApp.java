package lx.jarapp;

import java.lang.reflect.Field;

/**
 * Started through its jar's manifest alone: reports what it received and what the manifest gave it,
 * the class of its Class-Path jar and reflective access into java.lang (Add-Opens).
 */
public final class JarApp {
    private JarApp() {}

    public static void main(String[] args) throws Exception {
        System.out.println("main " + JarApp.class.getName());
        System.out.println("args=" + String.join("|", args));
        System.out.println("command=" + System.getProperty("sun.java.command"));
        System.out.println("launcher=" + System.getProperty("sun.java.launcher"));
        System.out.println("class.path=" + System.getProperty("java.class.path"));
        Object line = Class.forName("lx.probe.extra.Extra").getMethod("line").invoke(null);
        System.out.println("extra=" + line);
        System.out.println("opens=" + reflectIntoString());
        System.out.flush();
    }

    /** The private field of a String: readable only when java.lang is open to this class. */
    private static String reflectIntoString() {
        try {
            Field value = String.class.getDeclaredField("value");
            value.setAccessible(true);
            return value.get("text") != null ? "granted" : "empty";
        } catch (ReflectiveOperationException | RuntimeException e) {
            return "denied " + e.getClass().getName();
        }
    }
}
