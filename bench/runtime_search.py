#!/usr/bin/env python3
"""Cost of the registry search of the runtime resolution (the old families plus the keys of
today's installers, JAVA_HOME and the Path), with 20 registered runtimes against none.

    python3 bench/runtime_search.py [BUILD_DIR] [--runs N]

A small Windows driver, compiled here against the build's lxcore, times searchRegistry with the
performance counter in the build tree's Wine prefix: once with "Modern Runtimes=No" and an empty
registry, once with the modern sources and an empty registry, and once with 20 runtimes
registered in five installers' layouts (machine-wide and per user). Medians of N runs each; the
last line is the ratio of the registered to the empty search."""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def dos(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=200)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    wine = os.path.join(build, "tests", "wine-run.sh")
    lxcore = os.path.join(build, "src", "liblxcore.a")
    for needed in (wine, lxcore):
        if not os.path.exists(needed):
            sys.exit(f"missing {needed}: build the tree first")
    jni = ""
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("JNI_HEADER_DIR:"):
                jni = line.split("=", 1)[1].strip()

    work = os.path.join(build, "bench", "runtime_search")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "homes"))
    driver = os.path.join(work, "runtime_search_driver.exe")
    subprocess.run(["i686-w64-mingw32-g++-posix", "-std=c++17", "-O2", "-DWIN32_LEAN_AND_MEAN", "-DNOMINMAX",
                    "-D_WIN32_WINNT=0x0601", "-I" + os.path.join(SOURCE, "src"),
                    "-I" + os.path.join(SOURCE, "include"), "-I" + jni, os.path.join(HERE, "runtime_search_driver.cpp"),
                    lxcore, "-static", "-Wl,--gc-sections", "-o", driver, "-lcomctl32", "-lshell32", "-lole32",
                    "-loleaut32", "-luuid", "-lgdi32", "-luser32", "-ladvapi32"], check=True)

    subprocess.run([wine, "--setup"], check=True)
    result = subprocess.run([wine, driver, dos(os.path.join(work, "homes")) + "\\", str(args.runs)],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    sys.stdout.write(result.stdout)
    sys.stderr.write(result.stderr)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
