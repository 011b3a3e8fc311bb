// The World: level start, pacing of the ticks, the view, edge scrolling,
// birdsong, structure files, saved games and the Game's part in them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Heap.h"
#include "base/Ticks.h"
#include "game/Game.h"
#include "platform/Clock.h"
#include "platform/Screenshot.h"
#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "tests/WorldTestGame.h"
#include "world/Map.h"
#include "world/Train.h"
#include "world/TestRun.h"
#include "world/World.h"
#include "world/WorldObject.h"
#include "world/WorldScreen.h"

namespace {
const char* kBridges = "Bridges.exp";

// Counts its calls and notes the order of updates in a shared list.
class CountingObject : public WorldObject {
public:
    CountingObject(World* world, std::vector<int>* order, int tag) : WorldObject(world), order(order), tag(tag) {}
    void Draw() override {}
    void Update() override {
        updates++;
        if (order) order->push_back(tag);
    }
    void Think() override { thinks++; }

    std::vector<int>* order;
    int tag;
    int updates = 0;
    int thinks = 0;
};

class WorldTest : public ::testing::Test {
protected:
    World* Start(GameMode mode = kModeTrain, int32_t levels = 2) {
        PackBuilder pack = SamplePack(levels);
        t.WritePack(kBridges, pack);
        t.WritePack("Towers.exp", pack);
        return t.Start(mode, mode == kModeTower ? "Towers.exp" : kBridges);
    }
    World* world() { return t.game->world; }
    Structure* structure() { return t.game->world->structure; }
    // A free joint 20 pixels right of the left bank and two beams to it.
    void Build() {
        Vec2 bank = structure()->joints[0].homePos;
        int32_t j = structure()->AddJoint(Vec2{bank.x + 20 * 512, bank.y + 8 * 512});
        ASSERT_TRUE(structure()->AddBeam(0, j, 0));
        ASSERT_TRUE(structure()->AddBeam(j, 2, 1));
    }
    CountingObject* AddCounter(std::vector<int>* order, int tag) {
        CountingObject* object = new CountingObject(world(), order, tag);
        world()->AddObject(object);
        return object;
    }
    uint32_t Birdsongs() const {
        uint32_t n = 0;
        for (int32_t k = 8; k < 14; k++) n += t.game->effectRequests[k];
        return n;
    }

    WorldTestGame t;
};
}  // namespace

TEST_F(WorldTest, ConstructionLoadsTheLevelAndCentresTheView) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    EXPECT_EQ(w->mode, 0);
    EXPECT_STREQ(w->packName, kBridges);
    ASSERT_NE(w->train, nullptr);
    EXPECT_NE(w->sprites, nullptr);
    EXPECT_NE(w->undo, nullptr);
    EXPECT_EQ(w->zoom, 0);
    EXPECT_EQ(w->tool, 0);
    EXPECT_FALSE(w->IsSimulating());
    // 3 water sprites, 3 birds and perhaps a boat.
    EXPECT_GE(w->objects->count, 6);
    EXPECT_LE(w->objects->count, 7);
    EXPECT_EQ(w->objects->capacity, 500);
    EXPECT_EQ(w->tickClock, Ticks());
    EXPECT_GE(w->birdsongCount, 0);
    EXPECT_LE(w->birdsongCount, 2);
    // Joints span (100, 200) to (304, 224) pixels: centre (202, 212), but the
    // view may sink at most 40 pixels below the water line at 200.
    EXPECT_EQ(w->camera.x, 202 - 160);
    EXPECT_EQ(w->camera.y, 200 - 240 + 40);
    EXPECT_EQ(w->homeCamera.x, w->camera.x);
    EXPECT_EQ(w->homeCamera.y, w->camera.y);

    ASSERT_NE(Start(kModeTower), nullptr);
    EXPECT_EQ(world()->train, nullptr);
}

