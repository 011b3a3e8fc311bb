// Scenery and effect objects and their list: birds, the boat, water sprites,
// smoke puffs and falling passengers, all drawn from the world's "Train.tga".
#include "world/WorldObject.h"

#include "base/Random.h"
#include "base/Wrap32.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Polygon.h"
#include "graphics/Surface.h"
#include "sim/MathTables.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/WorldContext.h"

namespace {

// Without an application or back surface the width is 0, so scenery entering from the right then
// starts just right of screen column 0.
int32_t SurfaceWidth(World* world) {
    Surface* surface = world->application ? world->application->BackSurface() : nullptr;
    return surface ? surface->width : 0;
}

// World y grows downwards, so the scenery subtracts from this level to stand above the water and
// adds to it to lie below. It is 0 while no map is loaded.
int32_t WaterLevel(World* world) { return world->map ? world->map->waterLevel : 0; }

// The picture with its top-left corner at (x, y) at zoom 0; (halfX, halfY)
// when zoomed out and (doubleX, doubleY) when zoomed in carry each kind's centring.
void DrawByZoom(World* world, Vec2 at, Vec2 halfAt, Vec2 doubleAt, int32_t sx, int32_t sy, int32_t width, int32_t height) {
    // The sign of the zoom picks one of the three positions. The source rectangle is the same in
    // all three cases, given in sheet pixels, and the blitters do the scaling.
    Bitmap* sheet = world->sprites;
    if (!sheet) return;
    if (world->zoom == 0)
        Blit(*sheet, at.x, at.y, sx, sy, width, height);
    else if (world->zoom > 0)
        BlitHalf(*sheet, halfAt.x, halfAt.y, sx, sy, width, height);
    else
        BlitDouble(*sheet, doubleAt.x, doubleAt.y, sx, sy, width, height);
}

// Wing beats and similar: frames 0, 1, 2, 1, ...
int32_t PingPong(int32_t counter) {
    // The mask also keeps the frame in range once the counter has gone negative.
    int32_t frame = counter & 3;
    return frame == 3 ? 1 : frame;
}

}  // namespace

// A null world is allowed and means there is no list to leave.
WorldObject::~WorldObject() {
    if (world) world->RemoveObject(this);
}

// ObjectList

ObjectList::ObjectList(int32_t capacity) {
    // If the allocation fails, capacity stays 0 and the first Add tries to grow the list again.
    if (capacity > 0) {
        items = (WorldObject**)HeapAlloc((size_t)capacity * sizeof(WorldObject*));
        if (items) this->capacity = capacity;
    }
}

ObjectList::~ObjectList() {
    HeapFree(items);
    items = nullptr;
    capacity = count = 0;
}

// Adding an object twice has no effect, so the list holds one entry for it.
void ObjectList::Add(WorldObject* object) {
    for (int32_t i = 0; i < count; i++)
        if (items[i] == object) return;
    if (count >= capacity) Resize(capacity + 50);
    if (count >= capacity) return;   // no room could be made
    items[count++] = object;
}

// Closes the gaps in place and keeps the order; an object not in the list changes nothing. Later
// entries move down one index, so a loop that updates objects by rising index must allow for one
// that deletes itself, or it skips its successor.
void ObjectList::Remove(WorldObject* object) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; i++)
        if (items[i] != object) items[kept++] = items[i];
    count = kept;
}

// Shrinking below count drops the tail entries without destroying their objects: with 60 objects
// and n of 50, the last ten are merely forgotten.
void ObjectList::Resize(int32_t n) {
    if (n <= 0) {
        HeapFree(items);
        items = nullptr;
        capacity = count = 0;
        return;
    }
    WorldObject** grown = (WorldObject**)HeapAlloc((size_t)n * sizeof(WorldObject*));
    if (!grown) return;   // the old list stays as it was
    int32_t kept = count < n ? count : n;
    for (int32_t i = 0; i < kept; i++) grown[i] = items[i];
    HeapFree(items);
    items = grown;
    capacity = n;
    count = kept;
}

void ObjectList::DestroyAll() {
    // Each destructor removes its object from its world's list; an object of
    // another world (or none) is taken out here so the walk always ends.
    while (count > 0) {
        WorldObject* object = items[count - 1];
        delete object;
        // The object is already gone here; its pointer serves only for comparison and must not be
        // followed.
        Remove(object);
    }
    count = 0;
}

// Bird

Bird::Bird(World* world) : WorldObject(world) { Respawn(); }

