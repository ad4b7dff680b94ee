"""Timing helpers shared by the benchmarks: Wine paths, the stand-in runtime's start-up record and
the time to a program's first line."""
import os
import subprocess
import sys
import time


def dos(path):
    """A Unix path as Wine's Z: path."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def last_startup(log):
    """Milliseconds from process creation to JNI_CreateJavaVM, as the stand-in runtime logged last."""
    with open(log) as f:
        lines = [line for line in f if line.startswith("startup_us ")]
    return int(lines[-1].split()[1]) / 1000.0


def time_to_line(command, marker, cwd=None):
    """Seconds from process creation to the first line on its standard output that starts with marker."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    seen = None
    for line in process.stdout:
        if seen is None and line.startswith(marker):
            seen = time.monotonic() - start
    if process.wait() != 0 or seen is None:
        sys.exit("benchmark run failed: %s (exit %d)" % (" ".join(command), process.returncode))
    return seen


def require(*paths):
    """Ends the benchmark unless every path exists."""
    for needed in paths:
        if needed and not os.path.exists(needed):
            sys.exit(f"missing {needed}: build the tree first")
