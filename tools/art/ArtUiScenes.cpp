// Painted scenes and the logo shared by the front-end, HUD and intro pictures.
#include "tools/art/ArtUiScenes.h"

#include <algorithm>
#include <vector>

using namespace ArtUi;

namespace {
// The end points lie on the beam's centre line; its thickness belongs to the batch, so beams of
// different thickness need separate batches.
struct Beam {
    int x0, y0, x1, y1;
    Rgba fill;
};

// Beams are drawn as one batch: every outline first, then every fill, so
// joints merge cleanly instead of each beam cutting the one before.
class BeamBatch {
public:
    explicit BeamBatch(int thickness_) : thickness(thickness_) {}
    void Add(int x0, int y0, int x1, int y1, Rgba fill) { beams.push_back({x0, y0, x1, y1, fill}); }
    // The outline pass is two thicker than the fill. By ThickLine's rounding that is one pixel
    // more on each side: thickness 2 covers offsets 0..1 and thickness 4 covers -1..2. Add paints
    // nothing itself, so whatever must lie over the beams has to be drawn after this call.
    void Draw(ArtCanvas& c) const {
        for (const Beam& b : beams) ThickLine(c, b.x0, b.y0, b.x1, b.y1, thickness + 2, kInk);
        for (const Beam& b : beams) ThickLine(c, b.x0, b.y0, b.x1, b.y1, thickness, b.fill);
    }

private:
    int thickness;
    std::vector<Beam> beams;
};

// The ink disc is one pixel larger in radius, which leaves a ring around the light one. Called
// after the batch is drawn, so that joints cover the beam ends.
void Joint(ArtCanvas& c, int x, int y, int r) {
    c.FillCircle(x, y, r + 1, kInk);
    c.FillCircle(x, y, r, kSteelLight);
}

// Colours of the sky and of the land under it.
struct Light {
    Rgba skyTop, skyBottom, hillFar, hillNear, grass, earth, earthDark, water, waterLight;
    int landShade;   // applied to everything on the ground, 256 = daylight
};

Light LightFor(SceneSky sky) {
    switch (sky) {
    case SceneSky::Dusk:
        return {RgbaOf(84, 66, 140), RgbaOf(250, 168, 96), RgbaOf(150, 100, 140), RgbaOf(104, 92, 110),
                RgbaOf(96, 150, 70), RgbaOf(150, 100, 62), RgbaOf(104, 68, 44), RgbaOf(80, 96, 170),
                RgbaOf(230, 150, 120), 200};
    // Grass and earth stay close to their daylight values here because landShade darkens them
    // later. Earth (150, 100, 62) at 110 / 256 ends up as (64, 42, 26). The sky colours are used
    // as they stand, since the sky is not on the shaded layer.
    case SceneSky::Night:
        return {RgbaOf(8, 12, 36), RgbaOf(36, 44, 96), RgbaOf(40, 50, 92), RgbaOf(30, 40, 66),
                RgbaOf(96, 168, 72), RgbaOf(150, 100, 62), RgbaOf(104, 68, 44), RgbaOf(34, 52, 110),
                RgbaOf(90, 110, 170), 110};
    case SceneSky::Day:
    default:
        return {RgbaOf(78, 140, 222), RgbaOf(190, 224, 246), RgbaOf(140, 178, 196), RgbaOf(104, 160, 110),
                RgbaOf(98, 172, 72), RgbaOf(156, 106, 64), RgbaOf(108, 72, 44), RgbaOf(58, 118, 200),
                RgbaOf(150, 200, 240), 256};
    }
}

void Cloud(ArtCanvas& c, int x, int y, int s) {
    Rgba shadow = RgbaOf(214, 228, 240);
    // Same size as the white body drawn last but set slightly lower, so what remains of it is a
    // grey edge along the bottom.
    c.FillEllipse2(2 * x, 2 * y + 2, 8 * s, 3 * s, shadow);
    c.FillCircle(x - 2 * s, y - s / 2, s + 1, kWhite);
    c.FillCircle(x + s, y - s, s + 2, kWhite);
    c.FillEllipse2(2 * x, 2 * y, 8 * s, 3 * s, kWhite);
}

// The trunk stands on groundY and is 3 * s tall. The crown is centred 4 * s up with radius 2 * s,
// so it hides the top of the trunk and must be painted after it.
void Tree(ArtCanvas& c, int x, int groundY, int s) {
    c.FillRect(x - s / 2, groundY - 3 * s, std::max(1, s), 3 * s, kWoodDark);
    c.FillCircle(x, groundY - 4 * s, 2 * s + 1, kInk);
    c.FillCircle(x, groundY - 4 * s, 2 * s, RgbaOf(56, 124, 60));
    c.FillCircle(x - s / 2, groundY - 4 * s - s / 2, s, RgbaOf(90, 160, 80));
}

// The whole train is 60 * s long: carriages start at 0 and 20, the locomotive at 40, and its front
// ends at 60. PaintScene relies on this when it starts the train 30 * s left of the middle. Wheels
// have their centre and radius both at 2 * s, so they rest on railY.
void Train(ArtCanvas& c, int x, int railY, int s) {
    // Laid out in units of s from the rear: two carriages and the locomotive.
    Rgba windowColour = RgbaOf(190, 220, 240);
    int u = s;
    auto carriage = [&](int cx, Rgba body) {
        c.FillRect(cx - 1, railY - 10 * u - 1, 18 * u + 2, 8 * u + 2, kInk);
        c.FillRect(cx, railY - 10 * u, 18 * u, 8 * u, body);
        c.FillRect(cx, railY - 10 * u, 18 * u, u, ShadeRgba(body, 300));
        // Windows start at 2, 6, 10 and 14 units. TrainWindows repeats these numbers, so a change
        // here has to be made there too.
        for (int w = 0; w < 4; w++) c.FillRect(cx + (2 + 4 * w) * u, railY - 8 * u, 2 * u, 3 * u, windowColour);
        c.FillCircle(cx + 4 * u, railY - 2 * u, 2 * u, kInk);
        c.FillCircle(cx + 14 * u, railY - 2 * u, 2 * u, kInk);
    };
    carriage(x, RgbaOf(60, 120, 70));
    carriage(x + 20 * u, RgbaOf(60, 120, 70));
    int lx = x + 40 * u;
    c.FillRect(lx - 1, railY - 13 * u - 1, 7 * u + 2, 11 * u + 2, kInk);   // cab
    c.FillRect(lx, railY - 13 * u, 7 * u, 11 * u, kRed);
    c.FillRect(lx + u, railY - 11 * u, 4 * u, 3 * u, windowColour);
    c.FillRect(lx - u, railY - 14 * u, 9 * u, 2 * u, kInk);
    // Drawn after the cab, so that the boiler's outline becomes the dividing line between the two.
    c.FillRect(lx + 7 * u - 1, railY - 9 * u - 1, 12 * u + 2, 7 * u + 2, kInk);   // boiler
    c.FillRect(lx + 7 * u, railY - 9 * u, 12 * u, 7 * u, RgbaOf(50, 60, 80));
    c.FillRect(lx + 7 * u, railY - 9 * u, 12 * u, u, RgbaOf(90, 104, 130));
    // The ink starts one unit above the fill, which gives the chimney a thick dark rim. The fill
    // runs down to the boiler's top edge and wipes out the outline there, joining the two shapes.
    c.FillRect(lx + 14 * u - 1, railY - 14 * u, 3 * u + 2, 5 * u, kInk);   // chimney
    c.FillRect(lx + 14 * u, railY - 13 * u, 3 * u, 4 * u, RgbaOf(50, 60, 80));
    c.FillRect(lx + 18 * u, railY - 5 * u, 2 * u, 3 * u, kRed);
    for (int w = 0; w < 3; w++) {
        c.FillCircle(lx + (3 + 6 * w) * u, railY - 2 * u, 2 * u, kInk);
        c.FillCircle(lx + (3 + 6 * w) * u, railY - 2 * u, std::max(0, u - 1), kRed);
    }
    // Steam drifting back over the train.
    Rgba puff = RgbaOf(236, 238, 244);
    // From front to back the puffs sit 13, 7 and 1 units along the locomotive, 17, 20 and 23 units
    // up, with radii of 2, 3 and 4 units.
    for (int p = 0; p < 3; p++) c.FillCircle(lx + (13 - 6 * p) * u, railY - (17 + 3 * p) * u, (2 + p) * u, puff);
}

// Lit windows drawn again over a train shaded for the night.
void TrainWindows(ArtCanvas& c, int x, int railY, int s) {
    Rgba lamp = RgbaOf(255, 230, 120);
    for (int car = 0; car < 2; car++)
        for (int w = 0; w < 4; w++) c.FillRect(x + car * 20 * s + (2 + 4 * w) * s, railY - 8 * s, 2 * s, 3 * s, lamp);
    c.FillRect(x + 41 * s, railY - 11 * s, 4 * s, 3 * s, lamp);
}

void Truss(ArtCanvas& c, int left, int right, int deckY, int s, Rgba material) {
    int panels = 5;
    int pw = (right - left) / panels;
    // The cab roof is 14 * s above the rail, and the rail lies s above the deck, so 18 * s leaves
    // 3 * s of headroom. On a 320 x 240 scene pw is 37, and the minimum of 36 wins over 33.
    int th = std::max(pw * 9 / 10, 18 * s);   // tall enough for the train to run inside
    BeamBatch beams(s);
    for (int i = 0; i < panels; i++) {
        int bx = left + i * pw, tx = bx + pw / 2;
        beams.Add(bx, deckY, bx + pw, deckY, material);
        beams.Add(bx, deckY, tx, deckY - th, material);
        beams.Add(tx, deckY - th, bx + pw, deckY, material);
        // The top chord links neighbouring peaks, so five panels need four pieces.
        if (i + 1 < panels) beams.Add(tx, deckY - th, tx + pw, deckY - th, material);
    }
    beams.Draw(c);
    // Joints repeat the left + i * pw steps of the beams instead of dividing the span afresh, so
    // they stay on the beam ends when the division leaves a remainder.
    for (int i = 0; i <= panels; i++) Joint(c, left + i * pw, deckY, s);
    for (int i = 0; i < panels; i++) Joint(c, left + i * pw + pw / 2, deckY - th, s);
}

// h is the height of the whole canvas, not of the bridge; the tower and its footing are fractions
// of it.
void Suspension(ArtCanvas& c, int left, int right, int deckY, int h, int s) {
    int towerTop = deckY - h * 32 / 100;
    int tl = left + (right - left) / 10, tr = right - (right - left) / 10;
    BeamBatch towers(s + 1);
    for (int tx : {tl, tr}) {
        towers.Add(tx, deckY + h / 12, tx, towerTop, kSteel);
        towers.Add(tx - 2 * s, towerTop + 2 * s, tx + 2 * s, towerTop + 2 * s, kSteel);
    }
    towers.Draw(c);
    // The main cable: a parabola between the tower tops, hangers down to the deck.
    int span = tr - tl, sag = deckY - 3 * s - towerTop;
    // One entry more than the span, because the cable loop below reads cableY[i + 1] up to i =
    // span - 1.
    std::vector<int> cableY(span + 1);
    for (int i = 0; i <= span; i++) {
        int t = 2 * i - span;   // -span .. span
        // At either tower t is -span or span, the full sag is taken off again and the cable meets
        // towerTop; in the middle it hangs 3 * s above the deck. Multiplying before each division
        // matters, as t / span alone would round to 0. With towerTop 72, sag 70 and span 149, i =
        // 37 gives t = -75 and y = 72 + 70 - 17 = 125.
        cableY[i] = towerTop + sag - sag * t / span * t / span;
    }
    // The minimum of 4 keeps hangers apart in small pictures, and keeps the step from becoming 0,
    // which would make the next loop endless.
    int step = std::max(4, span / 12);
    // Hangers go first, so the cable covers their upper ends and the deck their lower ones.
    for (int i = step; i < span; i += step) c.Line(tl + i, cableY[i], tl + i, deckY, kRopeDark);
    for (int i = 0; i < span; i++) ThickLine(c, tl + i, cableY[i], tl + i + 1, cableY[i + 1], s, kRope);
    // The outer cables run past the deck ends by a sixth of its length and come down on the banks.
    ThickLine(c, tl, towerTop, left - (right - left) / 6, deckY, s, kRope);
    ThickLine(c, tr, towerTop, right + (right - left) / 6, deckY, s, kRope);
    BeamBatch deck(s);
    deck.Add(left - s, deckY, right + s, deckY, kSteel);
    deck.Draw(c);
    for (int tx : {tl, tr}) Joint(c, tx, towerTop, s);
}

void Tower(ArtCanvas& c, int cx, int groundY, int topY, int baseHalf, int s) {
    // Small pictures get one level fewer, so the bracing does not clog up.
    int levels = s > 1 ? 5 : 4;
    int topHalf = baseHalf / 3;
    BeamBatch beams(s);
    // Leg positions go in a straight line from baseHalf at level 0 to a third of it at the top.
    // With cx 106, baseHalf 18 and 4 levels, level 2 has a half width of 18 - 12 * 2 / 4 = 12, so
    // the legs stand at 94 and 118.
    auto legX = [&](int level, int side) {
        int half = baseHalf + (topHalf - baseHalf) * level / levels;
        return cx + side * half;
    };
    auto levelY = [&](int level) { return groundY + (topY - groundY) * level / levels; };
    for (int l = 0; l < levels; l++) {
        Rgba m = l < 2 ? kSteel : kWood;
        // Each level gets two legs, a strut across its top and two crossing diagonals. The feet
        // have no strut between them.
        beams.Add(legX(l, -1), levelY(l), legX(l + 1, -1), levelY(l + 1), m);
        beams.Add(legX(l, 1), levelY(l), legX(l + 1, 1), levelY(l + 1), m);
        beams.Add(legX(l + 1, -1), levelY(l + 1), legX(l + 1, 1), levelY(l + 1), m);
        beams.Add(legX(l, -1), levelY(l), legX(l + 1, 1), levelY(l + 1), m);
        beams.Add(legX(l, 1), levelY(l), legX(l + 1, -1), levelY(l + 1), m);
    }
    beams.Draw(c);
    for (int l = 0; l <= levels; l++) {
        Joint(c, legX(l, -1), levelY(l), s);
        Joint(c, legX(l, 1), levelY(l), s);
    }
    // Anchor blocks under the feet.
    for (int side : {-1, 1}) {
        c.FillRect(legX(0, side) - 3 * s, groundY + s, 6 * s, 3 * s, kInk);
        c.FillRect(legX(0, side) - 3 * s + 1, groundY + s + 1, 6 * s - 2, 3 * s - 2, RgbaOf(120, 120, 128));
    }
}

void TargetLine(ArtCanvas& c, int y, int s) {
    for (int x = 0; x < c.Width(); x++) {
        // Stripes are 4 * s wide, starting with red: at s = 1, columns 0..3 are red and 4..7
        // white.
        Rgba col = ((x / (4 * s)) & 1) ? kWhite : kRed;
        c.FillRect(x, y, 1, s, col);
    }
    int fx = c.Width() - 12 * s;
    c.FillRect(fx, y - 10 * s, s, 10 * s, kInk);
    int flag[] = {fx + s, y - 10 * s, fx + 7 * s, y - 8 * s, fx + s, y - 6 * s};
    c.FillPolygon(flag, 3, kYellow);
}

// The jib reaches left from the mast, so jibEnd is expected to be less than mastX. The short arm
// with the counterweight goes right.
void Crane(ArtCanvas& c, int mastX, int groundY, int topY, int jibEnd, int s) {
    Rgba yellow = RgbaOf(240, 188, 40);
    BeamBatch beams(s);
    int mw = 3 * s + 2;
    beams.Add(mastX, groundY, mastX, topY, yellow);
    beams.Add(mastX + mw, groundY, mastX + mw, topY, yellow);
    // Diagonals climb from the ground in steps of 4 * s + 2, each starting at the height where the
    // last one ended. The test stops them at the mast top, at most one pixel above topY.
    for (int y = groundY, k = 0; y - 4 * s > topY; y -= 4 * s + 2, k++) {
        beams.Add(mastX, y, mastX + mw, y - 4 * s - 2, yellow);
    }
    int jibY = topY + 2 * s;
    beams.Add(jibEnd, jibY, mastX + mw + 10 * s, jibY, yellow);
    // Ties run from a peak 6 * s above the mast: one to a third of the way in from the jib's tip,
    // one to the end of the short arm, and a post down to the mast.
    beams.Add(mastX + mw / 2, topY - 6 * s, jibEnd + (mastX - jibEnd) / 3, jibY, yellow);
    beams.Add(mastX + mw / 2, topY - 6 * s, mastX + mw + 10 * s, jibY, yellow);
    beams.Add(mastX + mw / 2, topY - 6 * s, mastX + mw / 2, topY, yellow);
    beams.Draw(c);
    c.FillRect(mastX + mw + 6 * s, jibY + s, 5 * s, 4 * s, kInk);   // counterweight
    c.FillRect(mastX + mw + 6 * s + 1, jibY + s + 1, 5 * s - 2, 4 * s - 2, RgbaOf(110, 110, 118));
    // The hook lowers a new beam into place.
    int hookX = jibEnd + 6 * s, hookY = jibY + (groundY - jibY) / 2;
    c.Line(hookX, jibY, hookX, hookY, kInk);
    // A batch of its own, drawn after the crane, puts the load's outline over the crane's beams.
    BeamBatch load(s);
    load.Add(hookX - 9 * s, hookY + 2 * s, hookX + 9 * s, hookY + 2 * s, kWood);
    load.Draw(c);
    c.Line(hookX, hookY, hookX - 7 * s, hookY + 2 * s, kInk);
    c.Line(hookX, hookY, hookX + 7 * s, hookY + 2 * s, kInk);
}
}