TEST_F(WorldTest, TheFirstAllowedMaterialIsSelected) {
    struct Case {
        int32_t current;
        int32_t limits[3];
        int32_t selected;
    };
    const Case cases[] = {
        {0, {0, 0, 5}, 2}, {0, {0, 3, 0}, 1}, {0, {4, 0, 0}, 0},
        {1, {3, 0, 5}, 2}, {2, {3, 1, 0}, 0}, {0, {0, 0, 0}, 0},
    };
    ASSERT_NE(Start(), nullptr);
    for (const Case& c : cases) {
        PackBuilder pack = SamplePack();
        for (int32_t m = 0; m < 3; m++) pack.levels[0].limits[m] = c.limits[m];
        t.WritePack(kBridges, pack);
        world()->material = c.current;
        ASSERT_TRUE(world()->LoadLevel());
        EXPECT_EQ(world()->material, c.selected) << c.limits[0] << c.limits[1] << c.limits[2];
    }
    world()->material = 2;
    world()->NextMaterial();
    EXPECT_EQ(world()->material, 0);
}

TEST_F(WorldTest, ZoomKeepsTheWorldPointAtTheCentre) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    w->camera = Vec2{37, -11};
    Vec2 centre = w->ScreenToWorld(Vec2{160, 120});
    w->ZoomIn();
    EXPECT_EQ(w->zoom, -1);
    w->ZoomIn();
    EXPECT_EQ(w->zoom, -1);
    Vec2 after = w->ScreenToWorld(Vec2{160, 120});
    EXPECT_EQ(after.x, centre.x);
    EXPECT_EQ(after.y, centre.y);
    EXPECT_EQ(w->WorldToScreen(centre).x, 160);

    for (int32_t i = 0; i < 3; i++) w->ZoomOut();
    EXPECT_EQ(w->zoom, 1);
    // Reduced, a pixel spans 1024 units: the point stays within the centre pixel.
    EXPECT_EQ(w->WorldToScreen(centre).x, 160);
    EXPECT_EQ(w->WorldToScreen(centre).y, 120);
    // The home camera is the centred view at the new zoom.
    EXPECT_NE(w->homeCamera.x, w->camera.x);
}

TEST_F(WorldTest, EdgeScrollingStopsWhenTheFrameEdgeReachesEightPixels) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    // The frame's left edge (-20 pixels) at screen x -12.
    w->camera.x = -8;
    w->pointer = w->ScreenToWorld(Vec2{5, 120});

    w->Update();   // no stroke, no scrolling
    EXPECT_EQ(w->camera.x, -8);

    w->stylusDown = 1;
    std::vector<int32_t> edges;
    for (int32_t frame = 0; frame < 7; frame++) {
        w->Update();
        edges.push_back(w->WorldToScreen(w->map->frameTopLeft).x);
        EXPECT_EQ(w->WorldToScreen(w->pointer).x, 5);   // the pointer moves with the view
    }
    EXPECT_EQ(edges, (std::vector<int32_t>{-8, -4, 0, 4, 8, 8, 8}));

    // Zoomed out the view moves 2 pixels per frame, zoomed in 8.
    struct Case {
        int32_t zoom, step;
    };
    for (const Case& c : {Case{1, 2}, Case{-1, 8}}) {
        w->zoom = c.zoom;
        w->camera.x = 2000;
        w->pointer = w->ScreenToWorld(Vec2{5, 120});
        w->Update();
        EXPECT_EQ(w->camera.x, 2000 - c.step) << c.zoom;
    }
}

TEST_F(WorldTest, ScrollLimitsFollowTheFrameTheJointsAndTheWater) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    // Frame (-20, -100) to (408, 308) pixels; lowest joint 224, water 200.
    struct Case {
        Vec2 camera;
        bool left, right, up, down;
    };
    const Case cases[] = {
        {{-28, -116}, false, true, false, true},   // edges at x 8 and y 16
        {{-27, -115}, true, true, true, true},
        {{96, 0}, true, false, true, true},         // right edge at x 320 - 8
        {{95, 0}, true, true, true, true},
        {{0, 24}, true, true, true, false},         // the joints' limit: 224 - 24 - 240 + 40 = 0
        {{0, 23}, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera.x << "," << c.camera.y);
        w->camera = c.camera;
        EXPECT_EQ(w->CanScrollLeft(), c.left);
        EXPECT_EQ(w->CanScrollRight(), c.right);
        EXPECT_EQ(w->CanScrollUp(), c.up);
        EXPECT_EQ(w->CanScrollDown(), c.down);
    }
}

