#!/usr/bin/env python3
# Writes the level sources of Bridges.exp and Suspension.exp (bridges/*.lvl,
# suspension/*.lvl): terrain laid out by rule, reference structures built as
# trusses and cable stays. The build reads only the .lvl files; run this again
# after changing a level here, then check the packs with the level pack tests.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levelgen import Level, PICTURES, island, pillar, scene, snap, stays, tower, warren  # noqa: E402

DECK = 120


def finish(lv, slack):
    """Beam limits: what the reference uses plus slack per used material."""
    lv.limits = [lv.used(m) + (slack if lv.used(m) else 0) for m in range(3)]
    return lv


def extend(lv, extra):
    for m, n in enumerate(extra):
        lv.limits[m] += n
    return lv


def centred(gap):
    lx = snap(160 - gap / 2)
    return lx, lx + gap


# Bridges -------------------------------------------------------------------

def flat(name, text, gap, slack, trees, pieces=None):
    lv = Level(name, text)
    lx, rx = centred(gap)
    scene(lv, lx, rx, DECK, low=True, trees=trees)
    lv.chain(lv.line("L", "R", pieces or -(-gap // 36)), 0)
    return finish(lv, slack)


def truss(name, text, gap, height, panels, slack, material=0, chord=None, web=None, quake=0,
          sky="sky", far="hills", trees=(), knees=0, low=False, storey=0):
    """A Warren truss between the banks; storey > 0 stands a second Warren of
    that height on its top chord, for the long spans."""
    lv = Level(name, text)
    lv.backdrop = sky
    lx, rx = centred(gap)
    scene(lv, lx, rx, DECK, far=far, trees=trees, low=low)
    lower, top = warren(lv, "L", "R", panels, height, material, chord, web)
    if storey:
        second_storey(lv, top, storey, material if chord is None else chord, material if web is None else web)
    if knees:
        lv.anchor(lx - 4, DECK + knees, "KL")
        lv.anchor(rx + 4, DECK + knees, "KR")
        lv.beam("KL", lower[1], material if web is None else web)
        lv.beam("KR", lower[-2], material if web is None else web)
    lv.quake = quake
    return finish(lv, slack)


def second_storey(lv, lower, height, chord, web):
    """A Warren on the joints of a top chord as they stand (a chord snapped to
    the grid is not evenly divided): a joint height px above the middle of
    each of its beams, a chord through them and diagonals down."""
    top = []
    for a, b in zip(lower, lower[1:]):
        pa, pb = lv.points[a], lv.points[b]
        top.append(lv.joint((pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2 - height))
    lv.chain(top, chord)
    for i, t in enumerate(top):
        lv.beam(lower[i], t, web)
        lv.beam(t, lower[i + 1], web)


def piers(name, text, gap, supports, height, panels, slack, material=0, chord=None, web=None, quake=0,
          sky="sky", far="hills", trees=(), kind="pillar", drop=0, water=None, spread=16, post=False):
    """Spans between the banks and supports in the water: pillars whose tops
    carry the deck (drop px below it, joined by a strut), or islands with
    struts up to the deck. The struts reach the deck spread px either side of
    the support; post adds a third, straight up to the deck above it."""
    lv = Level(name, text)
    lv.backdrop = sky
    lx, rx = centred(gap)
    if kind == "island":
        water = DECK + 40
    scene(lv, lx, rx, DECK, far=far, trees=trees, water=water)
    spans = [["L"]]
    for i in range(supports):
        x = snap(lx + gap * (i + 1) / (supports + 1))
        label = "P%d" % i
        if kind == "island":
            island(lv, x, label)
        else:
            pillar(lv, x, DECK + drop, label)
        if kind == "island" or drop:
            # An A-frame from the support up to two deck joints.
            a, b = lv.joint(x - spread, DECK), lv.joint(x + spread, DECK)
            lv.beam(label, a, material if web is None else web)
            lv.beam(label, b, material if web is None else web)
            if post:
                m = lv.joint(x, DECK)
                lv.beam(label, m, material if web is None else web)
                lv.chain([a, m, b], material)
            else:
                lv.beam(a, b, material)
            spans[-1].append(a)
            spans.append([b])
        else:
            spans[-1].append(label)
            spans.append([label])
    spans[-1].append("R")
    for a, b in spans:
        length = abs(lv.points[b][0] - lv.points[a][0])
        warren(lv, a, b, max(panels, -(-length // 34)), height, material, chord, web)
    lv.quake = quake
    return finish(lv, slack)


def bridges():
    t = []
    t.append(flat("First crossing", "Welcome, engineer!\\nJoin the two banks with a deck of wood "
                  "so the train can cross.", 64, 3, [("tree", 50, "L"), ("bush", 250, "R")]))
    t.append(flat("Over the brook", "A slightly wider brook. Three beams will do.", 72, 2,
                  [("pine", 40, "L"), ("house", 268, "R")], pieces=3))
    t.append(truss("Triangles", "A plain deck would sag here.\\nTriangles above the deck keep it straight.",
                   100, 28, 3, 4, trees=[("tree", 20, "L"), ("tree", 280, "R")]))
    t.append(truss("The first truss", "Build a truss: a deck, a top chord and diagonals between them.",
                   120, 28, 4, 4, trees=[("house", 10, "L"), ("bush", 270, "R")]))
    t.append(truss("Steel works", "Only steel today. It is lighter than wood but gives more.",
                   120, 32, 4, 3, material=1, trees=[("pine", 30, "L"), ("pine", 290, "R")]))
    t.append(truss("Deep valley", "A wider gap: make the truss deep enough.", 140, 36, 5, 3,
                   storey=36, far="mountains", trees=[("pine", 20, "L"), ("pine", 40, "L"), ("tree", 270, "R")]))
    t.append(truss("Long reach", "The longest gap yet. A deep truss will carry the train.",
                   160, 36, 5, 2, storey=36, trees=[("house", 12, "L"), ("tree", 280, "R")]))
    t.append(piers("Stepping stone", "A rock stands in the river, a little below the deck.\\nProp the deck up on it.", 200, 1, 28, 2, 3, drop=20,
                   spread=20, post=True, trees=[("bush", 20, "L"), ("pine", 290, "R")]))
    t.append(truss("Mixed materials", "Not enough wood for everything: use steel where it is needed.",
                   140, 36, 5, 2, material=1, chord=0, web=0, trees=[("tree", 20, "L"), ("house", 270, "R")]))
    t.append(truss("Braced from below", "The cliffs hold anchors below the deck. Brace the truss from them.",
                   200, 36, 7, 2, knees=20, storey=36, far="mountains", trees=[("pine", 8, "L"), ("pine", 300, "R")]))
    t.append(truss("Trembling ground", "The ground will shake a while after the train sets off.\\n"
                   "Build solidly.", 140, 36, 5, 2, quake=400, sky="dusk",
                   trees=[("tree", 20, "L"), ("bush", 280, "R")]))
    t.append(piers("Two islands", "Two small islands in the river. Build piers on them.", 240, 2, 28, 3, 2,
                   kind="island", trees=[("house", 8, "L"), ("tree", 286, "R")]))
    t.append(piers("Broad river", "One pillar in a broad river. Two long spans meet on it.", 240, 1, 32, 4, 2,
                   far="mountains", trees=[("pine", 10, "L"), ("pine", 300, "R")]))
    t.append(truss("Steel and quake", "Steel only, and the ground shakes.", 160, 36, 5, 1, material=1,
                   quake=600, sky="dusk", trees=[("bush", 20, "L"), ("tree", 280, "R")]))
    t.append(piers("Sunken pillar", "The pillar top lies below the deck. Prop the deck up on it.", 240, 1, 32, 4, 1,
                   drop=24, trees=[("tree", 10, "L"), ("house", 280, "R")]))
    t.append(piers("Three spans", "Two pillars, three spans, few beams.", 280, 2, 28, 3, 1,
                   far="mountains", trees=[("pine", 4, "L"), ("pine", 304, "R")]))
    t.append(piers("Storm crossing", "A storm shakes the valley. Keep the bridge in one piece.", 240, 1, 36, 4, 1,
                   quake=650, sky="storm", trees=[("tree", 10, "L"), ("pine", 300, "R")]))
    t.append(piers("Islands in the flood", "Two islands, a wide river and the ground will shake.", 280, 2, 32, 2, 0,
                   kind="island", spread=12, quake=250, sky="dusk", trees=[("house", 4, "L"), ("bush", 300, "R")]))
    t.append(piers("Wood is scarce", "Three pillars, and most of the wood has gone to other jobs.",
                   300, 3, 28, 3, 0, material=1, chord=0, web=1, far="mountains",
                   trees=[("pine", 0, "L"), ("tree", 300, "R")]))
    t.append(piers("Grand viaduct", "The last bridge: a wide valley, sunken pillars and a quake.\\nGood luck!",
                   300, 3, 32, 2, 0, drop=24, quake=350, sky="storm", far="mountains",
                   trees=[("pine", 0, "L"), ("pine", 306, "R")]))
    return t


# Suspension -----------------------------------------------------------------

def suspended(name, text, gap, towers, height, slack, cables=0, material=0, quake=0, sky="sky",
              far="mountains", trees=(), mids=0, truss=0, both=False, inset=12, panels=None):
    """A deck hung from rock towers: one on each bank (height px above the
    deck, inset px back from the bank's edge) and mids in the water. The deck
    has panels of about 32 px unless panels is given."""
    lv = Level(name, text)
    lv.backdrop = sky
    lx, rx = centred(gap)
    scene(lv, lx, rx, DECK, far=far, trees=trees)
    names = []
    if towers:
        tower(lv, lx - inset, DECK - height, "TL")
        tower(lv, rx + inset, DECK - height, "TR")
        names += ["TL", "TR"]
    for i in range(mids):
        x = snap(lx + gap * (i + 1) / (mids + 1))
        tower(lv, x, DECK - height, "TM%d" % i)
        names.append("TM%d" % i)
    panels = panels or -(-gap // 32)
    if truss:
        lower, top = warren(lv, "L", "R", panels, truss, material)
    else:
        lower = lv.line("L", "R", panels)
        lv.chain(lower, material)
    stays(lv, lower, names, both=both)
    lv.quake = quake
    finish(lv, slack)
    return extend(lv, (0, 0, cables))


def suspension():
    t = []
    S = suspended
    t.append(S("Hanging deck", "Cables only pull, but they are long and light.\\n"
               "Hang the deck from the rock towers.", 120, True, 40, 2, cables=2,
               trees=[("tree", 20, "L"), ("bush", 280, "R")]))
    t.append(S("Twin towers", "Wood for the deck, cables to hold it up.", 140, True, 44, 2, cables=2,
               trees=[("pine", 20, "L"), ("pine", 290, "R")]))
    t.append(S("Steel deck", "A light steel deck hung from the towers.", 160, True, 40, 1, cables=2,
               material=1, inset=4, trees=[("house", 10, "L"), ("tree", 280, "R")]))
    t.append(S("Double stays", "A longer deck from low towers.\\nHang it where the cables reach.", 160, True, 40, 1, cables=2, both=True, panels=6,
               trees=[("tree", 16, "L"), ("pine", 300, "R")]))
    t.append(S("Pier tower", "A rock tower stands in the water. Use it.", 180, True, 44, 1, cables=1, mids=1,
               far="hills", trees=[("pine", 10, "L"), ("house", 276, "R")]))
    t.append(S("Rumbling gorge", "The gorge rumbles once the train is on its way.", 180, True, 48, 1,
               cables=1, mids=1, quake=300, sky="dusk", trees=[("bush", 20, "L"), ("tree", 286, "R")]))
    t.append(S("Rock in the river", "A rock tower stands in the river. Hang the deck from it too.",
               200, True, 48, 1, cables=1, mids=1, trees=[("tree", 10, "L"), ("bush", 290, "R")]))
    t.append(S("Steel over water", "Steel deck, three towers.", 200, True, 48, 1, cables=1, mids=1, material=1,
               far="hills", trees=[("house", 6, "L"), ("pine", 300, "R")]))
    t.append(S("Wide water", "A wider river. Every deck joint needs a cable.", 220, True, 56, 1, cables=1, mids=1,
               trees=[("pine", 8, "L"), ("tree", 290, "R")]))
    t.append(S("Long stays", "Long cables from tall towers.", 240, True, 60, 1, cables=1, mids=1,
               sky="dusk", trees=[("tree", 4, "L"), ("pine", 300, "R")]))
    t.append(S("Shaky crossing", "The towers stand firm, but the ground will shake.", 240, True, 52, 1,
               cables=1, mids=1, quake=400, trees=[("bush", 10, "L"), ("house", 284, "R")]))
    t.append(S("Steel span", "A long steel deck hung from three towers.", 260, True, 60, 1, cables=0, mids=1,
               material=1, far="hills", trees=[("pine", 0, "L"), ("pine", 306, "R")]))
    t.append(S("Lake crossing", "A lake to cross, with one tower in the water.", 280, True, 52, 0, cables=1,
               mids=1, trees=[("house", 0, "L"), ("tree", 300, "R")]))
    t.append(S("Four towers", "Two towers in the water. Spread the load over all four.", 280, True, 48, 0,
               cables=1, mids=2, trees=[("tree", 0, "L"), ("bush", 300, "R")]))
    t.append(S("Evening tremor", "Four towers, and the ground shakes at dusk.", 296, True, 52, 0, cables=1, mids=2,
               quake=300, sky="dusk", trees=[("pine", 0, "L"), ("house", 290, "R")]))
    t.append(S("Stretched thin", "One tower in the middle. Every cable counts.", 296, True, 48, 0, cables=0,
               mids=1, far="hills", trees=[("tree", 0, "L"), ("tree", 300, "R")]))
    t.append(S("Stiffened deck", "Stiffen the deck with a low truss and hang it from the towers.", 280, True, 56,
               0, cables=0, mids=1, truss=12, trees=[("pine", 0, "L"), ("pine", 306, "R")]))
    t.append(S("Storm gorge", "A storm shakes the gorge. Hang the deck well.", 300, True, 52, 0, cables=0,
               mids=2, quake=350, sky="storm", trees=[("tree", 0, "L"), ("pine", 300, "R")]))
    t.append(S("Steel and stays", "A long steel deck and no spare cable.", 296, True, 56, 0, cables=0, mids=2,
               material=1, trees=[("house", 0, "L"), ("pine", 306, "R")]))
    t.append(S("The great gorge", "The widest gorge, shaking ground and no spare beam.\\nThe last test!", 296,
               True, 44, 0, cables=0, mids=2, quake=400, sky="storm", both=True,
               trees=[("pine", 0, "L"), ("pine", 306, "R")]))
    return t


def write(directory, levels, briefings):
    """briefings: the text id of the first level's briefing; the pack's
    levels take the ids from there on (see files/TextIds.h)."""
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, directory)
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if name.endswith(".lvl"):
            os.remove(os.path.join(out, name))
    with open(os.path.join(out, "00-pictures.lvl"), "w") as f:
        f.write("# Terrain pictures of the pack (made by beamset-tools art-terrain).\n" + PICTURES)
    for i, lv in enumerate(levels):
        lv.briefing = briefings + i
        slug = "".join(c if c.isalnum() else "-" for c in lv.name.lower())
        with open(os.path.join(out, "%02d-%s.lvl" % (i + 1, slug)), "w") as f:
            f.write("# Generated by generate.py; the reference structure solves the level.\n" + lv.text())


if __name__ == "__main__":
    write("bridges", bridges(), 1000)
    write("suspension", suspension(), 1200)
