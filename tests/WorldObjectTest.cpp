// Scenery and effect objects: the object list, birds, the boat, water
// sprites, smoke puffs and falling passengers, their motion and drawing.
#include <gtest/gtest.h>

#include <vector>

#include "game/Game.h"
#include "graphics/Surface.h"
#include "tests/Canvas.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace {

// An object that only counts its destruction; its world may be empty.
class Marker : public WorldObject {
public:
    Marker(World* world, int32_t* destroyed) : WorldObject(world), destroyed(destroyed) {}
    ~Marker() override {
        if (destroyed) (*destroyed)++;
    }
    void Draw() override {}
    int32_t* destroyed;
};

std::vector<WorldObject*> Items(const ObjectList& list) {
    return std::vector<WorldObject*>(list.items, list.items + list.count);
}

TEST(ObjectListTest, AddRemoveAndResize) {
    ObjectList* list = new ObjectList(2);
    ASSERT_NE(list, nullptr);
    Marker* a = new Marker(nullptr, nullptr);
    Marker* b = new Marker(nullptr, nullptr);
    Marker* c = new Marker(nullptr, nullptr);
    EXPECT_EQ(list->capacity, 2);

    list->Add(a);
    list->Add(b);
    list->Add(a);   // already there: nothing changes
    EXPECT_EQ(Items(*list), (std::vector<WorldObject*>{a, b}));
    EXPECT_EQ(list->capacity, 2);
    list->Add(c);   // full: grows by 50
    EXPECT_EQ(list->capacity, 52);
    EXPECT_EQ(Items(*list), (std::vector<WorldObject*>{a, b, c}));

    list->Remove(b);   // the others keep their order
    EXPECT_EQ(Items(*list), (std::vector<WorldObject*>{a, c}));
    list->Remove(b);   // not there: nothing changes
    EXPECT_EQ(list->count, 2);
    // Every occurrence goes, however it got there.
    list->items[list->count++] = a;
    list->Remove(a);
    EXPECT_EQ(Items(*list), (std::vector<WorldObject*>{c}));

    list->Add(a);
    list->Add(b);
    list->Resize(2);   // cut to the first two
    EXPECT_EQ(list->capacity, 2);
    EXPECT_EQ(Items(*list), (std::vector<WorldObject*>{c, a}));
    list->Resize(0);
    EXPECT_EQ(list->capacity, 0);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->items, nullptr);
    list->Add(b);   // an empty list grows too
    EXPECT_EQ(list->capacity, 50);
    EXPECT_EQ(Items(*list), (std::vector<WorldObject*>{b}));

    delete list;   // the objects are not destroyed with it
    delete a;
    delete b;
    delete c;

    // Objects of no world are taken out by the list itself.
    int32_t destroyed = 0;
    list = new ObjectList(10);
    for (int32_t i = 0; i < 3; i++) list->Add(new Marker(nullptr, &destroyed));
    list->DestroyAll();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(list->count, 0);
    delete list;

    ObjectList* none = new ObjectList(0);
    EXPECT_EQ(none->items, nullptr);
    EXPECT_EQ(none->capacity, 0);
    delete none;
}

class WorldObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game;
        ASSERT_NE(game, nullptr);
        canvas = new Canvas(320, 240, kBackground);
        game->surface->Setup(320, 240, canvas->memory.data() + Canvas::kGuard, 5, 6, 5);
        world = new World(game, kModeTower, "NoSuchPack.exp");
        ASSERT_NE(world, nullptr);
        world->map->waterLevel = kWater;
        world->camera = Vec2{0, 0};
        world->zoom = 0;
    }
    void TearDown() override {
        delete world;
        delete game;
        delete canvas;
    }

    // The rectangle of pixels that differ from the background (right and
    // bottom exclusive); all zero when nothing was drawn.
    ClipRect Drawn() const {
        ClipRect r = {0, 0, 0, 0};
        bool any = false;
        for (int32_t y = 0; y < canvas->height; y++) {
            for (int32_t x = 0; x < canvas->width; x++) {
                if (canvas->memory[Canvas::kGuard + y * canvas->width + x] == kBackground) continue;
                if (!any) r = ClipRect{x, y, x + 1, y + 1};
                any = true;
                if (x < r.left) r.left = x;
                if (y < r.top) r.top = y;
                if (x + 1 > r.right) r.right = x + 1;
                if (y + 1 > r.bottom) r.bottom = y + 1;
            }
        }
        return r;
    }
    // Draws with a test sheet in place of "Train.tga": the rectangle
    // (sx, sy, w, h) of it is opaque, everything else transparent.
    ClipRect DrawWithSheet(WorldObject* object, int32_t sx, int32_t sy, int32_t w, int32_t h,
                           Bitmap** slot = nullptr) {
        if (!slot) slot = &world->sprites;
        TestBitmap sheet(game->surface, 128, 128);
        for (int32_t y = sy; y < sy + h; y++)
            for (int32_t x = sx; x < sx + w; x++) sheet.At(x, y) = 1;
        Bitmap* own = *slot;
        *slot = sheet.bitmap;
        canvas->Fill(kBackground);
        object->Draw();
        *slot = own;
        return Drawn();
    }

    static constexpr uint16_t kBackground = 0x1234;
    static constexpr int32_t kWater = 150 * 512;
    Game* game = nullptr;
    Canvas* canvas = nullptr;
    World* world = nullptr;
};

TEST_F(WorldObjectTest, TheWorldsListGrowsTo550OnThe501stObject) {
    ObjectList* list = world->objects;
    EXPECT_EQ(list->capacity, 500);
    int32_t created = 0, destroyed = 0;
    while (list->count < 500) {
        world->AddObject(new Marker(world, &destroyed));
        created++;
    }
    EXPECT_EQ(list->capacity, 500);
    Marker* last = new Marker(world, &destroyed);
    world->AddObject(last);
    EXPECT_EQ(list->capacity, 550);
    EXPECT_EQ(list->count, 501);
    world->AddObject(last);
    EXPECT_EQ(list->count, 501);

    // Destroying one takes it out of the list at once.
    delete last;
    EXPECT_EQ(list->count, 500);
    EXPECT_EQ(destroyed, 1);
    // The world destroys the rest, each removing itself.
    delete world;
    world = nullptr;
    EXPECT_EQ(destroyed, created + 1);
}

