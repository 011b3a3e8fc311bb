// The level map: reading levels from hand-built packs, the marker rules, the
// refusal of damaged packs, and the three drawing layers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Heap.h"
#include "base/Log.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "sim/Structure.h"
#include "tests/WorldTestGame.h"
#include "world/Map.h"
#include "world/World.h"

namespace {
// Start and Reload both write under this one name, so a reload replaces the pack that the running
// world was started from.
const char* kPack = "Tests.exp";

// Call Start before Reload, map(), structure() or Home(), because all of them go through
// t.game->world. The pointers these helpers hand out belong to the game, so a test that keeps one
// must fetch it again after starting another world.
class MapTest : public ::testing::Test {
protected:
    // Starts a bridge world on the pack (its construction loads level 0).
    World* Start(const PackBuilder& pack) {
        // The pack has to be on disk before the world starts, since level 0 is read from it during
        // construction.
        t.WritePack(kPack, pack);
        return t.Start(kModeTrain, kPack);
    }
    // Loads another level or pack into the running world's map.
    bool Reload(const std::vector<uint8_t>& bytes, int32_t level) {
        // Takes raw bytes rather than a PackBuilder so that tests can pass damaged files. The file
        // and the level index must both be in place before Load runs. This calls the map's own
        // Load, so the reset that World::LoadLevel does afterwards is not part of it.
        t.dir.Write(kPack, bytes);
        t.game->levelState->levelIndex = level;
        return map()->Load();
    }
    Map* map() { return t.game->world->map; }
    Structure* structure() { return t.game->world->structure; }
    // Joint positions are fixed point with 512 units to the pixel, hence the shifts by 9 in the
    // tests: pixel 104 is 104 << 9 = 53248.
    Vec2 Home(int32_t joint) { return structure()->joints[joint].homePos; }

    WorldTestGame t;
};

// The bitmap argument is an index into the map's bitmap list, not the picture id used in the pack.
// x and y are whole pixels, unlike the levels and joints.
void ExpectPlacement(const Placement& p, int32_t x, int32_t y, uint32_t bitmap) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.bitmap, bitmap);
}
}  // namespace

TEST_F(MapTest, LoadsTheLevelAndAppliesEveryMarker) {
    World* world = Start(SamplePack());
    ASSERT_NE(world, nullptr);
    Map* m = map();

    // Only scenery stays: the far picture before the water marker, the middle
    // one before the front marker, the rest in front.
    ASSERT_EQ(m->placementCount, 3u);
    // Bitmap list: far, water, scenery, front, near, bank, anchor, frames, target.
    ExpectPlacement(m->placements[0], 0, 100, 0);
    ExpectPlacement(m->placements[1], 50, 150, 2);
    ExpectPlacement(m->placements[2], 60, 190, 4);
    EXPECT_EQ(m->bitmapCount, 10u);
    // Both ends are exclusive indexes into placements. With 1 and 2 the far layer is entry 0, the
    // middle layer entry 1, and the front layer runs from entry 2 to placementCount.
    EXPECT_EQ(m->farEnd, 1u);
    EXPECT_EQ(m->middleEnd, 2u);
    ASSERT_NE(m->bitmaps[2], nullptr);
    EXPECT_EQ(m->bitmaps[2]->width, 16);
    EXPECT_EQ(m->bitmaps[2]->height, 8);
    EXPECT_EQ(m->background, nullptr);

    EXPECT_EQ(m->waterLevel, 200 << 9);
    EXPECT_EQ(m->targetLevel, 40 << 9);
    // Written as a product because shifting a negative number left is undefined before C++20. The
    // value is -10240, which is 20 pixels left of the origin.
    EXPECT_EQ(m->frameTopLeft.x, -20 * 512);
    EXPECT_EQ(m->frameTopLeft.y, -100 * 512);
    EXPECT_EQ(m->frameBottomRight.x, 408 << 9);   // the marker's own 8 x 8 size included
    EXPECT_EQ(m->frameBottomRight.y, 308 << 9);
    EXPECT_EQ(m->beamLimits[0], 20);
    EXPECT_EQ(m->beamLimits[1], 5);
    EXPECT_EQ(m->beamLimits[2], 0);
    EXPECT_EQ(m->quakeAmplitude, 300);
    EXPECT_STREQ(m->description, "Cross the river");
    EXPECT_STREQ(m->extraText, "extra");

    // Banks (exchanged so that joint 0 is on the left) and the anchor, at
    // the markers' centres; all three are anchors.
    Structure* s = structure();
    // Two bank joints and one from the anchor marker. The markers feed the structure and leave no
    // placement behind, which is why placementCount above is 3.
    ASSERT_EQ(s->jointCount, 3u);
    EXPECT_EQ(s->anchorCount, 3u);
    EXPECT_EQ(Home(0).x, 104 << 9);
    EXPECT_EQ(Home(0).y, 200 << 9);
    EXPECT_EQ(Home(1).x, 304 << 9);
    EXPECT_EQ(Home(2).x, 100 << 9);
    EXPECT_EQ(Home(2).y, 224 << 9);
}

