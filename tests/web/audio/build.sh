#!/bin/bash
# Builds the browser audio harness: usage build.sh OUT_DIR (the page, its
# script and wasm). Needs Debian's emscripten.
set -eu
SOURCE_DIR=$(cd "$(dirname "$0")/../../.." && pwd)
OUT=${1:?usage: build.sh OUT_DIR}
mkdir -p "$OUT"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
em++ -std=c++20 -O2 -Wall -Wextra -fno-exceptions -I"$SOURCE_DIR" \
    "$SOURCE_DIR/tests/web/audio/AudioHarness.cpp" "$SOURCE_DIR/platform/web/WebAudio.cpp" \
    --js-library "$SOURCE_DIR/platform/web/audio.js" \
    -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString \
    -sEXPORTED_FUNCTIONS=_malloc,_free -sMINIFY_HTML=0 \
    -o "$OUT/harness.js"
cp "$SOURCE_DIR/tests/web/audio/harness.html" "$OUT/harness.html"
