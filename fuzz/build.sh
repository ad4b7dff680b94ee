#!/bin/sh
# Builds the fuzz targets natively with clang into the given folder.
set -eu
SOURCE=$(cd "$(dirname "$0")" && pwd)
BUILD="$1"
CC=clang CXX=clang++ cmake -S "$SOURCE" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$BUILD.configure.log" 2>&1 || {
    cat "$BUILD.configure.log"; exit 1; }
cmake --build "$BUILD" -j 4
