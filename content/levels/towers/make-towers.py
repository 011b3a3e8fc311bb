#!/usr/bin/env python3
# Writes the tower level sources of this directory (00-pictures.lvl and
# 01-*.lvl .. 20-*.lvl) from the table of levels below.
#
# The generated .lvl files are committed, so the build never runs this
# script. To change a tower level, edit its entry here, run
#     python3 content/levels/towers/make-towers.py
# and check every level with the built tools (see content/README.md):
#     beamset-tools levels content/levels/towers/*.lvl -o /tmp/t/Towers.exp \
#         --pictures build/content/tga/terrain --grd-dir /tmp/t
#     beamset-tools verify --data /tmp/t --pack Towers.exp --level N --structure /tmp/t/TowerN.grd
# tests/TowerPacksTest.cpp does the same for all levels.
#
# Coordinates are pixels, y down. Every level stands on ground whose top is
# GROUND (the bank markers sit there, so the height scale counts from it).
# A reference tower is a list of floors, each a height above the ground and
# the x of its joints; floor 0 lies on the ground and holds anchors. Two
# neighbouring floors are joined by a strip of triangles, each floor above
# the ground is tied across, and the last floor may be a single apex joint.
import math
import os
import sys

GROUND = 200
MAX_LENGTH = {0: 40, 1: 40, 2: 80}
# Text id of the first level's briefing in content/languages; the others
# follow in level order (see files/TextIds.h).
FIRST_BRIEFING = 1100
HERE = os.path.dirname(os.path.abspath(__file__))

PICTURES = [
    ("sky-day", "sky-day.tga", "backdrop"),
    ("sky-dusk", "sky-dusk.tga", "backdrop"),
    ("sky-storm", "sky-storm.tga", "backdrop"),
    ("hills-far", "hills-far.tga", None),
    ("mountains-far", "mountains-far.tga", None),
    ("clouds-far", "clouds-far.tga", None),
    ("bank-left", "bank-left.tga", None),
    ("bank-right", "bank-right.tga", None),
    ("bank-left-low", "bank-left-low.tga", None),
    ("bank-right-low", "bank-right-low.tga", None),
    ("ground", "ground.tga", None),
    ("pillar", "pillar.tga", None),
    ("island", "island.tga", None),
    ("tree", "tree.tga", None),
    ("pine", "pine.tga", None),
    ("bush", "bush.tga", None),
    ("house", "house.tga", None),
    ("rocks-front", "rocks-front.tga", None),
    ("reeds-front", "reeds-front.tga", None),
]
HEIGHTS = {"tree": 40, "pine": 40, "bush": 12, "house": 28, "rocks-front": 24, "reeds-front": 20}