TEST_F(WorldTest, UpdateRunsAtMostThreeTicksAndDropsAStall) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    CountingObject* counter = AddCounter(nullptr, 0);
    struct Case {
        uint32_t wait;
        int ticks;
        bool reset;   // the tick clock jumps to now
    };
    const Case cases[] = {
        {0, 0, false}, {33, 1, false}, {66, 2, false}, {150, 3, false}, {2000, 3, true}, {20, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        uint32_t clock = w->tickClock;
        uint32_t frames = t.game->levelState->frameCounter;
        int updates = counter->updates;
        PlatformSleep(c.wait);
        w->Update();
        EXPECT_EQ(counter->updates - updates, c.ticks);
        EXPECT_EQ(w->tickClock, c.reset ? Ticks() : clock + 33u * c.ticks);
        EXPECT_EQ(t.game->levelState->frameCounter, frames + 1);
    }
}

TEST_F(WorldTest, TickRunsObjectsStepsWindAndEvaluation) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    Build();
    std::vector<int> order;
    CountingObject* first = AddCounter(&order, 1);
    CountingObject* second = AddCounter(&order, 2);

    // Think goes round the list: in count + 1 ticks every object thinks once.
    int32_t n = w->objects->count;
    for (int32_t i = 0; i < n + 1; i++) w->Tick();
    EXPECT_EQ(first->thinks, 1);
    EXPECT_EQ(second->thinks, 1);

    order.clear();
    w->StartTest();
    ASSERT_TRUE(w->IsSimulating());
    uint32_t clock = w->tickClock;
    EXPECT_EQ(w->train->stepCount, 0);   // the run starts the train afresh
    w->Tick();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));   // from the last object to the first
    EXPECT_EQ(structure()->stepCount, 10);
    EXPECT_EQ(w->train->stepCount, 10);
    EXPECT_EQ(w->run->tick, 1);
    EXPECT_EQ(structure()->evalSteps, 10);   // an evaluation acts every 20 steps
    EXPECT_GT(structure()->beams[0].strainSum + structure()->beams[1].strainSum, 0);
    EXPECT_EQ(structure()->wind, 0);   // no wind in the train modes
    EXPECT_EQ(w->tickClock, clock + 33);

    w->Tick();
    EXPECT_EQ(structure()->stepCount, 20);
    EXPECT_EQ(structure()->evalSteps, 0);
    EXPECT_EQ(structure()->beams[0].strainSum, 0);

    // The tower mode's wind swings with the run's tick before it advances,
    // 33 ms a tick, whatever the tick clock says.
    ASSERT_NE(Start(kModeTower), nullptr);
    world()->StartTest();
    EXPECT_EQ(structure()->wind, 0);
    world()->run->tick = 121;   // 3,993 ms
    world()->tickClock = 77;
    world()->Tick();
    EXPECT_EQ(structure()->wind, t.game->mathTables->SineTable[998] >> 4);
    EXPECT_NE(structure()->wind, 0);
}

TEST_F(WorldTest, QuakeOffsetOnlyWhileSimulating) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    w->map->quakeAmplitude = 3000;
    structure()->stepCount = 1600;
    EXPECT_EQ(w->QuakeOffset().x, 0);
    EXPECT_EQ(w->QuakeOffset().y, 0);
    structure()->simulating = 1;
    EXPECT_EQ(w->QuakeOffset().x, (3000 * t.game->mathTables->SineTable[(4 * 1600) & 1023]) >> 8);
    structure()->simulating = 0;
}

