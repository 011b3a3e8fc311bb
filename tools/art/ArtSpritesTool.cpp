// art-sprites: draws the two sprite sheets, Beamset.tga (beams, joints) and Train.tga
// (train, passengers, birds, boat, water sprites, smoke), both 128 x 128.
//
// Beamset.tga (x, y, w, h; beams run along u, v across from the material's top to bottom row):
//   wood texture      rows 0..32, all columns (row 32 only outside the sprites below)
//   joint             16, 32, 8, 8
//   anchor            24, 32, 8, 8
//   hint ring         32, 32, 32, 32
//   steel texture     rows 70..89 (row 90 is clear: it is also the cable's top row)
//   cable texture     rows 90..110, rope across rows 97..103, clear above and below
// Train.tga:
//   wagon             12, 2, 25, 15
//   carriage          38, 1, 28, 16   windows behind the passengers (local x 6, 13, 20)
//   tender            67, 4, 25, 13
//   locomotive        94, 1 + 18 f, 33, 16  for f = 0..3 (rows 1..70)
//   boat              0, 20, 25, 29
//   water sprites     1, 56, 4, 4 (moving right) and 7, 56, 4, 4 (moving left)
//   birds moving left 3, 61 + 7 f, 6, 6 and 3, 82 + 7 f (second kind), f = 0..2 (rows 61..101)
//   birds moving right 88, 76 + 7 f, 6, 6 and 88, 97 + 7 f (second kind) (rows 76..116)
//   passengers        12, 55 + 12 f, 6, 4;  24, 55 + 12 f, 5, 4;  36, 53 + 12 f, 9, 7  (f = 0..2)
//   falling passengers 12, 84;  24, 84;  36, 84  (12 x 12 each, figure inside columns 1..10)
//   smoke puffs       96 + 12 c, 72 + 12 r, 12, 12 for c = 0..1, r = 0..3 (age order: c first)
// Textured cars and falling passengers sample one column and row past their pictures (the fill
// includes both ends), so those columns and rows are kept clear.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/Tools.h"
#include "tools/art/ArtCanvas.h"

