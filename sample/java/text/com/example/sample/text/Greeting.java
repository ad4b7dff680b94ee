package com.example.sample.text;

/** The sample's second jar: its text proves the wildcard class path found both jars. */
public final class Greeting {
    private Greeting() {}

    public static String line() {
        return "Hello from sample-text.jar";
    }
}
