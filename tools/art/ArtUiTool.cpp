// The art-ui subcommand: draws the front-end, HUD and intro pictures.
//
// Picture                              size     what the game cuts out of it
// FrontEnd\Button22.tga                71x22    left cap (0,0,8,22), middle tile (8,0,55,22),
//                                               right cap (63,0,8,22); rounded corners clear
// FrontEnd\Buttons\Up.tga, Down.tga    12x12    whole, list box arrows at the top and bottom
//                                               of the 12-wide scroll track; opaque
// FrontEnd\Buttons\FloatingUp.tga,     20x16    whole, centred at (247,45)/(247,83) and
//   FloatingDown.tga                            (247,109)/(247,147) around the 20-high number
//                                               panels of the options screen; clear around
// FrontEnd\MenuBackground.tga          320x240  whole, at (0,0); opaque
// FrontEnd\Title.tga                   320x240  (0,0,320,240) at (0,0); buttons lie over
//                                               x 169..268, y 149..231; opaque
// FrontEnd\Complete.tga                320x240  whole, at (0,-1) (as designed the top row
//                                               falls off); opaque
// FrontEnd\GameMode\Bridges.tga,       213x90   (0,2,213,87) in each list row; opaque
//   Towers.tga, Suspension.tga
// HUD\LevelInfo.tga                    96x56    material m icon (m*30,0,29,20); arrows left
//                                               (0,32,11,17), right (10,32,11,17) (column 10 is
//                                               shared and left clear), up (22,32,17,11), down
//                                               (22,43,17,11)
// HUD\HUDIcons.tga                     120x76   menu (80,0,16,16), zoom in (48,0,16,16), zoom
//                                               out (64,0,16,16); build, delete, move tools at
//                                               x 0, 30, 60 (30x30), normal at y 16,
//                                               highlighted at y 46; undo (90,16,30,30)
// Intro\Backdrop.tga                   320x240  centred; opaque (a tap anywhere ends the intro)
// Intro\Title.tga                      179x53   centred over everything; clear around the logo
// Intro\Pic0..Pic4.tga                 112x84   blended in at the centre and 60,40 off it; opaque
#include <cstdio>
#include <string>

#include "tools/Tools.h"
#include "tools/art/ArtCanvas.h"
#include "tools/art/ArtUiScenes.h"

using namespace ArtUi;