class Level:
    def __init__(self, slug, name, description, slack, backdrop="sky-day", quake=0):
        self.slug = slug
        self.name = name
        self.description = description
        self.slack = slack   # beams allowed beyond those the reference uses
        self.backdrop = backdrop
        self.quake = quake
        self.far = []
        self.middle = []
        self.front = []
        self.water = GROUND + 24
        self.anchors = []   # (label, x, y) centres
        self.joints = []    # (label, x, y)
        self.beam_list = []  # (a, b, material)
        self.positions = {}
        self.target = None   # height in pixels above the ground
        self.bank_labels = None  # anchors that are the two bank joints

    # Scenery standing on a surface at y: the picture's bottom row is on it.
    def stand(self, layer, picture, x, y=GROUND):
        layer.append((picture, x, y - HEIGHTS[picture]))

    def anchor(self, label, x, y=GROUND):
        assert x % 4 == 0 and y % 4 == 0, (self.slug, label)
        self.anchors.append((label, x, y))
        self.positions[label] = (x, y)

    def joint(self, label, x, y):
        assert x % 4 == 0 and y % 4 == 0, (self.slug, label)
        self.joints.append((label, x, y))
        self.positions[label] = (x, y)

    def beam(self, a, b, material):
        (ax, ay), (bx, by) = self.positions[a], self.positions[b]
        length = math.hypot(ax - bx, ay - by)
        assert length < MAX_LENGTH[material], (self.slug, a, b, length)
        self.beam_list.append((a, b, material))

    # floors[0] is (0, [anchor labels]) on the ground; the others are
    # (height, [x...]). materials(k) gives the material of floor k's beams.
    def tower(self, prefix, floors, materials, base=GROUND):
        labels = [floors[0][1]]
        for k in range(1, len(floors)):
            height, xs = floors[k]
            row = []
            for i, x in enumerate(xs):
                if isinstance(x, str):   # an anchor at this height
                    row.append(x)
                    continue
                label = "%s%d%s" % (prefix, k, "abcdefgh"[i])
                self.joint(label, x, base - height)
                row.append(label)
            labels.append(row)
        for k in range(1, len(floors)):
            m = materials(k)
            low, up = labels[k - 1], labels[k]
            for a, b in zip(up, up[1:]):
                if not (self.is_anchor(a) and self.is_anchor(b)):
                    self.beam(a, b, m)
            # A strip of triangles between the two floors, always taking the
            # shorter of the two possible next diagonals.
            i = j = 0
            if not (self.is_anchor(low[0]) and self.is_anchor(up[0])):
                self.beam(low[0], up[0], m)
            while i < len(low) - 1 or j < len(up) - 1:
                if j == len(up) - 1:
                    i += 1
                elif i == len(low) - 1:
                    j += 1
                elif self.distance(low[i + 1], up[j]) <= self.distance(low[i], up[j + 1]):
                    i += 1
                else:
                    j += 1
                if not (self.is_anchor(low[i]) and self.is_anchor(up[j])):
                    self.beam(low[i], up[j], m)
        return labels

    def is_anchor(self, label):
        return any(a[0] == label for a in self.anchors)

    def distance(self, a, b):
        (ax, ay), (bx, by) = self.positions[a], self.positions[b]
        return math.hypot(ax - bx, ay - by)

    def top(self):
        return min(y for _, _, y in self.joints)

    def second(self):
        top = self.top()
        return min(y for _, _, y in self.joints + self.anchors if y > top)

    def lines(self):
        top, second = self.top(), self.second()
        line = GROUND - self.target
        # The line lies between the reference's top and the floor below it,
        # so the reference passes and the same tower one floor short fails.
        assert top + 6 <= line <= second - 6, (self.slug, top, line, second)
        assert (GROUND - line) % 2 == 0
        used = [sum(1 for b in self.beam_list if b[2] == m) for m in range(3)]
        self.beams = tuple(used[m] + self.slack[m] for m in range(3))
        out = ["# Generated by make-towers.py; edit the generator, not this file.", ""]
        out.append("level " + self.name)
        for d in self.description.split("\n"):
            out.append("description " + d)
        out.append("briefing %d" % self.briefing)
        out.append("backdrop " + self.backdrop)
        out.append("beams %d %d %d" % self.beams)
        if self.quake:
            out.append("quake %d" % self.quake)
        for p in self.far:
            out.append("place %s %d %d" % p)
        out.append("place water 0 %d" % self.water)
        for p in self.middle:
            out.append("place %s %d %d" % p)
        out.append("place front 0 0")
        for p in self.front:
            out.append("place %s %d %d" % p)
        out.append("place frame-top-left 0 %d" % (GROUND - 256))
        out.append("place frame-bottom-right 312 %d" % (self.water + 40))
        out.append("place target 0 %d" % line)
        # The banks stand on the ground either side of the anchors, evenly
        # about the middle of the screen, where the view centres at the start.
        if self.bank_labels:
            for label, x, y in self.anchors:
                kind = "bank" if label in self.bank_labels else "anchor"
                out.append("place %s %d %d %s" % (kind, x - 4, y - 4, label))
        else:
            reach = max(abs(x - 160) for _, x, _ in self.anchors) + 24
            reach = max(reach, 64) // 4 * 4
            out.append("place bank %d %d" % (160 - reach - 4, GROUND - 4))
            out.append("place bank %d %d" % (160 + reach - 4, GROUND - 4))
            for label, x, y in self.anchors:
                out.append("place anchor %d %d %s" % (x - 4, y - 4, label))
        for label, x, y in self.joints:
            out.append("joint %s %d %d" % (label, x, y))
        for a, b, m in self.beam_list:
            out.append("beam %s %s %d" % (a, b, m))
        return out


