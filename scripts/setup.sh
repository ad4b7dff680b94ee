#!/bin/sh
# Installs the build and test dependencies on Debian 12 (run as root). Idempotent.
set -eu
need=""
for p in g++-mingw-w64-i686-posix mingw-w64-i686-dev wine wine32:i386 wine64 xvfb googletest \
         cmake make openjdk-17-jdk-headless imagemagick x11-apps \
         openjdk-17-jre-headless:i386 libwine-dev:i386 wine32-tools:i386 gcc-multilib g++-multilib python3 \
         rhino fonts-dejavu-core openjdk-17-jre:i386; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || need="$need $p"
done
[ -z "$need" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then echo "setup: missing packages:$need (run as root)" >&2; exit 1; fi
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends $need