TEST_F(WorldObjectTest, BirdsComeFromTheSideTheyFlyAwayFrom) {
    bool seen[2] = {false, false};
    for (int32_t i = 0; i < 200 && !(seen[0] && seen[1]); i++) {
        Bird* bird = new Bird(world);
        ASSERT_NE(bird, nullptr);
        const int32_t x = world->WorldToScreen(bird->position).x;
        const int32_t height = kWater - bird->position.y;
        EXPECT_GE(height, 32 * 16);
        EXPECT_LT(height, 240 * 16);
        EXPECT_EQ(height % 16, 0);
        if (bird->movingRight) {
            EXPECT_EQ(bird->spriteX, 88);
            EXPECT_TRUE(bird->spriteY == 76 || bird->spriteY == 97) << bird->spriteY;
            EXPECT_LE(x, -5);
            EXPECT_GT(x, -80);
        } else {
            EXPECT_EQ(bird->spriteX, 3);
            EXPECT_TRUE(bird->spriteY == 61 || bird->spriteY == 82) << bird->spriteY;
            EXPECT_GE(x, 320 + 5);
            EXPECT_LT(x, 320 + 80);
        }
        const Vec2 before = bird->position;
        bird->Update();
        EXPECT_EQ(bird->position.x - before.x, bird->movingRight ? 512 : -512);
        EXPECT_EQ(bird->wingCounter, 1);
        seen[bird->movingRight ? 1 : 0] = true;
        delete bird;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(WorldObjectTest, ObjectsRespawnPastTheirMargins) {
    // One step past the margin respawns; one step short does not.
    Bird* bird = new Bird(world);
    bird->movingRight = 0;
    bird->position = Vec2{-99 * 512, 5 * 512};
    bird->wingCounter = 7;
    bird->Update();
    EXPECT_EQ(bird->position.x, -100 * 512);
    EXPECT_EQ(bird->wingCounter, 8);
    bird->Update();   // -101 < -100: respawns
    EXPECT_NE(bird->position.y, 5 * 512);
    EXPECT_EQ(bird->wingCounter, 0);
    delete bird;

    Boat* boat = new Boat(world);
    EXPECT_GE(boat->position.x, -100 * 512);   // the first boat: anywhere in 500 pixels
    EXPECT_LT(boat->position.x, 400 * 512);
    EXPECT_EQ(boat->position.x % 512, 0);
    const int32_t depth = kWater - boat->position.y;
    EXPECT_GE(depth, 120 * 16);
    EXPECT_LT(depth, 400 * 16);
    boat->movingRight = 1;
    boat->position = Vec2{420 * 512 - 32, 7};
    boat->Update();
    EXPECT_EQ(boat->position.x, 420 * 512);   // one pixel every 16 ticks; 420 is not past 420
    boat->position.x += 512 - 32;
    boat->Update();
    EXPECT_NE(boat->position.y, 7);          // 421: respawned
    delete boat;

    WaterSprite* sprite = new WaterSprite(world);
    sprite->Respawn();
    const int32_t below = sprite->position.y - kWater;
    EXPECT_GE(below, 2 * 16);
    EXPECT_LT(below, 12 * 16);
    EXPECT_EQ(sprite->spriteY, 56);
    EXPECT_EQ(sprite->spriteX, sprite->movingRight ? 1 : 7);
    const int32_t x = world->WorldToScreen(sprite->position).x;
    if (sprite->movingRight) {
        EXPECT_LE(x, -5);
        EXPECT_GT(x, -180);
    } else {
        EXPECT_GE(x, 325);
        EXPECT_LT(x, 500);
    }
    sprite->movingRight = 0;
    sprite->counter = 3;
    sprite->position = Vec2{-199 * 512, 7};
    sprite->Update();
    EXPECT_EQ(sprite->position.x, -200 * 512);   // the water sprites' margin is 200
    EXPECT_EQ(sprite->counter, 4);
    sprite->Update();
    EXPECT_NE(sprite->position.y, 7);
    EXPECT_EQ(sprite->counter, 0);
    delete sprite;
}

TEST_F(WorldObjectTest, ASmokePuffLives128Ticks) {
    const int32_t before = world->objects->count;
    SmokePuff* puff = new SmokePuff(world, Vec2{1000, 2000});
    ASSERT_NE(puff, nullptr);
    EXPECT_GE(puff->velocity.x, -48);
    EXPECT_LT(puff->velocity.x, 48);
    EXPECT_LE(puff->velocity.y, -256);
    EXPECT_GT(puff->velocity.y, -512);
    world->AddObject(puff);

    puff->velocity = Vec2{40, -300};
    puff->Update();
    // Each component decays by (v + 16) >> 5 before it moves the puff.
    EXPECT_EQ(puff->velocity.x, 40 - 1);
    EXPECT_EQ(puff->velocity.y, -300 + 9);   // (-284) >> 5 = -9
    EXPECT_EQ(puff->position.x, 1000 + 39);
    EXPECT_EQ(puff->position.y, 2000 - 291);
    for (int32_t tick = 2; tick <= 127; tick++) puff->Update();
    EXPECT_EQ(puff->age, 127);
    EXPECT_EQ(world->objects->count, before + 1);
    puff->Update();   // the 128th tick: it destroys itself and leaves the list
    EXPECT_EQ(world->objects->count, before);
    for (int32_t i = 0; i < world->objects->count; i++) EXPECT_NE(world->objects->items[i], puff);
}

TEST_F(WorldObjectTest, SmokePuffsAreCentredAtEveryZoom) {
    SmokePuff* puff = new SmokePuff(world, Vec2{100 * 512, 80 * 512});
    struct Case {
        int32_t zoom;
        ClipRect drawn;
    } cases[] = {
        {0, {94, 74, 106, 86}},
        {1, {47, 37, 52, 42}},   // half size: 5 x 5 from 12 x 12
        {-1, {188, 148, 212, 172}},
    };
    for (const Case& c : cases) {
        world->zoom = c.zoom;
        ClipRect r = DrawWithSheet(puff, 96, 72, 12, 12);
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(r.left, c.drawn.left);
        EXPECT_EQ(r.top, c.drawn.top);
        EXPECT_EQ(r.right, c.drawn.right);
        EXPECT_EQ(r.bottom, c.drawn.bottom);
    }
    // Older puffs use later pictures: age 70 is column 1, row 0.
    world->zoom = 0;
    puff->age = 70;
    ClipRect r = DrawWithSheet(puff, 108, 72, 12, 12);
    EXPECT_EQ(r.left, 94);
    EXPECT_EQ(DrawWithSheet(puff, 96, 72, 12, 12).right, 0);
    delete puff;
}

TEST_F(WorldObjectTest, BirdsFlapThroughThreePictures) {
    Bird* bird = new Bird(world);
    bird->spriteX = 3;
    bird->spriteY = 61;
    bird->position = Vec2{50 * 512, 60 * 512};
    const int32_t rows[4] = {61, 68, 75, 68};   // frames 0, 1, 2, 1
    for (int32_t frame = 0; frame < 4; frame++) {
        bird->wingCounter = frame * 4;
        ClipRect r = DrawWithSheet(bird, 3, rows[frame], 6, 6);
        EXPECT_EQ(r.left, 50) << frame;
        EXPECT_EQ(r.top, 60) << frame;
        EXPECT_EQ(r.right, 56) << frame;
    }
    delete bird;
}

TEST_F(WorldObjectTest, FallingPassengersTumbleOutOfTheWorld) {
    const int32_t before = world->objects->count;
    FallingPassenger* passenger =
        new FallingPassenger(world, Vec2{50 * 512, 60 * 512}, Vec2{6400, -640}, world->sprites, 12, 84);
    ASSERT_NE(passenger, nullptr);
    EXPECT_GE(passenger->angle, 0);
    EXPECT_LT(passenger->angle, 1024);
    EXPECT_GE(passenger->velocity.x, 100 - 256);
    EXPECT_LT(passenger->velocity.x, 100 + 256);
    EXPECT_LE(passenger->velocity.y, -10);
    EXPECT_GT(passenger->velocity.y, -10 - 512);
    world->AddObject(passenger);

    // At angle 0 the square stands on a corner: a diamond 7 pixels each way,
    // the same size at every zoom.
    passenger->angle = 0;
    for (int32_t zoom : {0, 1}) {
        world->zoom = zoom;
        const Vec2 p = world->WorldToScreen(passenger->position);
        ClipRect r = DrawWithSheet(passenger, 12, 84, 12, 12, &passenger->sheet);
        SCOPED_TRACE(zoom);
        EXPECT_GE(r.left, p.x - 7);
        EXPECT_LE(r.right, p.x + 8);
        EXPECT_GE(r.top, p.y - 7);
        EXPECT_LE(r.bottom, p.y + 8);
        EXPECT_GT(r.right - r.left, 10);
    }

    passenger->velocity = Vec2{1000, 0};
    passenger->Update();
    EXPECT_EQ(passenger->angle, 8);
    EXPECT_EQ(passenger->position.x, 50 * 512 + 1000);
    EXPECT_EQ(passenger->velocity.x, 1000 - 3);
    EXPECT_EQ(passenger->velocity.y, 64);
    passenger->position.y = 204800 - 64;
    passenger->Update();   // 204800 is not past the bottom
    EXPECT_EQ(world->objects->count, before + 1);
    passenger->Update();
    EXPECT_EQ(world->objects->count, before);
}

}  // namespace