// Scales by num / 256, so 256 changes nothing and larger values lighten. Results are capped at
// 255: 200 at 300 gives 234, while 230 would give 269 and becomes 255. Alpha is kept.
Rgba ShadeRgba(Rgba c, int num) {
    auto channel = [num](int p) { return (uint8_t)std::min(255, (p * num) >> 8); };
    return Rgba{channel(c.r), channel(c.g), channel(c.b), c.a};
}

void ThickLine(ArtCanvas& canvas, int x0, int y0, int x1, int y1, int thickness, Rgba c) {
    // Even thicknesses lean down and to the right.
    int lo = -((thickness - 1) / 2), hi = thickness / 2;
    // Draws thickness squared shifted copies of the line. The brush also sticks out past both end
    // points, which fills the corners where beams meet.
    for (int oy = lo; oy <= hi; oy++)
        for (int ox = lo; ox <= hi; ox++) canvas.Line(x0 + ox, y0 + oy, x1 + ox, y1 + oy, c);
}

void DarkenArea(ArtCanvas& canvas, int x, int y, int w, int h, int num) {
    for (int j = y; j < y + h; j++) {
        for (int i = x; i < x + w; i++) {
            Rgba p = canvas.Get(i, j);
            // Pixels with alpha under 128 are left alone, so clear parts of a layer stay clear.
            // Shading multiplies, so a second call on the same area darkens it further.
            if (p.a >= 128) canvas.Set(i, j, ShadeRgba(p, num));
        }
    }
}

