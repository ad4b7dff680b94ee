#!/usr/bin/env python3
"""A wildcard class path over a big folder: process creation -> JNI_CreateJavaVM of the stand-in
runtime, through the launcher with "Class Path=lib\\*.jar" and through the minimal host
(tests/programs/jvm_floor) that lists the same folder with the same FindFirstFileA loop into its
"-Djava.class.path=" and does nothing else. Both at 1,000 and at 10,000 jars (60-character names).

    python3 bench/class_path.py [BUILD_DIR] [--runs N] [--baseline OTHER_LAUNCHER.exe] [--timeout SECONDS]

The stand-in takes both figures inside the process (GetProcessTimes against the time of entry to
JNI_CreateJavaVM). Runs are interleaved, --pause seconds apart (see launcher_overhead.py), the first
round of each size only warms the file cache; medians, minimums and the median of the per-round
ratios launcher / host. --baseline adds another launcher executable to the same runs; a run that
fails or outlasts --timeout seconds ends the benchmark."""
import os
import shutil
import statistics
import subprocess
import time

from wine_timing import dos, last_startup, run_to_end, stand_in_benchmark, summary

INI = "[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=lib\\*.jar\r\n"


def jar_name(index):
    return "org.example.application-component-libr-%05d-1.2.3-final.jar" % index  # 60 characters


def application(work, name, exe, stub, jars):
    folder = os.path.join(work, name)
    library_folder = os.path.join(folder, "jre", "bin", "client")
    os.makedirs(library_folder)
    shutil.copy(stub, os.path.join(library_folder, "jvm.dll"))
    open(os.path.join(folder, "jre", "bin", "java.dll"), "w").close()
    os.makedirs(os.path.join(folder, "lib"))
    for index in range(jars):
        open(os.path.join(folder, "lib", jar_name(index)), "w").close()
    if exe:
        shutil.copy(exe, os.path.join(folder, "app.exe"))
        with open(os.path.join(folder, "app.ini"), "w", newline="") as f:
            f.write(INI)
    return folder, os.path.join(library_folder, "jvm.log")


def main():
    args, build, wine, stub, floor, launcher = stand_in_benchmark(runs=21, timeout=120)

    subprocess.run([wine, "--setup"], check=True, timeout=300)
    print(f"{args.runs} interleaved runs of each, ms from process creation to JNI_CreateJavaVM")
    for jars in (1000, 10000):
        work = os.path.join(build, "bench", "class_path", str(jars))
        shutil.rmtree(work, ignore_errors=True)
        folder, log = application(work, "host", None, stub, jars)
        cases = [("host", [wine, floor, dos(os.path.join(folder, "jre", "bin", "client", "jvm.dll")), "app.Main",
                           "-C" + dos(os.path.join(folder, "lib")) + "\\*.jar"], folder, log)]
        for name, exe in (("launcher", launcher), ("baseline", args.baseline)):
            if exe:
                folder, log = application(work, name, exe, stub, jars)
                cases.append((name, [wine, os.path.join(folder, "app.exe")], folder, log))
        times = {name: [] for name, _, _, _ in cases}
        for round_index in range(args.runs + 1):
            for name, command, cwd, log in cases:
                time.sleep(args.pause)
                run_to_end(command, args.timeout, cwd=cwd)
                if round_index > 0:
                    times[name].append(last_startup(log))
        print(f"lib\\*.jar over {jars} jars:")
        for name, values in times.items():
            print(summary(name, values))
        host = times["host"]
        for name, values in times.items():
            if name != "host":
                paired = statistics.median(v / h for v, h in zip(values, host))
                print(f"  {name} / host: median {statistics.median(values) / statistics.median(host):.3f}"
                      f"   min {min(values) / min(host):.3f}   per round {paired:.3f}")
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
