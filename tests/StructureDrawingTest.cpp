// Drawing the structure: the grid and the bank line, the lag of the drawn
// joints, tinted beams at every zoom, and the joint sprites with the hint ring.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "tests/StructureBuilder.h"
#include "world/StructureDrawing.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {

const uint16_t kBack = 0x1234;
const uint8_t kTexture = 1, kFreeJoint = 20, kAnchor = 21, kRing = 22;

// A sprite sheet laid out as the game's: uniform beam textures in the
// materials' rows, the two joint sprites and the ring (open in its middle,
// so the anchor shows through).
void WriteSheet(Game* game) {
    Bitmap sheet(game->surface);
    ASSERT_TRUE(sheet.CreateBlank(128, 128));
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 128; ++x) sheet.SetPixel(x, y, kTexture);
    for (int32_t y = 70; y < 110; ++y)
        for (int32_t x = 0; x < 128; ++x) sheet.SetPixel(x, y, kTexture);
    for (int32_t y = 32; y < 40; ++y)
        for (int32_t x = 16; x < 32; ++x) sheet.SetPixel(x, y, x < 24 ? kFreeJoint : kAnchor);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            if (x < 12 || x >= 20 || y < 12 || y >= 20) sheet.SetPixel(32 + x, 32 + y, kRing);
    sheet.palette[kTexture] = game->surface->PackColour(120, 160, 100);
    sheet.palette[kFreeJoint] = game->surface->PackColour(0, 0, 255);
    sheet.palette[kAnchor] = game->surface->PackColour(255, 255, 0);
    sheet.palette[kRing] = game->surface->PackColour(0, 255, 0);
    ASSERT_TRUE(SaveBtm(sheet, game, "Beamset.btm"));
}

// A World on a 320 x 240 surface with no level loaded; the structure is
// filled by each test.
struct DrawingRig {
    explicit DrawingRig(GameMode mode) : pixels(320 * 240) {
        game = new Game;
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        game->SetBaseDirectory(dir.Path().c_str());
        WriteSheet(game);
        game->levelState = new LevelState(game);
        world = new World(game, mode, nullptr);
        s = world->structure;
        s->Clear();
        s->Reset();
        world->camera = Vec2{0, 0};
        world->zoom = 0;
        world->tool = 0;
        world->stylusDown = 0;
        world->selectedJoint = -1;
        Clean();   // the surface's set-up leaves a start-up pattern
    }
    ~DrawingRig() {
        delete world;
        delete game;
    }
    DrawingRig(const DrawingRig&) = delete;
    DrawingRig& operator=(const DrawingRig&) = delete;

    uint16_t& At(int32_t x, int32_t y) { return pixels[(size_t)y * 320 + x]; }
    uint16_t Art(uint8_t index) const { return s->spriteSheet->palette[index]; }
    std::set<std::pair<int32_t, int32_t>> Changed() {
        std::set<std::pair<int32_t, int32_t>> changed;
        for (int32_t y = 0; y < 240; ++y)
            for (int32_t x = 0; x < 320; ++x)
                if (At(x, y) != kBack) changed.insert({x, y});
        return changed;
    }
    void Clean() { std::fill(pixels.begin(), pixels.end(), kBack); }

    ScratchDirectory dir;
    std::vector<uint16_t> pixels;
    Game* game = nullptr;
    World* world = nullptr;
    Structure* s = nullptr;
};

TEST(StructureDrawingTest, GridDotsSitOnWorldMultiplesOf2048) {
    const struct {
        int32_t zoom, cameraX, cameraY, step, firstX, firstY;
    } cases[] = {
        {0, 3, 5, 4, 1, 3},
        {0, 0, 0, 4, 0, 0},
        {-1, 0, 0, 8, 0, 0},
        {-1, -10, 21, 8, 2, 3},
        {1, -3, 2, 2, 1, 0},
    };
    DrawingRig rig(kModeTower);   // no bank line
    AddAnchor(*rig.s, Px(40, 101));
    AddAnchor(*rig.s, Px(200, 101));
    for (const auto& c : cases) {
        rig.Clean();
        rig.world->zoom = c.zoom;
        rig.world->camera = Vec2{c.cameraX, c.cameraY};
        DrawStructureGrid(*rig.world, *rig.s);
        std::set<std::pair<int32_t, int32_t>> expected;
        for (int32_t y = c.firstY; y < 240; y += c.step)
            for (int32_t x = c.firstX; x < 320; x += c.step) expected.insert({x, y});
        EXPECT_EQ(rig.Changed(), expected) << "zoom " << c.zoom << " camera " << c.cameraX << "," << c.cameraY;
        // The dot's world point is on the grid.
        const Vec2 w = rig.world->ScreenToWorld(Vec2{c.firstX, c.firstY});
        EXPECT_EQ(w.x % 2048, 0);
        EXPECT_EQ(w.y % 2048, 0);
    }
    rig.Clean();
    rig.world->zoom = 0;
    rig.world->camera = Vec2{0, 0};
    rig.s->simulating = 1;   // hidden during a run
    DrawStructureGrid(*rig.world, *rig.s);
    EXPECT_TRUE(rig.Changed().empty());
}

