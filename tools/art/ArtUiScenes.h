// Painted scenes and the logo shared by the front-end, HUD and intro pictures.
#pragma once
#include "tools/art/ArtCanvas.h"

enum class SceneSky { Day, Dusk, Night };
enum class SceneBuild { Truss, Tower, Suspension, Crane };

struct SceneSpec {
    SceneSky sky;
    SceneBuild build;
    bool train;
    uint32_t seed;        // places clouds, stars and trees
    int groundPercent;    // height of the land from the top, 0 for the usual
};

// A valley (or, for towers, a plain) with its structure, filling the canvas.
void PaintScene(ArtCanvas& canvas, const SceneSpec& scene);

// The game's name in blocky outlined lettering over a short truss, on a
// clear background: (41 x scale + 15) by (7 x scale + 25) pixels.
ArtCanvas MakeLogo(int scale);

// Extra drawing on top of ArtCanvas.
// A square brush of the given thickness dragged along a line.
void ThickLine(ArtCanvas& canvas, int x0, int y0, int x1, int y1, int thickness, Rgba c);
// Opaque pixels of the rectangle scaled by num / 256.
void DarkenArea(ArtCanvas& canvas, int x, int y, int w, int h, int num);
Rgba ShadeRgba(Rgba c, int num);

// Colours shared by every picture, so the set looks like one game.
namespace ArtUi {
inline constexpr Rgba kInk = RgbaOf(34, 26, 36);          // outlines
inline constexpr Rgba kWhite = RgbaOf(250, 248, 240);
inline constexpr Rgba kWood = RgbaOf(196, 138, 76);
inline constexpr Rgba kWoodDark = RgbaOf(136, 88, 46);
inline constexpr Rgba kSteel = RgbaOf(156, 166, 182);
inline constexpr Rgba kSteelDark = RgbaOf(92, 102, 120);
inline constexpr Rgba kSteelLight = RgbaOf(210, 218, 228);
inline constexpr Rgba kRope = RgbaOf(214, 190, 128);
inline constexpr Rgba kRopeDark = RgbaOf(150, 122, 70);
inline constexpr Rgba kYellow = RgbaOf(252, 214, 72);
inline constexpr Rgba kOrange = RgbaOf(236, 140, 40);
inline constexpr Rgba kRed = RgbaOf(206, 54, 46);
inline constexpr Rgba kButtonTop = RgbaOf(112, 150, 214);
inline constexpr Rgba kButtonBottom = RgbaOf(38, 66, 140);
}