TEST_F(WorldTest, BirdsongComesInBursts) {
    ASSERT_NE(Start(), nullptr);
    uint32_t start = Ticks();
    std::vector<uint32_t> songs;
    uint32_t heard = 0;
    for (int32_t frame = 0; frame < 10000; frame++) {   // about 5.5 minutes
        PlatformSleep(33);
        world()->Update();
        uint32_t now = Birdsongs();
        for (; heard < now; heard++) songs.push_back(Ticks() - start);
    }
    for (int32_t k = 0; k < 8; k++) EXPECT_EQ(t.game->effectRequests[k], 0u) << k;
    ASSERT_FALSE(songs.empty());
    EXPECT_GT(songs[0], 2000u);
    EXPECT_LE(songs[0], 10000u + 66u);

    // Songs within a burst are under 2 seconds apart; bursts at least 5.
    std::vector<int> bursts(1, 1);
    for (size_t i = 1; i < songs.size(); i++) {
        uint32_t gap = songs[i] - songs[i - 1];
        EXPECT_TRUE(gap <= 2000 + 33 || gap >= 5000) << gap;
        if (gap >= 5000) {
            bursts.push_back(1);
        } else {
            bursts.back()++;
        }
    }
    ASSERT_GE(bursts.size(), 5u);
    EXPECT_GE(bursts[0], 2);
    EXPECT_LE(bursts[0], 4);
    for (size_t i = 1; i + 1 < bursts.size(); i++) {   // the last may still be going
        EXPECT_GE(bursts[i], 4) << i;
        EXPECT_LE(bursts[i], 6) << i;
    }
}

TEST_F(WorldTest, StructureFileNames) {
    struct Case {
        const char* pack;
        int32_t level;
        const char* name;
    };
    const Case cases[] = {
        {"Bridges.exp", 0, "Bridge0.grd"},
        {"Towers.exp", 4, "Tower4.grd"},
        {"Suspension.exp", 2, "Suspension2.grd"},
        {"Suspension.exp", 10, "Suspension10.grd"},
        {"Plain", 3, "Plain3.grd"},
    };
    for (const Case& c : cases) {
        char name[256];
        World::StructureFileName(c.pack, c.level, name);
        EXPECT_STREQ(name, c.name);
    }
}

TEST_F(WorldTest, StructureFilesCarryTheConstructionBetweenLevels) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    Build();
    Joint built = structure()->joints[3];

    // Next level saves the construction of the level just passed.
    w->NextLevel();
    EXPECT_TRUE(t.dir.Exists("Bridge0.grd"));
    EXPECT_EQ(t.game->levelState->levelIndex, 1);
    EXPECT_FALSE(w->packFinished);
    EXPECT_EQ(structure()->beamCount, 0u);

    // A level without its file keeps only the level's anchors.
    w->GoToLevel(1);
    EXPECT_EQ(structure()->jointCount, 3u);
    EXPECT_EQ(structure()->beamCount, 0u);

    w->GoToLevel(0);
    ASSERT_EQ(structure()->jointCount, 4u);
    ASSERT_EQ(structure()->beamCount, 2u);
    EXPECT_EQ(structure()->anchorCount, 3u);
    EXPECT_EQ(structure()->joints[3].homePos.x, built.homePos.x);
    EXPECT_EQ(structure()->joints[3].homePos.y, built.homePos.y);
    EXPECT_EQ(structure()->beams[1].material, 1u);
    EXPECT_EQ(structure()->joints[3].pos.x, built.homePos.x);   // reset after reading

    // A damaged file is refused the same way.
    t.dir.Write("Bridge0.grd", Bytes().S32(1000).S32(100000).S32(3).v);
    w->GoToLevel(0);
    EXPECT_EQ(structure()->jointCount, 3u);
    EXPECT_EQ(structure()->beamCount, 0u);

    // Passing the last level finishes the pack.
    w->GoToLevel(1);
    w->NextLevel();
    EXPECT_TRUE(t.dir.Exists("Bridge1.grd"));
    EXPECT_TRUE(w->packFinished);
}

