// Keyframes of a test run: taking and restoring the state its ticks change.
#include "world/RunKeyframes.h"

#include <cstring>

#include "sim/Structure.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace {

// What a keyframe keeps besides the tables: the structure's counters, the
// train's (its first derailment too), the run's (the first break's tick and
// the tower's top as judged too), and how many spawned objects follow.
struct KeyframeHeader {
    int32_t stepCount, evalSteps, bestAverage, lowestPeak, highestPercent;
    int32_t wind, lastCreakStep, windRamp, quakeAmplitude;
    uint8_t simulating;
    uint8_t hasTrain;
    uint8_t trainActive;
    uint8_t runStarted;
    int32_t trainStepCount, odometer, speed, chuffPhase, smokePhase, fallenCount;
    Derailment derailment;
    int32_t tick;
    Verdict verdict;
    int32_t firstBroken, firstBrokenTick, topAtVerdict, fallenAtStart, randomValue;
    uint8_t randomOwnStream;
    RandomState random;   // the run's generator
    // Restore compares these with the live structure before it writes anything, since they set how
    // many bytes each table takes in the store.
    uint32_t jointCount, beamCount;
    // How many ObjectRecords close the keyframe; Restore reads exactly this many.
    int32_t objectCount;
};

// A spawned object as plain values, without pointers, from which Restore builds a new object.
// Fields its kind does not use are 0.
struct ObjectRecord {
    uint8_t kind;
    Vec2 position;
    Vec2 velocity;
    int32_t counter;   // the puff's age, the passenger's angle
    int32_t spriteX, spriteY;
};

// Note stores this count in the header and sizes the keyframe by it, so it must equal the number
// of records Note writes: an object that answers FromRun needs a branch of its own in Note and in
// Restore.
int32_t CountRunObjects(const World& world) {
    int32_t n = 0;
    if (!world.objects) return 0;
    for (int32_t i = 0; i < world.objects->count; i++) n += world.objects->items[i]->FromRun() ? 1 : 0;
    return n;
}

}  // namespace

RunKeyframes::~RunKeyframes() { HeapFree(store); }

// The sum must cover every part Note copies, in whatever order, because Note checks only this
// figure against the room left. A part added to the keyframe has to be added here too.
uint32_t RunKeyframes::KeyframeBytes(const World& world, int32_t objects) {
    const Structure* s = world.structure;
    uint32_t bytes = sizeof(KeyframeHeader) + (uint32_t)objects * sizeof(ObjectRecord);
    if (s) bytes += s->jointCount * sizeof(Joint) + s->beamCount * sizeof(Beam);
    if (world.train) bytes += sizeof world.train->cars;
    // Rounded up to a multiple of 8, so each keyframe starts at a multiple of 8 from the store's
    // start: 1001 bytes become 1008, and 1008 stay 1008.
    return (bytes + 7u) & ~7u;
}

// Can be called again for a new run: the old block and its marks go first. Every failure leaves
// the store null, which makes Note do nothing and KeyframeAtOrBefore return -1.
bool RunKeyframes::Begin(const World& world, int32_t lastTick) {
    HeapFree(store);
    store = nullptr;
    used = capacity = 0;
    memset(kept, 0, sizeof kept);
    if (!world.structure || lastTick < 0) return false;
    // The + 1 keeps lastTick inside the last slot and the interval above 0. For 1000 ticks it is
    // 1000 / 16 + 1 = 63, and 1000 / 63 = 15, the last of 16 slots.
    interval = lastTick / kKeyframes + 1;
    uint32_t bytes = (uint32_t)kKeyframes * KeyframeBytes(world, kObjectRoom);
    // With large tables the block may hold fewer than 16 full keyframes; Note then leaves out
    // those that do not fit.
    if (bytes > kMaxBytes) bytes = kMaxBytes;
    store = (uint8_t*)HeapAlloc(bytes);
    if (!store) return false;
    capacity = bytes;
    return true;
}