namespace {
const char kUsage[] =
    "usage: beamset-tools art-ui OUTDIR\n"
    "Draws the front-end, HUD and intro pictures as 32-bit TGA files into\n"
    "OUTDIR/FrontEnd, OUTDIR/HUD and OUTDIR/Intro. The same program always\n"
    "writes the same bytes.\n";

// The button strip: every column of the middle tile is the same, so the
// tile repeats without a seam at any width.
ArtCanvas MakeButton22() {
    const int w = 71, h = 22;
    ArtCanvas c(w, h);
    for (int y = 0; y < h; y++) {
        Rgba row;
        if (y == 1) {
            row = RgbaOf(190, 212, 250);
        } else if (y < 11) {
            row = MixRgba(RgbaOf(124, 162, 226), RgbaOf(88, 126, 202), (y - 2) * 256 / 9);
        } else if (y < h - 2) {
            row = MixRgba(RgbaOf(60, 92, 170), kButtonBottom, (y - 11) * 256 / 9);
        } else {
            row = RgbaOf(24, 40, 96);
        }
        c.FillRect(1, y, w - 2, 1, row);
    }
    c.FillRect(0, 0, w, 1, kInk);
    c.FillRect(0, h - 1, w, 1, kInk);
    c.FillRect(0, 0, 1, h, kInk);
    c.FillRect(w - 1, 0, 1, h, kInk);
    c.FillRect(1, 1, 1, h - 3, RgbaOf(150, 182, 236));          // lit left edge
    c.FillRect(w - 2, 2, 1, h - 3, RgbaOf(24, 40, 96));         // shaded right edge
    // Rounded corners: clear the outer pixels and bend the outline in.
    const int corner[3] = {3, 1, 1};   // clear pixels per row from the corner
    for (int r = 0; r < 3; r++) {
        for (int i = 0; i < corner[r]; i++) {
            for (int y : {r, h - 1 - r}) {
                c.Set(i, y, kClear);
                c.Set(w - 1 - i, y, kClear);
            }
        }
        for (int y : {r, h - 1 - r}) {
            c.Set(corner[r], y, kInk);
            c.Set(w - 1 - corner[r], y, kInk);
        }
    }
    c.Set(1, 1, kInk);
    c.Set(w - 2, 1, kInk);
    c.Set(1, h - 2, kInk);
    c.Set(w - 2, h - 2, kInk);
    return c;
}

// A triangle pointing up, rows of odd widths growing downwards from the apex
// at (cx2 / 2, top); mirrored for down.
void Triangle(ArtCanvas& c, int cx2, int top, int rows, bool up, Rgba fill) {
    for (int r = 0; r < rows; r++) {
        int y = up ? top + r : top + rows - 1 - r;
        int half2 = 2 * r + 1;   // width in half pixels from the centre line
        int x0 = (cx2 - half2 + 1) / 2, x1 = (cx2 + half2 - 1) / 2;
        c.FillRect(x0, y, x1 - x0 + 1, 1, fill);
    }
}

ArtCanvas MakeListArrow(bool up) {
    ArtCanvas c(12, 12);
    c.FillRect(0, 0, 12, 12, kInk);
    c.VerticalGradient(1, 1, 10, 10, kButtonTop, kButtonBottom, 4);
    c.FillRect(1, 1, 10, 1, RgbaOf(170, 196, 240));
    c.FillRect(1, 1, 1, 10, RgbaOf(150, 182, 236));
    Triangle(c, 12, 4, 4, up, kWhite);
    return c;
}

ArtCanvas MakeFloatingArrow(bool up) {
    ArtCanvas c(20, 16);
    ArtCanvas shape(20, 16);
    ArtCanvas shade(20, 16);
    shade.VerticalGradient(0, 0, 20, 16, up ? kYellow : kOrange, up ? kOrange : kYellow, 4);
    // Head of 8 rows over a stem of 4.
    if (up) {
        Triangle(shape, 20, 2, 8, true, kWhite);
        shape.FillRect(7, 10, 6, 4, kWhite);
    } else {
        shape.FillRect(7, 2, 6, 4, kWhite);
        Triangle(shape, 20, 6, 8, false, kWhite);
    }
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 20; x++)
            if (shape.Opaque(x, y)) c.Set(x, y, shade.Get(x, y));
    c.Outline(kInk);
    return c;
}

// A rounded tile with a vertical gradient and a one-pixel frame.
void Tile(ArtCanvas& c, int x, int y, int w, int h, Rgba top, Rgba bottom, Rgba rim) {
    c.VerticalGradient(x + 1, y + 1, w - 2, h - 2, top, bottom, 4);
    c.FrameRect(x, y, w, h, kInk);
    c.FillRect(x + 1, y + 1, w - 2, 1, rim);
    c.FillRect(x + 1, y + 1, 1, h - 2, rim);
    for (int cx : {x, x + w - 1})
        for (int cy : {y, y + h - 1}) c.Set(cx, cy, kClear);
}

// Draws the icon in its own layer, outlines it and lays it on the tile.
void Icon(ArtCanvas& target, int x, int y, const ArtCanvas& icon) {
    ArtCanvas outlined = icon;
    outlined.Outline(kInk);
    target.Paste(outlined, x, y);
}

ArtCanvas Magnifier(bool plus) {
    ArtCanvas i(14, 14);
    i.Ring2(11, 11, 10, 5, kWhite);
    i.FillCircle(5, 5, 2, RgbaOf(170, 210, 250));
    ThickLine(i, 9, 9, 11, 11, 2, kWood);
    i.FillRect(3, 5, 5, 1, kInk);
    if (plus) i.FillRect(5, 3, 1, 5, kInk);
    return i;
}

