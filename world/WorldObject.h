// Scenery and effect objects living in the world's object list: updated once
// per tick, drawn once per frame, all from the world's "Train.tga" sheet.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"

class World;
class Random;
class Bitmap;

class WorldObject : public HeapObject {
public:
    explicit WorldObject(World* world) : world(world) {}
    // Removes the object from the world's list.
    virtual ~WorldObject();
    virtual void Draw() = 0;
    virtual void Update() {}
    virtual void Think() {}

    World* world;
    // What a test run makes (smoke, falling passengers) moves with the run's
    // ticks, is kept in the run's keyframes and goes when a new run starts;
    // scenery (kScenery: birds, the boat, the water sprites) keeps the clock's time.
    enum Kind : uint8_t { kScenery, kSmokePuff, kFallingPassenger };
    bool FromRun() const { return kind != kScenery; }
    Kind kind = kScenery;
};

class ObjectList : public HeapObject {
public:
    explicit ObjectList(int32_t capacity);
    ~ObjectList();   // frees the array; the objects are not destroyed
    void Add(WorldObject* object);
    void Remove(WorldObject* object);
    void Resize(int32_t n);
    void DestroyAll();

    int32_t capacity = 0;
    int32_t count = 0;
    WorldObject** items = nullptr;
};

class Bird : public WorldObject {
public:
    explicit Bird(World* world);
    void Draw() override;
    void Update() override;
    void Respawn();

    Vec2 position = {0, 0};
    uint8_t movingRight = 0;
    int32_t wingCounter = 0;
    int32_t spriteX = 0;
    int32_t spriteY = 0;
};

class Boat : public WorldObject {
public:
    explicit Boat(World* world);
    void Draw() override;
    void Update() override;
    void Respawn();

    Vec2 position = {0, 0};
    uint8_t movingRight = 0;
};

// Drawn by the map's front layer, not by the world's object pass.
class WaterSprite : public WorldObject {
public:
    explicit WaterSprite(World* world);
    void Draw() override {}
    void DrawOnWater();
    void Update() override;
    void Respawn();

    Vec2 position = {0, 0};
    uint8_t movingRight = 0;
    int32_t counter = 0;
    int32_t spriteX = 0;
    int32_t spriteY = 0;
};

class SmokePuff : public WorldObject {
public:
    // The drift is drawn from stream, or the world's numbers when none (the
    // test run passes its own, so a run's smoke is the run's alone).
    SmokePuff(World* world, Vec2 position, Random* stream = nullptr);
    // A puff as a keyframe kept it: no numbers drawn.
    SmokePuff(World* world, Vec2 position, Vec2 velocity, int32_t age);
    void Draw() override;
    void Update() override;

    Vec2 position;
    Vec2 velocity = {0, 0};
    int32_t age = 0;
};

class FallingPassenger : public WorldObject {
public:
    // The spin and toss are drawn from stream, or the world's numbers when none.
    FallingPassenger(World* world, Vec2 position, Vec2 velocity, Bitmap* sheet, int32_t spriteX, int32_t spriteY,
                     Random* stream = nullptr);
    // A passenger as a keyframe kept it: no numbers drawn.
    FallingPassenger(World* world, Vec2 position, Vec2 velocity, int32_t angle, Bitmap* sheet, int32_t spriteX,
                     int32_t spriteY);
    void Draw() override;
    void Update() override;

    Vec2 position;
    int32_t spriteX;
    int32_t spriteY;
    Vec2 velocity;
    int32_t angle = 0;
    Bitmap* sheet;
};
