#!/bin/sh
# Builds the launcher and runs the whole test suite under Wine.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${LX_BUILD_DIR:-$ROOT/build}"
sh "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=MinSizeRel >"$BUILD.configure.log" 2>&1 || {
    cat "$BUILD.configure.log"; exit 1; }
cmake --build "$BUILD" -j "$(nproc)"
# The Wine prefix, display and services before any test (a first run makes the prefix).
"$BUILD/tests/wine-run.sh" --setup
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