ArtCanvas MenuBars() {
    ArtCanvas i(14, 14);
    for (int k = 0; k < 3; k++) i.FillRect(2, 3 + 3 * k, 10, 2, kWhite);
    return i;
}

ArtCanvas Hammer() {
    ArtCanvas i(28, 28);
    ThickLine(i, 6, 20, 16, 10, 3, kWood);
    i.Line(6, 19, 15, 10, RgbaOf(226, 176, 110));
    // The head lies across the handle's end: a striking face and a peen.
    ThickLine(i, 12, 5, 20, 13, 5, kSteel);
    i.Line(11, 5, 18, 12, kSteelLight);
    ThickLine(i, 19, 14, 21, 16, 2, kSteelDark);
    // A short beam with its joints under the hammer.
    ThickLine(i, 4, 24, 23, 24, 2, kWoodDark);
    i.FillCircle(4, 24, 1, kSteelLight);
    i.FillCircle(23, 24, 1, kSteelLight);
    return i;
}

ArtCanvas Cross() {
    ArtCanvas i(28, 28);
    ThickLine(i, 7, 7, 20, 20, 4, kRed);
    ThickLine(i, 20, 7, 7, 20, 4, kRed);
    ThickLine(i, 7, 7, 20, 20, 1, RgbaOf(246, 120, 100));
    return i;
}

ArtCanvas MoveArrows() {
    ArtCanvas i(28, 28);
    i.FillRect(7, 13, 14, 2, kWhite);
    i.FillRect(13, 7, 2, 14, kWhite);
    for (int r = 0; r < 4; r++) {
        i.FillRect(13 - r, 4 + r, 2 + 2 * r, 1, kWhite);    // up
        i.FillRect(13 - r, 23 - r, 2 + 2 * r, 1, kWhite);   // down
        i.FillRect(4 + r, 13 - r, 1, 2 + 2 * r, kWhite);    // left
        i.FillRect(23 - r, 13 - r, 1, 2 + 2 * r, kWhite);   // right
    }
    return i;
}

ArtCanvas UndoArrow() {
    ArtCanvas i(28, 28);
    // The upper half of a thick ring, its left end turned into an arrow head.
    for (int y = 0; y < 28; y++) {
        for (int x = 0; x < 28; x++) {
            int dx = 2 * x + 1 - 30, dy = 2 * y + 1 - 30;
            int d = dx * dx + dy * dy;
            if (d <= 18 * 18 && d > 11 * 11 && (dy < 0 || dx > 0)) i.Set(x, y, kYellow);
        }
    }
    for (int r = 0; r < 5; r++) i.FillRect(3 + r - 1, 15 + r, 11 - 2 * r, 1, kYellow);
    return i;
}

ArtCanvas MakeHudIcons() {
    ArtCanvas c(120, 76);
    const Rgba tileTop = RgbaOf(92, 116, 160), tileBottom = RgbaOf(46, 60, 98), tileRim = RgbaOf(140, 164, 206);
    // Small buttons of the top bar.
    for (int k = 0; k < 3; k++) Tile(c, 48 + 16 * k, 0, 16, 16, tileTop, tileBottom, tileRim);
    Icon(c, 49, 1, Magnifier(true));
    Icon(c, 65, 1, Magnifier(false));
    Icon(c, 81, 1, MenuBars());
    // Tool buttons: the normal row and the highlighted row below it.
    const ArtCanvas icons[4] = {Hammer(), Cross(), MoveArrows(), UndoArrow()};
    for (int k = 0; k < 4; k++) {
        Tile(c, 30 * k, 16, 30, 30, tileTop, tileBottom, tileRim);
        Icon(c, 30 * k + 1, 17, icons[k]);
        Tile(c, 30 * k, 46, 30, 30, RgbaOf(255, 226, 120), RgbaOf(226, 140, 36), RgbaOf(255, 250, 220));
        c.FrameRect(30 * k + 1, 47, 28, 28, RgbaOf(255, 250, 220));
        Icon(c, 30 * k + 1, 47, icons[k]);
    }
    return c;
}