// Paints back to front. The sky goes onto the canvas, then land, trees, structure and train onto a
// clear layer, which is shaded and pasted over the sky. Placement comes from ArtNoise with the
// scene's seed, so equal specs on equal canvases give equal pictures.
void PaintScene(ArtCanvas& canvas, const SceneSpec& scene) {
    const int w = canvas.Width(), h = canvas.Height();
    const int s = h >= 160 ? 2 : 1;
    const Light light = LightFor(scene.sky);
    const bool towers = scene.build == SceneBuild::Tower;
    // A groundPercent of 0 means 80 for towers and 62 otherwise. At 57 on a 240-high canvas the
    // ground is at row 136.
    const int groundY = h * (scene.groundPercent ? scene.groundPercent : towers ? 80 : 62) / 100;

    // Sky, sun or moon and stars straight onto the canvas.
    canvas.VerticalGradient(0, 0, w, groundY, light.skyTop, light.skyBottom, 7);
    if (scene.sky == SceneSky::Night) {
        // One star for each 90 pixels of sky: 106 x 48 gives 56. The second noise argument
        // separates the x and y draws, and later the hills and trees, so they don't follow one
        // another.
        for (int i = 0; i < w * groundY / 90; i++) {
            int x = (int)(ArtNoise(i, 1, scene.seed) % w), y = (int)(ArtNoise(i, 2, scene.seed) % groundY);
            canvas.Set(x, y, (i % 3) ? RgbaOf(200, 210, 240) : kWhite);
        }
        int mx = w * 78 / 100, my = h * 16 / 100, mr = h / 12;
        canvas.FillCircle(mx, my, mr, RgbaOf(246, 240, 200));
        // The crescent is made by covering part of the moon with a shifted disc in the colour of
        // the upper sky.
        canvas.FillCircle(mx + mr / 2, my - mr / 3, mr, light.skyTop);   // crescent
    } else if (scene.sky == SceneSky::Dusk) {
        // The sun's lower edge is about 7.5% of h above the ground and the far hills are at least
        // 8% high, so they hide its foot once the land is pasted.
        canvas.FillCircle(w * 30 / 100, groundY - h / 5, h / 8, RgbaOf(255, 214, 120));
    } else {
        canvas.FillCircle(w * 84 / 100, h * 14 / 100, h / 14 + 1, RgbaOf(255, 244, 170));
        canvas.FillCircle(w * 84 / 100, h * 14 / 100, h / 14 - 1, RgbaOf(255, 230, 110));
        Cloud(canvas, w * 22 / 100, h * 16 / 100, 2 * s + 1);
        Cloud(canvas, w * 58 / 100, h * 9 / 100, s + 2);
    }

    // The land and everything built on it go on their own layer so that the
    // time of day can shade them in one go.
    ArtCanvas land(w, h);
    std::vector<int> hills;
    int hillCount = 7;
    for (int i = 0; i <= hillCount; i++) {
        hills.push_back(i * w / hillCount);
        // Peaks are 8 to 21 percent of the height above the ground. Points are stored as x, y
        // pairs.
        hills.push_back(groundY - h * (8 + (int)(ArtNoise(i, 3, scene.seed) % 14)) / 100);
    }
    hills.push_back(w);
    hills.push_back(h);
    hills.push_back(0);
    hills.push_back(h);
    land.FillPolygon(hills.data(), (int)hills.size() / 2, light.hillFar);
    // Reuses the same ridge 5% lower for the near hills, leaving a band of the far ones showing.
    // The odd indices are the y values, and the last four numbers are skipped because they are the
    // bottom corners that close the polygon.
    for (size_t i = 1; i < hills.size() - 4; i += 2) hills[i] += h * 5 / 100;
    land.FillPolygon(hills.data(), (int)hills.size() / 2, light.hillNear);

    int left = w * 21 / 100, right = w * 79 / 100;
    if (towers) {
        land.FillRect(0, groundY, w, h - groundY, light.earth);
        land.FillRect(0, groundY, w, 2 * s, light.grass);
    } else {
        int waterY = h * 86 / 100;
        // The far wall of the gorge, in shadow.
        Rgba wall = ShadeRgba(light.earth, 170);
        land.FillRect(left, groundY + 2 * s, right - left, waterY - groundY - 2 * s, wall);
        // Speckles about one pixel in 17 and draws a line across every 5 * s rows. The shifted
        // seed gives the wall a different pattern from the banks in front.
        for (int y = groundY + 2 * s; y < waterY; y++)
            for (int x = left; x < right; x++)
                if (ArtNoise(x, y, scene.seed + 7) % 17 == 0 || (y - groundY) % (5 * s) == 0)
                    land.Set(x, y, ShadeRgba(light.earthDark, 170));
        land.VerticalGradient(left, waterY, right - left, h - waterY, light.waterLight, light.water, 4);
        // Both banks widen by w / 24 towards the bottom, over the wall and the water, so they are
        // painted after them.
        int leftBank[] = {0, groundY, left, groundY, left + w / 24, h, 0, h};
        int rightBank[] = {right, groundY, w, groundY, w, h, right - w / 24, h};
        land.FillPolygon(leftBank, 4, light.earth);
        land.FillPolygon(rightBank, 4, light.earth);
        land.FillRect(0, groundY, left + 1, 2 * s, light.grass);
        land.FillRect(right, groundY, w - right, 2 * s, light.grass);
    }
    // Strata and pebbles in the earth.
    for (int y = groundY + 2 * s; y < h; y++) {
        for (int x = 0; x < w; x++) {
            Rgba p = land.Get(x, y);
            // Matches the exact earth colour, which leaves grass, water and the shaded wall
            // untouched. This has to come before the layer is darkened, as no pixel would match
            // afterwards.
            if (!SameRgba(p, light.earth)) continue;
            uint32_t n = ArtNoise(x, y, scene.seed);
            // About one pixel in 23 becomes a pebble. On every 6 * s-th row two pixels in three
            // turn dark, which reads as a broken stratum.
            if (n % 23 == 0 || ((y - groundY) % (6 * s) == 0 && n % 3)) land.Set(x, y, light.earthDark);
        }
    }
    for (int t = 0; t < 3; t++) {
        // Keeps trunks on the left bank, or in the left quarter for towers. The modulus must stay
        // above 0, so left has to exceed 6 * s; a 106-wide scene has 22 - 6 = 16.
        int tx = (int)(ArtNoise(t, 4, scene.seed) % (towers ? w / 4 : left - 6 * s)) + 3 * s;
        Tree(land, tx, groundY, s + 1);
    }

    switch (scene.build) {
    case SceneBuild::Truss:
        Truss(land, left, right, groundY, s, scene.sky == SceneSky::Night ? kSteel : kWood);
        break;
    case SceneBuild::Suspension:
        Suspension(land, left, right, groundY, h, s);
        break;
    case SceneBuild::Tower: {
        int top = h * 22 / 100;
        // The line sits 4 * s above the centre of the tower's top joints, so the two do not touch.
        TargetLine(land, top - 2 * s, s);
        Tower(land, w / 2, groundY, top + 2 * s, std::min(w / 8, h / 5), s);
        break;
    }
    case SceneBuild::Crane: {
        int mid = (left + right) / 2;
        BeamBatch half(s);
        int pw = (right - left) / 5;
        // Panels are added until one reaches or passes the middle. In a 106-wide scene they start
        // at 22, 34 and 46, and the unfinished deck ends at 58.
        for (int x = left; x < mid; x += pw) {
            half.Add(x, groundY, x + pw, groundY, kWood);
            half.Add(x, groundY, x + pw / 2, groundY - pw * 4 / 5, kWood);
            half.Add(x + pw / 2, groundY - pw * 4 / 5, x + pw, groundY, kWood);
        }
        half.Draw(land);
        Crane(land, right + w / 12, groundY, h * 18 / 100, mid - pw, s);
        break;
    }
    }
    // The train comes after the structure and so passes in front of the beams. Its rail is s above
    // the deck line.
    if (scene.train && !towers) Train(land, (left + right) / 2 - 30 * s, groundY - s, s);

    if (light.landShade != 256) DarkenArea(land, 0, 0, w, h, light.landShade);
    if (scene.train && !towers && scene.sky == SceneSky::Night) {
        TrainWindows(land, (left + right) / 2 - 30 * s, groundY - s, s);
    }
    canvas.Paste(land, 0, 0);
}

