// The train: ten cars of three points on springs, rolling on the banks and the
// deck beams, driven by the locomotive, loading the deck and judging the run.
#include "world/Train.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Random.h"
#include "base/Wrap32.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Polygon.h"
#include "sim/Lanes4.h"
#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/RunEvents.h"
#include "world/World.h"
#include "world/WorldContext.h"

// Sums and products wrap (Wrap32.h): a car fallen for hours or a wild
// structure may leave the 32-bit range, which must not be undefined.

namespace {

struct CarKind {
    int32_t sprite[4];
    int32_t cargoCount;
};

const CarKind kLocomotive = {{94, 1, 33, 16}, 0};
const CarKind kTender = {{67, 4, 25, 13}, 0};
const CarKind kCarriage = {{38, 1, 28, 16}, 3};
const CarKind kWagon = {{12, 2, 25, 15}, 0};

const CarKind& KindOf(int32_t car) {
    if (car == 0) return kLocomotive;
    if (car == 1) return kTender;
    if (car <= 5) return kCarriage;
    return kWagon;
}

// Sprite x, sprite y, local x, local y, width, height of a carriage's passengers.
const int32_t kPassengers[3][6] = {
    {12, 55, 6, 7, 6, 4},
    {24, 55, 13, 7, 5, 4},
    {36, 53, 20, 7, 9, 7},
};

const int32_t kGravity = 80;
const int32_t kDrive = 160;
const int32_t kDeckLoad = 250;

}  // namespace

Train::Train(World* world) : world(world) {
    for (int32_t i = 0; i < kCarCount; i++) cars[i].cargoCount = 0;
    fallenCount = 0;
    Reset();
}

void Train::Reset() {
    speed = 0;
    // Without a structure (a failed allocation) the train stands at the origin.
    const Vec2 bankHome = world->structure ? world->structure->joints[0].homePos : Vec2{0, 0};
    for (int32_t i = 0; i < kCarCount; i++) {
        Car& car = cars[i];
        const CarKind& kind = KindOf(i);
        for (int32_t k = 0; k < 4; k++) car.sprite[k] = kind.sprite[k];
        car.cargoCount = kind.cargoCount;
        for (int32_t k = 0; k < 3; k++) {
            Cargo& cargo = car.cargo[k];
            cargo.spriteX = kPassengers[k][0];
            cargo.spriteY = kPassengers[k][1];
            cargo.localX = kPassengers[k][2];
            cargo.localY = kPassengers[k][3];
            cargo.width = kPassengers[k][4];
            cargo.height = kPassengers[k][5];
            cargo.fallen = 0;
        }
        if (i == 0) {
            car.rear.x = (int32_t)((uint32_t)((bankHome.x >> 9) - 80) << 9);
            car.rear.y = (int32_t)((uint32_t)((bankHome.y >> 9) - 3) << 9);
        } else {
            car.rear.x = WrapSub(cars[i - 1].rear.x, car.sprite[2] * 512 + 1024);
            car.rear.y = cars[i - 1].rear.y;
        }
        car.front.x = WrapAdd(car.rear.x, car.sprite[2] * 512);
        car.front.y = car.rear.y;
        // The shift of the sum is the designed midpoint, wrap and all.
        car.middle.x = WrapAdd(car.rear.x, car.front.x) >> 1;
        car.middle.y = WrapAdd(car.rear.y, car.front.y) >> 1;
        car.rearVel = car.middleVel = car.frontVel = Vec2{0, 0};
        car.coupled = 1;
        car.rearOff = car.middleOff = car.frontOff = 0;
        car.splashed = 0;
    }
    stepCount = 0;
    active = 0;
    derailment = Derailment{-1, {0, 0}, 0, 0};
    UpdateAxes();
}

void Train::Start() {
    active = 1;
    if (events) events->whistle = 1;
}

// Each car's axis (rear to front) and up vector in pixels at zoom 0, as the
// view at zoom 0 gives them: what places the smoke and the passengers.
void Train::UpdateAxes() {
    for (int32_t i = 0; i < kCarCount; i++) {
        Car& car = cars[i];
        const int32_t width = car.sprite[2], height = car.sprite[3];
        const Vec2 axis = {WrapSub(car.front.x >> 9, car.rear.x >> 9), WrapSub(car.front.y >> 9, car.rear.y >> 9)};
        car.axis = axis;
        car.up = width == 0 ? Vec2{0, 0}
                            : Vec2{WrapDiv(WrapMul(height, axis.y), width), WrapSub(0, WrapDiv(WrapMul(height, axis.x), width))};
    }
}

