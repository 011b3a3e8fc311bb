#!/usr/bin/env bash
# The web build writes its screenshots with the same libpng and zlib as the
# desktop build (Debian 12's), so a scripted run gives the same PNG bytes in
# the browser. Debian ships them only as shared libraries; their sources come
# from the same Debian mirror, checked against the checksums Debian publishes.
# Usage: fetch-web-libs.sh DEST  (leaves DEST/zlib and DEST/libpng)
set -eu
dest="$1"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
mkdir -p "$dest"
fetch() {   # url file sha256 dir
    local url="$1" file="$2" sum="$3" dir="$4"
    [ -f "$dest/$dir/.unpacked" ] && return 0
    if [ ! -f "$dest/$file" ] || ! echo "$sum  $dest/$file" | sha256sum -c --status; then
        echo "Fetching $file"
        curl -sSfL --retry 3 -o "$dest/$file.part" "$url"
        mv "$dest/$file.part" "$dest/$file"
    fi
    if ! echo "$sum  $dest/$file" | sha256sum -c --status; then
        echo "fetch-web-libs: $file does not match its published checksum; refusing it" >&2
        rm -f "$dest/$file"
        exit 1
    fi
    rm -rf "$dest/$dir"
    mkdir -p "$dest/$dir"
    tar -xf "$dest/$file" -C "$dest/$dir" --strip-components=1
    touch "$dest/$dir/.unpacked"
}
fetch "$mirror/pool/main/z/zlib/zlib_1.2.13.dfsg.orig.tar.bz2" zlib_1.2.13.dfsg.orig.tar.bz2 \
      71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1 zlib
fetch "$mirror/pool/main/libp/libpng1.6/libpng1.6_1.6.39.orig.tar.gz" libpng1.6_1.6.39.orig.tar.gz \
      a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441 libpng
[ -f "$dest/libpng/pnglibconf.h" ] || cp "$dest/libpng/scripts/pnglibconf.h.prebuilt" "$dest/libpng/pnglibconf.h"