TEST_F(MapTest, LogsEachStageWithItsExactText) {
    Start(SamplePack());
    // The expected list holds a single load, so the log is opened after Start has already done its
    // own.
    ASSERT_TRUE(t.game->log->Open("ZEBLog.txt"));
    // Goes through the world and not through Reload, because the list also expects the world's own
    // lines around those of the map.
    ASSERT_TRUE(t.game->world->LoadLevel());
    // Nothing closes the log first, so its lines must have reached the file by the time the call
    // that wrote them returns.
    std::string text = t.dir.ReadText("ZEBLog.txt");
    std::vector<std::string> lines;
    size_t at = 0;
    // Splits at each CR LF and steps two characters past it. Text after the last line end is
    // dropped.
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::string line = text.substr(at, end - at);
        // For a line that is empty or all NULs the search gives npos, and erase(0, npos) then
        // clears it without harm.
        line.erase(0, line.find_first_not_of('\0'));   // the log's header ends in a NUL
        // rfind with position 0 tests for a prefix. Lines that start differently, such as the
        // header, are ignored, so other log output does not affect the comparison.
        if (line.rfind("Map::", 0) == 0 || line.rfind("<", 0) == 0) lines.push_back(line);
    }
    std::vector<std::string> expected = {
        "<World::LoadLevel>",
        "Map::Load()",
        "Map::Load",
        "Map::Load() reading map info",
        "Map::Load() creating bitmap index",
        "Map::Load() loading bitmaps",
        "Map::Load() adding bitmaps",
        "Map::Load() initialising joints",
        "Map::Load ends",
        "<World::OnResetSimulation>",
        "</World::OnResetSimulation>",
        "</World::LoadLevel>",
    };
    // Comparing whole vectors checks the order and also catches a stage that is logged twice or
    // not at all.
    EXPECT_EQ(lines, expected);
}

TEST_F(MapTest, BankMarkersEndWithJointZeroOnTheLeft) {
    struct Case {
        const char* what;
        int32_t firstX, secondX;   // in file order
    };
    // Both file orders must give the same joints: markers at 100 and 300 have their centres at 104
    // and 304, whichever is read first.
    for (const Case& c : {Case{"left bank first", 100, 300}, Case{"left bank later in the file", 300, 100}}) {
        SCOPED_TRACE(c.what);
        PackBuilder pack = SamplePictures();
        AddSampleLevel(pack, c.firstX, c.secondX);
        ASSERT_NE(Start(pack), nullptr);
        EXPECT_EQ(Home(0).x, 104 << 9);
        EXPECT_EQ(Home(1).x, 304 << 9);
        // The exchange has to cover the current position as well as the home position, or joint 0
        // would start away from its home.
        EXPECT_EQ(structure()->joints[0].pos.x, 104 << 9);
    }
}

