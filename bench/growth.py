#!/usr/bin/env python3
"""The start's work that grows with its input, timed at n and at 10n in one run: a ratio near 10
is linear, one near 100 quadratic, one near 1 a bound that holds.

    python3 bench/growth.py [BUILD_DIR] [--runs N] [--timeout SECONDS]

A small Windows driver, compiled here against the build's lxcore, times in the build tree's Wine
prefix (medians of N runs, performance counter):
- the split of "Virtual Machine Parameters" with 10,000 and 100,000 options (one quoted group
  first, then plain options);
- the registry search (searchRegistry, defaults) with n and 10n version keys under one vendor's
  root, each naming a home of its own: 20 / 200 (below the bound of a root) and 400 / 4,000;
- the same with 1,000 / 10,000 leaf keys at depth 5 below one root.
The registry keys are written by the driver and removed again."""
import argparse
import os

from windows_driver import SOURCE, driver_benchmark


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--timeout", type=float, default=900, help="seconds before the driver is stopped")
    args = parser.parse_args()
    driver_benchmark(os.path.abspath(args.build), "growth_driver.cpp", "growth", ["C:\\lxbench-growth\\", str(args.runs)],
                     args.timeout)


if __name__ == "__main__":
    main()