// The beams the train may ride, in beam order, with the span of x each
// covers: every test of the deck search that does not depend on the point.
// Gathered within one train step (joints do not move in it) only as far
// into the beams as some point's search has needed.
struct RailDecks {
    uint16_t beam[Structure::kMaxBeams];
    alignas(16) int32_t left[Structure::kMaxBeams];
    alignas(16) int32_t right[Structure::kMaxBeams];
    uint32_t count;
    uint32_t scanned;   // beams before this one are gathered when decks
};

namespace {

// A beam the train can ride with these ends, wherever the point is.
bool IsDeck(const Structure& structure, const Beam& beam, uint32_t jointCount, Vec2 j0) {
    // A failed beam carries nothing, the train included.
    if (beam.broken) return false;
    if (beam.material >= 3 || !structure.materials[beam.material].compressible) return false;
    if (beam.jointA >= jointCount || beam.jointB >= jointCount) return false;
    const Vec2 A = structure.joints[beam.jointA].pos;
    const Vec2 B = structure.joints[beam.jointB].pos;
    // Ends at one x make a vertical beam, not a deck; it would divide by zero.
    if (A.x == B.x) return false;
    int32_t rise = WrapSub(B.y, A.y);
    if (rise < -4096 || rise > 4096) return false;
    int32_t level = WrapSub(A.y, j0.y);
    if (level < -4096 || level > 4096) return false;
    return true;
}

bool Covers(const Structure& structure, const Beam& beam, int32_t x) {
    const int32_t ax = structure.joints[beam.jointA].pos.x, bx = structure.joints[beam.jointB].pos.x;
    return ax < bx ? (x >= ax && x <= bx) : (x >= bx && x <= ax);
}

// The first gathered deck whose span holds x, or decks->count.
uint32_t FirstCovering(const RailDecks& decks, int32_t x) {
    uint32_t k = 0;
#if defined(__SSE2__)
    // Four spans at a time; the lowest lane that holds x is the first.
    const __m128i at = _mm_set1_epi32(x);
    for (; k + 4 <= decks.count; k += 4) {
        const __m128i left = _mm_load_si128((const __m128i*)&decks.left[k]);
        const __m128i right = _mm_load_si128((const __m128i*)&decks.right[k]);
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(left, at), _mm_cmpgt_epi32(at, right));
        const int32_t inside = _mm_movemask_ps(_mm_castsi128_ps(outside)) ^ 0xF;
        if (inside) return k + (uint32_t)__builtin_ctz((uint32_t)inside);
    }
#endif
    for (; k < decks.count; k++) {
        if (x >= decks.left[k] && x <= decks.right[k]) return k;
    }
    return decks.count;
}

}  // namespace

bool Train::RailHeight(Vec2 p, int32_t* height) { return RailHeightAmong(nullptr, p, height); }

// The first deck in beam order whose span holds x: among those gathered,
// else among the beams not yet looked at (gathering them as it goes).
static const Beam* FindDeck(const Structure& structure, RailDecks* decks, int32_t x) {
    uint32_t beamCount = structure.beamCount;
    if (beamCount > (uint32_t)Structure::kMaxBeams) beamCount = Structure::kMaxBeams;
    uint32_t jointCount = structure.jointCount;
    if (jointCount > (uint32_t)Structure::kMaxJoints) jointCount = Structure::kMaxJoints;
    const Vec2 j0 = structure.joints[0].pos;

    if (decks) {
        const uint32_t k = FirstCovering(*decks, x);
        if (k < decks->count) return &structure.beams[decks->beam[k]];
    }
    for (uint32_t i = decks ? decks->scanned : 0; i < beamCount; i++) {
        const Beam& beam = structure.beams[i];
        if (decks) decks->scanned = i + 1;
        if (!IsDeck(structure, beam, jointCount, j0)) continue;
        if (decks) {
            const int32_t ax = structure.joints[beam.jointA].pos.x, bx = structure.joints[beam.jointB].pos.x;
            decks->beam[decks->count] = (uint16_t)i;
            decks->left[decks->count] = ax < bx ? ax : bx;
            decks->right[decks->count] = ax < bx ? bx : ax;
            decks->count++;
        }
        if (Covers(structure, beam, x)) return &beam;
    }
    return nullptr;
}