# ---- terrain ------------------------------------------------------------

def far_layer(lv, mountains=False, clouds=((16, 20), (196, 48))):
    for x, y in clouds:
        lv.far.append(("clouds-far", x, y))
    if mountains:
        lv.far.append(("mountains-far", 0, GROUND - 70))
    lv.far.append(("hills-far", 0, GROUND - 40))


def mesa(lv, x0=24, x1=296):
    """A flat plateau from x0 to x1 with rocky sides into the water."""
    lv.middle.append(("bank-right", x0, GROUND))
    x = x0 + 128
    while x < x1 - 128:
        lv.middle.append(("ground", x, GROUND))
        x += 128
    lv.middle.append(("bank-left", x1 - 128, GROUND))


def ledge(lv, x0, x1, height):
    """A raised block of ground from x0 to x1, its top height above GROUND."""
    x = x0
    while x < x1:
        lv.middle.append(("ground", min(x, x1 - 128), GROUND - height))
        x += 128


def reeds(lv, *xs):
    for x in xs:
        lv.stand(lv.front, "reeds-front", x, lv.water + 6)


# ---- levels -------------------------------------------------------------

def wood(k):
    return 0


def steel_above(n):
    return lambda k: 0 if k <= n else 1


LEVELS = []


def level(fn):
    LEVELS.append(fn)
    return fn


@level
def first_steps():
    lv = Level("first-steps", "First steps",
               "Reach the target line.\nTwo beams from the anchors\nmake a triangle.", (4, 0, 0))
    far_layer(lv)
    mesa(lv)
    lv.stand(lv.middle, "tree", 60)
    lv.stand(lv.middle, "bush", 228)
    reeds(lv, 0, 284)
    lv.anchor("l", 144)
    lv.anchor("r", 176)
    lv.tower("t", [(0, ["l", "r"]), (32, [160])], wood)
    lv.target = 24
    return lv


@level
def two_storeys():
    lv = Level("two-storeys", "Two storeys",
               "A square wobbles; a triangle\nholds. Brace every square\nwith a diagonal.", (4, 0, 0))
    far_layer(lv)
    mesa(lv)
    lv.stand(lv.middle, "house", 48)
    lv.stand(lv.middle, "tree", 240)
    reeds(lv, 0)
    lv.anchor("l", 148)
    lv.anchor("r", 172)
    lv.tower("t", [(0, ["l", "r"]), (28, [148, 172]), (52, [160])], wood)
    lv.target = 44
    return lv


@level
def wide_base():
    lv = Level("wide-base", "A wide base",
               "Three anchors this time.\nA wide base stands firm.", (4, 0, 0))
    far_layer(lv, clouds=((60, 30), (220, 12)))
    mesa(lv)
    lv.stand(lv.middle, "pine", 52)
    lv.stand(lv.middle, "pine", 70)
    lv.stand(lv.middle, "bush", 236)
    reeds(lv, 280)
    lv.anchor("l", 132)
    lv.anchor("m", 160)
    lv.anchor("r", 188)
    lv.tower("t", [(0, ["l", "m", "r"]), (28, [144, 176]), (56, [148, 172]), (80, [160])], wood)
    lv.target = 72
    return lv


@level
def light_on_top():
    lv = Level("light-on-top", "Light on top",
               "Steel is lighter than wood.\nKeep the heavy wood low and\nthe light steel high.", (3, 3, 0))
    far_layer(lv)
    mesa(lv)
    lv.stand(lv.middle, "tree", 44)
    lv.stand(lv.middle, "tree", 236)
    lv.stand(lv.middle, "bush", 260)
    reeds(lv, 0, 284)
    lv.anchor("l", 132)
    lv.anchor("m", 160)
    lv.anchor("r", 188)
    lv.tower("t", [(0, ["l", "m", "r"]), (28, [144, 176]), (56, [148, 172]), (84, [148, 172]), (108, [160])],
             steel_above(1))
    lv.target = 96
    return lv


