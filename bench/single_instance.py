#!/usr/bin/env python3
"""Second-instance timings in single-instance mode.

    python3 bench/single_instance.py [BUILD_DIR] [--runs N]

Two figures, medians of N runs, taken by a small Windows driver with the performance counter:
- a second instance's time from CreateProcess to its end, against a running first instance (the
  launcher with the stand-in runtime) whose secondaryMain is the void variant;
- the hand-off: from the moment the reply is posted to the moment the second instance has ended.
  For this one the driver itself publishes the shared block and answers each request at once, so
  the figure holds only the second instance's reaction to the reply and its own end.
The driver is compiled here against the build's lxcore and runs in the build tree's Wine prefix."""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def dos(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def layout(folder, launcher, stub=None, control=""):
    os.makedirs(folder)
    shutil.copy(launcher, os.path.join(folder, "app.exe"))
    with open(os.path.join(folder, "app.ini"), "w", newline="\r\n") as f:
        f.write("[Java Runtime Environment]\nMain Class=app.Main\n[Class Path]\nClass Path=app.jar\n"
                "[Application]\nSingle Instance=yes\n")
    open(os.path.join(folder, "app.jar"), "w").close()
    if stub:
        vm = os.path.join(folder, "jre", "bin", "client")
        os.makedirs(vm)
        shutil.copy(stub, os.path.join(vm, "jvm.dll"))
        open(os.path.join(folder, "jre", "bin", "java.dll"), "w").close()
        with open(os.path.join(vm, "jvm.ini"), "w", newline="\r\n") as f:
            f.write("[jvm]\n" + control)
    return os.path.join(folder, "app.exe")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=50)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    wine = os.path.join(build, "tests", "wine-run.sh")
    stub = os.path.join(build, "tests", "stub_jvm", "jvm.dll")
    launcher = os.path.join(build, "src", "lxlauncher.exe")
    lxcore = os.path.join(build, "src", "liblxcore.a")
    for needed in (wine, stub, launcher, lxcore):
        if not os.path.exists(needed):
            sys.exit(f"missing {needed}: build the tree first")

    work = os.path.join(build, "bench", "single_instance")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    driver = os.path.join(work, "single_instance_driver.exe")
    subprocess.run(["i686-w64-mingw32-g++-posix", "-std=c++17", "-O2", "-DWIN32_LEAN_AND_MEAN", "-DNOMINMAX",
                    "-I" + os.path.join(SOURCE, "src"), os.path.join(HERE, "single_instance_driver.cpp"),
                    lxcore, "-static", "-Wl,--gc-sections", "-o", driver, "-lcomctl32", "-lshell32", "-lole32",
                    "-loleaut32", "-luuid", "-lgdi32", "-luser32", "-ladvapi32"], check=True)

    void_exe = layout(os.path.join(work, "void"), launcher, stub, "secondary_main=void\nmain_delay_ms=600000\n")
    handoff_exe = layout(os.path.join(work, "handoff"), launcher)
    log = os.path.join(work, "void", "jre", "bin", "client", "jvm.log")

    subprocess.run([wine, "--setup"], check=True)
    result = subprocess.run([wine, driver, dos(void_exe), dos(log), dos(handoff_exe), str(args.runs)],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    sys.stdout.write(result.stdout)
    sys.stderr.write(result.stderr)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