// Whether x lies under a beam that carried the rails as built (a deck by
// its home positions) and, still whole, now lies lower there than it was
// built: the deck sagged below the rails, rather than there being no deck.
// A deck beam that no longer spans x but did as built (it swung down or
// hangs) counts when its middle is lower than it was built.
static bool OverSunkDeck(const Structure& structure, int32_t x) {
    uint32_t beamCount = structure.beamCount;
    if (beamCount > (uint32_t)Structure::kMaxBeams) beamCount = Structure::kMaxBeams;
    uint32_t jointCount = structure.jointCount;
    if (jointCount > (uint32_t)Structure::kMaxJoints) jointCount = Structure::kMaxJoints;
    if (jointCount == 0) return false;
    const Vec2 bankHome = structure.joints[0].homePos;
    for (uint32_t i = 0; i < beamCount; i++) {
        const Beam& beam = structure.beams[i];
        if (beam.broken || beam.material >= 3 || !structure.materials[beam.material].compressible) continue;
        if (beam.jointA >= jointCount || beam.jointB >= jointCount) continue;
        const Vec2 A = structure.joints[beam.jointA].pos, B = structure.joints[beam.jointB].pos;
        const Vec2 A0 = structure.joints[beam.jointA].homePos, B0 = structure.joints[beam.jointB].homePos;
        if (A0.x == B0.x) continue;
        const int64_t rise0 = (int64_t)B0.y - A0.y, level0 = (int64_t)A0.y - bankHome.y;
        if (rise0 < -4096 || rise0 > 4096 || level0 < -4096 || level0 > 4096) continue;
        const bool spansNow = A.x != B.x && Covers(structure, beam, x);
        const bool spannedAsBuilt = A0.x < B0.x ? (x >= A0.x && x <= B0.x) : (x >= B0.x && x <= A0.x);
        if (spansNow) {
            const int64_t now = (int64_t)A.y + ((int64_t)B.y - A.y) * ((int64_t)x - A.x) / ((int64_t)B.x - A.x);
            const int64_t built = (int64_t)A0.y + rise0 * ((int64_t)x - A0.x) / ((int64_t)B0.x - A0.x);
            if (now > built) return true;
        } else if (spannedAsBuilt && (int64_t)A.y + B.y > (int64_t)A0.y + B0.y) {
            return true;
        }
    }
    return false;
}

bool Train::RailHeightAmong(RailDecks* decks, Vec2 p, int32_t* height) {
    Structure* structure = world->structure;
    if (!structure) return false;
    const Vec2 j0 = structure->joints[0].pos;
    const Vec2 j1 = structure->joints[1].pos;
    if (p.x < j0.x) {
        *height = WrapSub(j0.y, 1024);
        return true;
    }
    if (p.x > j1.x) {
        *height = WrapSub(j1.y, 1024);
        return true;
    }
    const Beam* found = FindDeck(*structure, decks, p.x);
    if (!found) return false;

    Joint& a = structure->joints[found->jointA];
    Joint& b = structure->joints[found->jointB];
    const Vec2 A = a.pos;
    const Vec2 B = b.pos;
    int32_t rise = WrapSub(B.y, A.y);
    int32_t run = WrapSub(B.x, A.x);
    int32_t along = WrapSub(p.x, A.x);
    int32_t h = WrapSub(WrapAdd(A.y, WrapDiv(WrapMul(rise, along), run)), 1536);
    *height = h;
    int32_t gap = WrapSub(h, p.y);
    if (active && gap > -1024 && gap < 1024) {
        int32_t w = WrapDiv(WrapMul(along, kDeckLoad), run);
        a.vel.y = WrapAdd(a.vel.y, w);
        b.vel.y = WrapAdd(b.vel.y, kDeckLoad - w);
    }
    return true;
}

namespace {

// Truncating divisions n / d of count pairs, as WrapDiv (a deck's run, the
// divisor, is never 0): four at a time where the processor can (Lanes4.h),
// else one by one.
void Quotients(const int32_t* n, const int32_t* d, int32_t* q, int32_t count) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128((__m128i*)(q + i), Divide4(_mm_loadu_si128((const __m128i*)(n + i)),
                                                    _mm_loadu_si128((const __m128i*)(d + i))));
    }
