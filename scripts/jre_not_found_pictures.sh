#!/bin/sh
# Retakes the README's pictures of browsing for a runtime, docs/jre_not_found_browse.png and
# docs/jre_not_found_picked.png, on a disk laid out as a user's (C:\Program Files\Acme Draw\,
# C:\Program Files\Java\jre1.8.0_391, C:\users\Anna\), in a prefix and on a display of their own:
#   sh scripts/jre_not_found_pictures.sh [OUT_DIR]       (default docs/; LX_BUILD_DIR: the build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LX_BUILD_DIR:-$root/build}
out=${1:-$root/docs}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target lxlauncher integration_tests >/dev/null
mkdir -p "$out"
# A screen named explicitly gets a prefix of its own (tests/wine-state-1024x768).
export LX_WINE_SCREEN=1024x768
run="$build/tests/wine-run.sh"
"$run" "$build/tests/integration_tests.exe" --gtest_also_run_disabled_tests \
    --gtest_filter=EmptyRegistryBrowse.DISABLED_PicturesForTheReadme
for name in jre_not_found_browse jre_not_found_picked; do
    picture="$build/tests/wine-state-$LX_WINE_SCREEN/prefix/drive_c/$name.bmp"
    convert "$picture" -define png:exclude-chunks=date,time "$out/$name.png"
    rm -f "$picture"
done
"$run" --cleanup
echo "$out/jre_not_found_browse.png $out/jre_not_found_picked.png"
