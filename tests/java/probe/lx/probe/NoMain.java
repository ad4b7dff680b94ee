package lx.probe;

/** A main class without a static main(String[]). */
public class NoMain {
    public void main(String[] args) {}
}
