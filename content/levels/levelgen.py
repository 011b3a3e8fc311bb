# Helpers of the level generators: terrain layout and reference structures
# written as level source text (see content/README.md for the format).
import math

GRID = 4


def snap(v):
    return int(math.floor((v + 2) / GRID)) * GRID


class Level:
    def __init__(self, name, description):
        self.name = name
        self.description = description
        self.briefing = 0  # text id of the briefing in content/languages, 0 for none
        self.backdrop = "sky"
        self.limits = [0, 0, 0]
        self.quake = 0
        self.far = []      # (picture, x, y) before the water marker
        self.middle = []   # between water and front
        self.front = []    # after the front marker
        self.markers = []  # (kind, x, y, label)
        self.joints = {}   # label -> (x, y)
        self.order = []    # joint labels in declaration order
        self.beams = []    # (a, b, material)
        self.points = {}   # label -> (x, y) of every labelled joint, anchors included
        self.water = 200
        self.frame = (-40, -60, 360, 260)
        self.count = 0

    # Terrain ------------------------------------------------------------
    def bank(self, x, y, label):
        """A bank joint at (x, y) (rails end there)."""
        self.markers.append(("bank", x - 4, y - 4, label))
        self.points[label] = (x, y)

    def anchor(self, x, y, label):
        self.markers.append(("anchor", x - 4, y - 4, label))
        self.points[label] = (snap(x), snap(y))

    # Structure ----------------------------------------------------------
    def joint(self, x, y, label=None):
        x, y = snap(x), snap(y)
        for name, p in self.points.items():
            if abs(p[0] - x) < 4 and abs(p[1] - y) < 4:
                return name
        if label is None:
            self.count += 1
            label = "j%d" % self.count
        self.joints[label] = (x, y)
        self.order.append(label)
        self.points[label] = (x, y)
        return label

    def beam(self, a, b, material):
        if a == b:
            return
        for (p, q, _) in self.beams:
            if {p, q} == {a, b}:
                return
        pa, pb = self.points[a], self.points[b]
        length = math.hypot(pa[0] - pb[0], pa[1] - pb[1])
        limit = 80 if material == 2 else 40
        if length > limit - 0.25:
            raise ValueError("%s: beam %s-%s is %.1f px long" % (self.name, a, b, length))
        self.beams.append((a, b, material))

    def chain(self, labels, material):
        for a, b in zip(labels, labels[1:]):
            self.beam(a, b, material)

    def line(self, a, b, pieces):
        """Joints dividing the straight line from label a to label b into pieces."""
        pa, pb = self.points[a], self.points[b]
        out = [a]
        for i in range(1, pieces):
            t = i / pieces
            out.append(self.joint(pa[0] + (pb[0] - pa[0]) * t, pa[1] + (pb[1] - pa[1]) * t))
        out.append(b)
        return out

    def used(self, material):
        return sum(1 for b in self.beams if b[2] == material)

    # Output -------------------------------------------------------------
    def text(self):
        out = ["level " + self.name, "description " + self.description]
        if self.briefing:
            out.append("briefing %d" % self.briefing)
        out += ["backdrop " + self.backdrop, "beams %d %d %d" % tuple(self.limits)]
        if self.quake:
            out.append("quake %d" % self.quake)
        for p, x, y in self.far:
            out.append("place %s %d %d" % (p, x, y))
        out.append("place water 0 %d" % self.water)
        for p, x, y in self.middle:
            out.append("place %s %d %d" % (p, x, y))
        out.append("place front 0 0")
        for p, x, y in self.front:
            out.append("place %s %d %d" % (p, x, y))
        fx0, fy0, fx1, fy1 = self.frame
        out.append("place frame-top-left %d %d" % (fx0, fy0))
        out.append("place frame-bottom-right %d %d" % (fx1 - 8, fy1 - 8))
        for kind, x, y, label in self.markers:
            out.append("place %s %d %d %s" % (kind, x, y, label))
        for label in self.order:
            x, y = self.joints[label]
            out.append("joint %s %d %d" % (label, x, y))
        for a, b, m in self.beams:
            out.append("beam %s %s %d" % (a, b, m))
        return "\n".join(out) + "\n"


PICTURES = """picture sky sky-day.tga backdrop
picture dusk sky-dusk.tga backdrop
picture storm sky-storm.tga backdrop
picture hills hills-far.tga
picture mountains mountains-far.tga
picture clouds clouds-far.tga
picture bank-left bank-left.tga
picture bank-right bank-right.tga
picture bank-left-low bank-left-low.tga
picture bank-right-low bank-right-low.tga
picture ground ground.tga
picture pillar pillar.tga
picture island island.tga
picture tree tree.tga
picture pine pine.tga
picture bush bush.tga
picture house house.tga
picture rocks rocks-front.tga
picture reeds reeds-front.tga
"""


# Width and height of the scenery that stands on a bank.
SCENERY_SIZES = {"tree": (24, 40), "pine": (16, 40), "bush": (20, 12), "house": (32, 28)}