@level
def windy_point():
    lv = Level("windy-point", "Windy point",
               "The wind swings the tower\nfrom side to side. A wider\nbase keeps it standing.", (3, 3, 0))
    far_layer(lv, clouds=((40, 10), (150, 40), (250, 16)))
    mesa(lv, 40, 280)
    lv.stand(lv.middle, "pine", 60)
    lv.stand(lv.middle, "bush", 240)
    reeds(lv, 4)
    lv.anchor("a", 124)
    lv.anchor("b", 148)
    lv.anchor("c", 172)
    lv.anchor("d", 196)
    lv.tower("t", [(0, ["a", "b", "c", "d"]), (28, [136, 160, 184]), (56, [144, 176]), (84, [148, 172]),
                   (112, [148, 172]), (136, [160])], steel_above(2))
    lv.target = 124
    return lv


@level
def cliff_top():
    lv = Level("cliff-top", "Cliff top",
               "Build on the edge of the cliff.\nA lighthouse needs height.", (3, 3, 0))
    lv.water = GROUND + 28
    far_layer(lv, clouds=((100, 24),))
    lv.middle += [("ground", -100, GROUND), ("ground", 28, GROUND), ("bank-left", 140, GROUND)]
    lv.stand(lv.middle, "house", 40)
    lv.stand(lv.middle, "bush", 84)
    reeds(lv, 272)
    lv.anchor("a", 144)
    lv.anchor("b", 168)
    lv.anchor("c", 192)
    lv.anchor("d", 216)
    lv.tower("t", [(0, ["a", "b", "c", "d"]), (28, [156, 180, 204]), (56, [164, 196]), (84, [168, 192]),
                   (112, [168, 192]), (140, [168, 192]), (164, [180])], steel_above(2))
    lv.target = 152
    return lv


@level
def tremor():
    lv = Level("tremor", "Tremor",
               "The ground will shake after\na few seconds. Brace well!", (3, 3, 0), quake=64)
    far_layer(lv, mountains=True)
    mesa(lv)
    lv.stand(lv.middle, "pine", 48)
    lv.stand(lv.middle, "pine", 64)
    lv.stand(lv.middle, "pine", 244)
    reeds(lv, 0, 284)
    lv.anchor("a", 124)
    lv.anchor("b", 148)
    lv.anchor("c", 172)
    lv.anchor("d", 196)
    lv.tower("t", [(0, ["a", "b", "c", "d"]), (28, [136, 160, 184]), (56, [144, 176]), (84, [148, 172]),
                   (112, [148, 172]), (136, [160])], steel_above(2))
    lv.target = 124
    return lv


@level
def the_ledge():
    lv = Level("the-ledge", "The ledge",
               "Anchors on the ground and on\nthe ledge. Use them all.", (3, 3, 0))
    far_layer(lv, mountains=True, clouds=((200, 20),))
    mesa(lv)
    ledge(lv, 176, 296, 28)
    lv.stand(lv.middle, "tree", 52)
    lv.stand(lv.middle, "bush", 84)
    lv.stand(lv.middle, "pine", 256, GROUND - 28)
    reeds(lv, 280)
    lv.anchor("a", 136)
    lv.anchor("b", 160)
    lv.anchor("c", 184, GROUND - 28)
    lv.anchor("d", 208, GROUND - 28)
    lv.tower("t", [(0, ["a", "b"]), (28, [148, "c"]), (56, [156, 180]), (84, [156, 180]), (112, [156, 180]),
                   (140, [160, 176]), (164, [168])], steel_above(2))
    lv.beam("d", "t2b", 0)
    lv.target = 152
    return lv


@level
def short_of_beams():
    lv = Level("short-of-beams", "Short of beams",
               "Only a few spare beams today.\nEvery beam must count.", (1, 2, 0))
    far_layer(lv, clouds=((30, 40), (230, 16)))
    mesa(lv)
    lv.stand(lv.middle, "house", 40)
    lv.stand(lv.middle, "tree", 76)
    lv.stand(lv.middle, "bush", 236)
    reeds(lv, 0, 284)
    lv.anchor("a", 132)
    lv.anchor("b", 160)
    lv.anchor("c", 188)
    lv.tower("t", [(0, ["a", "b", "c"]), (28, [144, 176]), (56, [148, 172]), (84, [148, 172]), (112, [148, 172]),
                   (140, [148, 172]), (168, [148, 172]), (192, [160])], steel_above(3))
    lv.target = 180
    return lv


