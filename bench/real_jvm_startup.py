#!/usr/bin/env python3
"""Start-up time of the sample application with the real 64-bit VM (the bridge runtime), from
process creation to the first line its main prints, through the 64-bit launcher (Sample64.exe) and
through the 64-bit minimal host program that only loads the same jvm.dll, creates the VM and calls
the same main (the floor).

    python3 bench/real_jvm_startup.py [BUILD_DIR] [--runs N]

Both programs run alternately in the same Wine prefix and display; the result is the median of
each and the median of the per-pair ratios launcher / floor."""
import argparse
import os
import statistics
import subprocess
import sys

from wine_timing import dos, time_to_line


def time_to_main(command):
    """Seconds from process creation to the sample's first line."""
    return time_to_line(command, b"Sample started")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default=os.path.join(here, "..", "build"))
    ap.add_argument("--runs", type=int, default=15)
    args = ap.parse_args()

    run = os.path.join(args.build, "tests", "wine-run.sh")
    sample = os.path.join(args.build, "sample", "Sample")
    floor = os.path.join(args.build, "x64", "tests", "programs", "jvm_floor", "jvm_floor.exe")
    # The floor gets what the launcher gives the VM: the same jars, heap size and arguments
    # (Sample.ini's "Cmd" words included).
    arguments = ["bench", "--from-ini", "two words"]
    class_path = ";".join(dos(os.path.join(sample, "lib", j)) for j in ("sample.jar", "sample-text.jar"))
    launcher_cmd = [run, os.path.join(sample, "Sample64.exe"), "bench"]
    floor_cmd = [run, floor, dos(os.path.join(sample, "jre", "bin", "server", "jvm.dll")),
                 "com.example.sample.SampleApp", "-J-Djava.class.path=" + class_path, "-J-Xmx256m"] + arguments

    subprocess.run([run, "--setup"], check=True)
    time_to_main(launcher_cmd)  # warm the file cache for both
    time_to_main(floor_cmd)
    launcher, floor_times = [], []
    for _ in range(args.runs):
        launcher.append(time_to_main(launcher_cmd))
        floor_times.append(time_to_main(floor_cmd))
    ratios = [l / f for l, f in zip(launcher, floor_times)]
    print("runs: %d each, alternating" % args.runs)
    print("launcher to main: median %.1f ms (min %.1f, max %.1f)" %
          (1000 * statistics.median(launcher), 1000 * min(launcher), 1000 * max(launcher)))
    print("floor to main:    median %.1f ms (min %.1f, max %.1f)" %
          (1000 * statistics.median(floor_times), 1000 * min(floor_times), 1000 * max(floor_times)))
    print("ratio launcher/floor: median %.3f" % statistics.median(ratios))
    return 0


if __name__ == "__main__":
    sys.exit(main())