def scene(lv, lx, rx, y, water=None, far="hills", low=False, trees=(), front=True, ry=None):
    """Banks with their joints L (left, at lx) and R (right, at rx), at deck
    height y (the right bank at ry when given), ground beyond them, a far layer,
    water and a frame that keeps the gap in view."""
    ry = y if ry is None else ry
    lv.water = water if water is not None else max(y, ry) + 56
    left = min(lx - 150, (lx + rx) // 2 - 200)
    right = max(rx + 150, (lx + rx) // 2 + 200)
    top = min(y, ry) - 160
    bottom = lv.water + 40
    lv.frame = (left, top, right, bottom)
    # Far layer: clouds high up, hills or mountains standing on the water line.
    for cx in range(left - 40, right, 200):
        lv.far.append(("clouds", cx + (cx * 37) % 60, top + 20 + (cx * 13) % 30))
    if far:
        h = 90 if far == "mountains" else 60
        for fx in range(left - 60, right, 320):
            lv.far.append((far, fx, lv.water - h + 8))
    bl, br = ("bank-left-low", "bank-right-low") if low else ("bank-left", "bank-right")
    bh = 80 if low else 160
    # Ground behind the banks, tiled out to the frame's edge.
    gx = lx - 124 - 128
    while gx > left - 128:
        lv.middle.append(("ground", gx, y))
        gx -= 128
    gx = rx - 4 + 128
    while gx < right:
        lv.middle.append(("ground", gx, ry))
        gx += 128
    lv.middle.append((bl, lx - 124, y))
    lv.middle.append((br, rx - 4, ry))
    # The train waits on the left bank with its locomotive's front 44 pixels
    # short of the edge: what stands on that bank goes in the room between,
    # so no tree or house is where the waiting train is. The right bank's
    # scenery stands behind the rails wherever the level puts it.
    room = lx - 4
    for kind, tx, side in trees:
        w, h = SCENERY_SIZES[kind]
        if side == "L":
            room -= w
            tx = room
            room -= 4
            if tx < lx - 40:
                raise ValueError("%s: no room on the left bank for a %s" % (lv.name, kind))
        lv.middle.append((kind, tx, (y if side == "L" else ry) - h))
    if front:
        # In front of the picture, so below the rails: at the foot of the left
        # bank by the water and in the water by the right bank.
        lv.front.append(("rocks", lx - 70, max(lv.water - 16, y + 4)))
        lv.front.append(("reeds", rx + 8, lv.water - 14))
    lv.bank(lx, y, "L")
    lv.bank(rx, ry, "R")


def pillar(lv, x, top, label):
    """A rock pillar whose flat top carries an anchor at (x, top)."""
    lv.middle.append(("pillar", x - 12, top))
    lv.anchor(x, top, label)


def island(lv, x, label):
    """A small island in the water with an anchor on its top."""
    top = lv.water - 10
    lv.middle.append(("island", x - 32, top))
    lv.anchor(x, top, label)


def warren(lv, a, b, panels, height, deck, chord=None, web=None):
    """A Warren truss on the line from a to b: deck beams, a top chord of
    panels - 1 joints height px above the panel middles (below when height is
    negative) and diagonals. Returns (deck joints, top joints)."""
    chord = deck if chord is None else chord
    web = deck if web is None else web
    lower = lv.line(a, b, panels)
    lv.chain(lower, deck)
    top = []
    for i in range(panels):
        pa, pb = lv.points[lower[i]], lv.points[lower[i + 1]]
        top.append(lv.joint((pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2 - height))
    lv.chain(top, chord)
    for i in range(panels):
        lv.beam(lower[i], top[i], web)
        lv.beam(top[i], lower[i + 1], web)
    return lower, top


def pratt(lv, a, b, panels, height, deck, chord=None, web=None, ends=True):
    """A truss with verticals over the inner deck joints and diagonals falling
    toward the middle; ends=False leaves out the end diagonals' outer joints
    (the top chord runs from the first to the last vertical)."""
    chord = deck if chord is None else chord
    web = deck if web is None else web
    lower = lv.line(a, b, panels)
    lv.chain(lower, deck)
    top = [None] * (panels + 1)
    for i in range(1, panels):
        p = lv.points[lower[i]]
        top[i] = lv.joint(p[0], p[1] - height)
        lv.beam(lower[i], top[i], web)
    lv.chain(top[1:panels], chord)
    lv.beam(lower[0], top[1], web)
    lv.beam(top[panels - 1], lower[panels], web)
    for i in range(1, panels - 1):
        if i < panels / 2:
            lv.beam(top[i], lower[i + 1], web)
        else:
            lv.beam(lower[i], top[i + 1], web)
    return lower, top


def stays(lv, deck, towers, material=2, both=False):
    """Cables from each inner deck joint to the nearest tower anchor within
    reach (and to the second nearest too when both is set)."""
    for d in deck[1:-1]:
        p = lv.points[d]
        near = sorted(towers, key=lambda t: (lv.points[t][0] - p[0]) ** 2 + (lv.points[t][1] - p[1]) ** 2)
        for t in near[:2 if both else 1]:
            q = lv.points[t]
            if math.hypot(q[0] - p[0], q[1] - p[1]) < 79.5:
                lv.beam(t, d, material)


def tower(lv, x, top, label):
    """A rock tower standing on a bank or in the water with an anchor on top."""
    lv.middle.append(("pillar", x - 12, top))
    lv.anchor(x, top, label)


def plain_deck(lv):
    """The unbraced deck: free joints from L to R at most 36 px apart, beams of
    the first allowed compressible material."""
    material = 0 if lv.limits[0] else 1
    a, b = lv.points["L"], lv.points["R"]
    n = max(1, math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / 36))
    return n, material