#endif
    for (; i < count; i++) q[i] = WrapDiv(n[i], d[i]);
}

}  // namespace

void Train::RailHeightsAmong(RailDecks& decks, const Vec2* points, int32_t count, int32_t* heights, uint8_t* supported) {
    Structure* structure = world->structure;
    for (int32_t k = 0; k < count; k++) supported[k] = 0;
    if (!structure || count > kRailPoints) return;
    const Vec2 j0 = structure->joints[0].pos;
    const Vec2 j1 = structure->joints[1].pos;

    // The points over a deck, with what their heights and loads divide.
    int32_t which[kRailPoints], riseAlong[kRailPoints] = {}, run[kRailPoints] = {}, loadAlong[kRailPoints] = {};
    const Beam* deck[kRailPoints];
    int32_t decked = 0;
    for (int32_t k = 0; k < count; k++) {
        const Vec2 p = points[k];
        if (p.x < j0.x || p.x > j1.x) {
            heights[k] = WrapSub(p.x < j0.x ? j0.y : j1.y, 1024);
            supported[k] = 1;
            continue;
        }
        const Beam* found = FindDeck(*structure, &decks, p.x);
        if (!found) continue;
        const Vec2 A = structure->joints[found->jointA].pos;
        const Vec2 B = structure->joints[found->jointB].pos;
        which[decked] = k;
        deck[decked] = found;
        const int32_t along = WrapSub(p.x, A.x);
        run[decked] = WrapSub(B.x, A.x);
        riseAlong[decked] = WrapMul(WrapSub(B.y, A.y), along);
        loadAlong[decked] = WrapMul(along, kDeckLoad);
        decked++;
    }
    int32_t climb[kRailPoints], share[kRailPoints];
    Quotients(riseAlong, run, climb, decked);
    Quotients(loadAlong, run, share, decked);

    for (int32_t m = 0; m < decked; m++) {
        const int32_t k = which[m];
        Joint& a = structure->joints[deck[m]->jointA];
        Joint& b = structure->joints[deck[m]->jointB];
        const int32_t h = WrapSub(WrapAdd(a.pos.y, climb[m]), 1536);
        heights[k] = h;
        supported[k] = 1;
        const int32_t gap = WrapSub(h, points[k].y);
        if (active && gap > -1024 && gap < 1024) {
            a.vel.y = WrapAdd(a.vel.y, share[m]);
            b.vel.y = WrapAdd(b.vel.y, kDeckLoad - share[m]);
        }
    }
}

// The rail push of one point: below its rail it is lifted back with a
// damped spring, and the locomotive drives or brakes on it. Returns false
// when the point is (or now goes) off the rails.
// The rail was looked up first: a point still on a deck loads it even if
// already off.
static bool RollOnRail(Train& train, bool supported, int32_t h, int32_t car, Vec2 point, Vec2& velocity, uint8_t& off) {
    if (!supported || off) {
        off = 1;
        return false;
    }
    if (point.y > h) {
        int32_t depth = WrapSub(h, point.y);
        int32_t pushed = WrapAdd(velocity.y, depth);
        velocity.y = WrapSub(pushed, WrapAdd(pushed, 16) >> 5);
        if (car == 0) {
            if (train.active)
                velocity.x = WrapAdd(velocity.x, kDrive);
            else
                velocity.x -= velocity.x >> 5;
        }
    }
    return true;
}

// A passenger of a derailed carriage may tumble out.
static void FallPassenger(Train& train, Car& car) {
    if (car.cargoCount <= 0) return;
    int32_t count = car.cargoCount > 3 ? 3 : car.cargoCount;
    int32_t k = train.random ? train.random->Range(0, count) : 0;
    if (k < 0 || k >= count) return;
    Cargo& cargo = car.cargo[k];
    if (cargo.fallen) return;
    cargo.fallen = 1;
    train.fallenCount++;
    Vec2 position = {WrapAdd(car.rear.x, cargo.localX * 512), WrapSub(WrapAdd(car.rear.y, cargo.localY * 512), cargo.height * 512)};
    Vec2 velocity = {WrapAdd(WrapAdd(car.rearVel.x, car.middleVel.x), car.frontVel.x) / 3,
                     WrapAdd(WrapAdd(car.rearVel.y, car.middleVel.y), car.frontVel.y) / 3};
    if (train.events) train.events->AddPassenger(position, velocity, cargo.spriteX);
}

