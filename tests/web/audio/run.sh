#!/bin/bash
# Builds the browser audio harness, puts the game's Wad.dat and the music
# renderings beside it and runs audio.test.mjs in headless Chromium: usage
# run.sh [BUILD_DIR] (default: build/ of the source tree). Exits non-zero on
# any failure. Needs em++, openmpt123, sox, oggenc, /usr/bin/chromium and
# tests/web/node_modules (npm ci in tests/web).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=$(cd "$HERE/../../.." && pwd)
BUILD_DIR=$(cd "${1:-$SOURCE_DIR/build}" && pwd)
SITE="$BUILD_DIR/web-audio-test"

[ -f "$BUILD_DIR/data/Wad.dat" ] || { echo "run.sh: $BUILD_DIR/data/Wad.dat is missing: build the game's data first" >&2; exit 1; }
[ -d "$SOURCE_DIR/tests/web/node_modules/playwright-core" ] || (cd "$SOURCE_DIR/tests/web" && npm ci --no-audit --no-fund)

"$HERE/build.sh" "$SITE"
cp "$BUILD_DIR/data/Wad.dat" "$SITE/Wad.dat"
BEAMSET_TOOLS="$BUILD_DIR/beamset-tools" "$SOURCE_DIR/scripts/render-web-music.sh" "$BUILD_DIR/data" "$SITE"

cd "$SOURCE_DIR/tests/web"
BEAMSET_AUDIO_SITE="$SITE" NODE_PATH="$SOURCE_DIR/tests/web/node_modules" \
    node --test --test-concurrency=1 "$HERE/audio.test.mjs"