TEST(StructureDrawingTest, TrainModesDrawTheBankLine) {
    DrawingRig rig(kModeTrain);
    AddAnchor(*rig.s, Px(40, 101));
    AddAnchor(*rig.s, Px(200, 101));
    DrawStructureGrid(*rig.world, *rig.s);
    for (int32_t x = 41; x < 199; ++x) EXPECT_NE(rig.At(x, 101), kBack) << x;
    EXPECT_EQ(rig.At(30, 101), kBack);
    EXPECT_EQ(rig.At(210, 101), kBack);
    EXPECT_EQ(rig.At(121, 102), kBack);
    EXPECT_NE(rig.At(120, 100), kBack);   // a grid dot
}

TEST(StructureDrawingTest, DrawnJointsLagBehindBigMoves) {
    // Moves of pos away from displayPos and the step the drawn point takes:
    // half the distance (rounded down) when it is more than 128 units.
    const int32_t moves[][4] = {
        {128, 0, -128, 0}, {129, 64, -129, -65}, {1000, 500, -7, 0}, {-1000, -500, 301, 150},
    };
    DrawingRig rig(kModeTrain);
    for (const auto& m : moves) {
        StructureRig plain;   // no sprite sheet: nothing is drawn, the lag still runs
        rig.s->Clear();
        for (Structure* s : {rig.s, plain.s}) {
            AddAnchor(*s, Px(10, 10));
            s->joints[0].pos.x += m[0];
            s->joints[0].pos.y += m[2];
            DrawStructureBeams(*rig.world, *s);
            EXPECT_EQ(s->joints[0].displayPos.x, Px(10, 10).x + m[1]) << m[0];
            EXPECT_EQ(s->joints[0].displayPos.y, Px(10, 10).y + m[3]) << m[2];
        }
    }
}

// The tint level of a glow: 15 from a stress of 10 (glow 2560) upward.
TEST(StructureDrawingTest, BeamsAreTintedByTheirGlow) {
    DrawingRig rig(kModeTrain);
    AddAnchor(*rig.s, Px(100, 120));
    AddAnchor(*rig.s, Px(130, 120));
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    const uint16_t* art = rig.s->spriteSheet->palette;
    const int32_t cases[][2] = {{0, 0}, {768, 0}, {1536, 6}, {2000, 10}, {2560, 15}, {3072, 15}, {100000, 15}};
    for (const auto& c : cases) {
        rig.Clean();
        rig.s->beams[0].glow = c[0];
        DrawStructureBeams(*rig.world, *rig.s);
        EXPECT_EQ(rig.At(115, 120), rig.s->tintPalettes[c[1]][kTexture]) << "glow " << c[0];
        EXPECT_EQ(rig.s->spriteSheet->palette, art);   // the art's palette is back
    }
    EXPECT_NE(rig.s->tintPalettes[6][kTexture], rig.s->tintPalettes[10][kTexture]);
    EXPECT_NE(rig.s->tintPalettes[0][kTexture], rig.s->tintPalettes[6][kTexture]);

    // An over-long beam shows fully red while building.
    rig.s->MoveJoint(1, Px(142, 120));
    rig.s->UpdateRestLengths();
    rig.Clean();
    DrawStructureBeams(*rig.world, *rig.s);
    EXPECT_EQ(rig.At(115, 120), rig.s->tintPalettes[15][kTexture]);
    // Broken at the start of the run, it is no longer drawn.
    rig.s->StartTest();
    rig.Clean();
    DrawStructureBeams(*rig.world, *rig.s);
    EXPECT_TRUE(rig.Changed().empty());
}

