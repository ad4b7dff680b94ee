"""For the benchmarks: a small Windows driver compiled against the build's lxcore and run in the
build tree's Wine prefix."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def dos(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def jni_headers(build):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("JNI_HEADER_DIR:"):
                return line.split("=", 1)[1].strip()
    return ""


def compile_driver(build, source, output):
    """Builds bench/<source> into output, statically linked with the build's lxcore."""
    lxcore = os.path.join(build, "src", "liblxcore.a")
    if not os.path.exists(lxcore):
        sys.exit(f"missing {lxcore}: build the tree first")
    subprocess.run(["i686-w64-mingw32-g++-posix", "-std=c++17", "-O2", "-fno-lto", "-DWIN32_LEAN_AND_MEAN", "-DNOMINMAX",
                    "-D_WIN32_WINNT=0x0601", "-I" + os.path.join(SOURCE, "src"),
                    "-I" + os.path.join(SOURCE, "include"), "-I" + jni_headers(build), os.path.join(HERE, source),
                    lxcore, "-static", "-Wl,--gc-sections", "-o", output, "-lcomctl32", "-lshell32", "-lole32",
                    "-loleaut32", "-luuid", "-lgdi32", "-luser32", "-ladvapi32"], check=True)


def run_driver(build, driver, arguments, timeout=None):
    """Runs the driver in the prefix, passes its output on and ends with its exit code; after timeout
    seconds (None: no limit) it ends with a message and exit code 1."""
    wine = os.path.join(build, "tests", "wine-run.sh")
    if not os.path.exists(wine):
        sys.exit(f"missing {wine}: build the tree first")
    subprocess.run([wine, "--setup"], check=True)
    try:
        result = subprocess.run([wine, driver] + arguments, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=timeout)
    except subprocess.TimeoutExpired as expired:
        # What was captured comes as bytes here, whatever text says.
        for stream, captured in ((sys.stdout, expired.stdout), (sys.stderr, expired.stderr)):
            stream.write(captured.decode(errors="replace") if isinstance(captured, bytes) else captured or "")
        sys.exit(f"FAILED: {os.path.basename(driver)} did not end within {timeout} s; what it started may still "
                 f"run in the prefix ({wine} --cleanup stops the tree's Wine)")
    sys.stdout.write(result.stdout)
    sys.stderr.write(result.stderr)
    sys.exit(result.returncode)