TEST_F(WorldTest, SavedGamesRoundTripThroughTheGame) {
    ASSERT_NE(Start(), nullptr);
    world()->GoToLevel(1);
    Build();
    t.game->SaveGame(2, "My bridge");

    std::vector<uint8_t> file = t.dir.Read("SavedGame2");
    ASSERT_GE(file.size(), 68u);
    auto s32 = [&](size_t at) { return (int32_t)(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | (uint32_t)file[at + 3] << 24); };
    EXPECT_EQ(s32(0), 103);
    EXPECT_EQ(std::string((const char*)&file[4]), "My bridge");
    EXPECT_EQ(s32(24), 0);   // mode
    EXPECT_EQ(std::string((const char*)&file[28]), kBridges);
    // 48: the time of the save, 12 bytes
    EXPECT_EQ(s32(60), 1);   // level
    EXPECT_EQ(s32(64), 1000);   // the structure block
    std::vector<uint8_t> body(file.begin() + 60, file.end());
    // The same header as version 102 wrote it: without the time.
    std::vector<uint8_t> header102(file.begin(), file.begin() + 48);
    header102[0] = 102;
    char description[256];
    t.game->SavedGameDescription(2, description);
    EXPECT_STREQ(description, "My bridge");

    struct Case {
        const char* what;
        std::vector<uint8_t> header;
        GameMode mode;
        const char* pack;
    };
    const Case cases[] = {
        {"version 103", std::vector<uint8_t>(file.begin(), file.begin() + 60), kModeTrain, kBridges},
        {"version 102", header102, kModeTrain, kBridges},
        {"version 101: a pack name, no description", Bytes().S32(101).S32(1).Text("Towers.exp").Fill(9, 0).v, kModeTower,
         "Towers.exp"},
        {"version 100: the pack from the mode", Bytes().S32(100).S32(1).v, kModeTower, "Towers.exp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.header;
        bytes.insert(bytes.end(), body.begin(), body.end());
        t.dir.Write("SavedGame3", bytes);
        t.Start(c.mode == kModeTower ? kModeTrain : kModeTower, c.mode == kModeTower ? kBridges : "Towers.exp");   // a different game in play
        t.game->LoadGame(3);
        World* w = world();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->mode, c.mode);
        EXPECT_STREQ(w->packName, c.pack);
        EXPECT_EQ(t.game->levelState->levelIndex, 1);
        EXPECT_EQ(structure()->jointCount, 4u);
        EXPECT_EQ(structure()->beamCount, 2u);
        EXPECT_FALSE(w->IsSimulating());
    }

    // A slot with no file leaves the game in play alone.
    World* before = world();
    t.game->LoadGame(4);
    EXPECT_EQ(world(), before);
}

TEST_F(WorldTest, StartWorldReplacesTheLevelStateAndTheWorld) {
    ASSERT_NE(Start(), nullptr);
    t.game->levelState->levelIndex = 1;
    t.game->levelState->frameCounter = 50;
    uint32_t inUse = ProgramHeap().BytesInUse();
    ASSERT_NE(Start(kModeTower), nullptr);
    EXPECT_EQ(t.game->levelState->levelIndex, 0);
    EXPECT_EQ(t.game->levelState->frameCounter, 0u);
    EXPECT_EQ(world()->mode, 1);
    EXPECT_EQ(world()->train, nullptr);
    for (int32_t i = 0; i < 4; i++) Start((i & 1) == 0 ? kModeTower : kModeTrain);   // ending on a bridge world like the first
    // The old ones are gone: only a boat more or less.
    EXPECT_LT((int64_t)ProgramHeap().BytesInUse() - inUse, 256);
    EXPECT_GT((int64_t)ProgramHeap().BytesInUse() - inUse, -256);
}

TEST_F(WorldTest, TheGameEndsPlayOnTheLeaveRequestOrTheEndOfThePack) {
    for (int flag = 0; flag < 3; flag++) {
        ASSERT_NE(Start(), nullptr);
        if (flag == 1) world()->leaveRequest = 1;
        if (flag == 2) world()->packFinished = 1;
        t.game->Update();
        EXPECT_EQ(world() != nullptr, flag == 0) << flag;
    }
}