TEST_F(MapTest, BankMarkersPlaceTheJointsUnsnapped) {
    // A bank is moved to the marker's centre as it stands, not to the grid.
    PackBuilder pack = SamplePictures();
    // Half a marker is 4 pixels, so 101 gives 105 and 303 gives 307, with no rounding applied.
    AddSampleLevel(pack, 101, 303);
    ASSERT_NE(Start(pack), nullptr);
    EXPECT_EQ(Home(0).x, 105 << 9);
    EXPECT_EQ(Home(1).x, 307 << 9);
}

TEST_F(MapTest, WithoutBankMarkersTheExchangePutsJointZeroFurthestLeft) {
    PackBuilder pack = SamplePictures();
    pack.Level().placements = {{kIdScenery, 0, 0}};
    ASSERT_NE(Start(pack), nullptr);
    ASSERT_EQ(structure()->jointCount, 2u);
    // In pixels the two joints lie at -20 and -8. They exist although the level has no bank
    // marker, so markers move joints that are already there.
    EXPECT_EQ(Home(0).x, -10240);
    EXPECT_EQ(Home(1).x, -4096);   // (-5120, 0) snapped
    EXPECT_EQ(Home(0).y, 0);
}

TEST_F(MapTest, ThirdAndLaterBankMarkersAreIgnored) {
    PackBuilder pack = SamplePictures();
    pack.Level().placements = {{kIdBank, 10, 0}, {kIdBank, 20, 0}, {kIdScenery, 0, 0}, {kIdBank, 30, 0}};
    ASSERT_NE(Start(pack), nullptr);
    // A third bank marker must not add a joint.
    EXPECT_EQ(structure()->jointCount, 2u);
    EXPECT_EQ(Home(0).x, 24 << 9);
    EXPECT_EQ(Home(1).x, 34 << 9);
    // Of the four records just the scenery is kept, even with bank markers on both sides of it.
    ASSERT_EQ(map()->placementCount, 1u);
}

TEST_F(MapTest, SceneryWithTheBackdropIdSharesListPositionZero) {
    PackBuilder pack = SamplePictures();
    // A copy of the first picture under a new id gives the backdrop a directory entry of its own.
    // push_back copes with an argument that lies inside the same vector.
    pack.pictures.push_back(pack.pictures[0]);
    pack.pictures.back().id = 30;   // red 16 x 8, scenery
    PackLevel& level = pack.Level();
    level.backdrop = 30;
    level.placements = {{kIdFar, 0, 0}, {30, 5, 5}};
    ASSERT_NE(Start(pack), nullptr);
    Map* m = map();
    // The list holds the backdrop, the far picture and the backdrop's id again.
    EXPECT_EQ(m->bitmapCount, 3u);
    ASSERT_EQ(m->placementCount, 2u);
    EXPECT_EQ(m->placements[0].bitmap, 1u);
    // The id is in the list twice, at 0 and at 2, and the placement resolves to the first match.
    // Scenery and background therefore share one bitmap.
    EXPECT_EQ(m->placements[1].bitmap, 0u);
    EXPECT_EQ(m->background, m->bitmaps[0]);
    ASSERT_NE(m->background, nullptr);
    EXPECT_EQ(m->background->width, 16);
}

TEST_F(MapTest, WaterMarkerAfterTheFrontMarkerKeepsTheMiddleLayerEmpty) {
    PackBuilder pack = SamplePictures();
    pack.Level().placements = {
        {kIdScenery, 0, 0}, {kIdFront, 0, 0}, {kIdFar, 10, 0}, {kIdWater, 0, 150}, {kIdNear, 20, 0}};
    ASSERT_NE(Start(pack), nullptr);
    Map* m = map();
    ASSERT_EQ(m->placementCount, 3u);
    // The front marker follows one kept placement and the water marker follows two. The middle
    // layer's end is therefore expected at 2 rather than 1, never below farEnd, which leaves the
    // range from 2 to 2 empty and puts the near picture in front.
    EXPECT_EQ(m->farEnd, 2u);
    EXPECT_EQ(m->middleEnd, 2u);
    EXPECT_EQ(m->waterLevel, 150 << 9);
}

