#!/usr/bin/env bash
# Seed corpora for the fuzzers from the game's real content, made by the
# normal build: fuzz-seeds.sh BUILD OUT fills OUT/<target>/ (outside the
# repository). The small corpora kept in fuzz/corpus/ are used beside these.
set -eu
build=$1
out=$2
tools=$build/beamset-tools
data=$build/data
[ -x "$tools" ] && [ -f "$data/Wad.dat" ] || { echo "fuzz-seeds: no game data in $build (make build first)" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tools" unwad "$data/Wad.dat" "$work/unwad" >/dev/null

# Pictures: the smaller ones keep the fuzzers fast (larger inputs are mostly pixels).
mkdir -p "$out/btm" "$out/tga" "$out/text" "$out/wad" "$out/map" "$out/structure" "$out/savedgame"
find "$work/unwad" -name '*.btm' -size -24k -exec cp {} "$out/btm/" \;
find "$build/content" -name '*.tga' -size -24k -exec cp {} "$out/tga/" \;
find "$work/unwad" -iname '*Text.dat' -exec cp {} "$out/text/" \;

# Archives: small ones packed by the game's own tool from a few real files.
mkdir -p "$work/wad1/Languages" "$work/wad2/sounds" "$work/wad3/Fonts"
cp "$work/unwad/Languages/EnglishText.dat" "$work/wad1/Languages/"
find "$work/unwad" -name '*.wav' -size -8k | head -n 2 | xargs -r -I{} cp {} "$work/wad2/sounds/"
find "$work/unwad" -name '*.btm' -size -4k | head -n 3 | xargs -r -I{} cp {} "$work/wad3/Fonts/"
for d in wad1 wad2 wad3; do "$tools" wad "$out/wad/$d.dat" "$work/$d" >/dev/null; done

cp "$data"/*.exp "$out/map/"
cp "$build"/content/reference/*.grd "$out/structure/"

# Saved games as the game writes them (version 103: description, mode, pack
# name, the save time and its zone, then the level and the structure block)
# and as it wrote them before (version 102, without the time), around the
# reference structures, for the three levels of the fuzzer's own packs.
python3 - "$build/content/reference" "$out/savedgame" <<'PY'
import os, struct, sys
src, dst = sys.argv[1], sys.argv[2]
packs = [("Bridges.exp", 0, "Bridge"), ("Towers.exp", 1, "Tower"), ("Suspension.exp", 0, "Suspension")]
def field(text):
    return text.encode()[:19].ljust(20, b"\0")
for pack, mode, prefix in packs:
    for level in range(3):
        path = os.path.join(src, "%s%d.grd" % (prefix, level))
        if not os.path.exists(path):
            continue
        body = open(path, "rb").read()
        head = struct.pack("<i", 102) + field("Level %d" % level) + struct.pack("<i", mode) + field(pack)
        open(os.path.join(dst, "%s%d.sav" % (prefix, level)), "wb").write(head + struct.pack("<i", level) + body)
        head = struct.pack("<i", 103) + head[4:] + struct.pack("<qi", 1797516120 + level, 60 * level)
        open(os.path.join(dst, "%s%d-103.sav" % (prefix, level)), "wb").write(head + struct.pack("<i", level) + body)
PY
for t in btm tga text wad map structure savedgame; do
    echo "fuzz-seeds: $t $(ls "$out/$t" | wc -l) files"
done