// Pulls two points toward a given separation; the force on each is the
// length error times the offset, both in 1/32 pixel.
static inline void Pull(Vec2& toward, Vec2& back, int32_t a, int32_t dx, int32_t dy) {
    toward.x = WrapAdd(toward.x, WrapMul(a, dx));
    toward.y = WrapAdd(toward.y, WrapMul(a, dy));
    back.x = WrapSub(back.x, WrapMul(a, dx));
    back.y = WrapSub(back.y, WrapMul(a, dy));
}

static inline int32_t Offset(int32_t to, int32_t from) { return WrapAdd(WrapSub(to, from), 8) >> 4; }

static const int32_t kSprings = 3 * Train::kSimulatedCars;

// The springs of each simulated car, three apiece: rear to middle, middle
// to front, front to the rear of the car ahead (the locomotive's measures
// nothing and is never used). Offsets in 1/32 pixel and their lengths, four
// lengths at a time for the game, one by one for the plain step.
static void MeasureSprings(const Car* cars, bool together, int32_t* x, int32_t* y, int32_t* length) {
    for (int32_t i = 0; i < Train::kSimulatedCars; i++) {
        const Car& car = cars[i];
        const Vec2 ahead = i > 0 ? cars[i - 1].rear : car.front;
        x[3 * i] = Offset(car.middle.x, car.rear.x);
        y[3 * i] = Offset(car.middle.y, car.rear.y);
        x[3 * i + 1] = Offset(car.front.x, car.middle.x);
        y[3 * i + 1] = Offset(car.front.y, car.middle.y);
        x[3 * i + 2] = Offset(ahead.x, car.front.x);
        y[3 * i + 2] = Offset(ahead.y, car.front.y);
    }
    if (together) {
        MathTables::FloatLengths(x, y, length, kSprings);
    } else {
        for (int32_t k = 0; k < kSprings; k++) length[k] = MathTables::FloatLength(x[k], y[k]);
    }
}

void Train::Step() {
    RailDecks decks;
    decks.count = 0;
    decks.scanned = 0;
    Advance(&decks);
}

void Train::StepReference() { Advance(nullptr); }

