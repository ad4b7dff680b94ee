#!/usr/bin/env python3
"""The 64-bit launcher and the hand-off between the two launchers.

    python3 bench/x64_launcher.py [BUILD_DIR] [--runs N]

1. Process creation -> JNI_CreateJavaVM of the 64-bit launcher against the 64-bit minimal host
   (jvm_floor.exe), both with the x64 stand-in runtime, which records the time from its process's
   creation (GetProcessTimes) when JNI_CreateJavaVM is entered. Alternating runs, medians and the
   median of the per-run ratios.
2. The hand-off with the real VM: starting the 32-bit Sample.exe (its runtime is 64-bit, so it
   starts Sample64.exe) against starting Sample64.exe directly, each from its parent's CreateProcess
   to the first line the sample's main prints. Alternating runs, medians and the median of the
   per-run ratios.
3. The sizes of both executables.
Every program is started the same way, by a 64-bit parent (tests/programs/direct_start): Wine's
32-bit loader starts a 64-bit program only through start.exe, which brings up the window system
first. Runs of part 1 start --pause seconds (default 0.3) apart, as in launcher_overhead.py: a
start that overlaps Wine's tear-down of the previous process is delayed at random. A run that
fails or outlasts --timeout seconds ends the benchmark."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

from wine_timing import direct_parent, dos, last_startup, run_to_end, time_to_line


def time_to_main(command, timeout):
    return 1000.0 * time_to_line(command, b"Sample started", timeout=timeout, after=b"starting")


def ratios(name, first, second):
    return "   ratio %s: median of per-run ratios %.3f, of medians %.3f" % (
        name, statistics.median(a / b for a, b in zip(first, second)),
        statistics.median(first) / statistics.median(second))


def summary(name, values):
    return f"{name:>22}: median {statistics.median(values):8.2f} ms  min {min(values):8.2f}  max {max(values):8.2f}"


def stub_home(work, name, stub):
    home = os.path.join(work, name)
    os.makedirs(os.path.join(home, "jre", "bin", "server"))
    shutil.copy(stub, os.path.join(home, "jre", "bin", "server", "jvm.dll"))
    open(os.path.join(home, "jre", "bin", "java.dll"), "w").close()
    open(os.path.join(home, "app.jar"), "w").close()
    return home


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--pause", type=float, default=0.3, help="seconds between the runs of part 1")
    parser.add_argument("--timeout", type=float, default=120, help="seconds a single run may take")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    wine = os.path.join(build, "tests", "wine-run.sh")
    launcher32 = os.path.join(build, "src", "lxlauncher.exe")
    launcher64 = os.path.join(build, "x64", "src", "lxlauncher64.exe")
    floor64 = os.path.join(build, "x64", "tests", "programs", "jvm_floor", "jvm_floor.exe")
    stub64 = os.path.join(build, "x64", "tests", "stub_jvm", "jvm.dll")
    sample = os.path.join(build, "sample", "Sample")
    parent = direct_parent(build)
    for needed in (wine, launcher32, launcher64, floor64, stub64, parent, os.path.join(sample, "Sample64.exe")):
        if not os.path.exists(needed):
            sys.exit(f"missing {needed}: build the tree first (and the sample target)")

    work = os.path.join(build, "bench", "x64_launcher")
    shutil.rmtree(work, ignore_errors=True)
    app = stub_home(work, "launcher", stub64)
    shutil.copy(launcher64, os.path.join(app, "app.exe"))
    with open(os.path.join(app, "app.ini"), "w", newline="\r\n") as f:
        f.write("[Java Runtime Environment]\nMain Class=app.Main\n"
                "Virtual Machine Parameters=-Xmx50P -Dname=\"a b\"\n[Class Path]\nClass Path=*.jar\n")
    host = stub_home(work, "floor", stub64)
    launcher_cmd = [wine, parent, dos(os.path.join(app, "app.exe"))]
    floor_cmd = [wine, parent, dos(floor64), dos(os.path.join(host, "jre", "bin", "server", "jvm.dll")), "app/Main",
                 "-J-Djava.class.path=" + dos(os.path.join(host, "app.jar")), "-J-Xmx512m"]

    subprocess.run([wine, "--setup"], check=True, timeout=300)
    run_to_end(launcher_cmd, args.timeout, cwd=app)
    run_to_end(floor_cmd, args.timeout, cwd=host)
    launches, floors = [], []
    for _ in range(args.runs):
        time.sleep(args.pause)
        run_to_end(launcher_cmd, args.timeout, cwd=app)
        launches.append(last_startup(os.path.join(app, "jre", "bin", "server", "jvm.log")))
        time.sleep(args.pause)
        run_to_end(floor_cmd, args.timeout, cwd=host)
        floors.append(last_startup(os.path.join(host, "jre", "bin", "server", "jvm.log")))
    print(f"1. process creation -> JNI_CreateJavaVM, x64 stand-in runtime, {args.runs} runs each, alternating")
    print(summary("lxlauncher64.exe", launches))
    print(summary("64-bit minimal host", floors))
    print(ratios("launcher/host", launches, floors))

    direct_cmd = [wine, parent, dos(os.path.join(sample, "Sample64.exe")), "bench"]
    handoff_cmd = [wine, parent, dos(os.path.join(sample, "Sample.exe")), "bench"]
    time_to_main(direct_cmd, args.timeout)
    time_to_main(handoff_cmd, args.timeout)
    direct, handoff = [], []
    for _ in range(args.runs):
        handoff.append(time_to_main(handoff_cmd, args.timeout))
        direct.append(time_to_main(direct_cmd, args.timeout))
    print(f"2. process creation -> the sample's main, real 64-bit VM, {args.runs} runs each, alternating")
    print(summary("Sample.exe -> 64-bit", handoff))
    print(summary("Sample64.exe directly", direct))
    print(ratios("hand-off/direct", handoff, direct))

    print("3. executable sizes")
    for path in (launcher32, launcher64):
        print(f"   {os.path.basename(path)}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