@level
def evening_tremor():
    lv = Level("evening-tremor", "Evening tremor",
               "Another quake is coming.\nA broad, stiff base rides it out.", (3, 3, 0), backdrop="sky-dusk", quake=96)
    far_layer(lv, mountains=True, clouds=((150, 30),))
    mesa(lv)
    lv.stand(lv.middle, "house", 44)
    lv.stand(lv.middle, "pine", 236)
    lv.stand(lv.middle, "pine", 252)
    reeds(lv, 0)
    lv.anchor("a", 112)
    lv.anchor("b", 136)
    lv.anchor("c", 160)
    lv.anchor("d", 184)
    lv.anchor("e", 208)
    lv.tower("t", [(0, ["a", "b", "c", "d", "e"]), (28, [124, 148, 172, 196]), (56, [136, 160, 184]), (84, [144, 176]),
                   (112, [148, 172]), (136, [160])], steel_above(3))
    lv.target = 128
    return lv


@level
def narrow_plateau():
    lv = Level("narrow-plateau", "Narrow plateau",
               "Little room at the foot.\nTwo anchors must carry it all.", (3, 3, 0))
    far_layer(lv, clouds=((10, 12), (180, 36)))
    lv.water = GROUND + 20
    lv.middle += [("bank-right", 40, GROUND), ("bank-left", 152, GROUND)]
    lv.stand(lv.middle, "pine", 100)
    lv.stand(lv.middle, "bush", 196)
    reeds(lv, 0, 276)
    lv.anchor("a", 148)
    lv.anchor("b", 172)
    lv.tower("t", [(0, ["a", "b"]), (28, [136, 160, 184]), (56, [140, 164, 188]), (84, [148, 172]), (112, [148, 172]),
                   (140, [148, 172]), (164, [160])], steel_above(2))
    lv.target = 152
    return lv


@level
def guy_ropes():
    lv = Level("guy-ropes", "Guy ropes",
               "Cables pull but never push.\nTie the tower down to the far\nanchors on both sides.", (3, 3, 2))
    far_layer(lv, clouds=((70, 20), (250, 44)))
    mesa(lv, 16, 304)
    lv.stand(lv.middle, "tree", 40)
    lv.stand(lv.middle, "bush", 64)
    lv.stand(lv.middle, "tree", 256)
    lv.anchor("g", 96)
    lv.anchor("a", 148)
    lv.anchor("b", 172)
    lv.anchor("h", 224)
    lv.tower("t", [(0, ["a", "b"]), (28, [148, 172]), (56, [148, 172]), (84, [148, 172]), (112, [148, 172]),
                   (140, [148, 172]), (168, [148, 172]), (192, [160])], steel_above(3))
    lv.beam("g", "t2a", 2)
    lv.beam("h", "t2b", 2)
    lv.target = 180
    return lv


@level
def rock_pillar():
    lv = Level("rock-pillar", "Rock pillar",
               "A lonely pillar in the bay.\nCables to the shore help\nthe tower stand its ground.", (3, 3, 2))
    far_layer(lv, mountains=True, clouds=((40, 30),))
    lv.middle += [("bank-left-low", -40, GROUND - 28), ("pillar", 148, GROUND), ("bank-right-low", 232, GROUND - 28)]
    lv.stand(lv.middle, "pine", 24, GROUND - 28)
    lv.stand(lv.middle, "house", 260, GROUND - 28)
    reeds(lv, 92, 184)
    lv.anchor("a", 152)
    lv.anchor("b", 168)
    lv.anchor("g", 84, GROUND - 28)
    lv.anchor("h", 236, GROUND - 28)
    lv.bank_labels = ("a", "b")
    lv.tower("t", [(0, ["a", "b"]), (28, [144, 176]), (56, [148, 172]), (84, [148, 172]), (112, [148, 172]),
                   (140, [148, 172]), (168, [148, 172]), (192, [160])], steel_above(3))
    lv.beam("g", "t2a", 2)
    lv.beam("h", "t2b", 2)
    lv.target = 180
    return lv