TEST_F(MapTest, MarkerFieldsKeepThePreviousLevelsValuesWhenMissing) {
    PackBuilder pack = SamplePack();
    // This second level has scenery but no markers, so the water, target and frame values checked
    // below can come only from level 0.
    pack.Level().placements = {{kIdScenery, 1, 2}};
    ASSERT_NE(Start(pack), nullptr);
    // Reloads into the same map, because a newly built world would have no previous level to keep
    // values from.
    ASSERT_TRUE(Reload(pack.Build(), 1));
    EXPECT_EQ(map()->waterLevel, 200 << 9);
    EXPECT_EQ(map()->targetLevel, 40 << 9);
    EXPECT_EQ(map()->frameBottomRight.x, 408 << 9);
    EXPECT_EQ(map()->farEnd, 1u);   // beyond this level's single placement
    EXPECT_EQ(map()->middleEnd, 1u);
}

TEST_F(MapTest, RecordsOfEveryVersionAndTheBriefingTextId) {
    // Version 103 adds a value after the two texts that it leaves reserved
    // (the builder writes 0x5EED there); from 104 it is the briefing text id.
    struct Case {
        int32_t version;
        int32_t briefing;   // read for level 0, which names 1203
    };
    for (const Case& c : {Case{102, 0}, Case{103, 0}, Case{104, 1203}}) {
        SCOPED_TRACE(c.version);
        PackBuilder pack = SamplePack(2);
        // Set on level 0 alone, so that loading level 1 afterwards shows whether the id is
        // cleared.
        pack.levels[0].briefing = 1203;
        // Level 0 has 0 here, so reading 7 later proves that the second record was found and not
        // the first one read again.
        pack.levels[1].limits[2] = 7;
        pack.version = c.version;
        ASSERT_NE(Start(pack), nullptr);
        Map* m = map();
        // Version 102 has no such value and version 103 has one that must be skipped without being
        // reported, so both give 0. A wrong guess about its presence would shift all that follows,
        // which the load of level 1 below would reveal.
        EXPECT_EQ(m->briefingText, c.briefing);
        EXPECT_STREQ(m->description, "Cross the river");
        // The next record is found after the value, and a level without an id
        // does not keep the previous level's.
        ASSERT_TRUE(Reload(pack.Build(), 1));
        EXPECT_EQ(m->placementCount, 3u);
        ExpectPlacement(m->placements[1], 50, 150, 2);
        EXPECT_EQ(m->beamLimits[2], 7);
        EXPECT_EQ(structure()->jointCount, 3u);
        EXPECT_EQ(m->briefingText, 0);
    }
}