void Train::Advance(RailDecks* decks) {
    stepCount = WrapAdd(stepCount, 1);

    // Chuff: faster as the train speeds up.
    if (speed > 1024 && !cars[0].splashed) {
        chuffPhase += (speed >> 11) + 4;
        if (chuffPhase > 1023) {
            chuffPhase = 0;
            if (events) events->chuffs++;
        }
    }

    smokePhase = WrapAdd(smokePhase, (speed >> 9) + 2);   // keeps counting after a splash
    if (smokePhase > 256 && !cars[0].splashed) {
        smokePhase = 0;
        if (events) events->AddPuff(CarPoint(0, 27, 16));
    }

    int32_t decayed = speed - (speed >> 6);
    int32_t driven = WrapAdd(cars[0].middleVel.x, 4) >> 3;
    speed = decayed > driven ? decayed : driven;
    if (speed > 1024) odometer = WrapAdd(odometer, (speed + 128) >> 8);

    // The points stay where they are until every car has been pushed, so the
    // springs are all measured first.
    int32_t springX[kSprings], springY[kSprings], springLength[kSprings];
    MeasureSprings(cars, decks != nullptr, springX, springY, springLength);

    // The game's step looks up every point's rail before any car is pushed,
    // as it measures the springs: the loop moves no point, and the deck
    // loads only add to the joints' velocities, which the train never reads.
    int32_t railHeight[kRailPoints] = {};
    uint8_t onRail[kRailPoints] = {};
    if (decks) {
        Vec2 points[kRailPoints];
        for (int32_t i = 0; i < kSimulatedCars; i++) {
            points[3 * i] = cars[i].rear;
            points[3 * i + 1] = cars[i].middle;
            points[3 * i + 2] = cars[i].front;
        }
        RailHeightsAmong(*decks, points, kRailPoints, railHeight, onRail);
    }

    const int32_t waterLevel = world->map ? world->map->waterLevel : 0;
    bool lost = false;
    for (int32_t i = 0; i < kSimulatedCars; i++) {
        Car& car = cars[i];
        if (car.middle.y > waterLevel && !car.splashed) {
            car.splashed = 1;
            if (events) events->splashes++;
        }

        car.rearVel.y = WrapAdd(car.rearVel.y, kGravity);
        car.middleVel.y = WrapAdd(car.middleVel.y, kGravity);
        car.frontVel.y = WrapAdd(car.frontVel.y, kGravity);

        int32_t h[3] = {railHeight[3 * i], railHeight[3 * i + 1], railHeight[3 * i + 2]};
        bool on[3] = {onRail[3 * i] != 0, onRail[3 * i + 1] != 0, onRail[3 * i + 2] != 0};
        if (!decks) on[0] = RailHeightAmong(nullptr, car.rear, &h[0]);
        if (!RollOnRail(*this, on[0], h[0], i, car.rear, car.rearVel, car.rearOff)) lost = true;
        if (!decks) on[1] = RailHeightAmong(nullptr, car.middle, &h[1]);
        const uint8_t middleWasOff = car.middleOff;
        if (!RollOnRail(*this, on[1], h[1], i, car.middle, car.middleVel, car.middleOff)) {
            lost = true;
            if ((stepCount & 31) == 0) FallPassenger(*this, car);
        }
        // The structure's joints stand still during the train's step: the
        // deck looked at is the one the rail was looked up on.
        if (!middleWasOff && car.middleOff && derailment.car < 0 && world->structure) {
            const bool sunk = OverSunkDeck(*world->structure, car.middle.x);
            derailment = Derailment{i, car.middle, stepCount, (uint8_t)(sunk ? 1 : 0)};
        }
        if (!decks) on[2] = RailHeightAmong(nullptr, car.front, &h[2]);
        if (RollOnRail(*this, on[2], h[2], i, car.front, car.frontVel, car.frontOff)) {
            if (lost) car.frontVel.x -= WrapAdd(car.frontVel.x, 32) >> 6;
        }

        // Tipping over.
        if (car.middleOff) {
            int32_t tilt = WrapSub(car.rear.y, car.front.y);
            if (tilt > 4096 || tilt < -4096) {
                car.rearOff = 1;
                car.frontOff = 1;
            }
        }
        // Both pushes act on the rear point, as designed.
        if (car.middleOff) {
            if (!car.rearOff) car.rearVel.x = WrapAdd(car.rearVel.x, 80);
            if (!car.frontOff) car.rearVel.x = WrapSub(car.rearVel.x, 80);
        }

        // Straightening.
        int32_t d = Offset(car.middle.x, car.rear.x);
        int32_t e = Offset(car.middle.y, car.rear.y);
        car.rearVel.x = WrapSub(car.rearVel.x, d);
        car.rearVel.y = WrapSub(car.rearVel.y, e);
        car.frontVel.x = WrapAdd(car.frontVel.x, d);
        car.frontVel.y = WrapAdd(car.frontVel.y, e);

        const int32_t halfLength = car.sprite[2] * 16;
        Pull(car.rearVel, car.middleVel, WrapSub(springLength[3 * i], halfLength), springX[3 * i], springY[3 * i]);
        Pull(car.middleVel, car.frontVel, WrapSub(springLength[3 * i + 1], halfLength), springX[3 * i + 1],
             springY[3 * i + 1]);

        if (i > 0 && car.coupled) {
            Car& ahead = cars[i - 1];
            const int32_t dx = springX[3 * i + 2], dy = springY[3 * i + 2];
            int32_t c = WrapSub(springLength[3 * i + 2], 64);
            Pull(car.frontVel, ahead.rearVel, c, dx, dy);
            if ((car.middleOff || ahead.middleOff) && (dy > 32 || dy < -32 || c > 10)) car.coupled = 0;
        }
    }

    for (int32_t i = 0; i < kCarCount; i++) {
        Car& car = cars[i];
        Vec2* points[3] = {&car.rear, &car.middle, &car.front};
        const Vec2* velocities[3] = {&car.rearVel, &car.middleVel, &car.frontVel};
        for (int32_t k = 0; k < 3; k++) {
            points[k]->x = WrapAdd(points[k]->x, WrapAdd(velocities[k]->x, 256) >> 9);
            points[k]->y = WrapAdd(points[k]->y, WrapAdd(velocities[k]->y, 256) >> 9);
        }
    }

    if ((stepCount & 7) == 0) {
        for (int32_t i = 0; i < kCarCount; i++) {
            Vec2* velocities[3] = {&cars[i].rearVel, &cars[i].middleVel, &cars[i].frontVel};
            for (int32_t k = 0; k < 3; k++) {
                velocities[k]->x -= WrapAdd(velocities[k]->x, 128) >> 8;
                velocities[k]->y -= WrapAdd(velocities[k]->y, 128) >> 8;
            }
        }
    }
    UpdateAxes();
}

