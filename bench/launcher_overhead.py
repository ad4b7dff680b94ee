#!/usr/bin/env python3
"""Launcher overhead: time from process creation to the stand-in runtime's JNI_CreateJavaVM,
side by side with the time from process creation to the entry of an empty Win32 program.

    python3 bench/launcher_overhead.py [BUILD_DIR] [--runs N]

Both figures are taken inside the processes (GetProcessTimes creation time against the current
time), so Wine's own start-up is in both and the difference is what the launcher adds before it
creates the VM: settings, runtime search, environment, library load, options and the JVM thread.
The two programs run alternately in the build tree's Wine prefix."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

from wine_timing import dos, last_startup


def summary(name, values):
    return f"{name:>10}: median {statistics.median(values):7.2f} ms  min {min(values):7.2f}  max {max(values):7.2f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=30)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    wine = os.path.join(build, "tests", "wine-run.sh")
    empty = os.path.join(build, "tests", "programs", "empty", "empty_program.exe")
    stub = os.path.join(build, "tests", "stub_jvm", "jvm.dll")
    launcher = os.path.join(build, "src", "lxlauncher.exe")
    for needed in (wine, empty, stub, launcher):
        if not os.path.exists(needed):
            sys.exit(f"missing {needed}: build the tree first")

    work = os.path.join(build, "bench", "launcher_overhead")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "jre", "bin", "client"))
    shutil.copy(launcher, os.path.join(work, "app.exe"))
    shutil.copy(stub, os.path.join(work, "jre", "bin", "client", "jvm.dll"))
    open(os.path.join(work, "jre", "bin", "java.dll"), "w").close()
    open(os.path.join(work, "app.jar"), "w").close()
    with open(os.path.join(work, "app.ini"), "w", newline="\r\n") as f:
        f.write("[Java Runtime Environment]\nMain Class=app.Main\n"
                "Virtual Machine Parameters=-Xmx50P -Dname=\"a b\"\n[Class Path]\nClass Path=*.jar\n")
    empty_log = os.path.join(work, "empty.log")
    vm_log = os.path.join(work, "jre", "bin", "client", "jvm.log")

    subprocess.run([wine, "--setup"], check=True)
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # One unmeasured start of each warms the prefix and the file cache.
    subprocess.run([wine, empty, dos(empty_log)], cwd=work, **quiet)
    subprocess.run([wine, os.path.join(work, "app.exe")], cwd=work, **quiet)
    empties, launches = [], []
    for _ in range(args.runs):
        if subprocess.run([wine, empty, dos(empty_log)], cwd=work, **quiet).returncode != 0:
            sys.exit("empty program failed")
        empties.append(last_startup(empty_log))
        if subprocess.run([wine, os.path.join(work, "app.exe")], cwd=work, **quiet).returncode != 0:
            sys.exit("launcher failed")
        launches.append(last_startup(vm_log))

    print(f"{args.runs} runs each, times from process creation")
    print(summary("empty exe", empties) + "   (entry)")
    print(summary("launcher", launches) + "   (JNI_CreateJavaVM entered)")
    ratio = statistics.median(launches) / statistics.median(empties)
    print(f"ratio of medians {ratio:.2f}, difference {statistics.median(launches) - statistics.median(empties):.2f} ms")


if __name__ == "__main__":
    main()