TEST_F(MapTest, DamagedPacksAreRefused) {
    typedef std::function<void(std::vector<uint8_t>&, const PackLayout&)> Damage;
    struct Case {
        const char* what;
        // The level to ask for. With 1, record 0 is skipped and record 1 is read, so damage can be
        // aimed at either path. The pack has two levels, which makes 2 and -1 out of range even
        // though the bytes are intact.
        int32_t level;
        Damage damage;
    };
    // Makes a damage function that keeps the first n bytes and ignores the layout.
    auto cut = [](size_t n) { return [n](std::vector<uint8_t>& b, const PackLayout&) { b.resize(n); }; };
    const Case cases[] = {
        {"empty file", 1, cut(0)},
        {"cut inside the header", 1, cut(6)},
        {"cut inside a skipped record", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { b.resize(l.placementCount[0] + 100); }},
        {"cut inside the placements", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { b.resize(l.placements[1] + 20); }},
        {"cut before the directory", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { b.resize(l.directoryCount - 2); }},
        {"cut inside the directory", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { b.resize(l.directoryEntry[3] + 5); }},
        {"negative level count", 0, [](std::vector<uint8_t>& b, const PackLayout& l) { PackBuilder::Put(b, l.levelCount, -1); }},
        {"level count beyond the file", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { PackBuilder::Put(b, l.levelCount, 0x7FFFFFFF); }},
        {"level index beyond the count", 2, [](std::vector<uint8_t>&, const PackLayout&) {}},
        {"negative level index", -1, [](std::vector<uint8_t>&, const PackLayout&) {}},
        {"negative placement count in a skipped record", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { PackBuilder::Put(b, l.placementCount[0], -5); }},
        {"negative placement count", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { PackBuilder::Put(b, l.placementCount[1], -1); }},
        {"placement count beyond the file in a skipped record", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { PackBuilder::Put(b, l.placementCount[0], 1 << 26); }},
        {"placement count beyond the file", 1, [](std::vector<uint8_t>& b, const PackLayout& l) { PackBuilder::Put(b, l.placementCount[1], 0x10000000); }},
        {"negative directory count", 0, [](std::vector<uint8_t>& b, const PackLayout& l) { PackBuilder::Put(b, l.directoryCount, -1); }},
        {"directory count beyond the file", 0, [](std::vector<uint8_t>& b, const PackLayout& l) { PackBuilder::Put(b, l.directoryCount, 1000000); }},
    };
    PackLayout layout;
    // The offsets in layout describe exactly these bytes. Each case damages its own copy, so good
    // stays usable for the reload that comes before the next case.
    std::vector<uint8_t> good = SamplePack(2).Build(&layout);
    ASSERT_NE(Start(SamplePack(2)), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Reload(good, 0));   // a loaded level first, so the refusal has something to clear
        std::vector<uint8_t> bytes = good;
        c.damage(bytes, layout);
        EXPECT_FALSE(Reload(bytes, c.level));
        EXPECT_EQ(map()->placementCount, 0u);
        EXPECT_EQ(map()->placements, nullptr);
        EXPECT_EQ(map()->bitmapCount, 0u);
        EXPECT_EQ(map()->background, nullptr);
        // Walks the whole array and not just bitmapCount entries: the count is already 0, so a
        // pointer left behind would otherwise go unseen.
        for (int32_t i = 0; i < Map::kMaxBitmaps; i++) EXPECT_EQ(map()->bitmaps[i], nullptr) << i;
        EXPECT_EQ(structure()->jointCount, 0u);
        EXPECT_EQ(structure()->anchorCount, 0u);
    }
    // A world on a missing pack has no usable level but stands.
    delete t.game->world;
    // Cleared so that the game does not hold a pointer to the deleted world while the next one is
    // started.
    t.game->world = nullptr;
    ASSERT_NE(t.Start(kModeTrain, "Missing.exp"), nullptr);
    EXPECT_EQ(map()->placementCount, 0u);
}

