#!/usr/bin/env python3
"""Time to the first window of a Swing program with the real runtime (the bridge runtime): from
process creation to the line that tests/java/swing's FirstWindow prints once its frame is open,
through the launcher and through the minimal host (tests/programs/jvm_floor) with the same class
path and heap. A start that only moves the display start-up from before the VM to the window
shows here, where the window is the end point.

    python3 bench/swing_first_window.py [BUILD_DIR] [--runs N] [--baseline OTHER_LAUNCHER.exe]

The programs run interleaved in the build tree's Wine prefix and display; --baseline adds another
launcher executable (for example the one before a change) to the same runs. A run that fails or
outlasts --timeout seconds ends the benchmark."""
import argparse
import os
import shutil
import statistics
import subprocess

from wine_timing import dos, require, time_to_line

MARKER = b"first window shown"
INI = ("[Java Runtime Environment]\r\nMain Class=lx.swing.FirstWindow\r\n"
       "Virtual Machine Parameters=-Xmx256m\r\n[Class Path]\r\nClass Path=lib\\*.jar\r\n")


def time_to_window(command, cwd, timeout):
    """Milliseconds from starting the command to the marker line on its standard output."""
    return time_to_line(command, MARKER, cwd, timeout) * 1000.0


def application(work, name, exe, runtime, jar):
    folder = os.path.join(work, name)
    shutil.copytree(runtime, os.path.join(folder, "jre"))
    os.makedirs(os.path.join(folder, "lib"))
    shutil.copy(jar, os.path.join(folder, "lib", "swing.jar"))
    if exe:
        shutil.copy(exe, os.path.join(folder, "app.exe"))
        with open(os.path.join(folder, "app.ini"), "w", newline="") as f:
            f.write(INI)
    return folder


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--baseline", help="another launcher executable measured in the same runs")
    parser.add_argument("--timeout", type=float, default=120, help="seconds a single run may take")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    wine = os.path.join(build, "tests", "wine-run.sh")
    runtime = os.path.join(build, "tests", "bridge_jvm", "runtime")
    jar = os.path.join(build, "tests", "bridge_jvm", "java", "swing.jar")
    floor = os.path.join(build, "tests", "programs", "jvm_floor", "jvm_floor.exe")
    launcher = os.path.join(build, "src", "lxlauncher.exe")
    require(wine, runtime, jar, floor, launcher, args.baseline)

    work = os.path.join(build, "bench", "swing_first_window")
    shutil.rmtree(work, ignore_errors=True)
    floor_folder = application(work, "floor", None, runtime, jar)
    cases = [("jvm_floor", [wine, floor, dos(os.path.join(floor_folder, "jre", "bin", "client", "jvm.dll")),
                            "lx.swing.FirstWindow",
                            "-J-Djava.class.path=" + dos(os.path.join(floor_folder, "lib", "swing.jar")),
                            "-J-Xmx256m"], floor_folder)]
    folder = application(work, "launcher", launcher, runtime, jar)
    cases.append(("launcher", [wine, os.path.join(folder, "app.exe")], folder))
    if args.baseline:
        folder = application(work, "baseline", args.baseline, runtime, jar)
        cases.append(("baseline", [wine, os.path.join(folder, "app.exe")], folder))

    subprocess.run([wine, "--setup"], check=True, timeout=300)
    times = {name: [] for name, _, _ in cases}
    for round_index in range(args.runs + 1):
        for name, command, cwd in cases:
            value = time_to_window(command, cwd, args.timeout)
            if round_index > 0:  # the first round warms the prefix and the file cache
                times[name].append(value)
    print(f"{args.runs} interleaved runs of each, ms from process start to the first Swing window")
    for name, values in times.items():
        print(f"  {name:>10}: median {statistics.median(values):7.1f} ms   min {min(values):7.1f}"
              f"   max {max(values):7.1f}")
    base = times["jvm_floor"]
    for name, values in times.items():
        if name != "jvm_floor":
            print(f"  {name} / jvm_floor: median {statistics.median(values) / statistics.median(base):.3f}"
                  f"   min {min(values) / min(base):.3f}")


if __name__ == "__main__":
    main()