void RunKeyframes::Note(const World& world) {
    const TestRun* run = world.run;
    const Structure* s = world.structure;
    if (!store || !run || !s || run->tick % interval != 0) return;
    const int32_t k = run->tick / interval;
    // Ticks run again after a Restore come past the same slots; the copy already held stays, and
    // the block does not fill with repeats.
    if (k < 0 || k >= kKeyframes || kept[k]) return;
    const int32_t objectCount = CountRunObjects(world);
    const uint32_t bytes = KeyframeBytes(world, objectCount);
    // Checked before the first byte is written, so a keyframe is stored whole or not at all. The
    // subtraction cannot wrap, as used grows only by sizes that passed this test.
    if (bytes > capacity - used) return;

    uint8_t* at = store + used;
    // Zeroed first, so the train's fields are 0 when there is no train.
    KeyframeHeader h = {};
    h.stepCount = s->stepCount;
    h.evalSteps = s->evalSteps;
    h.bestAverage = s->bestAverage;
    h.lowestPeak = s->lowestPeak;
    h.highestPercent = s->highestPercent;
    h.wind = s->wind;
    h.lastCreakStep = s->lastCreakStep;
    h.windRamp = s->windRamp;
    h.quakeAmplitude = s->quakeAmplitude;
    h.simulating = s->simulating;
    const Train* train = world.train;
    h.hasTrain = train ? 1 : 0;
    if (train) {
        h.trainActive = train->active;
        h.trainStepCount = train->stepCount;
        h.odometer = train->odometer;
        h.speed = train->speed;
        h.chuffPhase = train->chuffPhase;
        h.smokePhase = train->smokePhase;
        h.fallenCount = train->fallenCount;
        h.derailment = train->derailment;
    }
    h.runStarted = run->started;
    h.tick = run->tick;
    h.verdict = run->verdict;
    h.firstBroken = run->firstBroken;
    h.firstBrokenTick = run->firstBrokenTick;
    h.topAtVerdict = run->topAtVerdict;
    h.fallenAtStart = run->fallenAtStart;
    h.randomValue = run->random.value;
    h.randomOwnStream = run->random.ownStream;
    h.random = run->random.own;
    h.jointCount = s->jointCount;
    h.beamCount = s->beamCount;
    h.objectCount = objectCount;
    // The parts follow in a fixed order: header, joints, beams, cars if there is a train, object
    // records. Restore walks the same order, so a change here needs the same change there.
    memcpy(at, &h, sizeof h);
    at += sizeof h;
    memcpy(at, s->joints, s->jointCount * sizeof(Joint));
    at += s->jointCount * sizeof(Joint);
    memcpy(at, s->beams, s->beamCount * sizeof(Beam));
    at += s->beamCount * sizeof(Beam);
    if (train) {
        memcpy(at, train->cars, sizeof train->cars);
        at += sizeof train->cars;
    }
    for (int32_t i = 0; world.objects && i < world.objects->count; i++) {
        const WorldObject* object = world.objects->items[i];
        ObjectRecord r = {};
        if (object->kind == WorldObject::kSmokePuff) {
            const SmokePuff* puff = static_cast<const SmokePuff*>(object);
            r = ObjectRecord{object->kind, puff->position, puff->velocity, puff->age, 0, 0};
        } else if (object->kind == WorldObject::kFallingPassenger) {
            const FallingPassenger* p = static_cast<const FallingPassenger*>(object);
            r = ObjectRecord{object->kind, p->position, p->velocity, p->angle, p->spriteX, p->spriteY};
        } else {
            continue;
        }
        memcpy(at, &r, sizeof r);
        at += sizeof r;
    }
    // The slot is marked only once its data is complete. Offsets follow the order in which
    // keyframes were taken, and used moves on by the rounded size.
    offsets[k] = used;
    kept[k] = 1;
    used += bytes;
}

// Starts at the tick's own slot and walks down past those not kept. With an interval of 63, tick
// 200 starts at slot 3 and gives 189, or 126 if slot 3 was not kept.
int32_t RunKeyframes::KeyframeAtOrBefore(int32_t tick) const {
    if (!store || tick < 0) return -1;
    int32_t k = tick / interval;
    // A tick beyond the timeline would otherwise index past the end of kept.
    if (k >= kKeyframes) k = kKeyframes - 1;
    for (; k >= 0; k--) {
        if (kept[k]) return k * interval;
    }
    return -1;
}