TEST_F(MapTest, RandomlyDamagedPacksNeverBreakTheHeap) {
    PackBuilder pack = SamplePack(2);
    std::vector<uint8_t> good = pack.Build();
    ASSERT_NE(Start(pack), nullptr);
    // A fixed seed, so a failing round can be run again with the same build.
    uint32_t state = 12345;
    // A linear congruential generator that wraps at 32 bits. The low bits of such a generator
    // repeat after short periods, so the lowest 8 are dropped before the callers take remainders.
    auto next = [&state]() { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int32_t round = 0; round < 300; round++) {
        std::vector<uint8_t> bytes = good;
        // A few bytes changed, most often in the records and the directory.
        int32_t changes = 1 + (int32_t)(next() % 4);
        for (int32_t i = 0; i < changes; i++) {
            // One time in three the byte is picked from the whole file, otherwise from the first
            // 1500. The sample pack must stay at least 1500 bytes long, or the index could run
            // past its end.
            size_t at = next() % (next() % 3 == 0 ? bytes.size() : 1500);
            bytes[at] = (uint8_t)next();
        }
        // One round in five is also cut, to a length from 0 up to one byte less than the full
        // size.
        if (next() % 5 == 0) bytes.resize(next() % bytes.size());
        // Either result is accepted, as a changed byte may do no harm to the format. What counts
        // is that a refusal leaves no placements and that the heap survives.
        bool loaded = Reload(bytes, (int32_t)(next() % 2));
        if (!loaded) {
            EXPECT_EQ(map()->placementCount, 0u) << round;
        }
        t.Clear();
        // Drawing uses whatever was loaded, so bad indexes or sizes that got through the load
        // would show up in this round's heap check.
        t.game->world->Draw();
        ProgramHeap().CheckIntegrity();
    }
}

TEST_F(MapTest, DamagedPicturesStayEmptyAndTheLevelStillLoads) {
    // The target marker is the last picture of the directory and of the data.
    PackLayout layout;
    PackBuilder pack = SamplePack();
    std::vector<uint8_t> good = pack.Build(&layout);
    // The size field lies 4 bytes into a directory entry.
    size_t lastSize = layout.directoryEntry.back() + 4;
    // The last picture's data ends with the file, so its start is the file size less its length.
    // This relies on the builder writing the picture data last, in the order of the list.
    size_t lastPicture = good.size() - pack.pictures.back().btm.size();
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"negative size", [&](std::vector<uint8_t>& b) { PackBuilder::Put(b, lastSize, -1); }},
        {"size beyond the file", [&](std::vector<uint8_t>& b) { PackBuilder::Put(b, lastSize, 0x7FFFFFF0); }},
        {"data cut short", [&](std::vector<uint8_t>& b) { b.resize(b.size() - 10); }},
        {"not a picture", [&](std::vector<uint8_t>& b) { PackBuilder::Put(b, lastPicture, 0); }},
    };
    ASSERT_NE(Start(pack), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // One bad picture must not refuse the level, unlike damage to the records or the directory
        // counts.
        ASSERT_TRUE(Reload(bytes, 0));
        Map* m = map();
        ASSERT_EQ(m->bitmapCount, 10u);
        ASSERT_NE(m->bitmaps[2], nullptr);
        EXPECT_EQ(m->bitmaps[2]->width, 16);   // the others load
        // Entry 9 is the target marker's picture. Either a null pointer or an empty bitmap will
        // do, so code that draws from the list has to cope with both.
        EXPECT_TRUE(m->bitmaps[9] == nullptr || m->bitmaps[9]->IsEmpty());
        EXPECT_EQ(m->targetLevel, 40 << 9);   // the kind still applies
    }
}

TEST_F(MapTest, PictureIdsWithoutADirectoryEntryAreScenery) {
    PackBuilder pack = SamplePictures();
    pack.Level().placements = {{77, 3, 4}, {kIdScenery, 0, 0}};
    ASSERT_NE(Start(pack), nullptr);
    ASSERT_EQ(map()->placementCount, 2u);
    ExpectPlacement(map()->placements[0], 3, 4, 0);
    EXPECT_EQ(map()->bitmaps[0], nullptr);
    t.Clear();
    // With the camera at (-10, -10) the scenery covers x 10 to 25 and y 10 to 17 on screen. The
    // entry without a picture would start at (13, 14), so the pixel (13, 20) lies below the
    // scenery, where only that entry could have drawn.
    map()->DrawPlacements(0, 2, Vec2{-10, -10}, Vec2{0, 0});   // the empty one draws nothing
    EXPECT_EQ(t.Pixel(10, 10), t.Colour(255, 0, 0));
    EXPECT_EQ(t.Pixel(13, 20), 0x1234);
}

