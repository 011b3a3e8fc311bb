#!/bin/bash
# Renders each music module packed in BUILD_DATA_DIR/Wad.dat into the Ogg
# Vorbis file the browser build plays: usage render-web-music.sh BUILD_DATA_DIR OUT_DIR.
#
# The page finds a rendering by the FNV-1a (32-bit) hash of the module's bytes:
# OUT_DIR/music-XXXXXXXX.ogg. Each file holds exactly one pass of the module,
# taken from the second of two passes, so the notes still sounding when the
# song wraps round are in it and the browser's loop is seamless. The level is
# lowered by 4 dB to peak below 0.4 of full scale, the headroom the desktop
# music keeps beside the effects.
#
# Needs beamset-tools (BEAMSET_TOOLS, default: beside BUILD_DATA_DIR),
# openmpt123, sox and oggenc (Debian: openmpt123 sox vorbis-tools).
set -eu

usage() {
    echo "usage: scripts/render-web-music.sh BUILD_DATA_DIR OUT_DIR"
    echo "Renders every .mod in BUILD_DATA_DIR/Wad.dat into OUT_DIR/music-XXXXXXXX.ogg."
}
if [ $# -eq 1 ] && { [ "$1" = "--help" ] || [ "$1" = "-h" ]; }; then
    usage
    exit 0
fi
if [ $# -ne 2 ]; then
    usage >&2
    exit 2
fi

fail() {
    echo "render-web-music: error: $*" >&2
    exit 1
}

DATA=$(cd "$1" && pwd) || fail "no directory '$1'"
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
SCRIPT="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
TOOLS=${BEAMSET_TOOLS:-$DATA/../beamset-tools}
RATE=48000
GAIN_DB=-4
QUALITY=2

[ -f "$DATA/Wad.dat" ] || fail "$DATA/Wad.dat is missing"
[ -x "$TOOLS" ] || fail "$TOOLS is missing: build beamset-tools first (or set BEAMSET_TOOLS)"
for program in openmpt123 sox oggenc; do
    command -v "$program" >/dev/null || fail "$program is missing (apt-get install openmpt123 sox vorbis-tools)"
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# FNV-1a, 32 bits, over the file's bytes; printed as 8 lower-case hex digits.
fnv1a() {
    local hash=2166136261 byte
    for byte in $(od -An -v -tu1 "$1"); do
        hash=$(( ((hash ^ byte) * 16777619) & 0xFFFFFFFF ))
    done
    printf '%08x\n' "$hash"
}

# Frames openmpt123 renders for the module played `repeats + 1` times.
rendered_frames() {
    local module=$1 repeats=$2
    rm -f "$module.wav"
    openmpt123 --quiet --render --output-type wav --samplerate "$RATE" --no-float \
        --gain "$GAIN_DB" --repeat "$repeats" --force "$module" >/dev/null 2>&1 ||
        fail "openmpt123 could not render $module"
    soxi -s "$module.wav"
}

"$TOOLS" unwad "$DATA/Wad.dat" "$WORK/modules" .mod >"$WORK/list" || fail "could not unpack $DATA/Wad.dat"
[ -s "$WORK/list" ] || echo "render-web-music: Wad.dat holds no module; nothing to render"

kept=""
while read -r module; do
    hash=$(fnv1a "$module")
    target="$OUT/music-$hash.ogg"
    kept="$kept music-$hash.ogg"
    if [ -f "$target" ] && [ "$target" -nt "$SCRIPT" ]; then
        echo "render-web-music: $(basename "$target") up to date"
        continue
    fi
    copy="$WORK/$hash.mod"
    cp "$module" "$copy"
    # Both renders end with the same fade of the last notes, so their
    # difference is one pass exactly.
    once=$(rendered_frames "$copy" 0)
    twice=$(rendered_frames "$copy" 1)
    pass=$((twice - once))
    [ "$pass" -gt 0 ] || fail "could not measure one pass of $module"
    sox "$copy.wav" "$WORK/loop.wav" trim "${pass}s" "${pass}s"
    oggenc --quiet -q "$QUALITY" -o "$WORK/loop.ogg" "$WORK/loop.wav" || fail "oggenc failed on $module"
    mv "$WORK/loop.ogg" "$target"
    echo "render-web-music: $(basename "$target") from ${module#$WORK/modules/}: $pass frames at $RATE Hz, $(stat -c %s "$target") bytes"
done <"$WORK/list"

# Renderings of modules the archive no longer holds would only weigh the page down.
for old in "$OUT"/music-*.ogg; do
    [ -e "$old" ] || continue
    case " $kept " in
    *" $(basename "$old") "*) ;;
    *) rm -f "$old" ;;
    esac
done
