#!/bin/sh
# Remakes the pictures of docs/messages.md: every message box and dialog of the launcher on a folder
# layout like a user's disk (C:\Program Files\Acme Draw\AcmeDraw.exe), taken under Wine by the
# screenshot helper of tests/uia (tests/pictures/message_pictures.cpp):
#   sh scripts/message_pictures.sh            # writes docs/messages/*.png and the dialogs' docs/*.png
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target message_pictures lxlauncher stub_jvm stub_jvm_no_create x86_library >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
# A screen named explicitly gets a prefix and a display of its own, away from any running suite.
export LX_WINE_SCREEN=1024x768
"$build/tests/wine-run.sh" --setup
LX_MESSAGE_PICTURES="$shots" "$build/tests/wine-run.sh" "$build/tests/message_pictures.exe"
"$build/tests/wine-run.sh" --cleanup
mkdir -p "$root/docs/messages"
for bmp in "$shots"/*.bmp; do
    name=$(basename "$bmp" .bmp)
    case "$name" in
        jre_not_found*|exception_dialog) out="$root/docs/$name.png" ;;
        *) out="$root/docs/messages/$name.png" ;;
    esac
    /usr/bin/convert "$bmp" -strip -define png:exclude-chunks=date,time "$out"
done
ls "$root/docs/messages"
