#!/bin/bash
# Builds the browser audio harness when it is out of date, puts the game's
# Wad.dat and the music renderings beside it and runs audio.test.mjs in
# headless Chromium: usage run.sh [BUILD_DIR] (default: build/ of the source
# tree). Exits non-zero on any failure. Needs em++, openmpt123, sox, oggenc,
# /usr/bin/chromium and tests/web/node_modules (npm ci in tests/web).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=$(cd "$HERE/../../.." && pwd)
BUILD_DIR=$(cd "${1:-$SOURCE_DIR/build}" && pwd)
SITE="$BUILD_DIR/web-audio-test"

[ -f "$BUILD_DIR/data/Wad.dat" ] || { echo "run.sh: $BUILD_DIR/data/Wad.dat is missing: build the game's data first" >&2; exit 1; }
[ -d "$SOURCE_DIR/tests/web/node_modules/playwright-core" ] || (cd "$SOURCE_DIR/tests/web" && npm ci --no-audit --no-fund)

# The harness is built again only when something it is made from changed
# since its last build began: its sources and the headers they include, the
# library, the page, build.sh (its flags) or the compiler. The stamp is taken
# before the build and kept only once it succeeded. A file's change time is
# compared, not its modification time, which a package upgrade keeps old.
harness_inputs() {
    local queue=("$HERE/AudioHarness.cpp" "$SOURCE_DIR/platform/web/WebAudio.cpp") seen=" " file header
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        case "$seen" in *" $file "*) continue ;; esac
        seen="$seen$file "
        [ -f "$file" ] || continue
        echo "$file"
        for header in $(sed -n 's/^#include "\(.*\)"/\1/p' "$file"); do queue+=("$SOURCE_DIR/$header"); done
    done
    echo "$SOURCE_DIR/platform/web/audio.js"
    echo "$HERE/harness.html"
    echo "$HERE/build.sh"
    readlink -f "$(command -v em++)"
}
harness_current() {
    local output inputs
    [ -f "$SITE/harness.built" ] || return 1
    for output in harness.js harness.wasm harness.html; do [ -f "$SITE/$output" ] || return 1; done
    mapfile -t inputs < <(harness_inputs)
    [ -z "$(find "${inputs[@]}" -cnewer "$SITE/harness.built")" ]
}
if harness_current; then
    echo "run.sh: the harness in $SITE is up to date"
else
    mkdir -p "$SITE"
    rm -f "$SITE/harness.built"
    touch "$SITE/harness.building"
    "$HERE/build.sh" "$SITE"
    mv "$SITE/harness.building" "$SITE/harness.built"
fi
cp "$BUILD_DIR/data/Wad.dat" "$SITE/Wad.dat"
BEAMSET_TOOLS="$BUILD_DIR/beamset-tools" "$SOURCE_DIR/scripts/render-web-music.sh" "$BUILD_DIR/data" "$SITE"

cd "$SOURCE_DIR/tests/web"
BEAMSET_AUDIO_SITE="$SITE" NODE_PATH="$SOURCE_DIR/tests/web/node_modules" \
    node --test --test-concurrency=1 "$HERE/audio.test.mjs"
