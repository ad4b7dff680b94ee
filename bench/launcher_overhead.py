#!/usr/bin/env python3
"""Launcher overhead: time from process creation to JNI_CreateJavaVM of the stand-in runtime,
through the launcher and through the minimal host (tests/programs/jvm_floor), which only loads
the same jvm.dll and calls JNI_CreateJavaVM on a thread with the same options.

    python3 bench/launcher_overhead.py [BUILD_DIR] [--runs N] [--baseline OTHER_LAUNCHER.exe]

Both figures are taken inside the process by the stand-in (GetProcessTimes creation time against
the current time on entry to JNI_CreateJavaVM), so Wine's own start-up is in both and the
difference is what the launcher adds before it creates the VM. The programs run interleaved in
one Wine prefix, once with the build tree's display and once without any (LX_NO_DISPLAY), so that
a start which brings up the display shows in the first set only. --baseline adds another
launcher executable (for example the one before a change) to the same interleaved runs.

Each run starts --pause seconds (default 0.3) after the previous one has ended: Wine is still
tearing the previous process down for a while, and a start that overlaps it takes a random
10-40 ms longer, which buries a difference of a millisecond or two in noise (--pause 0 shows it).
Besides the medians and minimums the runs give the median of the per-round ratios."""
import os
import shutil
import statistics
import subprocess
import time

from wine_timing import dos, last_startup, run_to_end, stand_in_benchmark, summary

INI = ("[Java Runtime Environment]\r\nMain Class=app.Main\r\n"
       "Virtual Machine Parameters=-Xmx50P -Dname=\"a b\"\r\n[Class Path]\r\nClass Path=*.jar\r\n")


def install_runtime(folder, stub):
    os.makedirs(os.path.join(folder, "jre", "bin", "client"))
    shutil.copy(stub, os.path.join(folder, "jre", "bin", "client", "jvm.dll"))
    open(os.path.join(folder, "jre", "bin", "java.dll"), "w").close()
    open(os.path.join(folder, "app.jar"), "w").close()
    return os.path.join(folder, "jre", "bin", "client")


def launcher_case(work, name, exe, stub):
    folder = os.path.join(work, name)
    library_folder = install_runtime(folder, stub)
    shutil.copy(exe, os.path.join(folder, "app.exe"))
    with open(os.path.join(folder, "app.ini"), "w", newline="") as f:
        f.write(INI)
    return name, [os.path.join(folder, "app.exe")], folder, os.path.join(library_folder, "jvm.log")


def floor_case(work, floor, stub):
    folder = os.path.join(work, "floor")
    library_folder = install_runtime(folder, stub)
    library = os.path.join(library_folder, "jvm.dll")
    # What the launcher hands the VM for INI (-Xmx50P becomes kilobytes; the figure does not matter).
    command = [floor, dos(library), "app.Main", "-J-Djava.class.path=" + dos(os.path.join(folder, "app.jar")),
               "-J-Xmx1048576k", "-J-Dname=a b"]
    return "jvm_floor", command, folder, os.path.join(library_folder, "jvm.log")


def main():
    args, build, wine, stub, floor, launcher = stand_in_benchmark(runs=41, timeout=60)

    work = os.path.join(build, "bench", "launcher_overhead")
    shutil.rmtree(work, ignore_errors=True)
    cases = [floor_case(work, floor, stub), launcher_case(work, "launcher", launcher, stub)]
    if args.baseline:
        cases.append(launcher_case(work, "baseline", args.baseline, stub))

    subprocess.run([wine, "--setup"], check=True, timeout=300)
    print(f"{args.runs} interleaved runs of each, ms from process creation to JNI_CreateJavaVM")
    for mode, extra in (("with a display", {}), ("without a display", {"LX_NO_DISPLAY": "1"})):
        env = dict(os.environ, **extra)
        times = {name: [] for name, _, _, _ in cases}
        for round_index in range(args.runs + 1):
            for name, command, cwd, log in cases:
                time.sleep(args.pause)
                run_to_end([wine] + command, args.timeout, cwd=cwd, env=env)
                if round_index > 0:  # the first round warms the prefix and the file cache
                    times[name].append(last_startup(log))
        print(mode + ":")
        for name, values in times.items():
            print(summary(name, values))
        base = times["jvm_floor"]
        for name, values in times.items():
            if name == "jvm_floor":
                continue
            paired = statistics.median(v / b for v, b in zip(values, base))
            print(f"  {name} / jvm_floor: median {statistics.median(values) / statistics.median(base):.3f}"
                  f"   min {min(values) / min(base):.3f}   per round {paired:.3f}")


if __name__ == "__main__":
    main()
