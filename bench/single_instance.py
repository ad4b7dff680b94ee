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
import sys

from windows_driver import SOURCE, compile_driver, dos, run_driver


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
    stub = os.path.join(build, "tests", "stub_jvm", "jvm.dll")
    launcher = os.path.join(build, "src", "lxlauncher.exe")
    for needed in (stub, launcher):
        if not os.path.exists(needed):
            sys.exit(f"missing {needed}: build the tree first")

    work = os.path.join(build, "bench", "single_instance")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    driver = os.path.join(work, "single_instance_driver.exe")
    compile_driver(build, "single_instance_driver.cpp", driver)

    void_exe = layout(os.path.join(work, "void"), launcher, stub, "secondary_main=void\nmain_delay_ms=600000\n")
    handoff_exe = layout(os.path.join(work, "handoff"), launcher)
    log = os.path.join(work, "void", "jre", "bin", "client", "jvm.log")

    run_driver(build, driver, [dos(void_exe), dos(log), dos(handoff_exe), str(args.runs)])


if __name__ == "__main__":
    main()