// Birds start 5 to 80 pixels outside the screen edge they fly in from. That stays inside the 100
// pixel limit in Update, so a fresh bird is not respawned straight away.
void Bird::Respawn() {
    const int32_t w = SurfaceWidth(world);
    int32_t x = -world->RandomRange(5, 80);
    movingRight = world->RandomRange(0, 100) > 50;
    wingCounter = 0;
    spriteX = 88;
    spriteY = 76;
    if (!movingRight) {
        spriteX = 3;
        spriteY = 61;
        x = w + world->RandomRange(5, 80);
    }
    // The three wing frames lie 7 rows apart, so the second kind begins 3 * 7 = 21 rows further
    // down.
    if (world->RandomRange(0, 100) > 50) spriteY += 21;   // the second kind of bird
    // The conversion is wanted for x alone; y is replaced by a height above the water.
    position = world->ScreenToWorld(Vec2{x, 0});
    position.y = WrapSub(WaterLevel(world), world->RandomRange(32, 240) * 16);
}

void Bird::Update() {
    position.x = WrapAdd(position.x, movingRight ? 512 : -512);
    wingCounter++;
    const int32_t x = world->WorldToScreen(position).x;
    if (x < -100 || x > SurfaceWidth(world) + 100) Respawn();
}

void Bird::Draw() {
    Vec2 p = world->WorldToScreen(position);
    // Each wing frame lasts four updates: a counter of 13 gives 13 >> 2 = 3, which is frame 1,
    // drawn from spriteY + 7.
    DrawByZoom(world, p, p, p, spriteX, spriteY + 7 * PingPong(wingCounter >> 2), 6, 6);
}

// Boat

Boat::Boat(World* world) : WorldObject(world) {
    // Respawn must come first: it sets the direction and height that are kept, and also an x that
    // the next line replaces. The shift is done unsigned because the random number may be
    // negative.
    Respawn();
    // The first boat may stand anywhere across the first 500 pixels.
    position.x = (int32_t)((uint32_t)world->RandomRange(-100, 400) << 9);
}

void Boat::Respawn() {
    const int32_t w = SurfaceWidth(world);
    int32_t x = -world->RandomRange(5, 80);
    movingRight = world->RandomRange(0, 100) > 50;
    if (!movingRight) x = w + world->RandomRange(5, 80);
    position = world->ScreenToWorld(Vec2{x, 0});
    position.y = WrapSub(WaterLevel(world), world->RandomRange(120, 400) * 16);
}

// A boat covers 32 units an update, a sixteenth of a bird's speed.
void Boat::Update() {
    position.x = WrapAdd(position.x, movingRight ? 32 : -32);
    const int32_t x = world->WorldToScreen(position).x;
    if (x < -100 || x > SurfaceWidth(world) + 100) Respawn();
}

void Boat::Draw() {
    Vec2 p = world->WorldToScreen(position);
    DrawByZoom(world, p, p, p, 0, 20, 25, 29);
}

// WaterSprite

WaterSprite::WaterSprite(World* world) : WorldObject(world) {}

// The constructor does not call this, unlike those of the bird and boat. Until it runs, the sprite
// stays at its default position and sheet corner.
void WaterSprite::Respawn() {
    const int32_t w = SurfaceWidth(world);
    int32_t x = world->RandomRange(-5, -180);
    movingRight = 1;
    spriteX = 1;
    spriteY = 56;
    if (world->RandomRange(0, 100) <= 50) {
        x = w + world->RandomRange(5, 180);
        movingRight = 0;
        spriteX = 7;
    }
    counter = 0;
    position = world->ScreenToWorld(Vec2{x, 0});
    position.y = WrapAdd(WaterLevel(world), world->RandomRange(2, 12) * 16);
}

void WaterSprite::Update() {
    position.x = WrapAdd(position.x, movingRight ? 512 : -512);
    counter++;
    const int32_t x = world->WorldToScreen(position).x;
    // The limit is wider than the bird's because these sprites start up to 180 pixels outside the
    // screen.
    if (x < -200 || x > SurfaceWidth(world) + 200) Respawn();
}

void WaterSprite::DrawOnWater() {
    Vec2 p = world->WorldToScreen(position);
    DrawByZoom(world, p, p, p, spriteX, spriteY, 4, 4);
}

// SmokePuff

SmokePuff::SmokePuff(World* world, Vec2 position, Random* stream) : WorldObject(world), position(position) {
    kind = kSmokePuff;
    // Sideways drift is drawn before the rise; swapping the two would change what a given random
    // stream produces.
    velocity.x = stream ? stream->Range(-48, 48) : world->RandomRange(-48, 48);
    velocity.y = stream ? stream->Range(-256, -512) : world->RandomRange(-256, -512);   // rising
    age = 0;
}

