#!/bin/sh
# Screenshots of a Swing window of the bridge runtime, started by the launcher on a 192 DPI screen:
#   sh scripts/hidpi_screenshots.sh OUT_DIR [LAUNCHER.exe ...]
# Each launcher given (default: the one just built) makes OUT_DIR/swing-192dpi-<exe name>.png; the
# window prints what the Java runtime reports of the screen, the lines go to OUT_DIR/swing-192dpi.txt.
# Also shows the "JRE Not Found" dialog of the built launcher: OUT_DIR/jre_not_found-192dpi.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LX_BUILD_DIR:-$root/build}
out=$1
shift
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target lxlauncher bridge_jvm bridge_java >/dev/null
[ $# -gt 0 ] || set -- "$build/src/lxlauncher.exe"
mkdir -p "$out"
export LX_WINE_DPI=192
run="$build/tests/wine-run.sh"
display=$("$run" --display)
app=$(mktemp -d)
trap 'rm -rf "$app"' EXIT
bridge="$build/tests/bridge_jvm"

# Waits until a top-level X window with this title is mapped, then saves the screen's corner.
shoot() {
    i=0
    while ! DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q "\"$1\""; do
        i=$((i + 1)); [ $i -lt 300 ] || { echo "no window \"$1\"" >&2; return 1; }
        sleep 0.1
    done
    sleep 1  # painted
    xwd -root -display "$display" -out "$app/screen.xwd"
    convert "$app/screen.xwd" -crop "$2" +repage "$3"
}

: >"$out/swing-192dpi.txt"
for launcher in "$@"; do
    name=$(basename "$launcher" .exe)
    rm -rf "$app/swing" && mkdir -p "$app/swing/jre/bin/client" "$app/swing/lib"
    cp "$launcher" "$app/swing/app.exe"
    cp "$bridge/runtime/bin/java.dll" "$app/swing/jre/bin/"
    cp "$bridge/runtime/bin/client/jvm.dll" "$app/swing/jre/bin/client/"
    cp "$bridge/java/swing_window.jar" "$app/swing/lib/"
    printf '[Java Runtime Environment]\r\nMain Class=lx.swing.SwingWindow\r\nVirtual Machine Parameters=-Xmx256m\r\n[Class Path]\r\nClass Path=lib\\*.jar\r\n[Application]\r\nCmd=15000\r\n' \
        >"$app/swing/app.ini"
    "$run" "$app/swing/app.exe" >"$app/stdout.txt" 2>&1 &
    shoot "Swing at the screen's DPI" 480x260+0+0 "$out/swing-192dpi-$name.png"
    wait
    echo "$name: $(head -n1 "$app/stdout.txt")" >>"$out/swing-192dpi.txt"
done

rm -rf "$app/nojre" && mkdir -p "$app/nojre"
cp "$build/src/lxlauncher.exe" "$app/nojre/app.exe"
printf '[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=app.jar\r\n' >"$app/nojre/app.ini"
"$run" "$app/nojre/app.exe" >/dev/null 2>&1 &
sleep 8  # a window inside Wine's desktop, which X does not list
xwd -root -display "$display" -out "$app/screen.xwd"
convert "$app/screen.xwd" "$out/jre_not_found-192dpi.png"
"$run" taskkill /im app.exe /f >/dev/null 2>&1 || true
wait
