#!/usr/bin/env python3
"""Cost of the registry search of the runtime resolution (the old families plus the keys of
today's installers, JAVA_HOME and the Path), with 20 registered runtimes against none.

    python3 bench/runtime_search.py [BUILD_DIR] [--runs N]

A small Windows driver, compiled here against the build's lxcore, times searchRegistry with the
performance counter in the build tree's Wine prefix: once with "Modern Runtimes=No" and an empty
registry, once with the modern sources and an empty registry, and once with 20 runtimes
registered in five installers' layouts (machine-wide and per user), their homes on the prefix's
C: drive. Median and minimum of N runs each; the last line is the ratio of the registered to the
empty search."""
import argparse
import os
import shutil

from windows_driver import SOURCE, compile_driver, run_driver


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=200)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    work = os.path.join(build, "bench", "runtime_search")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    driver = os.path.join(work, "runtime_search_driver.exe")
    compile_driver(build, "runtime_search_driver.cpp", driver)
    run_driver(build, driver, ["C:\\lxbench-runtime-search\\", str(args.runs)])


if __name__ == "__main__":
    main()