ArtCanvas MaterialIcon(int material) {
    ArtCanvas i(29, 20);
    switch (material) {
    case 0:   // wood: a plank with its grain
        i.FillRect(4, 7, 21, 6, kWood);
        i.FillRect(4, 7, 21, 1, RgbaOf(230, 180, 110));
        i.Line(7, 9, 14, 9, kWoodDark);
        i.Line(12, 11, 21, 11, kWoodDark);
        i.Line(17, 9, 22, 9, kWoodDark);
        break;
    case 1:   // steel: a girder with flanges and rivets
        i.FillRect(4, 6, 21, 8, kSteel);
        i.FillRect(4, 6, 21, 2, kSteelDark);
        i.FillRect(4, 12, 21, 2, kSteelDark);
        i.FillRect(4, 6, 21, 1, kSteelLight);
        for (int x = 7; x < 24; x += 4) i.Set(x, 9, kSteelLight);
        break;
    default:   // cable: a sagging twisted rope
        for (int x = 4; x <= 24; x++) {
            int t = 2 * x - 28;
            int y = 12 - (t * t) / 64;
            // Strands twist across the rope: a diagonal stripe every 3 pixels.
            for (int k = -1; k <= 1; k++) i.Set(x, y + k, ((x + k) % 3) ? kRope : kRopeDark);
        }
        break;
    }
    i.Outline(kInk);
    // The joints at both ends.
    for (int x : {3, 25}) {
        int y = material == 2 ? 5 : 9;
        i.FillCircle(x, y, 2, kInk);
        i.FillCircle(x, y, 1, kSteelLight);
    }
    return i;
}

ArtCanvas MakeLevelInfo() {
    ArtCanvas c(96, 56);
    for (int m = 0; m < 3; m++) c.Paste(MaterialIcon(m), 30 * m, 0);
    ArtCanvas left(10, 17), right(10, 17), up(17, 11), down(17, 11);
    for (int k = 0; k < 8; k++) {
        left.FillRect(1 + k, 8 - k, 1, 2 * k + 1, kYellow);
        right.FillRect(8 - k, 8 - k, 1, 2 * k + 1, kYellow);
        up.FillRect(8 - k, 1 + k, 2 * k + 1, 1, kYellow);
        down.FillRect(8 - k, 8 - k, 2 * k + 1, 1, kYellow);
    }
    for (ArtCanvas* a : {&left, &right, &up, &down}) a->Outline(kInk);
    // Column 10 lies in both side arrows' regions; it stays clear.
    c.Paste(left, 0, 32);
    c.Paste(right, 11, 32);
    c.Paste(up, 22, 32);
    c.Paste(down, 22, 43);
    return c;
}

ArtCanvas MakeTitle() {
    ArtCanvas c(320, 240);
    PaintScene(c, SceneSpec{SceneSky::Day, SceneBuild::Truss, true, 11, 57});
    c.Paste(MakeLogo(5), 48, 8);
    return c;
}

// Fancy corners and a double rule around the edge of a menu page.
void MenuFrame(ArtCanvas& c) {
    const Rgba gold = RgbaOf(214, 170, 84), goldDark = RgbaOf(120, 88, 40);
    int w = c.Width(), h = c.Height();
    c.FrameRect(3, 3, w - 6, h - 6, goldDark);
    c.FrameRect(4, 4, w - 8, h - 8, gold);
    c.FrameRect(7, 7, w - 14, h - 14, goldDark);
    for (int cx : {4, w - 5})
        for (int cy : {4, h - 5}) {
            c.FillRect(cx - 3, cy - 3, 7, 7, kInk);
            c.FillRect(cx - 2, cy - 2, 5, 5, gold);
            c.Set(cx, cy, RgbaOf(255, 236, 170));
        }
}