void Train::Draw() {
    WorldContext* game = world->application;
    Bitmap* sheet = world->sprites;
    const int32_t zoom = world->zoom;
    // The locomotive cycles through four pictures 18 pixels apart as it runs.
    cars[0].sprite[1] = (int32_t)(((uint32_t)WrapSub(0, odometer) >> 8) & 3) * 18 + 1;

    for (int32_t i = 0; i < kCarCount; i++) {
        Car& car = cars[i];
        const int32_t sx = car.sprite[0], sy = car.sprite[1], width = car.sprite[2], height = car.sprite[3];
        Vec2 a = world->WorldToScreen(car.rear);
        Vec2 b = world->WorldToScreen(car.front);
        Vec2 axis = {WrapSub(b.x, a.x), WrapSub(b.y, a.y)};
        Vec2 up = {WrapDiv(WrapMul(height, axis.y), width), WrapSub(0, WrapDiv(WrapMul(height, axis.x), width))};

        if (sheet && !sheet->IsEmpty() && game->BackSurface()) {
            PolygonVertex corners[4] = {
                {WrapAdd(a.x, up.x), WrapAdd(a.y, up.y), 0, sx, sy},
                {WrapAdd(b.x, up.x), WrapAdd(b.y, up.y), 0, sx + width, sy},
                {b.x, b.y, 0, sx + width, sy + height},
                {a.x, a.y, 0, sx, sy + height},
            };
            DrawTexturedPolygon(*game->BackSurface(), TexturedSpan128, *sheet, corners, 4);
        }

        // The passengers ride the axes the step left (CarPoint), whatever the zoom.
        if (!sheet) continue;
        int32_t frame = (stepCount >> 5) & 3;
        if (frame == 3) frame = 1;
        for (int32_t k = 0; k < car.cargoCount && k < 3; k++) {
            const Cargo& cargo = car.cargo[k];
            if (cargo.fallen) continue;
            Vec2 p = world->WorldToScreen(CarPoint(i, cargo.localX, cargo.localY));
            const int32_t srcY = cargo.spriteY + 12 * frame;
            if (zoom == 0)
                Blit(*sheet, p.x, p.y - cargo.height - 1, cargo.spriteX, srcY, cargo.width, cargo.height);
            else if (zoom < 0)
                BlitDouble(*sheet, p.x, p.y - 2 * cargo.height - 2, cargo.spriteX, srcY, cargo.width, cargo.height);
            else
                BlitHalf(*sheet, p.x, p.y - ((cargo.height + 1) >> 1), cargo.spriteX, srcY, cargo.width, cargo.height);
        }
    }
}

bool Train::HasPassed() const {
    if (HasFailed()) return false;
    if (!world->structure) return false;
    const int32_t finish = WrapAdd(world->structure->joints[1].homePos.x, 20480);
    return cars[kSimulatedCars - 1].rear.x > finish;
}

bool Train::HasFailed() const {
    for (int32_t i = 0; i < kCarCount; i++)
        if (cars[i].middleOff) return true;
    return false;
}

Vec2 Train::CarPoint(int32_t car, int32_t localX, int32_t localY) const {
    if (car < 0 || car >= kCarCount) return Vec2{0, 0};
    const Car& c = cars[car];
    const int32_t width = c.sprite[2], height = c.sprite[3];
    if (width == 0 || height == 0) return c.rear;
    const int32_t along = WrapMul(localX, 512), across = WrapMul(localY, 512);
    return Vec2{WrapAdd(WrapAdd(c.rear.x, WrapDiv(WrapMul(c.axis.x, along), width)), WrapDiv(WrapMul(c.up.x, across), height)),
                WrapAdd(WrapAdd(c.rear.y, WrapDiv(WrapMul(c.axis.y, along), width)), WrapDiv(WrapMul(c.up.y, across), height))};
}