namespace {
const Rgba kInk = RgbaOf(36, 30, 30);   // the dark outline of every sprite

// --- Beamset.tga ----------------------------------------------------------------------------

const Rgba kWoodEdge = RgbaOf(74, 44, 26);
const Rgba kWoodLight = RgbaOf(222, 170, 106);
const Rgba kWood = RgbaOf(190, 134, 78);
const Rgba kWoodGrain = RgbaOf(156, 104, 60);
const Rgba kWoodShade = RgbaOf(140, 92, 54);

const Rgba kSteelEdge = RgbaOf(38, 42, 52);
const Rgba kSteelLight = RgbaOf(206, 212, 222);
const Rgba kSteel = RgbaOf(152, 160, 174);
const Rgba kSteelWeb = RgbaOf(112, 120, 136);
const Rgba kSteelShade = RgbaOf(92, 98, 114);
const Rgba kRivet = RgbaOf(226, 230, 236);

const Rgba kRopeEdge = RgbaOf(34, 30, 28);
const Rgba kRopeLight = RgbaOf(150, 136, 112);
const Rgba kRope = RgbaOf(104, 92, 78);

void DrawWood(ArtCanvas& c) {
    for (int v = 0; v <= 32; v++) {
        for (int u = 0; u < 128; u++) {
            if (v == 32 && u >= 16 && u < 64) continue;   // the joint, anchor and ring sprites start here
            Rgba col;
            if (v < 4 || v > 28) {
                col = kWoodEdge;
            } else if (v < 8) {
                col = kWoodLight;
            } else if (v > 24) {
                col = kWoodShade;
            } else {
                // Grain: wavy lines along the beam.
                int wave = (int)std::lround(1.5 * std::sin(u * 2 * 3.14159265 / 32 + v * 0.7));
                col = ((v + wave) % 5 == 0) ? kWoodGrain : kWood;
            }
            c.Set(u, v, col);
        }
    }
    // Two knots; no plank ends, since the texture repeats along long beams.
    for (int k = 0; k < 2; k++) {
        int u = 20 + 64 * k;
        c.FillEllipse2(2 * u, 2 * 16, 7, 5, kWoodGrain);
        c.Set(u, 16, kWoodEdge);
    }
}

void DrawSteel(ArtCanvas& c) {
    for (int v = 70; v < 90; v++) {
        for (int u = 0; u < 128; u++) {
            Rgba col;
            if (v < 72 || v > 87) col = kSteelEdge;
            else if (v < 74) col = kSteelLight;
            else if (v < 76) col = kSteel;
            else if (v > 85) col = kSteelShade;
            else if (v > 83) col = kSteel;
            else col = kSteelWeb;
            c.Set(u, v, col);
        }
    }
    // Lattice of the web: diagonals between the flanges, 16 texels per bay.
    for (int bay = 0; bay < 8; bay++) {
        int u0 = bay * 16;
        c.Line(u0, 76, u0 + 7, 83, kSteelShade);
        c.Line(u0 + 8, 83, u0 + 15, 76, kSteelShade);
        c.Line(u0 + 1, 76, u0 + 8, 83, kSteel);
        c.Line(u0 + 9, 83, u0 + 16, 76, kSteel);
        // Rivets on both flanges.
        for (int rv : {72, 86}) {
            c.FillRect(u0 + 3, rv, 2, 2, kRivet);
            c.Set(u0 + 4, rv + 1, kSteelShade);
            c.FillRect(u0 + 11, rv, 2, 2, kRivet);
            c.Set(u0 + 12, rv + 1, kSteelShade);
        }
    }
}

void DrawCable(ArtCanvas& c) {
    for (int u = 0; u < 128; u++) {
        c.Set(u, 97, kRopeEdge);
        c.Set(u, 103, kRopeEdge);
        for (int v = 98; v < 103; v++) {
            // Twisted strands: diagonal stripes 6 texels apart.
            int s = (u + 2 * (v - 98)) % 6;
            c.Set(u, v, s < 2 ? kRopeEdge : s < 4 ? kRope : kRopeLight);
        }
    }
}

void DrawJointSprites(ArtCanvas& c) {
    // Sprites are drawn with their pixel (4, 4) (the ring: (16, 16)) on the joint, so the
    // shapes are centred on that pixel.
    // A free joint: a steel bolt.
    c.FillEllipse2(2 * 20 + 1, 2 * 36 + 1, 7, 7, kInk);
    c.FillEllipse2(2 * 20 + 1, 2 * 36 + 1, 5, 5, RgbaOf(170, 176, 188));
    c.FillRect(19, 35, 2, 1, RgbaOf(232, 236, 242));
    c.Set(19, 36, RgbaOf(232, 236, 242));
    c.Set(21, 38, RgbaOf(110, 116, 130));
    // An anchor: a red plate with a bolt, fixed to the ground.
    c.FillRect(25, 33, 7, 7, kInk);
    c.FillRect(26, 34, 5, 5, RgbaOf(206, 66, 48));
    c.FillRect(26, 34, 5, 1, RgbaOf(240, 120, 96));
    c.FillRect(26, 34, 1, 5, RgbaOf(240, 120, 96));
    c.Set(28, 36, RgbaOf(250, 220, 120));
    c.Set(29, 37, RgbaOf(140, 40, 34));
    // The hint ring: a bright ring with dark edges around the anchor.
    c.Ring2(2 * 48 + 1, 2 * 48 + 1, 31, 21, kInk);
    c.Ring2(2 * 48 + 1, 2 * 48 + 1, 29, 23, RgbaOf(255, 226, 80));
    c.Ring2(2 * 48 + 1, 2 * 48 + 1, 29, 26, RgbaOf(255, 250, 200));
}

ArtCanvas BeamsetSheet() {
    ArtCanvas c(128, 128);
    DrawWood(c);
    DrawSteel(c);
    DrawCable(c);
    DrawJointSprites(c);
    return c;
}

// --- Train.tga ------------------------------------------------------------------------------

const Rgba kIron = RgbaOf(46, 46, 54);
const Rgba kIronLight = RgbaOf(96, 98, 110);
const Rgba kGreen = RgbaOf(50, 128, 78);
const Rgba kGreenLight = RgbaOf(96, 176, 108);
const Rgba kGreenDark = RgbaOf(30, 86, 54);
const Rgba kRed = RgbaOf(196, 58, 44);
const Rgba kRedDark = RgbaOf(140, 40, 34);
const Rgba kBrass = RgbaOf(226, 186, 74);
const Rgba kCream = RgbaOf(238, 222, 174);
const Rgba kGlass = RgbaOf(70, 86, 112);
const Rgba kGlassLight = RgbaOf(150, 184, 214);
const Rgba kBrown = RgbaOf(150, 88, 52);
const Rgba kBrownLight = RgbaOf(190, 120, 72);
const Rgba kBrownDark = RgbaOf(104, 60, 38);
const Rgba kSkin = RgbaOf(240, 190, 150);
const Rgba kWhite = RgbaOf(250, 250, 246);
const Rgba kGrey = RgbaOf(160, 164, 172);

// A spoked wheel with its centre at (cx, cy) in half pixels; the spoke turns with the frame.
void Wheel(ArtCanvas& c, int cx2, int cy2, int r2, int frame) {
    c.FillEllipse2(cx2, cy2, r2, r2, kInk);
    c.FillEllipse2(cx2, cy2, r2 - 2, r2 - 2, kIronLight);
    int cx = cx2 / 2, cy = cy2 / 2;
    if (r2 >= 6) {
        double a = frame * 3.14159265 / 4;
        int dx = (int)std::lround(std::cos(a) * (r2 - 2) / 2.0), dy = (int)std::lround(std::sin(a) * (r2 - 2) / 2.0);
        c.Line(cx - dx, cy - dy, cx + dx, cy + dy, kIron);
    }
    c.Set(cx, cy, kBrass);
}

// The locomotive, 33 x 16, front to the right; frame 0..3 turns the wheels and moves the rods.
void Locomotive(ArtCanvas& c, int x, int y, int frame) {
    // Cab at the rear.
    c.FillRect(x + 1, y + 1, 11, 2, kRedDark);       // roof
    c.FillRect(x + 2, y + 3, 9, 9, kGreen);
    c.FillRect(x + 2, y + 3, 1, 9, kGreenLight);
    c.FillRect(x + 4, y + 4, 5, 3, kGlass);          // cab window
    c.Set(x + 4, y + 4, kGlassLight);
    // Boiler.
    c.FillRect(x + 12, y + 5, 17, 7, kGreen);
    c.FillRect(x + 12, y + 5, 17, 1, kGreenLight);
    c.FillRect(x + 12, y + 10, 17, 2, kGreenDark);
    for (int band = 15; band < 29; band += 6) c.FillRect(x + band, y + 5, 1, 7, kBrass);
    c.FillRect(x + 29, y + 5, 2, 7, kIron);          // smokebox door
    c.Set(x + 30, y + 7, kBrass);                    // lamp
    // Dome and chimney (the smoke leaves the chimney at column 27, row 0).
    c.FillRect(x + 19, y + 3, 3, 2, kBrass);
    c.FillRect(x + 26, y + 1, 3, 4, kIron);
    c.FillRect(x + 25, y + 1, 5, 1, kIron);
    // Running board and buffer beam.
    c.FillRect(x + 1, y + 12, 31, 1, kRed);
    c.FillRect(x + 31, y + 10, 1, 2, kRed);
    // Cowcatcher.
    int guard[] = {x + 29, y + 13, x + 33, y + 13, x + 30, y + 16};
    c.FillPolygon(guard, 3, kIronLight);
    // Wheels: two drivers and a small leading wheel.
    Wheel(c, 2 * (x + 8) + 1, 2 * (y + 12) + 1, 7, frame);
    Wheel(c, 2 * (x + 17) + 1, 2 * (y + 12) + 1, 7, frame);
    Wheel(c, 2 * (x + 25) + 1, 2 * (y + 13) + 1, 5, frame);
    // Coupling rod between the crank pins, which go round with the frame.
    const int pin[4][2] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    int px = pin[frame][0], py = pin[frame][1];
    c.Line(x + 8 + px, y + 12 + py, x + 17 + px, y + 12 + py, kGrey);
    c.Line(x + 17 + px, y + 12 + py, x + 23, y + 11, kGrey);   // connecting rod to the cylinder
    c.FillRect(x + 22, y + 10, 3, 2, kIron);                    // cylinder
    c.Outline(x, y, 33, 16, kInk);
    // Steam at the chimney on every other frame, so the loco looks alive when standing still.
    if (frame & 1) c.Set(x + 27, y, kWhite);
}

void Tender(ArtCanvas& c, int x, int y) {
    c.FillRect(x + 1, y + 3, 23, 6, kGreen);
    c.FillRect(x + 1, y + 3, 23, 1, kGreenLight);
    c.FillRect(x + 1, y + 8, 23, 1, kGreenDark);
    c.FillRect(x + 3, y + 5, 19, 2, kGreenDark);   // lined panel
    c.FillRect(x + 4, y + 5, 17, 1, kBrass);
    // Coal heaped above the sides.
    for (int i = 0; i < 21; i++) {
        int h = 1 + (int)(ArtNoise(i, 0, 3) % 2) + (i > 3 && i < 17 ? 1 : 0);
        for (int j = 0; j < h; j++) c.Set(x + 2 + i, y + 3 - 1 - j, (ArtNoise(i, j, 5) & 3) == 0 ? kIronLight : kIron);
    }
    c.FillRect(x, y + 9, 25, 1, kRed);
    Wheel(c, 2 * (x + 6) + 1, 2 * (y + 10) + 1, 5, 0);
    Wheel(c, 2 * (x + 12) + 1, 2 * (y + 10) + 1, 5, 1);
    Wheel(c, 2 * (x + 18) + 1, 2 * (y + 10) + 1, 5, 2);
    c.Outline(x, y, 25, 13, kInk);
}

void Carriage(ArtCanvas& c, int x, int y) {
    c.FillRect(x + 1, y + 1, 26, 2, kRedDark);    // roof
    c.FillRect(x + 2, y + 0, 24, 1, kRedDark);
    c.FillRect(x + 1, y + 3, 26, 6, kCream);
    c.FillRect(x + 1, y + 9, 26, 3, kRed);
    c.FillRect(x + 1, y + 11, 26, 1, kRedDark);
    // Windows where the three passengers sit (columns 6..11, 13..17, 20..28 of the car).
    c.FillRect(x + 5, y + 3, 7, 6, kGlass);
    c.FillRect(x + 13, y + 3, 5, 6, kGlass);
    c.FillRect(x + 20, y + 3, 6, 6, kGlass);
    c.FillRect(x + 5, y + 3, 7, 1, kGlassLight);
    c.FillRect(x + 13, y + 3, 5, 1, kGlassLight);
    c.FillRect(x + 20, y + 3, 6, 1, kGlassLight);
    c.FillRect(x + 2, y + 4, 2, 4, kBrownLight);   // the door at the rear end
    c.FillRect(x, y + 12, 28, 1, kIron);
    Wheel(c, 2 * (x + 6) + 1, 2 * (y + 13) + 1, 5, 0);
    Wheel(c, 2 * (x + 10) + 1, 2 * (y + 13) + 1, 5, 2);
    Wheel(c, 2 * (x + 18) + 1, 2 * (y + 13) + 1, 5, 0);
    Wheel(c, 2 * (x + 22) + 1, 2 * (y + 13) + 1, 5, 2);
    c.Outline(x, y, 28, 16, kInk);
}

void Wagon(ArtCanvas& c, int x, int y) {
    // A covered goods van: planked sides with a cross brace.
    c.FillRect(x + 1, y + 1, 23, 1, kGrey);   // roof
    c.FillRect(x + 1, y + 2, 23, 8, kBrown);
    for (int i = 4; i < 24; i += 4) c.FillRect(x + i, y + 2, 1, 8, kBrownDark);
    c.FillRect(x + 1, y + 2, 23, 1, kBrownLight);
    c.Line(x + 8, y + 3, x + 16, y + 9, kBrownLight);
    c.Line(x + 8, y + 9, x + 16, y + 3, kBrownLight);
    c.FillRect(x + 8, y + 3, 9, 1, kBrownLight);
    c.FillRect(x + 8, y + 9, 9, 1, kBrownLight);
    c.FillRect(x, y + 10, 25, 1, kIron);
    Wheel(c, 2 * (x + 6) + 1, 2 * (y + 12) + 1, 5, 1);
    Wheel(c, 2 * (x + 18) + 1, 2 * (y + 12) + 1, 5, 3);
    c.Outline(x, y, 25, 15, kInk);
}

void Boat(ArtCanvas& c, int x, int y) {
    // A little steam launch. It floats with its top 4 to 12 rows above the water line and the
    // water band covers the rest, so everything that matters sits in the top rows; the hull
    // goes on below so that no gap shows under it.
    c.FillRect(x + 15, y + 1, 3, 5, kRed);          // funnel
    c.FillRect(x + 15, y + 1, 3, 1, kIron);
    c.FillRect(x + 8, y + 4, 11, 4, kCream);        // cabin
    c.FillRect(x + 8, y + 4, 11, 1, kRedDark);
    c.FillRect(x + 10, y + 5, 2, 2, kGlass);
    c.FillRect(x + 13, y + 5, 2, 2, kGlass);
    c.FillRect(x + 4, y + 5, 2, 1, kSkin);          // the boatman at the stern
    c.FillRect(x + 4, y + 4, 2, 1, kIron);
    c.FillRect(x + 4, y + 6, 2, 2, RgbaOf(70, 110, 200));
    c.Line(x + 21, y + 2, x + 21, y + 7, kBrownDark);   // flagstaff at the bow
    c.FillRect(x + 22, y + 2, 2, 2, kRed);
    int hull[] = {x + 1, y + 8, x + 24, y + 8, x + 21, y + 13, x + 4, y + 13};
    c.FillPolygon(hull, 4, kRed);
    c.FillRect(x + 2, y + 8, 22, 1, kWhite);
    c.FillRect(x + 3, y + 10, 20, 1, kRedDark);
    int keel[] = {x + 4, y + 13, x + 21, y + 13, x + 18, y + 18, x + 7, y + 18};
    c.FillPolygon(keel, 4, kRedDark);
    c.Outline(x, y, 25, 29, kInk);
}

void WaterSprites(ArtCanvas& c) {
    // Little wave crests drifting along the water line, one for each direction.
    const char* right[] = {".ww.", "w..b", "....", "...."};
    const char* keys = "wb";
    const Rgba colours[] = {RgbaOf(236, 246, 252), RgbaOf(150, 200, 230)};
    c.DrawPattern(1, 56, right, 4, keys, colours);
    c.DrawPattern(7, 56, right, 4, keys, colours, true);
}

// Birds: frames wings up, level, down, facing right; the left-moving ones are mirrored.
void Birds(ArtCanvas& c, int x, int y, bool facingLeft, const Rgba* colours) {
    const char* frames[3][6] = {
        {"k...k.", "wk.kw.", ".wwwwo", "..kk..", "......", "......"},
        {"......", "......", "kwwwwo", "..kk..", "......", "......"},
        {"......", "......", ".wwwwo", "wkkk..", "k.....", "......"},
    };
    for (int f = 0; f < 3; f++) c.DrawPattern(x, y + 7 * f, frames[f], 6, "kwo", colours, facingLeft);
}

void Passengers(ArtCanvas& c) {
    const char* keys = "hfbgkcwr";
    const Rgba colours[] = {RgbaOf(120, 70, 40), kSkin, RgbaOf(70, 110, 200), RgbaOf(236, 200, 60), kInk,
                            RgbaOf(120, 60, 130), kWhite, kRed};
    const char* a[3][4] = {
        {"..hh..", ".hffh.", ".bbbb.", "bbbbbb"},
        {"..hh..", "..ffh.", ".bbbb.", "bbbbbb"},
        {"f.hh..", "bhffh.", ".bbbb.", "bbbbbb"},
    };
    const char* b[3][4] = {
        {".rr..", ".ff..", "ggg..", "gggg."},
        {"..rr.", "..ff.", ".ggg.", "gggg."},
        {".rr.f", ".ffg.", "ggg..", "gggg."},
    };
    const char* m[3][7] = {
        {"..kkk....", "..kkk....", ".kkkkk...", "..fff....", "..fff....", ".ccccc...", "ccccccc.."},
        {"...kkk...", "...kkk...", "..kkkkk..", "...fff...", "...fff...", "..ccccc..", ".ccccccc."},
        {"..kkk....", "..kkk...f", ".kkkkk..c", "..fff..c.", "..fff.c..", ".cccccc..", "ccccccc.."},
    };
    for (int f = 0; f < 3; f++) {
        c.DrawPattern(12, 55 + 12 * f, a[f], 4, keys, colours);
        c.DrawPattern(24, 55 + 12 * f, b[f], 4, keys, colours);
        c.DrawPattern(36, 53 + 12 * f, m[f], 7, keys, colours);
    }
    // Falling passengers: the whole figure, arms out, inside columns 1..10 (the turning
    // square samples one column and row past its 12 x 12 picture).
    const char* fallA[] = {"............", ".....hh.....", "....hffh....", ".f...ff...f.", "..bbbbbbbb..", "....bbbb....",
                           "....bbbb....", "....kkkk....", "....k..k....", "...k....k...", "..kk....kk..", "............"};
    const char* fallB[] = {"............", "............", ".....rr.....", ".....ff.....", "..f.gggg.f..", "...gggggg...",
                           ".....gg.....", ".....kk.....", "....k..k....", "....k..k....", "...kk..kk...", "............"};
    const char* fallM[] = {"............", ".....kk.....", "....kkkk....", ".....ff.....", ".f...ff...f.", "..cccccccc..",
                           "....cccc....", "....cccc....", "....k..k....", "...k....k...", "..kk....kk..", "............"};
    c.DrawPattern(12, 84, fallA, 12, keys, colours);
    c.DrawPattern(24, 84, fallB, 12, keys, colours);
    c.DrawPattern(36, 84, fallM, 12, keys, colours);
}

void SmokePuffs(ArtCanvas& c) {
    // Eight pictures in age order (column first): a small dark puff grows, pales and thins out.
    const Rgba tones[8] = {RgbaOf(92, 92, 100), RgbaOf(120, 120, 128), RgbaOf(150, 150, 156), RgbaOf(176, 176, 182),
                           RgbaOf(198, 198, 204), RgbaOf(214, 216, 220), RgbaOf(228, 230, 234), RgbaOf(240, 242, 244)};
    for (int k = 0; k < 8; k++) {
        int x = 96 + (k / 4) * 12, y = 72 + (k % 4) * 12;
        int r2 = 6 + (k * 5) / 7;   // diameter in pixels
        ArtCanvas puff(12, 12);
        puff.FillEllipse2(12, 12, r2, r2, tones[k]);
        puff.FillEllipse2(12 - 2, 12 - 2, r2 / 2, r2 / 2, MixRgba(tones[k], kWhite, 128));
        // Old puffs break up: every other pixel of the dither goes.
        for (int j = 0; j < 12; j++)
            for (int i = 0; i < 12; i++)
                if (k >= 5 && BayerThreshold(i, j) < (k - 4) * 3) puff.Set(i, j, kClear);
        c.Paste(puff, x, y);
    }
}

ArtCanvas TrainSheet() {
    ArtCanvas c(128, 128);
    Wagon(c, 12, 2);
    Carriage(c, 38, 1);
    Tender(c, 67, 4);
    for (int f = 0; f < 4; f++) Locomotive(c, 94, 1 + 18 * f, f);
    Boat(c, 0, 20);
    WaterSprites(c);
    const Rgba gull[] = {RgbaOf(110, 116, 128), kWhite, RgbaOf(240, 160, 40)};
    const Rgba swallow[] = {RgbaOf(30, 34, 66), RgbaOf(60, 70, 130), RgbaOf(200, 70, 50)};
    Birds(c, 88, 76, false, gull);
    Birds(c, 88, 97, false, swallow);
    Birds(c, 3, 61, true, gull);
    Birds(c, 3, 82, true, swallow);
    Passengers(c);
    SmokePuffs(c);
    return c;
}
}

int ToolArtSprites(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::printf("usage: beamset-tools art-sprites OUTDIR\n\n"
                    "Draws the sprite sheets OUTDIR/Beamset.tga (beam textures, joint, anchor, hint ring)\n"
                    "and OUTDIR/Train.tga (train, passengers, birds, boat, water sprites, smoke), both\n"
                    "128 x 128 32-bit TGA with alpha. The same command always writes the same bytes.\n");
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: beamset-tools art-sprites OUTDIR\n");
        return 2;
    }
    std::string dir = std::string(argv[0]) + "/";
    if (!BeamsetSheet().WriteTga(dir + "Beamset.tga")) return 1;
    if (!TrainSheet().WriteTga(dir + "Train.tga")) return 1;
    return 0;
}
