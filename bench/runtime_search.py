#!/usr/bin/env python3
"""Cost of the registry search of the runtime resolution (the old families plus the keys of
today's installers, JAVA_HOME and the Path), with none, n and 10n registered runtimes in one run.

    python3 bench/runtime_search.py [BUILD_DIR] [--runs N] [--count n] [--timeout SECONDS]

A small Windows driver, compiled here against the build's lxcore, times searchRegistry with the
performance counter in the build tree's Wine prefix: once with "Modern Runtimes=No" and an empty
registry, once with the modern sources and an empty registry, then with n (default 20) and with 10n
runtimes registered in five installers' layouts by turns (machine-wide and per user), their homes
on the prefix's C: drive. At each of these the floor runs too: the Windows calls the search's rules
take for that registry and those homes, in a plain loop and nothing else. Median and minimum of N
runs each; the last lines give the cost per registered runtime (over the empty search, and from n to
10n), the floor's and the ratio of the two, the ratio of 10n to n, and what one wineserver round trip
costs (most of those calls are one)."""
import argparse
import os

from windows_driver import SOURCE, driver_benchmark


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--count", type=int, default=20, help="n: runtimes registered, then 10n")
    parser.add_argument("--timeout", type=float, default=900, help="seconds before the driver is stopped")
    args = parser.parse_args()
    driver_benchmark(os.path.abspath(args.build), "runtime_search_driver.cpp", "runtime_search",
                     ["C:\\lxbench-runtime-search\\", str(args.runs), str(args.count)], args.timeout)


if __name__ == "__main__":
    main()
