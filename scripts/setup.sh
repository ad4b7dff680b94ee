#!/bin/sh
# Installs the build and test dependencies on Debian 12 (run as root). Idempotent.
set -eu
need=""
for p in g++-mingw-w64-i686-posix mingw-w64-i686-dev wine wine32:i386 wine64 xvfb googletest \
         cmake make openjdk-17-jdk-headless imagemagick x11-apps \
         openjdk-17-jre-headless:i386 libwine-dev:i386 wine32-tools:i386 gcc-multilib g++-multilib python3 \
         rhino fonts-dejavu-core fonts-wine openjdk-17-jre:i386 x11-utils locales osslsigncode openssl clang libclang-rt-14-dev \
         g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libwine-dev:amd64 \
         libz-mingw-w64-dev zlib1g-dev; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || need="$need $p"
done
# The Japanese locale, under which the code-page-932 tests run Wine.
need_locale() { ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\{0,1\}8'; }
make_locale() { localedef -i ja_JP -f UTF-8 ja_JP.UTF-8; }
if [ -z "$need" ]; then
    if need_locale; then
        if [ "$(id -u)" -ne 0 ]; then echo "setup: missing locale ja_JP.UTF-8 (run as root)" >&2; exit 1; fi
        make_locale
    fi
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then echo "setup: missing packages:$need (run as root)" >&2; exit 1; fi
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends $need
need_locale && make_locale
exit 0