SmokePuff::SmokePuff(World* world, Vec2 position, Vec2 velocity, int32_t age)
    : WorldObject(world), position(position), velocity(velocity), age(age) {
    kind = kSmokePuff;
}

void SmokePuff::Update() {
    // Takes off about a thirty-second, rounded to nearest: 48 loses (48 + 16) >> 5 = 2. Speeds
    // from -16 to 15 lose nothing, so a puff may keep a slight drift.
    velocity.x -= (velocity.x + 16) >> 5;
    velocity.y -= (velocity.y + 16) >> 5;
    position.x = WrapAdd(position.x, velocity.x);
    position.y = WrapAdd(position.y, velocity.y);
    age++;
    // Must stay the last statement, since no member may be touched afterwards. A puff starting at
    // age 0 goes on its 128th update.
    if (age > 127) delete this;   // leaves the world's list at once
}

void SmokePuff::Draw() {
    Vec2 p = world->WorldToScreen(position);
    // The offsets are half the drawn size, centring the puff on its position. Eight pictures last
    // 16 updates each, in two columns of four: age 100 gives column 1, row 2, so the sheet corner
    // is (108, 96).
    DrawByZoom(world, Vec2{p.x - 6, p.y - 6}, Vec2{p.x - 3, p.y - 3}, Vec2{p.x - 12, p.y - 12}, (age / 64) * 12 + 96,
               ((age >> 4) & 3) * 12 + 72, 12, 12);
}

// FallingPassenger

FallingPassenger::FallingPassenger(World* world, Vec2 position, Vec2 velocity, Bitmap* sheet, int32_t spriteX,
                                   int32_t spriteY, Random* stream)
    : WorldObject(world), position(position), spriteX(spriteX), spriteY(spriteY), sheet(sheet) {
    kind = kFallingPassenger;
    angle = stream ? stream->Range(0, 1024) : world->RandomRange(0, 1024);
    // The incoming velocity is cut to a sixty-fourth before the random toss is added. The keyframe
    // constructor takes its velocity unscaled, as this member already holds it.
    this->velocity.x = (velocity.x >> 6) + (stream ? stream->Range(-256, 256) : world->RandomRange(-256, 256));
    this->velocity.y = (velocity.y >> 6) + (stream ? stream->Range(0, -512) : world->RandomRange(0, -512));
}

FallingPassenger::FallingPassenger(World* world, Vec2 position, Vec2 velocity, int32_t angle, Bitmap* sheet,
                                   int32_t spriteX, int32_t spriteY)
    : WorldObject(world), position(position), spriteX(spriteX), spriteY(spriteY), velocity(velocity), angle(angle),
      sheet(sheet) {
    kind = kFallingPassenger;
}

void FallingPassenger::Update() {
    position.x = WrapAdd(position.x, velocity.x);
    position.y = WrapAdd(position.y, velocity.y);
    angle += 8;
    // The shift rounds down, so drag differs by direction: 0 to 255 is left alone, while -1 to
    // -256 gains 1 an update until it reaches 0.
    velocity.x -= velocity.x >> 8;
    // Gravity applies after the move, so it shows from the next update. An upward speed of 512 is
    // used up in 8 updates.
    velocity.y += 64;
    if (position.y > 204800) delete this;   // out of the world: leaves the list at once
}

void FallingPassenger::Draw() {
    WorldContext* game = world->application;
    if (!sheet || sheet->IsEmpty() || !game || !game->BackSurface() || !game->Tables()) return;
    Vec2 p = world->WorldToScreen(position);
    // Sine and cosine give one corner offset, and the others are that offset turned by quarter
    // turns. The passenger therefore spins about its position, which is the square's centre.
    const int32_t s = game->Tables()->Sine(angle) >> 7;
    const int32_t c = game->Tables()->Cosine(angle) >> 7;
    const int32_t u = spriteX, v = spriteY;
    // The square keeps its size at every zoom.
    PolygonVertex corners[4] = {
        {p.x + s, p.y + c, 0, u + 12, v},
        {p.x - c, p.y + s, 0, u, v},
        {p.x - s, p.y - c, 0, u, v + 12},
        {p.x + c, p.y - s, 0, u + 12, v + 12},
    };
    DrawTexturedPolygon(*game->BackSurface(), TexturedSpan128, *sheet, corners, 4);
}
