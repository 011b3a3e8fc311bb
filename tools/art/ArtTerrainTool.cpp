// art-terrain: draws the terrain pieces the level sources place (skies, far layers, banks,
// ground, pillar, island, trees, house, front-layer rocks and reeds) into OUTDIR/terrain/.
#include <cstdio>
#include <cmath>
#include <string>

#include "tools/Tools.h"
#include "tools/art/ArtCanvas.h"

namespace {
// The terrain palette: warm daylight, light from the upper left.
const Rgba kOutline = RgbaOf(44, 34, 30);
const Rgba kGrassLight = RgbaOf(156, 212, 88);
const Rgba kGrass = RgbaOf(98, 170, 58);
const Rgba kGrassDark = RgbaOf(58, 124, 44);
const Rgba kGrassDeep = RgbaOf(40, 92, 38);
const Rgba kEarthLight = RgbaOf(170, 124, 78);
const Rgba kEarth = RgbaOf(136, 94, 58);
const Rgba kEarthDark = RgbaOf(100, 68, 44);
const Rgba kRockLight = RgbaOf(176, 164, 146);
const Rgba kRock = RgbaOf(142, 130, 116);
const Rgba kRockDark = RgbaOf(108, 98, 90);
const Rgba kRockDeep = RgbaOf(76, 68, 64);
const Rgba kBark = RgbaOf(110, 72, 44);
const Rgba kBarkDark = RgbaOf(78, 50, 34);

// Two colours mixed by an ordered dither: amount 0..16 of b over a.
Rgba Dither(Rgba a, Rgba b, int amount, int x, int y) { return amount > BayerThreshold(x, y) ? b : a; }

// One step darker within the rock and earth colours (others are kept).
Rgba Darker(Rgba c) {
    // Matching is by exact colour and returns at the first hit, so a pixel moves one step per
    // call: kRockLight becomes kRock, never kRockDark. Both ramps end in kRockDeep, which is not
    // in the list and so stays put, as do grass colours and the blends made by MixRgba.
    const Rgba from[] = {kRockLight, kRock, kRockDark, kEarthLight, kEarth, kEarthDark};
    const Rgba to[] = {kRock, kRockDark, kRockDeep, kEarth, kEarthDark, kRockDeep};
    for (int i = 0; i < 6; i++)
        if (SameRgba(c, from[i])) return to[i];
    return c;
}

// Rock face: irregular stones (cells around jittered points) with dark cracks between them,
// each stone lit on its upper left and shaded on its lower right.
// A period (a multiple of 16) makes the stones repeat across that width, for tiles.
Rgba RockColour(int x, int y, uint32_t seed, int shade = 0, int period = 0) {
    // With a period the cells widen to 16 so that a whole number fits, for example 128 / 16 = 8.
    // Without one, cells is 0, which switches the wrapping below off.
    const int cellW = period ? 16 : 11, cellH = 7;
    const int cells = period / cellW;
    int gx = x / cellW, gy = y / cellH;
    double d1 = 1e9, d2 = 1e9;
    int fx1 = 0, fy1 = 0;
    uint32_t tone = 0;
    // Each cell's point lies inside its own cell, so the search covers the cell and its eight
    // neighbours. It keeps the nearest distance d1 and the second nearest d2.
    for (int cy = gy - 1; cy <= gy + 1; cy++) {
        for (int cx = gx - 1; cx <= gx + 1; cx++) {
            // The extra addition handles the cell left of column 0: with 8 cells, -1 becomes 7 and
            // 8 becomes 0. Only the noise lookup uses hx; the position keeps cx, so a stone cut by
            // one edge continues at the other.
            int hx = cells ? (cx % cells + cells) % cells : cx;   // the cell's identity repeats
            int fx = cx * cellW + (int)(ArtNoise(hx, cy, seed) % cellW);
            int fy = cy * cellH + (int)(ArtNoise(hx, cy, seed + 1) % cellH);
            // The 1.6 stretches the 7-row cell to 11.2, about the 11 columns of an untiled cell,
            // so distances treat both directions alike.
            double dx = x - fx, dy = (y - fy) * 1.6;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                fx1 = fx;
                fy1 = fy;
                // Tones 0..2 choose the stone's base colour, and adding 3 marks it as shaded. A
                // shade of 0 or less never marks one and 16 or more always does, since the noise
                // compared with it is 0..15.
                tone = ArtNoise(hx, cy, seed + 2) % 3;
                // Shaded stones (deeper in the face) take the next darker set of tones.
                if (shade > (int)(ArtNoise(hx, cy, seed + 3) % 16)) tone += 3;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    // The two distances are equal on the border between two stones, so a small difference means a
    // crack.
    if (d2 - d1 < 1.1) return kRockDeep;
    // Positive towards the lower right of the stone's point, with rows counting double: 2 columns
    // right and 3 rows down give 8, which is past the limit of 7 and takes the shaded colour.
    int side = (x - fx1) + (y - fy1) * 2;
    bool dark = tone >= 3;
    tone %= 3;
    const Rgba tones[3] = {kRock, kRockLight, kRockDark};
    Rgba col = tones[tone];
    if (d2 - d1 < 2.2 && side > 0) col = kRockDark;   // the shaded rim along a crack
    else if (side < -6) col = tone == 2 ? kRock : kRockLight;
    else if (side > 7) col = tone == 1 ? kRock : kRockDark;
    else if ((ArtNoise(x, y, seed + 9) & 15) == 0) col = kRockDark;
    return dark ? Darker(col) : col;
}

// Grass cap, earth band and rock below, by depth under the walkable top (row `top`).
Rgba GroundColour(int x, int y, int depth, uint32_t seed, int earthDepth, int shade = 0, int period = 0) {
    // Two neighbouring columns share a drip of 0..3, so the grass ends in tufts. With a drip of 2,
    // depths 3 and 4 are dark grass, 5 is the deep lower edge and earth can start at 6.
    int drip = (int)(ArtNoise(x / 2, 3, seed) % 4);
    if (depth == 0) return kGrassLight;
    if (depth < 3) return Dither(kGrass, kGrassLight, depth == 1 ? 6 : 2, x, y);
    if (depth < 4 + drip) return depth == 3 + drip ? kGrassDeep : kGrassDark;
    if (depth < earthDepth) {
        // Of the 32 values, one gives a pebble, three dark earth, three light earth and the other
        // 25 plain earth.
        uint32_t n = ArtNoise(x, y, seed + 3) & 31;
        if (n == 0) return kRockLight;   // a pebble
        if (n < 4) return kEarthDark;
        if (n > 28) return kEarthLight;
        return kEarth;
    }
    // Three rows of transition in which rock takes 5, 10 and then 15 of every 16 dither cells. The
    // grass test comes first, so with a small earthDepth such as the island's 6 a long drip can
    // replace the earth band.
    if (depth < earthDepth + 3) return Dither(kEarth, RockColour(x, y, seed, shade, period), (depth - earthDepth + 1) * 5, x, y);
    return RockColour(x, y, seed, shade, period);
}

// A bank whose walkable top is row 0 and whose rocky face is on the right; the left bank.
ArtCanvas Bank(int height, uint32_t seed) {
    const int width = 128;
    ArtCanvas c(width, height);
    for (int y = 0; y < height; y++) {
        // The face leans out toward the water as it goes down, with a ragged edge.
        int edge = 117 + (y * 10) / 160 + (int)(ArtNoise(y / 3, 9, seed) % 3) - 1;
        // The first two rows get a fixed edge, because the overhanging grass below is placed at
        // fixed columns 118 and 119.
        if (y < 2) edge = 118;
        // In a bank of 160 rows the edge reaches at most 117 + 9 + 2 - 1 = 127, the last column. A
        // taller one would need this limit.
        if (edge > width - 1) edge = width - 1;
        for (int x = 0; x <= edge; x++) {
            // Deeper stones are in shadow, and so is the face, turned away from the light.
            Rgba col = GroundColour(x, y, y, seed, 14, (y - 30) / 7);
            // The last three columns go one step darker, and the outline then replaces the
            // outermost. Darker leaves grass colours alone, so drips reaching this deep keep
            // theirs.
            if (y >= 6 && x > edge - 3) col = Darker(col);
            c.Set(x, y, col);
        }
        if (y >= 5) c.Set(edge, y, kOutline);
    }
    // Grass hanging over the lip of the face.
    for (int y = 1; y < 6; y++) c.Set(118 + (y > 2), y, kGrassDark);
    c.Set(119, 1, kGrass);
    return c;
}

// Both gradients share the middle colour at row 140, so they join without a jump. The width of 32
// is a multiple of the 4-pixel dither, which keeps the pattern unbroken when the sky is tiled
// sideways.
ArtCanvas Sky(Rgba top, Rgba middle, Rgba bottom) {
    ArtCanvas c(32, 240);
    c.VerticalGradient(0, 0, 32, 140, top, middle, 6);
    c.VerticalGradient(0, 140, 32, 100, middle, bottom, 5);
    return c;
}

ArtCanvas StormSky() {
    ArtCanvas c = Sky(RgbaOf(64, 68, 80), RgbaOf(104, 110, 122), RgbaOf(150, 156, 162));
    // Soft, darker streaks of cloud across the tile (they repeat every 32 columns).
    const Rgba cloud = RgbaOf(70, 74, 88);
    // Bands start at rows 40, 90 and 140 and are 2 to 5 rows thick, following one full sine wave
    // over the 32 columns. The first and last rows take 6/16 of the cloud colour and the inner
    // ones 12/16, which softens the edges.
    for (int band = 0; band < 3; band++) {
        int y0 = 40 + band * 50;
        for (int x = 0; x < 32; x++) {
            int h = 2 + (int)std::lround((std::sin((x + band * 11) * 2 * 3.14159265 / 32) + 1) * 1.5);
            for (int y = y0; y < y0 + h; y++) c.Set(x, y, Dither(c.Get(x, y), cloud, y == y0 || y == y0 + h - 1 ? 6 : 12, x, y));
        }
    }
    return c;
}

// Silhouette height profile that tiles across the given width.
int Profile(int x, int width, const double* amplitudes, const int* periods, int count, double base) {
    // The result is a canvas row, so a larger value means a lower hill. The periods must be whole
    // numbers: only then does the curve at x = width meet the one at x = 0.
    double h = base;
    for (int i = 0; i < count; i++) h += amplitudes[i] * std::sin(2 * 3.14159265 * x * periods[i] / width + i * 1.7);
    return (int)std::lround(h);
}

ArtCanvas HillsFar() {
    ArtCanvas c(320, 60);
    const double amp[] = {9, 5, 2};
    const int per[] = {2, 5, 11};
    const Rgba light = RgbaOf(132, 178, 164), mid = RgbaOf(112, 158, 148), dark = RgbaOf(96, 138, 134);
    for (int x = 0; x < 320; x++) {
        // The amplitudes add up to 16, so the top stays within rows 6..38 and needs no clamping.
        int top = Profile(x, 320, amp, per, 3, 22);
        for (int y = top; y < 60; y++) {
            int d = y - top;
            // The dark share grows with the absolute row, not with the depth below the ridge: none
            // down to row 21, 10/16 at row 40 and full from row 52. Above row 20 the amount is
            // negative or 0, which Dither treats as none.
            Rgba col = d == 0 ? light : d < 3 ? Dither(mid, light, 8, x, y) : Dither(mid, dark, std::min(16, (y - 20) / 2), x, y);
            c.Set(x, y, col);
        }
    }
    // A nearer, greener row of hills in front.
    const double amp2[] = {6, 3};
    const int per2[] = {3, 7};
    for (int x = 0; x < 320; x++) {
        int top = Profile(x, 320, amp2, per2, 2, 42);
        for (int y = top; y < 60; y++) c.Set(x, y, y == top ? RgbaOf(128, 176, 120) : Dither(RgbaOf(104, 156, 106), RgbaOf(90, 140, 100), (y - top) / 2, x, y));
    }
    return c;
}

ArtCanvas MountainsFar() {
    ArtCanvas c(320, 90);
    // Peaks (x, height from the top) joined by straight ridges; the first repeats at 320.
    const int peaks[][2] = {{0, 30}, {40, 8}, {78, 34}, {118, 16}, {150, 40}, {196, 4}, {236, 30}, {270, 14}, {300, 36}, {320, 30}};
    const int count = sizeof(peaks) / sizeof(peaks[0]);
    const Rgba lit = RgbaOf(148, 158, 190), shade = RgbaOf(112, 120, 158), foot = RgbaOf(124, 146, 170);
    const Rgba snow = RgbaOf(238, 242, 250), snowShade = RgbaOf(196, 206, 230);
    for (int x = 0; x < 320; x++) {
        // Finds the segment holding x. Stopping at count - 2 keeps peaks[k + 1] valid, and the
        // closing entry at 320 covers the last columns.
        int k = 0;
        while (k + 1 < count - 1 && peaks[k + 1][0] <= x) k++;
        int x0 = peaks[k][0], y0 = peaks[k][1], x1 = peaks[k + 1][0], y1 = peaks[k + 1][1];
        // Straight interpolation plus 0 or 1 row of roughness. At x = 100, between (78, 34) and
        // (118, 16), it gives 34 - 9 = 25.
        int top = y0 + ((y1 - y0) * (x - x0)) / (x1 - x0) + (int)(ArtNoise(x / 3, 0, 41) % 2);
        bool facingLight = y1 < y0;   // the ridge rises to the right: its slope faces the sun
        // The higher end of the segment, which is the summit itself, so the snow line is the same
        // on both slopes of a peak.
        int peakY = std::min(y0, y1);
        for (int y = top; y < 90; y++) {
            Rgba col = facingLight ? lit : shade;
            // Haze over the feet of the mountains, below a gently waving line.
            int haze = 62 + (int)std::lround(3 * std::sin(x * 2 * 3.14159265 * 3 / 320));
            if (y > haze + 2) col = foot;
            else if (y > haze) col = Dither(col, foot, 8, x, y);
            // Snow on the upper part of the high peaks, with a ragged lower edge.
            int snowLine = peakY + 10 + (int)(ArtNoise(x / 2, 1, 43) % 4);
            // Snow appears only beside summits above row 20, which leaves out the last segment. It
            // ends by row 29 at the lowest, well above the haze, so the two never compete for a
            // pixel.
            if (peakY < 20 && y < snowLine) col = facingLight ? snow : snowShade;
            c.Set(x, y, col);
        }
    }
    return c;
}

ArtCanvas CloudsFar() {
    ArtCanvas c(160, 40);
    const Rgba white = RgbaOf(250, 252, 255), shade = RgbaOf(214, 226, 240);
    struct Puff { int x, y, rx, ry; };
    const Puff puffs[] = {{24, 22, 14, 7}, {36, 16, 10, 8}, {46, 22, 12, 6}, {96, 12, 9, 5}, {106, 9, 8, 6}, {116, 13, 9, 4},
                          {128, 30, 12, 5}, {140, 27, 9, 6}, {150, 31, 8, 4}};
    // All shaded ellipses come before the white ones, so overlapping puffs merge into one cloud.
    // In a single loop, the shade of a later puff would cut into its neighbour's white. The white
    // shares the top of the shade but ends 3 pixels higher at the bottom, leaving a grey
    // underside.
    for (const Puff& p : puffs) c.FillEllipse2(2 * p.x, 2 * p.y, 2 * p.rx, 2 * p.ry, shade);
    for (const Puff& p : puffs) c.FillEllipse2(2 * p.x, 2 * p.y - 3, 2 * p.rx - 2, 2 * p.ry - 3, white);
    return c;
}

ArtCanvas Ground() {
    ArtCanvas c(128, 96);
    // The period equals the canvas width, so the stones continue across the left and right edges
    // when the ground is laid side by side.
    for (int y = 0; y < 96; y++)
        for (int x = 0; x < 128; x++) c.Set(x, y, GroundColour(x, y, y, 17, 40, 0, 128));
    return c;
}

ArtCanvas Pillar() {
    ArtCanvas c(24, 160);
    for (int y = 0; y < 160; y++) {
        // From row 40 down the pillar is one column wider on each side. Only the left side is
        // roughened, in steps of four rows.
        int left = y < 40 ? 1 : 0;
        int right = 22 + (y >= 40);
        left += (int)(ArtNoise(y / 4, 2, 23) % 2);
        for (int x = left; x <= right; x++) {
            Rgba col = y < 2 ? (y == 0 ? kRockLight : kRock) : RockColour(x, y, 29);
            // Blending comes after RockColour and before the outline, which overwrites the
            // outermost column on each side. That leaves three darkened columns on the right and
            // one lightened on the left.
            if (x >= right - 3 && y > 1) col = MixRgba(col, kRockDeep, 100);
            if (x <= left + 1 && y > 1) col = MixRgba(col, kRockLight, 60);
            c.Set(x, y, col);
        }
        if (y > 0) {
            c.Set(left, y, kOutline);
            c.Set(right, y, kOutline);
        }
    }
    // Moss on the flat top.
    for (int x = 3; x < 20; x++)
        if (ArtNoise(x, 0, 31) % 3 != 0) c.Set(x, 1, kGrassDark);
    return c;
}

ArtCanvas Island() {
    ArtCanvas c(64, 32);
    for (int y = 0; y < 32; y++) {
        // The sides widen from 0 at the top to 8 at row 20, then draw in to 5 at row 31. At 8 the
        // island spans columns 0..63, exactly the canvas width.
        int spread = y < 20 ? (y * 8) / 20 : 8 - (y - 20) / 3;
        int left = 8 - spread, right = 55 + spread;
        for (int x = left; x <= right; x++) c.Set(x, y, GroundColour(x, y, y, 37, 6));
        if (y > 2) {
            c.Set(left, y, kOutline);
            c.Set(right, y, kOutline);
        }
    }
    c.InnerEdge(0, 26, 64, 6, kOutline);
    // Darkens the side away from the light, from column 45 on. Outline pixels are recognised by
    // their exact colour and skipped.
    for (int y = 4; y < 32; y++)
        for (int x = 0; x < 64; x++)
            if (c.Opaque(x, y) && !SameRgba(c.Get(x, y), kOutline) && x > 44) c.Set(x, y, MixRgba(c.Get(x, y), kRockDeep, 70));
    return c;
}

ArtCanvas Tree() {
    ArtCanvas c(24, 40);
    c.FillRect(10, 24, 4, 16, kBark);
    c.FillRect(12, 24, 2, 16, kBarkDark);
    c.Line(9, 39, 14, 39, kBarkDark);
    c.FillRect(8, 39, 8, 1, kBarkDark);
    // Each blob is centre x, centre y and radius in whole pixels; the calls below double them to
    // half pixels.
    const int blobs[][3] = {{12, 10, 9}, {7, 17, 6}, {17, 16, 6}, {12, 20, 6}};
    for (auto& b : blobs) c.FillEllipse2(2 * b[0], 2 * b[1], 2 * b[2], 2 * b[2] - 1, kGrassDark);
    // The lighter blobs are smaller and shifted 1.5 pixels to the upper left, so dark foliage
    // shows mostly at the lower right. The largest spans x 3..21 in dark green and 4..17 in the
    // lighter one.
    for (auto& b : blobs) c.FillEllipse2(2 * b[0] - 3, 2 * b[1] - 3, 2 * b[2] - 5, 2 * b[2] - 6, kGrass);
    c.FillEllipse2(2 * 9, 2 * 7, 6, 5, kGrassLight);
    for (int y = 1; y < 28; y++)
        for (int x = 1; x < 23; x++)
            if (SameRgba(c.Get(x, y), kGrass) && (ArtNoise(x, y, 51) & 7) == 0) c.Set(x, y, kGrassDark);
    // The rectangle stops above the bottom row, so no outline is drawn beside the foot where it
    // meets the ground. The pine, bush, house, rocks and reeds do the same.
    c.Outline(0, 0, 24, 39, kOutline);
    return c;
}

ArtCanvas Pine() {
    ArtCanvas c(16, 40);
    c.FillRect(7, 32, 2, 8, kBarkDark);
    const Rgba needle = RgbaOf(50, 112, 64), needleLight = RgbaOf(78, 146, 80);
    for (int tier = 0; tier < 4; tier++) {
        // Tiers start 7 rows apart but are 10 to 13 rows tall, so each one overlaps the skirt of
        // the tier above. The widest has a half width of 7 around x = 8, which leaves a free
        // column on both sides for the outline.
        int top = 1 + tier * 7, bottom = top + 10 + tier;
        int half = 3 + tier + 1;
        int tri[] = {8, top, 8 + half, bottom, 8 - half, bottom};
        c.FillPolygon(tri, 3, needle);
        c.Line(8, top + 1, 8 - half + 2, bottom - 1, needleLight);
    }
    c.Outline(0, 0, 16, 39, kOutline);
    return c;
}

ArtCanvas Bush() {
    ArtCanvas c(20, 12);
    // This ellipse reaches down to y = 14.5 on a canvas of 12 rows. The excess is dropped, which
    // gives the bush its flat base.
    c.FillEllipse2(14, 15, 12, 14, kGrassDark);
    c.FillEllipse2(26, 16, 12, 12, kGrassDark);
    c.FillEllipse2(19, 12, 12, 12, kGrassDark);
    c.FillEllipse2(17, 11, 7, 6, kGrass);
    c.FillEllipse2(27, 14, 5, 5, kGrass);
    c.Set(8, 4, kGrassLight);
    c.FillRect(2, 11, 16, 1, kGrassDeep);
    c.Outline(0, 0, 20, 11, kOutline);
    return c;
}

ArtCanvas House() {
    ArtCanvas c(32, 28);
    const Rgba wall = RgbaOf(236, 218, 176), wallShade = RgbaOf(204, 182, 140);
    const Rgba roof = RgbaOf(186, 70, 52), roofDark = RgbaOf(140, 48, 40);
    c.FillRect(4, 12, 24, 16, wall);
    c.FillRect(20, 12, 8, 16, wallShade);
    // Corners run clockwise from the left eave: the eaves at y = 13 are 30 wide and the ridge at y
    // = 2 is 12 wide.
    int roofShape[] = {1, 13, 10, 2, 22, 2, 31, 13};
    c.FillPolygon(roofShape, 4, roof);
    for (int y = 4; y < 13; y += 3) c.Line(3, y, 29, y, roofDark);
    c.FillRect(22, 0, 3, 5, RgbaOf(150, 80, 60));   // chimney
    c.FillRect(7, 19, 5, 9, kBark);                  // door
    c.Set(10, 23, RgbaOf(230, 200, 80));
    c.FillRect(16, 16, 5, 4, RgbaOf(120, 170, 210));   // window
    c.Set(16, 16, RgbaOf(220, 236, 250));
    c.FrameRect(15, 15, 7, 6, kBarkDark);
    c.FillRect(4, 27, 24, 1, wallShade);
    c.Outline(0, 0, 32, 27, kOutline);
    // Adds the side lines next to the walls, including the bottom row that Outline left out. The
    // test for opaque pixels keeps anything already drawn there.
    for (int y = 13; y < 28; y++) {
        if (!c.Opaque(3, y)) c.Set(3, y, kOutline);
        if (!c.Opaque(28, y)) c.Set(28, y, kOutline);
    }
    return c;
}

ArtCanvas RocksFront() {
    ArtCanvas c(64, 24);
    struct Stone { int x, y, rx, ry; };
    const Stone stones[] = {{12, 17, 10, 7}, {26, 20, 6, 4}, {44, 15, 12, 9}, {56, 20, 7, 4}};
    // As with the clouds, each tone is finished for all stones before the next begins. Every base
    // reaches y = 26, two rows past the canvas, so the stones are cut flat at the ground.
    for (const Stone& s : stones) c.FillEllipse2(2 * s.x, 2 * s.y + 2, 2 * s.rx, 2 * s.ry + 2, kRockDark);
    for (const Stone& s : stones) c.FillEllipse2(2 * s.x - 3, 2 * s.y - 1, 2 * s.rx - 5, 2 * s.ry - 4, kRock);
    for (const Stone& s : stones) c.FillEllipse2(2 * s.x - 5, 2 * s.y - 5, s.rx / 2 + 2, s.ry / 2 + 1, kRockLight);
    c.FillRect(0, 23, 64, 1, kGrassDark);   // the rocks sit in the grass: the bottom row is ground
    // A pair of blades every 5 columns, 3 to 6 rows high: the light one leans left, the dark one
    // leans right and ends a row lower.
    for (int x = 0; x < 64; x += 5) {
        int h = 3 + (int)(ArtNoise(x, 1, 61) % 4);
        c.Line(x + 1, 22, x, 22 - h, kGrass);
        c.Line(x + 2, 22, x + 3, 23 - h, kGrassDark);
    }
    c.Outline(0, 0, 64, 23, kOutline);
    return c;
}

ArtCanvas ReedsFront() {
    ArtCanvas c(48, 20);
    const Rgba stem = RgbaOf(112, 150, 60), stemDark = RgbaOf(82, 118, 48), head = RgbaOf(120, 78, 46);
    for (int i = 0; i < 12; i++) {
        // Using the reed number as the noise position, with a different row for each property,
        // makes place, height and lean vary independently. The last reed can start at column 48,
        // just outside, where writes are dropped.
        int x = 2 + i * 4 + (int)(ArtNoise(i, 0, 71) % 3);
        // Heights of 9..17 put the highest tip at row 2, leaving room above it for the outline.
        int h = 9 + (int)(ArtNoise(i, 1, 71) % 9);
        int lean = (int)(ArtNoise(i, 2, 71) % 3) - 1;
        c.Line(x, 19, x + lean, 19 - h, i % 2 ? stem : stemDark);
        // Reeds 0, 3, 6 and 9 carry a seed head; the others get a leaf reaching half the height
        // and ending 0, 2 or 4 columns from the root, depending on the lean.
        if (i % 3 == 0) c.FillRect(x + lean, 19 - h, 2, 4, head);
        else c.Line(x, 19, x + 2 * lean + 2, 19 - h / 2, stem);   // a blade leaf
    }
    c.FillRect(0, 19, 48, 1, stemDark);
    c.Outline(0, 0, 48, 19, kOutline);
    return c;
}

// Pairs an output file name with the function that draws it; draw takes no arguments, so pieces
// with parameters need a small wrapper such as BankLeft.
struct Piece {
    const char* name;
    ArtCanvas (*draw)();
};

ArtCanvas BankLeft() { return Bank(160, 5); }
// Uses the same height and seed as BankLeft, so the two banks are exact mirror images. Change both
// calls together to keep them matching; the low pair works the same way.
ArtCanvas BankRight() {
    ArtCanvas c = Bank(160, 5);
    c.MirrorHorizontally();
    return c;
}
ArtCanvas BankLeftLow() { return Bank(80, 11); }
ArtCanvas BankRightLow() {
    ArtCanvas c = Bank(80, 11);
    c.MirrorHorizontally();
    return c;
}
ArtCanvas SkyDay() { return Sky(RgbaOf(84, 142, 216), RgbaOf(140, 190, 236), RgbaOf(206, 230, 246)); }
ArtCanvas SkyDusk() { return Sky(RgbaOf(58, 56, 112), RgbaOf(170, 104, 120), RgbaOf(250, 184, 110)); }

// The tool writes exactly what is listed here, so a new piece needs an entry as well as its
// function.
const Piece kPieces[] = {
    {"sky-day.tga", SkyDay},           {"sky-dusk.tga", SkyDusk},         {"sky-storm.tga", StormSky},
    {"hills-far.tga", HillsFar},       {"mountains-far.tga", MountainsFar}, {"clouds-far.tga", CloudsFar},
    {"bank-left.tga", BankLeft},       {"bank-right.tga", BankRight},     {"bank-left-low.tga", BankLeftLow},
    {"bank-right-low.tga", BankRightLow}, {"ground.tga", Ground},         {"pillar.tga", Pillar},
    {"island.tga", Island},            {"tree.tga", Tree},                {"pine.tga", Pine},
    {"bush.tga", Bush},                {"house.tga", House},              {"rocks-front.tga", RocksFront},
    {"reeds-front.tga", ReedsFront},
};
}

// Returns 0 on success or after printing help, 2 for a wrong number of arguments and 1 when a file
// cannot be written. argv[0] is already the output directory, not the program name.
int ToolArtTerrain(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::printf("usage: beamset-tools art-terrain OUTDIR\n\n"
                    "Draws the terrain pieces the level sources use into OUTDIR/terrain/\n"
                    "(32-bit TGA with alpha, fixed sizes). The same command always writes the same bytes.\n");
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: beamset-tools art-terrain OUTDIR\n");
        return 2;
    }
    std::string dir = std::string(argv[0]) + "/terrain/";
    // Stops at the first failed write; the pieces written before it stay on disk.
    for (const Piece& p : kPieces) {
        if (!p.draw().WriteTga(dir + p.name)) return 1;
    }
    return 0;
}