// Each reason to return false is tested before the first write, which is what leaves the world
// untouched on failure. The caller runs the remaining ticks up to its target itself.
bool RunKeyframes::Restore(World& world, int32_t tick) const {
    const int32_t from = KeyframeAtOrBefore(tick);
    Structure* s = world.structure;
    TestRun* run = world.run;
    if (from < 0 || !s || !run) return false;
    // KeyframeAtOrBefore returns a slot times the interval, so this division gives the slot back
    // exactly.
    const uint8_t* at = store + offsets[from / interval];
    KeyframeHeader h;
    memcpy(&h, at, sizeof h);
    // The tables the keyframe was taken of: a run never adds or removes joints.
    if (h.jointCount != s->jointCount || h.beamCount != s->beamCount || (h.hasTrain != 0) != (world.train != nullptr))
        return false;
    at += sizeof h;
    memcpy(s->joints, at, s->jointCount * sizeof(Joint));
    at += s->jointCount * sizeof(Joint);
    memcpy(s->beams, at, s->beamCount * sizeof(Beam));
    at += s->beamCount * sizeof(Beam);
    s->stepCount = h.stepCount;
    s->evalSteps = h.evalSteps;
    s->bestAverage = h.bestAverage;
    s->lowestPeak = h.lowestPeak;
    s->highestPercent = h.highestPercent;
    s->wind = h.wind;
    s->lastCreakStep = h.lastCreakStep;
    s->windRamp = h.windRamp;
    s->quakeAmplitude = h.quakeAmplitude;
    s->simulating = h.simulating;
    // Sound counts are not in the keyframe; those still standing belong to the tick being left and
    // are dropped, as the run's events are below.
    s->sounds = StructureSounds{0, 0, 0};
    // The step's packed copy of the beams is rebuilt from the tables.
    s->BeamsChanged();
    // The check above made sure that a train here means the keyframe holds cars, so the read
    // position stays right for the object records.
    Train* train = world.train;
    if (train) {
        memcpy(train->cars, at, sizeof train->cars);
        at += sizeof train->cars;
        train->active = h.trainActive;
        train->stepCount = h.trainStepCount;
        train->odometer = h.odometer;
        train->speed = h.speed;
        train->chuffPhase = h.chuffPhase;
        train->smokePhase = h.smokePhase;
        train->fallenCount = h.fallenCount;
        train->derailment = h.derailment;
    }
    run->started = h.runStarted;
    run->tick = h.tick;
    run->verdict = h.verdict;
    run->firstBroken = h.firstBroken;
    run->firstBrokenTick = h.firstBrokenTick;
    run->topAtVerdict = h.topAtVerdict;
    run->fallenAtStart = h.fallenAtStart;
    // The generator goes back with the rest, so the ticks run again draw the same random numbers
    // as the first time.
    run->random.value = h.randomValue;
    run->random.ownStream = h.randomOwnStream;
    run->random.own = h.random;
    run->events.Clear();

    // The objects of the state being left must go before the recorded ones are added, or both sets
    // would be in the world together.
    world.RemoveRunObjects();
    for (int32_t i = 0; i < h.objectCount; i++) {
        ObjectRecord r;
        memcpy(&r, at, sizeof r);
        // Moves on whatever the record's kind, so one that yields no object does not shift the
        // reading of those after it.
        at += sizeof r;
        WorldObject* object = nullptr;
        if (r.kind == WorldObject::kSmokePuff)
            object = new SmokePuff(&world, r.position, r.velocity, r.counter);
        else if (r.kind == WorldObject::kFallingPassenger)
            object = new FallingPassenger(&world, r.position, r.velocity, r.counter, world.sprites, r.spriteX, r.spriteY);
        if (object) world.AddObject(object);
    }
    return true;
}
