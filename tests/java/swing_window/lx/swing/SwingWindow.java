package lx.swing;

import java.awt.BorderLayout;
import java.awt.GraphicsEnvironment;
import java.awt.Toolkit;
import java.awt.geom.AffineTransform;
import javax.swing.BorderFactory;
import javax.swing.JButton;
import javax.swing.JCheckBox;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JTextField;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/** A small Swing window for looking at DPI scaling: shows itself for args[0] milliseconds, then exits. */
public final class SwingWindow {
    public static void main(String[] args) throws Exception {
        final int millis = args.length > 0 ? Integer.parseInt(args[0]) : 5000;
        SwingUtilities.invokeAndWait(() -> {
            AffineTransform scale = GraphicsEnvironment.getLocalGraphicsEnvironment().getDefaultScreenDevice()
                    .getDefaultConfiguration().getDefaultTransform();
            String facts = "toolkit " + Toolkit.getDefaultToolkit().getClass().getSimpleName()
                    + ", screen resolution " + Toolkit.getDefaultToolkit().getScreenResolution()
                    + " dpi, scale " + scale.getScaleX();
            System.out.println(facts);
            JFrame frame = new JFrame("Swing at the screen's DPI");
            JPanel panel = new JPanel(new BorderLayout(8, 8));
            panel.setBorder(BorderFactory.createEmptyBorder(12, 12, 12, 12));
            panel.add(new JLabel("<html>" + facts + "<br>os.name " + System.getProperty("os.name") + "</html>"),
                    BorderLayout.NORTH);
            panel.add(new JTextField("A text field, 12 pt"), BorderLayout.CENTER);
            JPanel buttons = new JPanel();
            buttons.add(new JCheckBox("Check box", true));
            buttons.add(new JButton("OK"));
            buttons.add(new JButton("Cancel"));
            panel.add(buttons, BorderLayout.SOUTH);
            frame.setContentPane(panel);
            frame.setSize(400, 180);
            frame.setLocation(40, 40);
            frame.setVisible(true);
            new Timer(millis, e -> System.exit(0)).start();
        });
    }
}
