package lx.swing;

import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.SwingUtilities;

/** Opens one Swing window and, once it is on the screen, says so on standard output and ends. */
public final class FirstWindow {
    private FirstWindow() {}

    public static void main(String[] args) {
        SwingUtilities.invokeLater(() -> {
            JFrame frame = new JFrame("First window");
            frame.add(new JLabel("Started"));
            frame.setSize(320, 120);
            frame.addWindowListener(new WindowAdapter() {
                @Override
                public void windowOpened(WindowEvent event) {
                    System.out.println("first window shown");
                    System.out.flush();
                    System.exit(0);
                }
            });
            frame.setVisible(true);
        });
    }
}