ArtCanvas MakeMenuBackground() {
    ArtCanvas c(320, 240);
    PaintScene(c, SceneSpec{SceneSky::Dusk, SceneBuild::Suspension, false, 23, 0});
    // Dark enough that white outlined text reads anywhere on it.
    DarkenArea(c, 0, 0, 320, 240, 118);
    MenuFrame(c);
    return c;
}

ArtCanvas MakeComplete() {
    ArtCanvas c(320, 240);
    PaintScene(c, SceneSpec{SceneSky::Dusk, SceneBuild::Truss, true, 31, 0});
    // Fireworks over the finished bridge.
    const Rgba sparks[3] = {kYellow, RgbaOf(250, 110, 150), RgbaOf(140, 230, 250)};
    const int bursts[3][3] = {{60, 34, 22}, {250, 28, 18}, {160, 60, 14}};
    for (int b = 0; b < 3; b++) {
        int cx = bursts[b][0], cy = bursts[b][1], r = bursts[b][2];
        for (int k = 0; k < 16; k++) {
            // Sixteen rays at fixed slopes (no floating point, same bytes everywhere).
            static const int kDir[16][2] = {{16, 0}, {15, 6}, {11, 11}, {6, 15}, {0, 16}, {-6, 15}, {-11, 11}, {-15, 6},
                                            {-16, 0}, {-15, -6}, {-11, -11}, {-6, -15}, {0, -16}, {6, -15}, {11, -11}, {15, -6}};
            int x0 = cx + kDir[k][0] * r / 32, y0 = cy + kDir[k][1] * r / 32;
            int x1 = cx + kDir[k][0] * r / 16, y1 = cy + kDir[k][1] * r / 16;
            c.Line(x0, y0, x1, y1, sparks[(b + k) % 3]);
            c.Set(x1, y1, kWhite);
        }
    }
    return c;
}

ArtCanvas MakeGameMode(SceneBuild build, uint32_t seed) {
    ArtCanvas c(213, 90);
    PaintScene(c, SceneSpec{SceneSky::Day, build, build != SceneBuild::Tower, seed, 0});
    c.FrameRect(0, 2, 213, 87, kInk);
    return c;
}

ArtCanvas MakeIntroBackdrop() {
    // Blueprint paper: the intro's photographs are laid on a drawing board.
    ArtCanvas c(320, 240);
    c.VerticalGradient(0, 0, 320, 240, RgbaOf(30, 62, 124), RgbaOf(14, 32, 76), 6);
    const Rgba minor = RgbaOf(44, 80, 146), major = RgbaOf(70, 108, 178), ink = RgbaOf(150, 186, 232);
    for (int x = 0; x < 320; x += 16) c.FillRect(x, 0, 1, 240, (x % 64) ? minor : major);
    for (int y = 0; y < 240; y += 16) c.FillRect(0, y, 320, 1, (y % 64) ? minor : major);
    // A drawn truss bridge along the bottom with its dimension line.
    int left = 24, right = 296, deck = 214, top = 194, panels = 8, pw = (right - left) / panels;
    for (int i = 0; i < panels; i++) {
        int bx = left + i * pw;
        c.Line(bx, deck, bx + pw, deck, ink);
        c.Line(bx, deck, bx + pw / 2, top, ink);
        c.Line(bx + pw / 2, top, bx + pw, deck, ink);
        if (i + 1 < panels) c.Line(bx + pw / 2, top, bx + pw + pw / 2, top, ink);
    }
    c.Line(left, deck + 8, right, deck + 8, ink);
    for (int x : {left, right}) c.Line(x, deck + 4, x, deck + 12, ink);
    for (int r = 0; r < 3; r++) {
        c.FillRect(left + 1 + r, deck + 8 - r, 1, 2 * r + 1, ink);
        c.FillRect(right - 1 - r, deck + 8 - r, 1, 2 * r + 1, ink);
    }
    // A compass rose in the corner.
    c.Ring2(2 * 290 + 1, 2 * 30 + 1, 26, 23, ink);
    c.Line(290, 14, 290, 46, ink);
    c.Line(274, 30, 306, 30, ink);
    return c;
}

