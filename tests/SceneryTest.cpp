// The scenery of every train level keeps off the track: nothing in the front
// layer covers the band the train runs in, above the rails from one edge of
// the level to the other, and nothing standing up in the middle layer (a
// tree, a bush, a house) is where the train waits while the player builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "world/GamePacks.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/Train.h"
#include "world/World.h"

namespace {
const int32_t kLevels = 20;

struct Box {
    int32_t left, top, right, bottom;   // pixels at zoom 0; right and bottom outside
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

std::string Describe(const Box& b) {
    return "(" + std::to_string(b.left) + ", " + std::to_string(b.top) + ")-(" + std::to_string(b.right) + ", " +
           std::to_string(b.bottom) + ")";
}

class SceneryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneryTest, NothingStandsOnOrInFrontOfTheTrack) {
    const char* pack = GetParam();
    std::vector<uint16_t> pixels(320 * 240);
    Game* game = new Game;
    game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
    game->SetBaseDirectory(BEAMSET_BINARY_DIR "/data");
    game->levelState = new LevelState(game);
    for (int32_t level = 0; level < kLevels; level++) {
        SCOPED_TRACE(std::string(pack) + " level " + std::to_string(level));
        game->levelState->levelIndex = level;
        World* world = new World(game, kModeTrain, pack);
        ASSERT_TRUE(world->map && world->structure && world->train);
        const Map& map = *world->map;
        ASSERT_GT(map.placementCount, 0u);
        const Structure& s = *world->structure;
        ASSERT_GE(s.jointCount, 2u);

        // The rails run at the banks' height; the band above them is as high
        // as the tallest car, across the whole level.
        const int32_t railLow = std::max(s.joints[0].homePos.y, s.joints[1].homePos.y) >> 9;
        const int32_t railHigh = std::min(s.joints[0].homePos.y, s.joints[1].homePos.y) >> 9;
        int32_t carHeight = 0, trainLeft = INT32_MAX, trainRight = INT32_MIN;
        for (int32_t i = 0; i < Train::kCarCount; i++) {
            const Car& car = world->train->cars[i];
            carHeight = std::max(carHeight, car.sprite[3]);
            trainLeft = std::min(trainLeft, std::min(car.rear.x, car.front.x) >> 9);
            trainRight = std::max(trainRight, std::max(car.rear.x, car.front.x) >> 9);
        }
        ASSERT_GT(carHeight, 0);
        const Box band = {map.frameTopLeft.x >> 9, railHigh - carHeight, (map.frameBottomRight.x >> 9) + 8, railLow};
        const Box waiting = {trainLeft, railHigh - carHeight, trainRight, railLow};

        for (uint32_t i = map.farEnd; i < map.placementCount; i++) {
            const Placement& p = map.placements[i];
            if (p.bitmap >= map.bitmapCount || !map.bitmaps[p.bitmap]) continue;
            const Bitmap& b = *map.bitmaps[p.bitmap];
            const Box box = {p.x, p.y, p.x + b.width, p.y + b.height};
            if (i >= map.middleEnd) {
                EXPECT_FALSE(box.Overlaps(band))
                    << "a front picture at " << Describe(box) << " covers the track's band " << Describe(band);
            } else if (box.top < railHigh) {
                // The banks and the ground start at the rails; what rises above
                // them stands on the track unless it keeps clear of the train.
                EXPECT_FALSE(box.Overlaps(waiting))
                    << "a picture at " << Describe(box) << " stands where the train waits " << Describe(waiting);
            }
        }
        delete world;
    }
    delete game;
}

INSTANTIATE_TEST_SUITE_P(TrainPacks, SceneryTest, ::testing::Values("Bridges.exp", "Suspension.exp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });
}  // namespace