TEST(StructureDrawingTest, BeamWidthFollowsTheZoom) {
    const int32_t cases[][2] = {{0, 4}, {1, 2}, {-1, 8}};   // zoom, half width
    for (const auto& c : cases) {
        DrawingRig rig(kModeTrain);
        AddAnchor(*rig.s, Px(40, 80));
        AddAnchor(*rig.s, Px(70, 80));
        ASSERT_TRUE(rig.s->AddBeam(0, 1, 1));
        rig.world->zoom = c[0];
        DrawStructureBeams(*rig.world, *rig.s);
        const Vec2 a = rig.world->WorldToScreen(Px(40, 80)), b = rig.world->WorldToScreen(Px(70, 80));
        const int32_t middle = (a.x + b.x) / 2;
        int32_t rows = 0;
        for (int32_t y = 0; y < 240; ++y) rows += rig.At(middle, y) != kBack;
        EXPECT_GE(rows, 2 * c[1]) << "zoom " << c[0];
        EXPECT_LE(rows, 2 * c[1] + 1) << "zoom " << c[0];
        EXPECT_EQ(rig.At(middle, a.y), rig.s->tintPalettes[0][kTexture]);
    }
}

// Beams longer than 64 screen pixels repeat the texture along their length.
TEST(StructureDrawingTest, LongBeamsAreCoveredEndToEnd) {
    DrawingRig rig(kModeTrain);
    AddAnchor(*rig.s, Px(60, 60));
    AddAnchor(*rig.s, Px(100, 60));
    AddAnchor(*rig.s, Px(60, 110));
    AddAnchor(*rig.s, Px(100, 60));
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));   // 80 screen pixels when zoomed in
    ASSERT_TRUE(rig.s->AddBeam(2, 3, 2));   // about 128 screen pixels, slanted
    rig.world->zoom = -1;
    DrawStructureBeams(*rig.world, *rig.s);
    for (int32_t x = 121; x < 200; ++x) EXPECT_EQ(rig.At(x, 120), rig.s->tintPalettes[0][kTexture]) << x;
    for (int32_t k = 1; k < 32; ++k) {
        // Points along the slanted cable's centre line.
        const int32_t x = 120 + (80 * k) / 32, y = 220 - (100 * k) / 32;
        EXPECT_EQ(rig.At(x, y), rig.s->tintPalettes[0][kTexture]) << x << "," << y;
    }
}

TEST(StructureDrawingTest, BeamsWithNoScreenLengthAreSkipped) {
    DrawingRig rig(kModeTrain);

    AddAnchor(*rig.s, Px(100, 100));
    AddAnchor(*rig.s, Vec2{Px(100, 100).x + 512, Px(100, 100).y});
    ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
    rig.world->zoom = 1;   // both ends on the same screen pixel
    DrawStructureBeams(*rig.world, *rig.s);
    EXPECT_TRUE(rig.Changed().empty());
}

TEST(StructureDrawingTest, JointSpritesAtEveryZoom) {
    const int32_t cases[][3] = {{0, 50, 50}, {1, 25, 25}, {-1, 100, 100}};   // zoom, centre on screen
    for (const auto& c : cases) {
        DrawingRig rig(kModeTrain);
        AddAnchor(*rig.s, Px(50, 50));
        ASSERT_EQ(rig.s->AddJoint(Px(50, 80)), 1);   // held by a beam
        ASSERT_EQ(rig.s->AddJoint(Px(80, 50)), 2);   // nothing holds it: not drawn
        ASSERT_TRUE(rig.s->AddBeam(0, 1, 2));
        rig.world->zoom = c[0];
        DrawStructureJoints(*rig.world, *rig.s);
        const Vec2 anchor = rig.world->WorldToScreen(Px(50, 50));
        const Vec2 held = rig.world->WorldToScreen(Px(50, 80));
        const Vec2 loose = rig.world->WorldToScreen(Px(80, 50));
        EXPECT_EQ(anchor.x, c[1]);
        EXPECT_EQ(rig.At(anchor.x, anchor.y), rig.Art(kAnchor)) << "zoom " << c[0];
        EXPECT_EQ(rig.At(held.x, held.y), rig.Art(kFreeJoint)) << "zoom " << c[0];
        EXPECT_EQ(rig.At(loose.x, loose.y), kBack) << "zoom " << c[0];
    }
}

