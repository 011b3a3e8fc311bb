// The train of the bridge modes: ten cars of three points each on springs,
// rolling on the banks and the deck beams and loading the deck it rolls on.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"

class World;
class Random;
struct RailDecks;
struct RunEvents;

struct Cargo {
    int32_t spriteX, spriteY;
    int32_t localX, localY;
    int32_t width, height;
    uint8_t fallen;
};

struct Car {
    Vec2 rear, middle, front;
    Vec2 rearVel, middleVel, frontVel;
    int32_t sprite[4];   // x, y, width, height in "Train.tga"; width is the car's length
    uint8_t coupled;
    uint8_t rearOff, middleOff, frontOff;
    Vec2 axis, up;       // pixels at zoom 0, from the points after each step
    uint8_t splashed;
    int32_t cargoCount;
    Cargo cargo[3];
};

// The first car whose middle left the rails since the train was reset: which
// car, where its middle was, at which of the train's steps, and whether the
// point was over a deck beam that carried the rails as built and had sunk
// below them (the deck sagged) rather than over no deck at all.
struct Derailment {
    int32_t car;   // -1: none yet
    Vec2 at;
    int32_t step;
    uint8_t overSunkDeck;
};

class Train : public HeapObject {
public:
    static const int32_t kCarCount = 10;
    static const int32_t kSimulatedCars = 8;

    explicit Train(World* world);
    void Reset();
    void Start();
    // Step finds the deck under each point among the beams that can carry
    // the train this step, gathered once as far as needed, looks up all the
    // points' rails before pushing the cars, and measures their springs four
    // at a time; StepReference searches the beams afresh for every point as
    // it pushes it, and measures one spring at a time. The same results bit
    // for bit.
    void Step();
    void StepReference();
    void Draw();
    // The last running car is 40 pixels past the right bank, none derailed.
    bool HasPassed() const;
    // A car's middle point has left the rails.
    bool HasFailed() const;
    Vec2 CarPoint(int32_t car, int32_t localX, int32_t localY) const;
    // Rail under a point: false when unsupported; loads the deck while active.
    bool RailHeight(Vec2 p, int32_t* height);
    // RailHeight among the gathered decks; every beam when decks is nullptr.
    bool RailHeightAmong(RailDecks* decks, Vec2 p, int32_t* height);
    // RailHeightAmong of up to kRailPoints points at once, the divisions side
    // by side; supported[k] is 0 or 1.
    static const int32_t kRailPoints = 3 * kSimulatedCars;
    void RailHeightsAmong(RailDecks& decks, const Vec2* points, int32_t count, int32_t* heights, uint8_t* supported);

    World* world;
    Car cars[kCarCount];
    uint8_t active = 0;
    int32_t stepCount = 0;
    int32_t odometer = 0;
    int32_t speed = 0;
    int32_t chuffPhase = 0;
    int32_t smokePhase = 0;
    int32_t fallenCount = 0;
    Derailment derailment = {-1, {0, 0}, 0, 0};
    // Where the train reports what it did (whistle, chuffs, splashes, smoke,
    // falling passengers) and the stream that picks the passengers who fall:
    // both the test run's, so nothing outside the run decides them.
    RunEvents* events = nullptr;
    Random* random = nullptr;

private:
    void Advance(RailDecks* decks);
    void UpdateAxes();
};