TEST_F(MapTest, AtMostOneHundredPicturesPerLevel) {
    struct Case {
        const char* what;
        // A backdrop takes one of the 100 list entries, so 99 other pictures fit beside it and 100
        // do not. -1 stands for no backdrop.
        int32_t backdrop;
        int32_t distinct;
        bool loads;
    };
    const Case cases[] = {
        {"100 without a backdrop", -1, 100, true},
        {"99 and a backdrop", 1000, 99, true},
        {"101 without a backdrop", -1, 101, false},
        {"100 and a backdrop", 1000, 100, false},
    };
    // Reload needs a running world. The sample pack serves for that and is replaced in each case.
    ASSERT_NE(Start(SamplePack()), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackBuilder pack = SamplePictures();
        PackLevel& level = pack.Level();
        level.backdrop = c.backdrop;
        for (int32_t i = 0; i < c.distinct; i++) {
            level.placements.push_back({2000 + i, i, 0});
            level.placements.push_back({2000 + i, i, 1});   // repeats add no entry
        }
        EXPECT_EQ(Reload(pack.Build(), 0), c.loads);
        // A level over the limit is refused as a whole, not cut down to its first 100 pictures.
        EXPECT_EQ(map()->bitmapCount, c.loads ? 100u : 0u);
    }
}

// Drawing: layers by zoom, parallax, the water band and the borders.
class MapDrawingTest : public MapTest {
protected:
    void SetUp() override {
        world = Start(SamplePack());
        // A fatal failure in SetUp keeps the test body from running, so the drawing tests can use
        // world without checking it.
        ASSERT_NE(world, nullptr);
        t.Clear();
    }
    World* world = nullptr;
    // The value that surface pixels hold after t.Clear(), used to show that nothing was drawn
    // there.
    uint16_t untouched = 0x1234;
};

TEST_F(MapDrawingTest, PlacementsAreDrawnByZoom) {
    struct Case {
        int32_t zoom;
        // In pixels of the zoomed view: the placement is scaled first and the camera subtracted
        // after. At zoom 1, x is (50 >> 1) - 10 = 15 and y is (150 >> 1) - 20 = 55; at zoom -1
        // they are 100 - 10 = 90 and 300 - 200 = 100.
        Vec2 camera;
        Vec2 first, last;   // corners of the drawn red scenery (50, 150), 16 x 8
    };
    const Case cases[] = {
        {0, {10, 20}, {40, 130}, {55, 137}},
        {1, {10, 20}, {15, 55}, {21, 57}},         // half size: (w - 1) >> 1 by (h - 1) >> 1
        {-1, {10, 200}, {90, 100}, {121, 115}},    // double size
    };
    uint16_t red = t.Colour(255, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        t.Clear();
        world->zoom = c.zoom;
        // With both cameras equal the view has not moved from home, so parallax adds no offset.
        world->camera = world->homeCamera = c.camera;
        map()->DrawMiddle();
        EXPECT_EQ(t.Pixel(c.first.x, c.first.y), red);
        EXPECT_EQ(t.Pixel(c.last.x, c.last.y), red);
        // The pixels just outside the left, right and bottom edges pin the drawn size exactly,
        // which matters most at half size, where 16 x 8 becomes 7 x 3.
        EXPECT_EQ(t.Pixel(c.first.x - 1, c.first.y), untouched);
        EXPECT_EQ(t.Pixel(c.last.x + 1, c.last.y), untouched);
        EXPECT_EQ(t.Pixel(c.last.x, c.last.y + 1), untouched);
    }
}

TEST_F(MapDrawingTest, FarLayerMovesHalfAsFastAsTheView) {
    world->zoom = 0;
    world->homeCamera = Vec2{0, 0};
    // The view is 40 pixels from home and the far layer follows by half, so x 0 appears at screen
    // x 20. Being 16 pixels wide, the picture ends at 35.
    world->camera = Vec2{-40, 0};
    map()->DrawBack();
    uint16_t green = t.Colour(0, 255, 0);
    // Far picture at (0, 100) under the camera (-20, 0).
    EXPECT_EQ(t.Pixel(20, 100), green);
    EXPECT_EQ(t.Pixel(35, 115), green);
    EXPECT_EQ(t.Pixel(19, 100), untouched);
    EXPECT_EQ(t.Pixel(36, 100), untouched);
}

