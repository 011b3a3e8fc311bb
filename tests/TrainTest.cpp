// The train: its place after a reset, the rails it finds, the load it puts on
// the deck, passing, failing, passengers and a first run over a flat deck.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "game/Game.h"
#include "sim/Structure.h"
#include "world/Map.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace {

constexpr int32_t Px(int32_t pixels) { return pixels * 512; }

// The banks of every test: 96 pixels apart at the same height.
const Vec2 kLeftBank = {Px(40), Px(80)};
const Vec2 kRightBank = {Px(136), Px(80)};
const int32_t kWater = Px(120);

struct BeamSpec {
    Vec2 a, b;
    int32_t material;
    uint8_t broken;
};

class TrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game;
        ASSERT_NE(game, nullptr);
        // The pack does not exist: the level does not load, the world stays.
        world = new World(game, kModeTrain, "NoSuchPack.exp");
        ASSERT_NE(world, nullptr);
        ASSERT_NE(world->train, nullptr);
        structure = world->structure;
        train = world->train;
        world->map->waterLevel = kWater;
        Banks(kLeftBank, kRightBank);
    }
    void TearDown() override {
        delete world;
        delete game;
    }

    // Joints 0 and 1 are the banks; every other joint is free. Positions are
    // set as given, not snapped to the grid.
    void Banks(Vec2 left, Vec2 right) {
        structure->Clear();
        Joint(left);
        Joint(right);
        structure->anchorCount = 2;
    }
    int32_t Joint(Vec2 p) {
        int32_t i = (int32_t)structure->jointCount++;
        ::Joint& j = structure->joints[i];
        j = ::Joint{};
        j.displayPos = j.homePos = j.pos = j.forcePos = p;
        return i;
    }
    // A beam between two points, reusing a joint already at either point.
    void Beam(const BeamSpec& shape) {
        int32_t a = JointAt(shape.a), b = JointAt(shape.b);
        ::Beam& beam = structure->beams[structure->beamCount++];
        beam = ::Beam{};
        beam.jointA = (uint32_t)a;
        beam.jointB = (uint32_t)b;
        beam.material = (uint32_t)shape.material;
        beam.broken = shape.broken;
    }
    int32_t JointAt(Vec2 p) {
        for (uint32_t i = 0; i < structure->jointCount; i++)
            if (structure->joints[i].pos.x == p.x && structure->joints[i].pos.y == p.y) return (int32_t)i;
        return Joint(p);
    }
    void ClearJointVelocities() {
        for (uint32_t i = 0; i < structure->jointCount; i++) structure->joints[i].vel = Vec2{0, 0};
    }
    // Moves every car by (dx, dy).
    void Shift(int32_t dx, int32_t dy) {
        for (Car& car : train->cars) {
            for (Vec2* p : {&car.rear, &car.middle, &car.front}) {
                // Wrapping, as the train's own arithmetic moves its points.
                p->x = (int32_t)((uint32_t)p->x + (uint32_t)dx);
                p->y = (int32_t)((uint32_t)p->y + (uint32_t)dy);
            }
        }
    }

    Game* game = nullptr;
    World* world = nullptr;
    Structure* structure = nullptr;
    Train* train = nullptr;
};