ArtCanvas MakeLogo(int scale) {
    // 5 x 7 cells per letter.
    static const char* const kGlyphs[][7] = {
        {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},   // B
        {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},   // E
        {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},   // A
        {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},   // M
        {".####", "#....", "#....", ".###.", "....#", "....#", "####."},   // S
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},   // T
    };
    static const int kWord[] = {0, 1, 2, 3, 4, 1, 5};   // B E A M S E T
    const int x0 = 8, y0 = 3;
    // Seven letters of 5 cells with 6 gaps make 41 cells. The margins are 8 on the left and 7 on
    // the right, where the outline and shadow need room. Scale 4 gives 179 x 53, with the truss
    // chords at rows 37 and 46.
    const int w = 41 * scale + 15, top = y0 + 7 * scale + 6, bottom = top + 9, h = bottom + 7;
    ArtCanvas letters(w, h);
    ArtCanvas shade(w, h);
    // The gradient spans the full letter height on a canvas of its own, and each block copies its
    // pixels from there, so the colour runs on smoothly from block to block.
    shade.VerticalGradient(0, y0, w, 7 * scale, RgbaOf(255, 240, 140), RgbaOf(238, 124, 30), 6);
    for (int k = 0; k < 7; k++) {
        for (int row = 0; row < 7; row++) {
            for (int col = 0; col < 5; col++) {
                if (kGlyphs[kWord[k]][row][col] != '#') continue;
                int px = x0 + k * 6 * scale + col * scale, py = y0 + row * scale;
                for (int j = 0; j < scale; j++)
                    for (int i = 0; i < scale; i++) letters.Set(px + i, py + j, shade.Get(px + i, py + j));
                // A bright top edge on every block, like the cap of a girder.
                bool openAbove = row == 0 || kGlyphs[kWord[k]][row - 1][col] != '#';
                // The first row counts as open without looking at row - 1, which does not exist
                // there.
                if (openAbove) letters.FillRect(px, py, scale, 1, RgbaOf(255, 252, 220));
            }
        }
    }
    // A short truss under the word.
    BeamBatch truss(2);
    int left = 12, right = w - 12, panel = 14;
    truss.Add(left, top, right, top, kSteel);
    truss.Add(left, bottom, right, bottom, kSteel);
    // Adds whole panels only. At scale 5 the chord runs from 12 to 208 and holds exactly 14.
    for (int x = left; x + panel <= right; x += panel) {
        truss.Add(x, bottom, x + panel / 2, top, kSteel);
        truss.Add(x + panel / 2, top, x + panel, bottom, kSteel);
    }
    truss.Draw(letters);
    // Outlined after letters and truss are both in place, so they share one border. The second
    // pass works on the result of the first and thickens it.
    letters.Outline(kInk);
    letters.Outline(kInk);

    ArtCanvas logo(w, h);
    ArtCanvas shadow(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (letters.Opaque(x, y)) shadow.Set(x + 3, y + 3, RgbaOf(20, 14, 30));
    // The shadow is the outlined shape moved 3 pixels right and down. It is pasted first so that
    // the letters cover most of it.
    logo.Paste(shadow, 0, 0);
    logo.Paste(letters, 0, 0);
    return logo;
}
