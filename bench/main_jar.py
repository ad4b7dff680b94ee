#!/usr/bin/env python3
"""What reading a main jar costs a start: time from process creation to JNI_CreateJavaVM of the
stand-in runtime, for the same launcher with the jar on the class path, and with "Main Jar" naming
it (its central directory found, its manifest inflated and parsed; "Main Class" names the class in
both, so that any jar serves).

    python3 bench/main_jar.py [BUILD_DIR] [--runs N] [--jar JAR]...

Each --jar (default: Debian's rhino.jar, a deflated manifest) is measured as a case of its own; the
runs are interleaved with the "Main Class" case in one Wine prefix, without a display, with the
pause between runs of bench/launcher_overhead.py. A jar whose manifest has Add-Opens gets a runtime
release file, so that the release file read is in the figure too."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

from wine_timing import last_startup, require

RELEASE = 'JAVA_VERSION="17.0.2"\n'


def case(work, name, launcher, stub, jre_lines, jar):
    folder = os.path.join(work, name)
    library_folder = os.path.join(folder, "jre", "bin", "client")
    os.makedirs(library_folder)
    shutil.copy(stub, os.path.join(library_folder, "jvm.dll"))
    open(os.path.join(folder, "jre", "bin", "java.dll"), "w").close()
    with open(os.path.join(folder, "jre", "release"), "w") as f:
        f.write(RELEASE)
    shutil.copy(jar, os.path.join(folder, "app.jar"))
    shutil.copy(launcher, os.path.join(folder, "app.exe"))
    with open(os.path.join(folder, "app.ini"), "w", newline="") as f:
        f.write("[Java Runtime Environment]\r\n" + jre_lines + "Virtual Machine Parameters=-Xmx64m\r\n"
                "[Class Path]\r\nClass Path=app.jar\r\n")
    with open(os.path.join(library_folder, "jvm.ini"), "w") as f:
        f.write("[jvm]\r\n")
    return name, os.path.join(folder, "app.exe"), folder, os.path.join(library_folder, "jvm.log")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--jar", action="append", help="a jar read as \"Main Jar\" (repeatable)")
    parser.add_argument("--pause", type=float, default=0.3, help="seconds between runs")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    wine = os.path.join(build, "tests", "wine-run.sh")
    stub = os.path.join(build, "tests", "stub_jvm", "jvm.dll")
    launcher = os.path.join(build, "src", "lxlauncher.exe")
    jars = args.jar or ["/usr/share/java/rhino.jar"]
    require(wine, stub, launcher, *jars)

    work = os.path.join(build, "bench", "main_jar")
    shutil.rmtree(work, ignore_errors=True)
    cases = [case(work, "main_class", launcher, stub, "Main Class=app.Main\r\n", jars[0])]
    for index, jar in enumerate(jars):
        # "Main Class" as well, so that any jar serves (the manifest is read all the same).
        cases.append(case(work, f"jar{index}", launcher, stub, "Main Jar=app.jar\r\nMain Class=app.Main\r\n", jar))

    subprocess.run([wine, "--setup"], check=True)
    env = dict(os.environ, LX_NO_DISPLAY="1")
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times = {name: [] for name, _, _, _ in cases}
    for round_index in range(args.runs + 1):
        for name, exe, cwd, log in cases:
            time.sleep(args.pause)
            if subprocess.run([wine, exe], cwd=cwd, env=env, **quiet).returncode != 0:
                sys.exit(f"{name} failed")
            if round_index > 0:  # the first round warms the prefix and the file cache
                times[name].append(last_startup(log))
    print(f"{args.runs} interleaved runs of each, ms from process creation to JNI_CreateJavaVM, no display")
    for name, values in times.items():
        label = "Main Class" if name == "main_class" else jars[int(name[3:])]
        print(f"  {label}: median {statistics.median(values):7.2f} ms   min {min(values):7.2f}"
              f"   max {max(values):7.2f}")
    base = times["main_class"]
    for name, values in times.items():
        if name != "main_class":
            paired = statistics.median(v - b for v, b in zip(values, base))
            print(f"  {jars[int(name[3:])]} - Main Class: median of the per-round differences {paired:+.2f} ms")


if __name__ == "__main__":
    sys.exit(main())
