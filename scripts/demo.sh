#!/bin/sh
# Builds everything and runs the sample application through the launcher under Wine:
#   sh scripts/demo.sh [ARGUMENTS...]        (LX_BUILD_DIR chooses the build folder)
# The sample prints its arguments (those given here, then the "Cmd" ones of Sample.ini),
# java.version, os.arch and a line from its second jar. Sample.exe is the 32-bit launcher and the
# sample's runtime is 64-bit, so it hands the run to Sample64.exe: os.arch says amd64.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LX_BUILD_DIR:-$root/build}
sh "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target sample >/dev/null
[ $# -gt 0 ] || set -- first "second argument" "é€"
echo "In $build/sample/Sample (Sample.exe: 32-bit launcher; jre\\: a 64-bit runtime; Sample64.exe: its pair):"
printf '$ Sample.exe'
for a in "$@"; do printf ' "%s"' "$a"; done
echo
status=0
"$build/tests/wine-run.sh" "$build/sample/Sample/Sample.exe" "$@" || status=$?
echo "(exit code $status)"
exit $status