TEST_F(MapDrawingTest, BackgroundIsTiledOverTheWholeSurface) {
    PackBuilder pack = SamplePack();
    pack.levels[0].backdrop = kIdBackdrop;
    ASSERT_TRUE(Reload(pack.Build(), 0));
    ASSERT_NE(map()->background, nullptr);
    // The far picture's y of 100 comes out at row 300, below the lowest row sampled here.
    world->camera = world->homeCamera = Vec2{0, -200};   // the far picture off screen
    map()->DrawBack();
    uint16_t blue = t.Colour(0, 0, 255);
    for (Vec2 p : {Vec2{0, 0}, Vec2{31, 31}, Vec2{32, 32}, Vec2{319, 239}, Vec2{300, 10}}) {
        EXPECT_EQ(t.Pixel(p.x, p.y), blue) << p.x << "," << p.y;
    }
}

TEST_F(MapDrawingTest, WaterBandBobsAndBordersBlankOutsideTheFrame) {
    world->zoom = 0;
    // The frame's left edge is at -20, so this camera puts it at -20 + 30 = 10. Column 9 must be
    // blanked and column 10 kept.
    world->camera = Vec2{-30, 0};
    t.game->levelState->frameCounter = 0;
    map()->DrawFront();
    uint16_t water = t.Colour(64, 64, 192);
    EXPECT_EQ(t.Pixel(160, 200), water);
    EXPECT_EQ(t.Pixel(160, 199), untouched);
    // The frame's left edge at screen x 10: everything left of it is black.
    EXPECT_EQ(t.Pixel(5, 50), t.game->surface->namedColours[kBlack]);
    EXPECT_EQ(t.Pixel(9, 239), t.game->surface->namedColours[kBlack]);
    EXPECT_EQ(t.Pixel(10, 50), untouched);

    t.Clear();
    // The full period is therefore 64 frames. Row 200 must be free again, since the band's top
    // edge moves down with the bobbing.
    t.game->levelState->frameCounter = 16;   // a quarter of the bobbing period: one pixel down
    map()->DrawFront();
    EXPECT_EQ(t.Pixel(160, 200), untouched);
    EXPECT_EQ(t.Pixel(160, 201), water);
}

TEST_F(MapDrawingTest, ForegroundShakesOnlyWithAnAmplitude) {
    struct Case {
        int32_t amplitude;
        bool moves;
    };
    world->camera = Vec2{0, 0};
    for (const Case& c : {Case{0, false}, Case{3000, true}}) {
        SCOPED_TRACE(c.amplitude);
        map()->quakeAmplitude = c.amplitude;
        // Set again for each case, because the loop below leaves it at 1. Without simulation the
        // picture stands still whatever the amplitude, which makes it the reference.
        structure()->simulating = 0;
        t.Clear();
        map()->DrawFront();
        // A copy, as the following calls overwrite t.pixels.
        std::vector<uint16_t> still = t.pixels;
        bool moved = false;
        structure()->simulating = 1;
        // A single step may happen to give no offset, so with an amplitude it is enough that one
        // of these differs from the still picture. With amplitude 0 all of them must match it.
        for (int32_t step : {0, 1100, 1600, 1700, 2000, 2400}) {
            structure()->stepCount = step;
            t.Clear();
            map()->DrawFront();
            moved = moved || t.pixels != still;
            if (!c.moves) {
                EXPECT_EQ(t.pixels, still) << step;
            }
        }
        EXPECT_EQ(moved, c.moves);
    }
    structure()->simulating = 0;
}
