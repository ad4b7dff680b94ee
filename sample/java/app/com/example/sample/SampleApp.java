package com.example.sample;

import com.example.sample.text.Greeting;

/** A small application as a vendor ships it: prints what it got and where it runs. */
public final class SampleApp {
    private SampleApp() {}

    public static void main(String[] args) {
        System.out.println("Sample started");
        System.out.println("Arguments (" + args.length + "):");
        for (String a : args) System.out.println("  [" + a + "]");
        System.out.println("java.version = " + System.getProperty("java.version"));
        System.out.println("java.vm.name = " + System.getProperty("java.vm.name"));
        System.out.println("os.arch = " + System.getProperty("os.arch"));
        System.out.println(Greeting.line());
    }
}
