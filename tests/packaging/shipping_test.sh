#!/bin/sh
# The vendor's way to the branded pair, as the README gives it ("Shipping it under your own name"):
#   shipping_test.sh build SOURCE_DIR TREE [OPTION...]
#                              configure TREE with the options (default: the README's), tests off,
#                              and run the one command that leaves TREE/dist
#   shipping_test.sh check DIST NAME PRODUCT
#                              DIST holds NAME.exe (x86), NAME64.exe (x64), each with PRODUCT in its
#                              version information, and an INI for each that names the other as its pair
#   shipping_test.sh compare FILE OTHER [FILE OTHER...]
#                              each pair of files is byte-identical
set -eu
case "$1" in
build)
    src=$2 tree=$3
    shift 3
    rm -rf "$tree"
    mkdir -p "$tree"
    if [ $# -eq 0 ]; then
        python3 "$src/tests/programs/branded_launcher/make_icon.py" "$tree/acme.ico"
        set -- -DLX_LAUNCHER_NAME=AcmeStudio \
               -DLX_ICON_FILE="$tree/acme.ico" -DLX_PRODUCT_NAME="Acme Studio" \
               -DLX_FILE_DESCRIPTION="Acme Studio" -DLX_COMPANY_NAME="Acme Ltd." \
               -DLX_LEGAL_COPYRIGHT="© 2026 Acme Ltd." -DLX_FILE_VERSION=3.1.0.0 -DLX_PRODUCT_VERSION=3.1
    fi
    cmake -S "$src" -B "$tree" -DLX_BUILD_TESTS=OFF "$@" >"$tree/configure.log" 2>&1 ||
        { cat "$tree/configure.log"; exit 1; }
    cmake --build "$tree" --target install -j "$(nproc)" >"$tree/build.log" 2>&1 || { cat "$tree/build.log"; exit 1; }
    exit 0
    ;;
check)
    dist=$2 name=$3 product=$4
    status=0
    listing=$(cd "$dist" && LC_ALL=C ls | tr '\n' ' ')
    wanted="$name.exe $name.ini ${name}64.exe ${name}64.ini "
    [ "$listing" = "$wanted" ] || { echo "$dist holds: $listing; wanted: $wanted"; status=1; }
    # The machine field of each PE header, and the product name in the version information (UTF-16).
    python3 - "$dist" "$name" "$product" <<'PY' || status=1
import struct, sys
dist, name, product = sys.argv[1:4]
failed = False
for exe, machine in ((name + ".exe", 0x14C), (name + "64.exe", 0x8664)):
    data = open(f"{dist}/{exe}", "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0" or struct.unpack_from("<H", data, pe + 4)[0] != machine:
        print(f"{exe}: not a PE image for machine {machine:#x}")
        failed = True
    if product.encode("utf-16-le") not in data:
        print(f"{exe}: no product name \"{product}\" in its version information")
        failed = True
sys.exit(failed)
PY
    for pair in "$name.ini:${name}64.exe" "${name}64.ini:$name.exe"; do
        ini=${pair%%:*} companion=${pair#*:}
        grep -qx "Pair Product=$companion$(printf '\r')" "$dist/$ini" ||
            { echo "$ini does not name $companion as its pair"; status=1; }
    done
    exit $status
    ;;
compare)
    shift
    status=0
    while [ $# -ge 2 ]; do
        cmp "$1" "$2" || status=1
        shift 2
    done
    exit $status
    ;;
esac
echo "usage: shipping_test.sh build|check|compare ..." >&2
exit 2
