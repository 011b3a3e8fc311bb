#!/bin/bash
# Makes the game's data from content/ with beamset-tools: usage make-data.sh BUILD_DIR.
# Pictures, texts, sounds and music are staged under BUILD_DIR/content and packed
# into BUILD_DIR/data/Wad.dat; the level packs go loose into BUILD_DIR/data.
set -eu

# While the generators are still being written, a subcommand beamset-tools does
# not know yet (and a level pack without sources) is skipped with a warning.
# Set to 0 once every generator exists: then anything missing stops the build.
ALLOW_MISSING_GENERATORS=0

usage() {
    echo "usage: scripts/make-data.sh BUILD_DIR"
    echo "Generates BUILD_DIR/data/Wad.dat and the level packs from content/ with BUILD_DIR/beamset-tools."
}
if [ $# -eq 1 ] && { [ "$1" = "--help" ] || [ "$1" = "-h" ]; }; then
    usage
    exit 0
fi
if [ $# -ne 1 ]; then
    usage >&2
    exit 2
fi

SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
SCRIPT="$SOURCE_DIR/scripts/make-data.sh"
BUILD_DIR=$(cd "$1" && pwd)
TOOLS="$BUILD_DIR/beamset-tools"
CONTENT="$SOURCE_DIR/content"
WORK="$BUILD_DIR/content"
TGA="$WORK/tga"
STAGE="$WORK/stage"
REFERENCE="$WORK/reference"
DATA="$BUILD_DIR/data"
STAMP="$WORK/make-data.stamp"

LANGUAGES="English French Italian Finnish Spanish German Polish"
PACKS="bridges:Bridges.exp towers:Towers.exp suspension:Suspension.exp"

say() { echo "make-data: $*"; }
fail() {
    echo "make-data: error: $*" >&2
    exit 1
}

[ -x "$TOOLS" ] || fail "$TOOLS is missing: build the beamset-tools target first"

# Nothing to do when neither a source, the tools nor this script changed since
# the last complete run, and its outputs are still there.
if [ -f "$STAMP" ] && [ -f "$DATA/Wad.dat" ] &&
    [ -z "$(find "$CONTENT" "$TOOLS" "$SCRIPT" -newer "$STAMP" -print -quit)" ]; then
    say "up to date"
    exit 0
fi

# Runs one tool command; a failure stops the script with the tool's own message.
run() {
    if ! "$TOOLS" "$@"; then
        fail "'beamset-tools $*' failed"
    fi
}

# True when the tools know the subcommand. A missing one is fatal unless allowed.
have() {
    if "$TOOLS" "$1" --help >/dev/null 2>&1; then
        return 0
    fi
    if [ "$ALLOW_MISSING_GENERATORS" = 1 ]; then
        echo "make-data: warning: beamset-tools has no '$1' command yet; skipped" >&2
        return 1
    fi
    fail "beamset-tools has no '$1' command"
}

# Every run starts from empty work directories, so nothing removed from
# content/ lingers in Wad.dat. The player's files in data/ are never touched.
rm -f "$STAMP"
rm -rf "$TGA" "$STAGE" "$REFERENCE"
mkdir -p "$TGA" "$STAGE" "$REFERENCE" "$DATA"

# Pictures: every generator draws TGAs into the picture directory.
if have fonts; then say "fonts"; run fonts "$TGA"; fi
if have art-ui; then say "front end, HUD and intro pictures"; run art-ui "$TGA"; fi
if have art-sprites; then say "sprite sheets"; run art-sprites "$TGA"; fi
if have art-terrain; then say "terrain pieces"; run art-terrain "$TGA"; fi

# Language files, one per language source.
if have texts; then
    say "language files"
    mkdir -p "$STAGE/Languages"
    for name in $LANGUAGES; do
        source="$CONTENT/languages/$name.txt"
        if [ ! -f "$source" ]; then
            if [ "$ALLOW_MISSING_GENERATORS" = 1 ]; then
                echo "make-data: warning: $source is missing; skipped" >&2
                continue
            fi
            fail "$source is missing"
        fi
        run texts "$source" "$STAGE/Languages/${name}Text.dat"
    done
fi

# Sound effects and the title music.
if have sounds; then say "sound effects"; run sounds "$STAGE"; fi
if have music; then
    say "music"
    mkdir -p "$STAGE/music"
    run music "$STAGE/music/Title.mod"
fi

# Every picture the game loads goes into the archive in the BTM form, so
# nothing is converted at start. The terrain pieces are only the level
# compiler's input (the packs hold their own copies) and stay out.
say "encoding pictures"
(cd "$TGA" && find . -name '*.tga' -not -path './terrain/*' | LC_ALL=C sort) | while read -r picture; do
    picture=${picture#./}
    mkdir -p "$STAGE/$(dirname "$picture")"
    run btm "$TGA/$picture" "$STAGE/${picture%.tga}.btm"
done

# Level packs: loose files in data/, written whole by the compiler; the
# reference structures go to the reference directory for verify.
for pack in $PACKS; do
    folder=${pack%%:*}
    file=${pack#*:}
    sources=()
    if [ -d "$CONTENT/levels/$folder" ]; then
        mapfile -t sources < <(find "$CONTENT/levels/$folder" -maxdepth 1 -name '*.lvl' | LC_ALL=C sort)
    fi
    if [ ${#sources[@]} -eq 0 ]; then
        if [ "$ALLOW_MISSING_GENERATORS" = 1 ]; then
            echo "make-data: warning: no level sources in content/levels/$folder; $file skipped" >&2
            continue
        fi
        fail "no level sources in content/levels/$folder"
    fi
    say "level pack $file"
    run levels "${sources[@]}" -o "$DATA/$file" --pictures "$TGA/terrain" --grd-dir "$REFERENCE"
done

say "packing Wad.dat"
run wad "$DATA/Wad.dat" "$STAGE"

touch "$STAMP"
say "done"