TEST_F(WorldTest, PhotographShowsThePlayingArea) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    w->camera = Vec2{5, 6};
    ASSERT_TRUE(w->map->TakePhotograph());
    std::vector<uint8_t> tga = t.dir.Read("Photograph.tga");
    // The frame runs from (-20, -100) to (408, 308).
    const int32_t width = 428, height = 408;
    ASSERT_EQ(tga.size(), 18u + width * height * 3);
    EXPECT_EQ(tga[12] | tga[13] << 8, width);
    EXPECT_EQ(tga[14] | tga[15] << 8, height);
    auto pixel = [&](int32_t x, int32_t y) {
        const uint8_t* p = &tga[18 + (y * width + x) * 3];
        return std::vector<int>{p[2], p[1], p[0]};
    };
    EXPECT_EQ(pixel(70, 250), (std::vector<int>{248, 0, 0}));   // the middle scenery at (50, 150)
    EXPECT_EQ(pixel(80, 290), (std::vector<int>{248, 252, 0}));   // the front scenery at (60, 190)
    EXPECT_NE(pixel(25, 205), (std::vector<int>{0, 252, 0}));     // no far layer
    EXPECT_EQ(pixel(200, 320), (std::vector<int>{64, 64, 192}));  // water from y 200

    // The view is as it was.
    EXPECT_EQ(t.game->surface->width, 320);
    EXPECT_EQ(t.game->surface->Pixels(), t.pixels.data());
    EXPECT_EQ(t.game->surface->clip.right, 320);
    EXPECT_EQ(w->camera.x, 5);
    EXPECT_EQ(w->zoom, 0);

    w->map->frameBottomRight = w->map->frameTopLeft;
    EXPECT_FALSE(w->map->TakePhotograph());
    w->map->frameBottomRight = Vec2{1 << 29, 1 << 29};   // far too large for the heap
    EXPECT_FALSE(w->map->TakePhotograph());
}

TEST_F(WorldTest, DrawsTheLayersOfTheSampleLevel) {
    PackBuilder pack = SamplePack();
    pack.levels[0].backdrop = kIdBackdrop;
    t.WritePack(kBridges, pack);
    World* w = t.Start(kModeTrain, kBridges);
    ASSERT_NE(w, nullptr);
    // The layers alone: the in-game screen's briefing would darken them.
    delete w->screen;
    w->screen = nullptr;
    w->camera = Vec2{-30, 60};
    w->homeCamera = Vec2{-30, 60};
    t.Clear();
    w->Draw();
    // Camera (-30, 60): far (0, 100) at (30, 40); middle (50, 150) at (80, 90);
    // front (60, 190) at (90, 130); water from y 140; black left of x 10.
    EXPECT_EQ(t.Pixel(31, 41), t.Colour(0, 255, 0));
    EXPECT_EQ(t.Pixel(81, 91), t.Colour(255, 0, 0));
    EXPECT_EQ(t.Pixel(91, 131), t.Colour(255, 255, 0));
    EXPECT_EQ(t.Pixel(200, 150), t.Colour(64, 64, 192));
    EXPECT_EQ(t.Pixel(200, 139) != t.Colour(64, 64, 192), true);
    EXPECT_EQ(t.Pixel(4, 100), 0);
    EXPECT_EQ(t.Pixel(201, 10), t.Colour(0, 0, 255));   // the backdrop
    const char* shot = std::getenv("BEAMSET_WORLD_SHOT");   // for looking at the picture by hand
    if (shot) WritePng(shot, t.pixels.data(), 320, 240, 640);
}

TEST_F(WorldTest, GapLabelShowsTheBankDistanceWhileBuildingABridge) {
    ASSERT_NE(Start(), nullptr);
    World* w = world();
    char text[1024];
    Vec2 at;
    ASSERT_TRUE(w->GapLabel(text, &at));
    // Banks at x 104 and 304 pixels: (J1.x - J0.x) >> 10 is half the pixels, as designed.
    EXPECT_STREQ(text, "<MISSING>100<MISSING>");
    EXPECT_EQ(at.x, 204 - w->camera.x);
    EXPECT_EQ(at.y, 200 - w->camera.y);
    structure()->simulating = 1;
    EXPECT_FALSE(w->GapLabel(text, &at));
    structure()->simulating = 0;
    ASSERT_NE(Start(kModeTower), nullptr);
    EXPECT_FALSE(world()->GapLabel(text, &at));
}
