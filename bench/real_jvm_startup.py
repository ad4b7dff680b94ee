#!/usr/bin/env python3
"""Start-up time of the sample application with the real 64-bit VM (the bridge runtime), from
process creation to the first line its main prints: through the 64-bit launcher (Sample64.exe,
which shows the sample's splash picture), through the same launcher with -nosplash, and through the
64-bit minimal host program that only loads the same jvm.dll, creates the VM with the same options
and calls the same main with the same arguments in the same working directory (the floor), and
through that host showing the same picture in a popup window of a thread it starts beside the VM's
creation (the floor of a splash: the window system's start-up and one window, and no more).

    python3 bench/real_jvm_startup.py [BUILD_DIR] [--runs N] [--timeout SECONDS]

All four are started the same way, by a 64-bit parent program (tests/programs/direct_start), and
timed from its CreateProcess to the line on the program's output. They run interleaved in
the same Wine prefix and display, after one warming round. The result: the median of each, and the
medians of the per-round ratios splash / floor, no splash / floor, splash / no splash (what the
splash costs on the way to main), floor splash / floor (what the same splash costs the minimal host)
and splash / floor splash. A run that fails or outlasts --timeout seconds ends the
benchmark."""
import argparse
import os
import statistics
import subprocess
import sys

from wine_timing import direct_parent, dos, require, summary, time_to_line


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default=os.path.join(here, "..", "build"))
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--timeout", type=float, default=120, help="seconds a single run may take")
    args = ap.parse_args()

    build = os.path.abspath(args.build)
    run = os.path.join(build, "tests", "wine-run.sh")
    sample = os.path.join(build, "sample", "Sample")
    floor = os.path.join(build, "x64", "tests", "programs", "jvm_floor", "jvm_floor.exe")
    parent = direct_parent(build)
    # The sample's picture is drawn at build time, only where ImageMagick's convert is installed.
    require(run, floor, parent, os.path.join(sample, "Sample64.exe"), os.path.join(sample, "splash.bmp"))
    # The floor gets what the launcher gives the VM: the same jars, heap size and arguments
    # (Sample.ini's "Cmd" words included), in the folder "Override WorkingDir" makes current.
    arguments = ["bench", "--from-ini", "two words"]
    class_path = ";".join(dos(os.path.join(sample, "lib", j)) for j in ("sample.jar", "sample-text.jar"))
    floor_command = [dos(floor), dos(os.path.join(sample, "jre", "bin", "server", "jvm.dll")),
                     "com.example.sample.SampleApp"]
    floor_options = ["-J-Djava.class.path=" + class_path, "-J-Xmx256m"] + arguments
    cases = [
        ("splash", [dos(os.path.join(sample, "Sample64.exe")), "bench"]),
        ("no splash", [dos(os.path.join(sample, "Sample64.exe")), "bench", "-nosplash"]),
        ("floor", floor_command + floor_options),
        ("floor splash", floor_command + ["-S" + dos(os.path.join(sample, "splash.bmp"))] + floor_options),
    ]

    subprocess.run([run, "--setup"], check=True, timeout=300)
    times = {name: [] for name, _ in cases}
    for round_index in range(args.runs + 1):
        for name, command in cases:
            value = 1000 * time_to_line([run, parent] + command, b"Sample started", cwd=sample, timeout=args.timeout,
                                        after=b"starting")
            if round_index > 0:  # the first round warms the file cache
                times[name].append(value)
    print("runs: %d each, interleaved; ms from process creation to the sample's main" % args.runs)
    for name, values in times.items():
        print(summary(name, values))
    for first, second in (("splash", "floor"), ("no splash", "floor"), ("splash", "no splash"),
                          ("floor splash", "floor"), ("splash", "floor splash")):
        ratios = [a / b for a, b in zip(times[first], times[second])]
        print("ratio %s / %s: per round median %.3f, of medians %.3f" %
              (first, second, statistics.median(ratios),
               statistics.median(times[first]) / statistics.median(times[second])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
