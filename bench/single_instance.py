#!/usr/bin/env python3
"""Second-instance timings in single-instance mode, beside plain starts.

    python3 bench/single_instance.py [BUILD_DIR] [--runs N] [--launcher EXE] [--timeout SECONDS]

Figures, medians of N runs, taken by a small Windows driver with the performance counter:
- a second instance's time from CreateProcess to its end, against a running first instance (the
  launcher with the stand-in runtime) whose secondaryMain is the void variant;
- in the same rounds, a plain start (no single-instance mode) of the same launcher and runtime:
  process creation to JNI_CreateJavaVM (the stand-in's startup_us) and CreateProcess to its end;
  and the ratio of the second start's time to the plain start's time to JNI_CreateJavaVM;
- the hand-off: the driver itself plays the running instance and answers each request at once, so
  it times the second instance's way to its request, and from the answer to its end.
--launcher times another launcher executable (say one of an earlier tree) in the first two; the
hand-off is then left out, as it speaks this tree's channel. The driver is compiled here against
the build's lxcore and runs in the build tree's Wine prefix. Every wait in the driver has a limit,
and the whole run one more (--timeout): a run that hangs fails with a message and exit code 1."""
import argparse
import os
import shutil

from windows_driver import SOURCE, compile_driver, dos, run_driver
from wine_timing import require


def layout(folder, launcher, stub=None, control="", single_instance=True):
    os.makedirs(folder)
    shutil.copy(launcher, os.path.join(folder, "app.exe"))
    with open(os.path.join(folder, "app.ini"), "w", newline="\r\n") as f:
        f.write("[Java Runtime Environment]\nMain Class=app.Main\n[Class Path]\nClass Path=app.jar\n"
                + ("[Application]\nSingle Instance=yes\n" if single_instance else ""))
    open(os.path.join(folder, "app.jar"), "w").close()
    if stub:
        vm = os.path.join(folder, "jre", "bin", "client")
        os.makedirs(vm)
        shutil.copy(stub, os.path.join(vm, "jvm.dll"))
        open(os.path.join(folder, "jre", "bin", "java.dll"), "w").close()
        with open(os.path.join(vm, "jvm.ini"), "w", newline="\r\n") as f:
            f.write("[jvm]\n" + control)
    return os.path.join(folder, "app.exe")


def vm_log(folder):
    return os.path.join(folder, "jre", "bin", "client", "jvm.log")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--launcher", help="the launcher to time (default: the build's)")
    parser.add_argument("--timeout", type=int, default=1200, help="limit for the whole run, in seconds")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    stub = os.path.join(build, "tests", "stub_jvm", "jvm.dll")
    own = os.path.join(build, "src", "lxlauncher.exe")
    launcher = os.path.abspath(args.launcher) if args.launcher else own
    require(stub, own, launcher)

    work = os.path.join(build, "bench", "single_instance")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    driver = os.path.join(work, "single_instance_driver.exe")
    compile_driver(build, "single_instance_driver.cpp", driver)

    void_exe = layout(os.path.join(work, "void"), launcher, stub, "secondary_main=void\nmain_delay_ms=600000\n")
    plain_exe = layout(os.path.join(work, "plain"), launcher, stub, single_instance=False)
    handoff = dos(layout(os.path.join(work, "handoff"), launcher)) if launcher == own else "-"
    print(f"launcher: {launcher}")
    run_driver(build, driver, [dos(void_exe), dos(vm_log(os.path.join(work, "void"))), dos(plain_exe),
                               dos(vm_log(os.path.join(work, "plain"))), handoff, str(args.runs)],
               timeout=args.timeout)


if __name__ == "__main__":
    main()