@level
def higher_still():
    lv = Level("higher-still", "Higher still",
               "The tallest tower yet.\nScroll up to see the line.", (3, 3, 0))
    far_layer(lv, clouds=((10, 50), (120, 20), (240, 60)))
    mesa(lv, 8, 312)
    lv.stand(lv.middle, "tree", 36)
    lv.stand(lv.middle, "house", 60)
    lv.stand(lv.middle, "tree", 260)
    reeds(lv, 300)
    lv.anchor("a", 104)
    lv.anchor("b", 132)
    lv.anchor("c", 160)
    lv.anchor("d", 188)
    lv.anchor("e", 216)
    lv.tower("t", [(0, ["a", "b", "c", "d", "e"]), (28, [116, 144, 176, 204]), (56, [128, 160, 192]), (84, [144, 176]),
                   (112, [148, 172]), (140, [148, 172]), (168, [148, 172]), (196, [148, 172]), (220, [160])],
             steel_above(3))
    lv.target = 208
    return lv


@level
def aftershock():
    lv = Level("aftershock", "Aftershock",
               "A strong quake this time.\nCables damp the shaking.", (3, 3, 2), quake=128)
    far_layer(lv, mountains=True, clouds=((180, 24),))
    mesa(lv, 8, 312)
    lv.stand(lv.middle, "pine", 28)
    lv.stand(lv.middle, "pine", 44)
    lv.stand(lv.middle, "bush", 268)
    reeds(lv, 300)
    lv.anchor("g", 96)
    lv.anchor("a", 124)
    lv.anchor("b", 148)
    lv.anchor("c", 172)
    lv.anchor("d", 196)
    lv.anchor("h", 224)
    lv.tower("t", [(0, ["a", "b", "c", "d"]), (28, [136, 160, 184]), (56, [144, 176]), (84, [148, 172]),
                   (112, [148, 172]), (136, [160])], steel_above(3))
    lv.beam("g", "t2a", 2)
    lv.beam("h", "t2b", 2)
    lv.target = 124
    return lv


@level
def island():
    lv = Level("island", "Island",
               "Nothing but a rock in the sea.\nBuild high from a small base.", (3, 3, 0))
    lv.water = GROUND + 16
    far_layer(lv, clouds=((30, 30), (150, 10), (260, 40)))
    lv.middle.append(("island", 128, GROUND))
    lv.stand(lv.middle, "bush", 172)
    reeds(lv, 60, 210)
    lv.anchor("a", 136)
    lv.anchor("b", 160)
    lv.anchor("c", 184)
    lv.bank_labels = ("a", "c")
    lv.tower("t", [(0, ["a", "b", "c"]), (28, [144, 176]), (56, [148, 172]), (84, [148, 172]), (112, [148, 172]),
                   (140, [148, 172]), (168, [148, 172]), (192, [160])], steel_above(3))
    lv.target = 180
    return lv


@level
def canyon():
    lv = Level("canyon", "Canyon",
               "Anchors down in the canyon\nand up on both rims.", (3, 3, 0))
    far_layer(lv, mountains=True, clouds=((60, 16),))
    lv.middle += [("ground", 96, GROUND), ("bank-left", -8, GROUND - 28), ("bank-right", 200, GROUND - 28)]
    lv.stand(lv.middle, "pine", 40, GROUND - 28)
    lv.stand(lv.middle, "tree", 250, GROUND - 28)
    lv.stand(lv.middle, "house", 64, GROUND - 28)
    lv.anchor("a", 148)
    lv.anchor("b", 172)
    lv.anchor("g", 124, GROUND - 28)
    lv.anchor("h", 196, GROUND - 28)
    lv.bank_labels = ("a", "b")
    lv.tower("t", [(0, ["a", "b"]), (28, ["g", 148, 172, "h"]), (56, [136, 160, 184]), (84, [144, 176]),
                   (112, [148, 172]), (140, [148, 172]), (168, [148, 172]), (196, [148, 172]), (220, [160])],
             steel_above(3))
    lv.target = 208
    return lv