ArtCanvas MakeIntroPicture(int index) {
    static const SceneSpec kScenes[5] = {
        {SceneSky::Day, SceneBuild::Truss, true, 41, 0},          // a train on a bridge
        {SceneSky::Day, SceneBuild::Tower, false, 42, 0},         // a tower
        {SceneSky::Dusk, SceneBuild::Suspension, false, 43, 0},   // a suspension bridge
        {SceneSky::Day, SceneBuild::Crane, false, 44, 0},         // a crane at work
        {SceneSky::Night, SceneBuild::Truss, true, 45, 0},        // a bridge at night
    };
    ArtCanvas c(112, 84);
    ArtCanvas scene(106, 78);
    PaintScene(scene, kScenes[index]);
    // A photograph with a paper border.
    c.FillRect(0, 0, 112, 84, kInk);
    c.FillRect(1, 1, 110, 82, RgbaOf(242, 236, 218));
    c.FillRect(1, 82, 110, 1, RgbaOf(200, 192, 170));
    c.Paste(scene, 3, 3);
    return c;
}

struct Picture {
    const char* path;   // below OUTDIR
    ArtCanvas (*make)();
};

const Picture kPictures[] = {
    {"FrontEnd/Button22.tga", MakeButton22},
    {"FrontEnd/Buttons/Up.tga", [] { return MakeListArrow(true); }},
    {"FrontEnd/Buttons/Down.tga", [] { return MakeListArrow(false); }},
    {"FrontEnd/Buttons/FloatingUp.tga", [] { return MakeFloatingArrow(true); }},
    {"FrontEnd/Buttons/FloatingDown.tga", [] { return MakeFloatingArrow(false); }},
    {"FrontEnd/MenuBackground.tga", MakeMenuBackground},
    {"FrontEnd/Title.tga", MakeTitle},
    {"FrontEnd/Complete.tga", MakeComplete},
    {"FrontEnd/GameMode/Bridges.tga", [] { return MakeGameMode(SceneBuild::Truss, 51); }},
    {"FrontEnd/GameMode/Towers.tga", [] { return MakeGameMode(SceneBuild::Tower, 52); }},
    {"FrontEnd/GameMode/Suspension.tga", [] { return MakeGameMode(SceneBuild::Suspension, 53); }},
    {"HUD/LevelInfo.tga", MakeLevelInfo},
    {"HUD/HUDIcons.tga", MakeHudIcons},
    {"Intro/Title.tga", [] { return MakeLogo(4); }},
    {"Intro/Backdrop.tga", MakeIntroBackdrop},
    {"Intro/Pic0.tga", [] { return MakeIntroPicture(0); }},
    {"Intro/Pic1.tga", [] { return MakeIntroPicture(1); }},
    {"Intro/Pic2.tga", [] { return MakeIntroPicture(2); }},
    {"Intro/Pic3.tga", [] { return MakeIntroPicture(3); }},
    {"Intro/Pic4.tga", [] { return MakeIntroPicture(4); }},
};
}

int ToolArtUi(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string outDir = argv[0];
    for (const Picture& p : kPictures) {
        ArtCanvas canvas = p.make();
        // The loader keeps 255 colours; more would be snapped to neighbours.
        if (canvas.CountColours() > 255) {
            std::fprintf(stderr, "art-ui: %s has %d colours, more than 255\n", p.path, canvas.CountColours());
            return 1;
        }
        if (!canvas.WriteTga(outDir + "/" + p.path)) return 1;
    }
    return 0;
}