TEST_F(TrainTest, ResetStandsTheTrainLeftOfTheBankTwoPixelsApart) {
    struct Case {
        Vec2 bankHome;
        Vec2 locomotiveRear;
    } cases[] = {
        {kLeftBank, {Px(40 - 80), Px(80 - 3)}},
        // Whole pixels are taken with arithmetic shifts: -1000 is pixel -2.
        {{-1000, 700}, {Px(-2 - 80), Px(1 - 3)}},
    };
    const int32_t widths[10] = {33, 25, 28, 28, 28, 28, 25, 25, 25, 25};
    for (const Case& c : cases) {
        structure->joints[0].homePos = c.bankHome;
        train->cars[3].rearVel = Vec2{5, 5};
        train->cars[4].middleOff = 1;
        train->cars[2].coupled = 0;
        train->cars[5].cargo[1].fallen = 1;
        train->active = 1;
        train->stepCount = 99;
        train->speed = 5000;
        train->Reset();

        EXPECT_EQ(train->cars[0].rear.x, c.locomotiveRear.x);
        EXPECT_EQ(train->cars[0].rear.y, c.locomotiveRear.y);
        for (int32_t i = 0; i < Train::kCarCount; i++) {
            const Car& car = train->cars[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(car.sprite[2], widths[i]);
            // 2 pixels apart.
            if (i > 0) {
                EXPECT_EQ(train->cars[i - 1].rear.x - car.front.x, 1024);
            }
            EXPECT_EQ(car.front.x - car.rear.x, widths[i] * 512);
            EXPECT_EQ(car.front.y, c.locomotiveRear.y);
            EXPECT_EQ(car.middle.x, (car.rear.x + car.front.x) >> 1);
            EXPECT_EQ(car.rearVel.x, 0);
            EXPECT_EQ(car.rearVel.y, 0);
            EXPECT_EQ(car.coupled, 1);
            EXPECT_EQ(car.middleOff, 0);
            EXPECT_EQ(car.cargoCount, (i >= 2 && i <= 5) ? 3 : 0);
            for (const Cargo& cargo : car.cargo) EXPECT_EQ(cargo.fallen, 0);
        }
        EXPECT_EQ(train->active, 0);
        EXPECT_EQ(train->stepCount, 0);
        EXPECT_EQ(train->speed, 0);
    }
}

TEST_F(TrainTest, RailHeightFindsTheBanksAndTheFirstDeckBeam) {
    const Vec2 j0 = kLeftBank;
    const Vec2 deckEnd = {Px(72), Px(80)};
    const Vec2 lowEnd = {Px(72), Px(88)};       // 8 pixels lower: still a deck
    const BeamSpec flat = {j0, deckEnd, 0, 0};
    const BeamSpec sloped = {j0, lowEnd, 1, 0};
    struct Case {
        const char* name;
        std::vector<BeamSpec> beams;
        int32_t x;
        bool supported;
        int32_t height;
    } cases[] = {
        {"left bank", {}, j0.x - 1, true, j0.y - 1024},
        {"right bank", {}, kRightBank.x + 1, true, kRightBank.y - 1024},
        {"exactly at the left joint is not bank", {}, j0.x, false, 0},
        {"exactly at the right joint is not bank", {}, kRightBank.x, false, 0},
        {"exactly at the left joint, on a deck", {flat}, j0.x, true, j0.y - 1536},
        {"deck end inclusive", {flat}, deckEnd.x, true, j0.y - 1536},
        {"past the deck end", {flat}, deckEnd.x + 1, false, 0},
        {"sloped deck, halfway", {sloped}, Px(56), true, j0.y + Px(4) - 1536},
        {"ends either way round", {{lowEnd, j0, 0, 0}}, Px(56), true, j0.y + Px(4) - 1536},
        // Truncating division: 4096 x 1 / 16384 is 0 from the left end but
        // -4096 x 16383 / -16384 is 4095 from the right end.
        {"interpolation from A, truncated", {sloped}, j0.x + 1, true, j0.y - 1536},
        {"interpolation from the right end", {{lowEnd, j0, 0, 0}}, j0.x + 1, true, lowEnd.y - 4095 - 1536},
        {"earlier beam wins (flat first)", {flat, sloped}, Px(56), true, j0.y - 1536},
        {"earlier beam wins (sloped first)", {sloped, flat}, Px(56), true, j0.y + Px(4) - 1536},
        {"broken beams carry nothing", {{j0, deckEnd, 0, 1}}, Px(56), false, 0},
        {"a broken beam gives way to a later one", {{j0, deckEnd, 0, 1}, sloped}, Px(56), true, j0.y + Px(4) - 1536},
        {"cables carry nothing", {{j0, deckEnd, 2, 0}}, Px(56), false, 0},
        {"rise of 4096 is a deck", {{j0, {Px(72), j0.y + 4096}, 0, 0}}, Px(72), true, j0.y + 4096 - 1536},
        {"rise of 4097 is not", {{j0, {Px(72), j0.y + 4097}, 0, 0}}, Px(72), false, 0},
        {"A 4096 below the bank is a deck", {{{Px(50), j0.y + 4096}, {Px(60), j0.y + 4096}, 0, 0}}, Px(55), true,
         j0.y + 4096 - 1536},
        {"A 4097 below the bank is not", {{{Px(50), j0.y + 4097}, {Px(60), j0.y + 4097}, 0, 0}}, Px(55), false, 0},
        {"A above the bank counts by distance", {{{Px(50), j0.y - 4097}, {Px(60), j0.y - 4097}, 0, 0}}, Px(55), false, 0},
        // Ends at one x would divide by zero: a vertical beam is no deck.
        {"vertical beam is skipped", {{{Px(60), j0.y}, {Px(60), j0.y + 2048}, 0, 0}}, Px(60), false, 0},
        {"vertical beam gives way to a later deck", {{{Px(60), j0.y}, {Px(60), j0.y + 2048}, 0, 0}, flat}, Px(60),
         true, j0.y - 1536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banks(kLeftBank, kRightBank);
        for (const BeamSpec& b : c.beams) Beam(b);
        int32_t h = 12345;
        EXPECT_EQ(train->RailHeight(Vec2{c.x, 0}, &h), c.supported);
        if (c.supported) {
            EXPECT_EQ(h, c.height);
        }
    }
}

TEST_F(TrainTest, RailHeightLoadsTheDeckWithinTwoPixelsWhileActive) {
    // Deck from joint 0 (A) to joint 2 (B), 32 pixels long; rail at y - 1536.
    Beam({kLeftBank, {Px(72), Px(80)}, 0, 0});
    const int32_t rail = kLeftBank.y - 1536;
    struct Case {
        int32_t along;   // from A, world units
        int32_t gap;     // point below the rail (+) or above (-)
        uint8_t active;
        int32_t loadA, loadB;
    } cases[] = {
        {Px(16), -1023, 1, 125, 125},
        {Px(16), -1024, 1, 0, 0},
        {Px(16), 1023, 1, 125, 125},
        {Px(16), 1024, 1, 0, 0},
        {Px(16), 0, 0, 0, 0},   // standing: no load
        {0, 0, 1, 0, 250},      // at A's end B takes it all, as designed
        {1, 0, 1, 0, 250},
        {Px(8), 0, 1, 62, 188},
        {Px(32), 0, 1, 250, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "along " << c.along << " gap " << c.gap << " active " << (int)c.active);
        ClearJointVelocities();
        train->active = c.active;
        int32_t h = 0;
        ASSERT_TRUE(train->RailHeight(Vec2{kLeftBank.x + c.along, rail + c.gap}, &h));
        EXPECT_EQ(h, rail);
        EXPECT_EQ(structure->joints[0].vel.y, c.loadA);
        EXPECT_EQ(structure->joints[2].vel.y, c.loadB);
        EXPECT_EQ(structure->joints[0].vel.x, 0);
    }
    // The banks carry without loading anything.
    ClearJointVelocities();
    train->active = 1;
    int32_t h = 0;
    EXPECT_TRUE(train->RailHeight(Vec2{kLeftBank.x - 1, kLeftBank.y - 1024}, &h));
    EXPECT_EQ(structure->joints[0].vel.y, 0);
}

TEST_F(TrainTest, HasPassedNeedsTheLastRunningCarFortyPixelsPastTheRightBank) {
    const int32_t finish = structure->joints[1].homePos.x + 20480;
    train->Reset();
    Shift(finish - train->cars[7].rear.x, 0);
    EXPECT_FALSE(train->HasPassed());   // exactly at the line
    Shift(1, 0);
    train->cars[9].middleOff = 1;       // even a car that never moves counts
    EXPECT_FALSE(train->HasPassed());
    EXPECT_TRUE(train->HasFailed());
    train->cars[9].middleOff = 0;
    train->active = 1;
    EXPECT_FALSE(train->HasFailed());
    EXPECT_TRUE(train->HasPassed());
    EXPECT_EQ(train->active, 1);   // asking does not brake: the run's verdict does
}

TEST_F(TrainTest, AfterPassingTheLocomotiveBrakesInsteadOfDriving) {
    // The whole train on the right bank, every point 512 below its rail.
    train->Reset();
    Shift(structure->joints[1].homePos.x + 20480 + 512 - train->cars[7].rear.x, 1024);
    for (Car& car : train->cars) car.rearVel.x = car.middleVel.x = car.frontVel.x = 3200;
    train->active = 1;

    Train* driving = new Train(world);
    ASSERT_NE(driving, nullptr);
    *driving = *train;
    ASSERT_TRUE(train->HasPassed());
    world->run->Decide();   // the run's verdict: crossed, and the train brakes
    EXPECT_EQ(world->run->verdict.reason, RunReason::kTrainCrossed);
    EXPECT_EQ(train->active, 0);
    EXPECT_EQ(driving->active, 1);

    train->Step();
    driving->Step();
    // Everything else in the step depends on positions only: the two differ
    // by the drive (+160) and the brake (3200 >> 5 = 100) on each point.
    EXPECT_EQ(driving->cars[0].rearVel.x - train->cars[0].rearVel.x, 260);
    EXPECT_EQ(driving->cars[0].middleVel.x - train->cars[0].middleVel.x, 260);
    EXPECT_EQ(driving->cars[0].frontVel.x - train->cars[0].frontVel.x, 260);
    EXPECT_EQ(driving->cars[1].rearVel.x, train->cars[1].rearVel.x);
    EXPECT_EQ(driving->cars[0].rearVel.y, train->cars[0].rearVel.y);
    // The rail push itself: 80 - 512 = -432, less (-432 + 16) >> 5.
    EXPECT_EQ(train->cars[0].middleVel.y, -432 + 13);
    delete driving;
}

TEST_F(TrainTest, WithoutADeckTheLocomotiveLeavesTheRailsFirst) {
    world->StartTest();
    EXPECT_EQ(game->effectRequests[5], 1u);   // whistle
    int32_t steps = 0;
    while (!train->HasFailed() && steps < 5000) {
        train->Step();
        steps++;
    }
    ASSERT_TRUE(train->HasFailed());
    EXPECT_EQ(train->cars[0].middleOff, 1);
    for (int32_t i = 1; i < Train::kCarCount; i++) EXPECT_EQ(train->cars[i].middleOff, 0) << i;
    EXPECT_FALSE(train->HasPassed());

    // Off the rails it falls and splashes once.
    const int32_t y = train->cars[0].middle.y;
    for (int32_t i = 0; i < 2000; i++) {
        train->Step();
        world->TakeRunEvents();
    }
    EXPECT_GT(train->cars[0].middle.y, kWater);
    EXPECT_GT(kWater, y);
    EXPECT_EQ(train->cars[0].splashed, 1);
    EXPECT_EQ(game->effectRequests[7], 1u);
    EXPECT_EQ(train->cars[0].rearOff, 1);
}

TEST_F(TrainTest, ADerailedCarriageDropsAPassengerEveryThirtyTwoSteps) {
    train->Reset();
    // Carriage 2 over the gap; no deck.
    Car& car = train->cars[2];
    const int32_t dx = Px(60) - car.rear.x;
    for (Vec2* p : {&car.rear, &car.middle, &car.front}) p->x += dx;
    car.rearVel = Vec2{300, 900};
    car.middleVel = Vec2{600, 300};
    car.frontVel = Vec2{900, 0};
    const int32_t objectsBefore = world->objects->count;

    train->stepCount = 30;
    train->Step();   // step 31: off the rails, nobody falls yet
    world->TakeRunEvents();
    EXPECT_EQ(car.middleOff, 1);
    EXPECT_EQ(train->fallenCount, 0);
    EXPECT_EQ(world->objects->count, objectsBefore);

    // Step 32 uses the velocities after this step's gravity.
    Car atFall = car;
    train->Step();
    world->TakeRunEvents();
    ASSERT_EQ(train->fallenCount, 1);
    ASSERT_EQ(world->objects->count, objectsBefore + 1);
    int32_t k = -1;
    for (int32_t i = 0; i < 3; i++)
        if (car.cargo[i].fallen) k = i;
    ASSERT_GE(k, 0);
    const Cargo& cargo = car.cargo[k];
    FallingPassenger* passenger = (FallingPassenger*)world->objects->items[world->objects->count - 1];
    // The position comes from the rear point before this step's move.
    EXPECT_EQ(passenger->position.x, atFall.rear.x + cargo.localX * 512);
    EXPECT_EQ(passenger->position.y, atFall.rear.y + cargo.localY * 512 - cargo.height * 512);
    EXPECT_EQ(passenger->spriteX, cargo.spriteX);
    EXPECT_EQ(passenger->spriteY, 84);
    EXPECT_EQ(passenger->sheet, world->sprites);
    // The car's mean velocity (after this step's gravity), scaled down, plus
    // a random toss: x within [-256, 256), y within (-512, 0].
    const int32_t meanX = (atFall.rearVel.x + atFall.middleVel.x + atFall.frontVel.x) / 3;
    const int32_t meanY = (atFall.rearVel.y + atFall.middleVel.y + atFall.frontVel.y + 240) / 3;
    EXPECT_GE(passenger->velocity.x, (meanX >> 6) - 256);
    EXPECT_LT(passenger->velocity.x, (meanX >> 6) + 256);
    EXPECT_GT(passenger->velocity.y, (meanY >> 6) - 512);
    EXPECT_LE(passenger->velocity.y, meanY >> 6);

    // The next chance comes 32 steps later.
    for (int32_t i = 0; i < 31; i++) train->Step();
    EXPECT_EQ(train->fallenCount, 1);
}

TEST_F(TrainTest, OnlyCarriagesDropPassengers) {
    train->Reset();
    Car& car = train->cars[1];   // the tender carries nobody
    const int32_t dx = Px(60) - car.rear.x;
    for (Vec2* p : {&car.rear, &car.middle, &car.front}) p->x += dx;
    train->stepCount = 31;
    train->Step();
    EXPECT_EQ(car.middleOff, 1);
    EXPECT_EQ(train->fallenCount, 0);
}

TEST_F(TrainTest, FallenCountSurvivesReset) {
    train->fallenCount = 4;
    train->Reset();
    EXPECT_EQ(train->fallenCount, 4);
}

TEST_F(TrainTest, LocomotivePictureFollowsTheOdometer) {
    struct Case {
        int32_t odometer;
        int32_t spriteY;
    } cases[] = {
        {0, 1}, {-256, 19}, {-512, 37}, {-768, 55}, {-1024, 1}, {255, 55}, {256, 55}, {257, 37},
    };
    for (const Case& c : cases) {
        train->odometer = c.odometer;
        train->Draw();
        EXPECT_EQ(train->cars[0].sprite[1], c.spriteY) << c.odometer;
    }
}

TEST_F(TrainTest, AxisAndUpAreZoomZeroPixelsFromTheStepWhateverTheView) {
    train->Reset();   // locomotive rear at x -20480, front at -3584, flat
    for (int32_t zoom : {0, 1, -1}) {
        SCOPED_TRACE(zoom);
        world->zoom = zoom;
        world->camera = Vec2{7, -3};
        train->Draw();   // drawing leaves them as the step left them
        EXPECT_EQ(train->cars[0].axis.x, 33);
        EXPECT_EQ(train->cars[0].axis.y, 0);
        EXPECT_EQ(train->cars[0].up.x, 0);
        EXPECT_EQ(train->cars[0].up.y, -16);
    }
}

TEST_F(TrainTest, CarPointScalesLocalPixelsAlongAxisAndUp) {
    Car& car = train->cars[0];
    car.rear = Vec2{1000, 2000};
    car.axis = Vec2{33, 0};
    car.up = Vec2{0, -16};
    Vec2 p = train->CarPoint(0, 27, 16);   // the chimney
    EXPECT_EQ(p.x, 1000 + 27 * 512);
    EXPECT_EQ(p.y, 2000 - 16 * 512);
    // Tilted: every term is divided on its own, truncating toward zero.
    car.axis = Vec2{30, -13};
    car.up = Vec2{-6, -14};
    p = train->CarPoint(0, 10, 3);
    EXPECT_EQ(p.x, 1000 + (30 * 5120) / 33 + (-6 * 1536) / 16);
    EXPECT_EQ(p.y, 2000 + (-13 * 5120) / 33 + (-14 * 1536) / 16);
}

TEST_F(TrainTest, SmokeChuffAndWhistle) {
    train->Reset();
    const int32_t objectsBefore = world->objects->count;
    // The train reports; the World makes the smoke and plays the sounds.
    auto step = [&]() {
        train->Step();
        world->TakeRunEvents();
    };
    for (int32_t i = 0; i < 128; i++) step();
    EXPECT_EQ(world->objects->count, objectsBefore);
    step();   // smoke phase 258 > 256 at a standstill
    ASSERT_EQ(world->objects->count, objectsBefore + 1);
    EXPECT_EQ(train->smokePhase, 0);
    // No chuff while the train stands.
    EXPECT_EQ(game->effectRequests[6], 0u);

    // A fast train chuffs when the phase passes 1023; the speed of the step
    // before is the one counted.
    train->speed = 262144;   // (speed >> 11) + 4 = 132
    train->chuffPhase = 1000;
    step();
    EXPECT_EQ(game->effectRequests[6], 1u);
    EXPECT_EQ(train->chuffPhase, 0);
    EXPECT_EQ(train->speed, 262144 - 4096);
    train->chuffPhase = 1023 - 130;   // 258048 >> 11 = 126: reaches 1023 exactly
    step();
    EXPECT_EQ(game->effectRequests[6], 1u);
    EXPECT_EQ(train->chuffPhase, 1023);
    step();
    EXPECT_EQ(game->effectRequests[6], 2u);
}

TEST_F(TrainTest, OnePointOffTheRailsBrakesEveryLaterFrontInTheStep) {
    // The same standing train twice; in one the locomotive's rear is already
    // off. Positions are equal, so only the "lost" brake tells them apart.
    train->Reset();
    for (Car& car : train->cars) car.frontVel.x = 6400;
    Train* other = new Train(world);
    ASSERT_NE(other, nullptr);
    *other = *train;
    other->cars[0].rearOff = 1;
    train->Step();
    other->Step();
    for (int32_t i = 0; i < Train::kSimulatedCars; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(train->cars[i].frontVel.x - other->cars[i].frontVel.x, (6400 + 32) >> 6);
        EXPECT_EQ(train->cars[i].rearVel.x, other->cars[i].rearVel.x);
    }
    EXPECT_EQ(train->cars[8].frontVel.x, other->cars[8].frontVel.x);   // never simulated
    EXPECT_FALSE(other->HasFailed());   // a rear point off is not a failure
    delete other;
}

TEST_F(TrainTest, ADerailedMiddlePushesTheRearAndTipsTheCar) {
    struct Case {
        uint8_t frontOff;
        int32_t tilt;   // front below rear
        int32_t rearPush;
        uint8_t tipped;
        uint8_t coupled;   // a derailed car breaks away when its front is 32/32 pixel off
    } cases[] = {
        {0, 0, 0, 0, 1},     // +80 and -80, both on the rear point, as designed
        {1, 0, 80, 0, 1},
        {0, 512, 0, 0, 1},   // dy = 32
        {0, 528, 0, 0, 0},   // dy = 33
        {0, 4096, 0, 0, 0},
        {0, 4097, 0, 1, 0},  // tipped: both ends off, no push
        {0, -4097, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.frontOff << " " << c.tilt);
        train->Reset();
        Car& car = train->cars[3];
        car.front.y += c.tilt;
        car.frontOff = c.frontOff;
        Train* other = new Train(world);
        ASSERT_NE(other, nullptr);
        *other = *train;
        car.middleOff = 1;
        train->Step();
        other->Step();
        EXPECT_EQ(car.rearOff, c.tipped);
        EXPECT_EQ(car.frontOff, c.tipped || c.frontOff);
        EXPECT_EQ(car.coupled, c.coupled);
        EXPECT_EQ(other->cars[3].coupled, 1);   // on the rails nothing breaks away
        if (!c.tipped) {
            EXPECT_EQ(car.rearVel.x - other->cars[3].rearVel.x, c.rearPush);
        }
        delete other;
    }
}

TEST_F(TrainTest, APointOffTheRailsStillLoadsTheDeckItPasses) {
    // Carriage 2 lies on a deck beam at rail height with all three points
    // already off: the look-up comes first, so each still loads 250.
    Beam({kLeftBank, {Px(72), Px(80)}, 0, 0});
    train->Reset();
    Car& car = train->cars[2];
    const int32_t dx = kLeftBank.x + Px(1) - car.rear.x;
    const int32_t dy = kLeftBank.y - 1536 - car.rear.y;
    for (Vec2* p : {&car.rear, &car.middle, &car.front}) {
        p->x += dx;
        p->y += dy;
    }
    car.rearOff = car.middleOff = car.frontOff = 1;
    train->active = 1;
    ClearJointVelocities();
    train->Step();
    EXPECT_EQ(structure->joints[0].vel.y + structure->joints[2].vel.y, 3 * 250);
    EXPECT_EQ(car.middleOff, 1);   // once off, always off
}

TEST_F(TrainTest, ExtremePositionsWrapInsteadOfTrapping) {
    // A deck across the whole coordinate range: its run wraps to -1 and the
    // interpolation's product to INT32_MIN, a quotient that would trap.
    Banks({INT32_MIN, 0}, {INT32_MAX, 0});
    Beam({{INT32_MIN, 0}, {INT32_MAX, 4096}, 0, 0});
    train->active = 1;
    int32_t h = 0;
    ASSERT_TRUE(train->RailHeight(Vec2{INT32_MIN + (1 << 19), 0}, &h));
    EXPECT_EQ(h, (int32_t)((uint32_t)INT32_MIN - 1536u));

    // A train far out on the banks keeps stepping and drawing.
    Banks({-Px(1000), 0}, {Px(1000), 0});
    train->Reset();
    Shift((int32_t)((uint32_t)INT32_MAX - (uint32_t)Px(100) - (uint32_t)train->cars[0].front.x), INT32_MAX - Px(100));
    world->StartTest();
    for (int32_t i = 0; i < 2000; i++) train->Step();
    train->Draw();
    SUCCEED();
}

TEST_F(TrainTest, GoldenRunOverAFlatDeck) {
    // Banks at 40 and 136 pixels; a deck of three 32-pixel beams whose inner
    // joints stand on vertical posts from two anchors 20 pixels below.
    Joint({Px(72), Px(100)});
    Joint({Px(104), Px(100)});
    structure->anchorCount = 4;
    const Vec2 d1 = {Px(72), Px(80)}, d2 = {Px(104), Px(80)};
    Beam({kLeftBank, d1, 0, 0});
    Beam({d1, d2, 0, 0});
    Beam({d2, kRightBank, 0, 0});
    Beam({{Px(72), Px(100)}, d1, 0, 0});
    Beam({{Px(104), Px(100)}, d2, 0, 0});
    world->OnResetSimulation();
    world->StartTest();

    // The first step, worked by hand. The locomotive (33 pixels) stands above
    // the left bank's rail (its rear 1536 above the bank joint, the rail
    // 1024): gravity only, no push. Straightening pushes its ends apart by
    // ((8448 + 8) >> 4) = 528; both springs sit at their rest length, as
    // does the coupling (1024 + 8) >> 4 = 64.
    structure->Step();
    train->Step();
    const Car& loco = train->cars[0];
    const Car& tender = train->cars[1];
    struct Case {
        const char* name;
        int32_t actual, expected;
    } cases[] = {
        {"loco rearVel.x", loco.rearVel.x, -528},
        {"loco rearVel.y", loco.rearVel.y, 80},
        {"loco middleVel.x", loco.middleVel.x, 0},
        {"loco frontVel.x", loco.frontVel.x, 528},
        {"loco rear.x", loco.rear.x, -20480 - 1},   // (-528 + 256) >> 9
        {"loco rear.y", loco.rear.y, 39424},        // (80 + 256) >> 9 = 0
        {"loco middle.x", loco.middle.x, -12032},
        {"loco front.x", loco.front.x, -3584 + 1},
        {"tender rearVel.x", tender.rearVel.x, -400},   // 25 pixels: (6400 + 8) >> 4
        {"tender frontVel.x", tender.frontVel.x, 400},
        {"tender rear.x", tender.rear.x, -34304 - 1},
        {"tender front.x", tender.front.x, -21504 + 1},
        {"speed", train->speed, 0},
        {"smoke phase", train->smokePhase, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;

    // Then the whole crossing, tick by tick as the world runs it.
    int32_t deepest = 0;
    int32_t ticks = 0;
    bool passed = false;
    while (!passed && !train->HasFailed() && ticks < 3000) {
        world->Tick();
        ticks++;
        const int32_t sag = structure->joints[4].pos.y - structure->joints[4].homePos.y;
        if (sag > deepest) deepest = sag;
        passed = train->HasPassed();
    }
    EXPECT_TRUE(passed);
    EXPECT_FALSE(train->HasFailed());
    EXPECT_EQ(train->active, 0);
    EXPECT_GT(deepest, 0);   // the train loaded the deck
    EXPECT_EQ(train->fallenCount, 0);
    EXPECT_GT(game->effectRequests[6], 0u);
}

}  // namespace