@level
def storm():
    lv = Level("storm", "Storm",
               "Wind and a quake together.\nSpread the foot, tie it down.", (2, 2, 2), backdrop="sky-storm", quake=96)
    far_layer(lv, mountains=True, clouds=((0, 8), (110, 30), (220, 12)))
    mesa(lv, 8, 312)
    lv.stand(lv.middle, "pine", 30)
    lv.stand(lv.middle, "pine", 50)
    lv.stand(lv.middle, "house", 256)
    reeds(lv, 300)
    lv.anchor("g", 92)
    lv.anchor("a", 124)
    lv.anchor("b", 148)
    lv.anchor("c", 172)
    lv.anchor("d", 196)
    lv.anchor("h", 228)
    lv.tower("t", [(0, ["a", "b", "c", "d"]), (28, [136, 160, 184]), (56, [144, 176]), (84, [148, 172]),
                   (112, [148, 172]), (140, [148, 172]), (168, [148, 172]), (192, [160])], steel_above(3))
    lv.beam("g", "t2a", 2)
    lv.beam("h", "t2b", 2)
    lv.target = 180
    return lv


@level
def needle():
    lv = Level("needle", "Needle",
               "A needle of a tower on a\nnarrow foot, and hardly a\nbeam to spare.", (1, 1, 1), backdrop="sky-dusk")
    far_layer(lv, clouds=((40, 24), (200, 44)))
    mesa(lv)
    lv.stand(lv.middle, "tree", 56)
    lv.stand(lv.middle, "bush", 228)
    lv.stand(lv.middle, "tree", 248)
    reeds(lv, 0, 284)
    lv.anchor("g", 96)
    lv.anchor("a", 148)
    lv.anchor("b", 172)
    lv.anchor("h", 224)
    lv.tower("t", [(0, ["a", "b"]), (28, [144, 176]), (56, [148, 172]), (84, [148, 172]), (112, [148, 172]),
                   (140, [148, 172]), (168, [148, 172]), (192, [160])], steel_above(3))
    lv.beam("g", "t2a", 2)
    lv.beam("h", "t2b", 2)
    lv.target = 180
    return lv


@level
def the_summit():
    lv = Level("the-summit", "The summit",
               "The last and tallest tower,\nin a storm on shaking ground.\nGood luck!", (1, 1, 1),
               backdrop="sky-storm", quake=64)
    far_layer(lv, mountains=True, clouds=((60, 4), (200, 20)))
    lv.middle += [("ground", 96, GROUND), ("bank-left", -8, GROUND - 28), ("bank-right", 200, GROUND - 28)]
    lv.stand(lv.middle, "pine", 30, GROUND - 28)
    lv.stand(lv.middle, "pine", 46, GROUND - 28)
    lv.stand(lv.middle, "pine", 272, GROUND - 28)
    lv.anchor("a", 148)
    lv.anchor("b", 172)
    lv.anchor("g", 124, GROUND - 28)
    lv.anchor("h", 196, GROUND - 28)
    lv.anchor("u", 100, GROUND - 28)
    lv.anchor("v", 220, GROUND - 28)
    lv.bank_labels = ("a", "b")
    lv.tower("t", [(0, ["a", "b"]), (28, ["g", 148, 172, "h"]), (56, [148, 172]), (84, [148, 172]),
                   (112, [148, 172]), (140, [148, 172]), (168, [148, 172]), (196, [148, 172]), (224, [160])],
             steel_above(4))
    lv.beam("u", "t3a", 2)
    lv.beam("v", "t3b", 2)
    lv.target = 212
    return lv


def build_levels():
    return [fn() for fn in LEVELS]


def main():
    levels = build_levels()
    out = ["# Pictures of the tower pack, found by --pictures in the terrain art.",
           "# Generated by make-towers.py; edit the generator, not this file.", ""]
    for name, path, kind in PICTURES:
        out.append("picture %s %s%s" % (name, path, " " + kind if kind else ""))
    write("00-pictures.lvl", out)
    for i, lv in enumerate(levels):
        lv.briefing = FIRST_BRIEFING + i
        write("%02d-%s.lvl" % (i + 1, lv.slug), lv.lines())
    for f in os.listdir(HERE):
        if f.endswith(".lvl") and f[:2].isdigit() and int(f[:2]) > len(levels):
            os.remove(os.path.join(HERE, f))
    return 0


def write(name, lines):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
