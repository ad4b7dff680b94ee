"""Timing helpers shared by the benchmarks: Wine paths, the stand-in runtime's start-up record and
the time to a program's first line."""
import argparse
import os
import statistics
import subprocess
import sys
import threading
import time


def dos(path):
    """A Unix path as Wine's Z: path."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def last_startup(log):
    """Milliseconds from process creation to JNI_CreateJavaVM, as the stand-in runtime logged last."""
    with open(log) as f:
        lines = [line for line in f if line.startswith("startup_us ")]
    return int(lines[-1].split()[1]) / 1000.0


def run_to_end(command, timeout, cwd=None, env=None):
    """Runs command quietly to its end; one that fails, or still runs after timeout seconds (then
    stopped), ends the benchmark with a message."""
    try:
        result = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, timeout=timeout)
    except subprocess.TimeoutExpired:
        sys.exit("benchmark failed: %s still running after %.0f s" % (" ".join(command), timeout))
    if result.returncode != 0:
        sys.exit("benchmark failed: %s (exit %d)" % (" ".join(command), result.returncode))


def time_to_line(command, marker, cwd=None, timeout=120, after=None):
    """Seconds from process creation to the first line on its standard output that starts with
    marker; with after, from the first line that starts with after (a parent's "starting").
    A run that fails, never prints the lines, or still runs after timeout seconds ends the benchmark."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    watchdog = threading.Timer(timeout, process.kill)
    watchdog.start()
    seen = None
    try:
        for line in process.stdout:
            if after is not None and line.startswith(after):
                start, after = time.monotonic(), None
            elif seen is None and after is None and line.startswith(marker):
                seen = time.monotonic() - start
        process.wait()
    finally:
        watchdog.cancel()
    if process.returncode == -9 or time.monotonic() - start >= timeout:
        sys.exit("benchmark failed: %s still running after %.0f s" % (" ".join(command), timeout))
    if process.returncode != 0 or seen is None:
        sys.exit("benchmark run failed: %s (exit %d)" % (" ".join(command), process.returncode))
    return seen


def direct_parent(build):
    """The 64-bit parent program that starts a 32-bit or 64-bit program alike directly and says
    "starting" right before (tests/programs/direct_start): Wine's 32-bit loader starts a 64-bit
    program only through start.exe, which brings up the window system first."""
    return os.path.join(build, "x64", "tests", "programs", "direct_start", "direct_start.exe")


def require(*paths):
    """Ends the benchmark unless every path exists."""
    for needed in paths:
        if needed and not os.path.exists(needed):
            sys.exit(f"missing {needed}: build the tree first")


def summary(name, values):
    """One line of a benchmark's table: median, minimum and maximum in milliseconds."""
    return (f"  {name:>10}: median {statistics.median(values):8.2f} ms   min {min(values):8.2f}"
            f"   max {max(values):8.2f}")


def stand_in_benchmark(runs, timeout):
    """The command line of a benchmark that runs the launcher and the minimal host with the stand-in
    runtime (BUILD_DIR, --runs, --baseline, --pause, --timeout), and the programs it needs:
    (args, build, wine, stub, floor, launcher)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=runs)
    parser.add_argument("--baseline", help="another launcher executable measured in the same runs")
    parser.add_argument("--pause", type=float, default=0.3, help="seconds between runs")
    parser.add_argument("--timeout", type=float, default=timeout, help="seconds a single run may take")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    wine = os.path.join(build, "tests", "wine-run.sh")
    stub = os.path.join(build, "tests", "stub_jvm", "jvm.dll")
    floor = os.path.join(build, "tests", "programs", "jvm_floor", "jvm_floor.exe")
    launcher = os.path.join(build, "src", "lxlauncher.exe")
    require(wine, stub, floor, launcher, args.baseline)
    return args, build, wine, stub, floor, launcher