TEST(StructureDrawingTest, HintRingBlinksOverAnchorsOfAnEmptyLevel) {
    const struct {
        uint8_t stylusDown;
        int32_t selected, tool;
        bool withBeam;
        uint32_t frame;
        bool ring;
    } cases[] = {
        {0, -1, 0, false, 0, true},
        {0, 0, 0, false, 0, true},    // a selection without a stroke does not count
        {1, -1, 0, false, 0, true},   // a stroke that holds no joint
        {1, 0, 0, false, 0, false},   // a stroke from joint 0
        {0, -1, 1, false, 0, false},  // the move tool
        {0, -1, 2, false, 0, false},
        {0, -1, 0, true, 0, false},   // a beam exists
        {0, -1, 0, false, 7, true},
        {0, -1, 0, false, 8, false},  // 8 updates off
        {0, -1, 0, false, 15, false},
        {0, -1, 0, false, 16, true},
    };
    for (const auto& c : cases) {
        DrawingRig rig(kModeTrain);
        AddAnchor(*rig.s, Px(50, 50));
        AddAnchor(*rig.s, Px(150, 50));
        if (c.withBeam) {
            ASSERT_TRUE(rig.s->AddBeam(0, 1, 2));
        }
        rig.world->stylusDown = c.stylusDown;
        rig.world->selectedJoint = c.selected;
        rig.world->tool = c.tool;
        rig.game->levelState->frameCounter = c.frame;
        DrawStructureJoints(*rig.world, *rig.s);
        EXPECT_EQ(rig.At(50, 50), rig.Art(kAnchor));
        for (int32_t x : {36, 136}) {
            EXPECT_EQ(rig.At(x, 50), c.ring ? rig.Art(kRing) : kBack)
                << "stylus " << (int)c.stylusDown << " selected " << c.selected << " tool " << c.tool << " beam "
                << c.withBeam << " frame " << c.frame;
        }
    }
}

}  // namespace

// The run's first broken beam is framed where it was, from its break until
// the run is reset: a coloured frame (yellow, then white for 8 updates) inside
// a black one, wider than the beam at every zoom. No frame without a break,
// without a run, or for an index outside the beam table.
TEST(StructureDrawingTest, TheFirstBrokenBeamIsFramedWhileTheRunLasts) {
    const struct {
        const char* what;
        int32_t zoom;
        uint8_t started;
        int32_t firstBroken;
        uint32_t frame;
        bool framed;
        int32_t middleX, lineY, outerY;   // where the frame's top edge crosses the beam's middle
    } cases[] = {
        {"zoom 0", 0, 1, 0, 0, true, 100, 43, 42},
        {"white half the time", 0, 1, 0, 8, true, 100, 43, 42},
        {"zoomed out", 1, 1, 0, 0, true, 50, 20, 19},
        {"zoomed in", -1, 1, 0, 0, true, 200, 89, 88},
        {"no break", 0, 1, -1, 0, false, 100, 43, 42},
        {"the run reset", 0, 0, 0, 0, false, 100, 43, 42},
        {"past the table", 0, 1, 2, 0, false, 100, 43, 42},
        {"far past the table", 0, 1, 1 << 30, 0, false, 100, 43, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingRig rig(kModeTrain);
        AddAnchor(*rig.s, Px(50, 50));
        AddAnchor(*rig.s, Px(150, 50));
        ASSERT_TRUE(rig.s->AddBeam(0, 1, 0));
        ASSERT_TRUE(rig.s->AddBeam(0, rig.s->AddJoint(Px(48, 150)), 0));
        rig.s->beams[0].broken = 1;
        rig.world->zoom = c.zoom;
        rig.world->run->started = c.started;
        rig.world->run->firstBroken = c.firstBroken;
        rig.game->levelState->frameCounter = c.frame;
        DrawStructureBeams(*rig.world, *rig.s);
        const uint16_t colour = rig.game->surface->namedColours[(c.frame & 8) ? kWhite : kYellow];
        EXPECT_EQ(rig.At(c.middleX, c.lineY), c.framed ? colour : kBack);
        EXPECT_EQ(rig.At(c.middleX, c.outerY), c.framed ? rig.game->surface->namedColours[kBlack] : kBack);
        // The broken beam itself is not drawn; the frame is open inside.
        EXPECT_EQ(rig.At(c.middleX, c.lineY + 2), kBack);
    }
}
