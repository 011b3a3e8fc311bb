// The level in play: construction and teardown, level loading, the paced
// simulation tick, the view, the layered drawing and the birdsong.
#include "world/World.h"

#include "base/Ticks.h"
#include "files/Text.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "sim/MathTables.h"
#include "sim/Quake.h"
#include "sim/Structure.h"
#include "ui/HintLabel.h"
#include "ui/ScreenManager.h"
#include "platform/KeyPositions.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/RunWatch.h"
#include "world/StructureDrawing.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/WorldContext.h"
#include "world/UndoHistory.h"
#include "world/WorldObject.h"
#include "world/WorldScreen.h"

namespace {
const int32_t kObjectCapacity = 500;
// A frame that comes late runs at most three ticks in one Update; what is still owed waits for the
// next frames or is dropped by the drift check there.
const int32_t kMaxTicksPerUpdate = 3;
const int32_t kStallLimit = 100;   // ms the tick clock may drift before it is reset
const int32_t kEdgeMargin = 13;
const int32_t kBirdsongEffect = 8;
const int32_t kBirdsongVolume = 32;
const int32_t kCrackEffect = 1;
const int32_t kCreakEffect = 2;
const int32_t kCreakReleaseEffect = 3;
const int32_t kWhistleEffect = 5;
const int32_t kChuffEffect = 6;
const int32_t kSplashEffect = 7;
const int32_t kPassengerSpriteY = 84;   // the falling passengers' row in "Train.tga"

// The sum is made in unsigned arithmetic, where overflow wraps by definition, because signed
// overflow would be undefined behaviour.
inline int32_t WrapAdd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t WrapSub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
}  // namespace

// The order matters: the map gets a pointer to this World, and LoadLevel must come after the parts
// it resets and refreshes have been made. The birds and the boat are added here, once for each
// World, and not by LoadLevel.
World::World(WorldContext* game, GameMode newMode, const char* newPackName) : owner(game), application(game) {
    if (game) game->PlayMusic(nullptr, false);
    mode = newMode;
    random = new Random;
    if (random) random->value = (int32_t)Ticks();

    objects = new ObjectList(kObjectCapacity);
    map = new Map(game, this);
    structure = new Structure(game);
    undo = new UndoHistory;

    material = 0;
    selectedJoint = 0;
    tool = 0;

    if (mode == kModeTrain) train = new Train(this);
    run = new TestRun(this);
    watch = new RunWatch(this);
    // These pointers lead into the run itself, so the run has to outlive the train; the destructor
    // deletes the train first.
    if (train && run) {
        train->events = &run->events;
        train->random = &run->random;
    }
    if (game) screen = game->CreateInGameScreen(this);

    if (newPackName) {
        int32_t n = 0;
        // The name is cut to fit its 20 bytes.
        while (n < (int32_t)sizeof packName - 1 && newPackName[n]) {
            packName[n] = newPackName[n];
            n++;
        }
        packName[n] = 0;
    }

    LoadLevel();

    for (int32_t i = 0; i < 3; i++) {
        Bird* bird = new Bird(this);
        if (bird) AddObject(bird);
    }
    if (RandomRange(0, 100) > 70) {
        Boat* boat = new Boat(this);
        if (boat) AddObject(boat);
    }

    sprites = new Bitmap(game ? game->BackSurface() : nullptr);
    if (sprites) sprites->LoadFromFile(game, "Train.tga");

    // The clock is read afresh after loading, so the time spent on the level and the bitmap is not
    // owed as ticks.
    uint32_t now = Ticks();
    tickClock = now;
    nextBirdsong = now + (uint32_t)RandomRange(2000, 10000);
    birdsongCount = RandomRange(0, 3);
}

World::~World() {
    delete random;
    // With random null, RandomRange answers with its low bound, so a call during the rest of the
    // teardown does not touch the deleted generator.
    random = nullptr;
    // The map's water sprites take themselves out of the object list.
    delete map;
    map = nullptr;
    delete structure;
    structure = nullptr;
    delete screen;
    screen = nullptr;
    delete train;
    train = nullptr;
    delete watch;
    watch = nullptr;
    delete run;
    run = nullptr;
    // The run keys go back to what the layout types.
    SetKeysByPosition(false);
    if (objects) {
        objects->DestroyAll();
        delete objects;
        objects = nullptr;
    }
    // The falling passengers were handed this bitmap, so it goes only after the object list has
    // been destroyed.
    delete sprites;
    sprites = nullptr;
    delete undo;
    undo = nullptr;
}

// Returns false without a map or structure, when the map fails to load, or with fewer than two
// joints. The undo history is already cleared and the tool is back at 0 by then.
bool World::LoadLevel() {
    ClearUndo();
    if (application) application->Log("<World::LoadLevel>");
    tool = 0;
    if (!map || !structure) return false;
    if (!map->Load() || structure->jointCount <= 1) return false;
    OnResetSimulation();
    // The zoom is set before CentreView, which converts world points with it.
    zoom = 0;
    CentreView();
    if (screen) {
        screen->LevelStarted();
        screen->Refresh();
    }
    if (application) application->Log("</World::LoadLevel>");
    // The first material the level allows, looking upward from the current one.
    for (int32_t i = 0; i < 3; i++) {
        // Three tries cover every material. With limits 0, 5, 0 and material 2, it goes to 0, then
        // to 1, and stays there. If all limits are 0, the three steps lead back to where it began.
        if (map->beamLimits[material] == 0) material = (material + 1) % 3;
    }
    return true;
}

// Smoke and passengers are not removed here; they stay in the object list until StartTest clears
// them.
void World::OnResetSimulation() {
    if (application) application->Log("<World::OnResetSimulation>");
    if (structure) structure->Reset();
    if (train) train->Reset();
    if (run) run->Stop();
    if (watch) watch->End();
    if (application) application->Log("</World::OnResetSimulation>");
}

void World::StartTest() {
    if (!run) return;
    // A run starts with none of the smoke or passengers of the one before.
    RemoveRunObjects();
    run->Start();
    // What Start itself reported is collected and sounded at once, before the watch begins.
    TakeRunEvents();
    if (watch) watch->Begin();
}

bool World::IsSimulating() const { return structure && structure->simulating; }

void World::Update() {
    uint32_t now = Ticks();

    if (watch) {
        ScreenManager* screens = application ? application->Screens() : nullptr;
        const bool inGameOnTop = !screens || screens->screens.count == 0;
        // A menu of the in-game screen or any screen over it holds the run.
        watch->held = !inGameOnTop || (screen && screen->HoldsRun());
        watch->ContinueJump();
        // The run keys come by their place while a run is watched.
        SetKeysByPosition(watch->Active() && inGameOnTop);
    }

    for (int32_t ticks = 0; tickClock < now && ticks < kMaxTicksPerUpdate; ticks++) Tick();

    // No catching up after a stall: a slow frame slows the game down.
    int64_t drift = (int64_t)(int32_t)(tickClock - now);
    // The subtraction is unsigned and read back as signed, so it stays right when the millisecond
    // counter wraps. A clock still 80 ms behind is kept and caught up in later updates; one 150 ms
    // behind gives -150, jumps to now, and those 150 ms are never played.
    if (drift > kStallLimit || drift < -kStallLimit) tickClock = now;

    if (stylusDown) {
        // The step in pixels makes up for the zoom, so the view moves equally far in the world
        // each time: 4 pixels of 512 units, 2 of 1024 or 8 of 256 are all 2048 units.
        int32_t d = zoom == 0 ? 4 : (zoom > 0 ? 2 : 8);
        Surface* surface = application ? application->BackSurface() : nullptr;
        int32_t width = surface ? surface->width : 0;
        int32_t height = surface ? surface->height : 0;
        Vec2 s = WorldToScreen(pointer);
        if (s.x < kEdgeMargin && CanScrollLeft()) camera.x -= d;
        // Without a surface the width and height are 0 and these edge tests could pass, but
        // CanScrollRight and CanScrollDown then answer false.
        if (s.x >= width - kEdgeMargin && CanScrollRight()) camera.x += d;
        if (s.y < kEdgeMargin && CanScrollUp()) camera.y -= d;
        if (s.y >= height - kEdgeMargin && CanScrollDown()) camera.y += d;
        // The world point under a resting stylus moves with the view.
        pointer = ScreenToWorld(s);
    }

    if (application && application->Level()) application->Level()->frameCounter++;

    if (now > nextBirdsong) {
        int32_t k = RandomRange(0, 6);
        if (application) {
            application->SetEffectVolume(kBirdsongEffect + k, kBirdsongVolume);
            application->PlayEffect(kBirdsongEffect + k);
        }
        nextBirdsong = now + (uint32_t)RandomRange(0, 2000);
        int32_t before = birdsongCount;
        birdsongCount--;
        // The old count is tested, so a count of n gives n + 2 songs before the long pause. From
        // 2, the songs see 2, 1, 0 and -1; the fourth draws a new count and adds 5 to 20 seconds.
        if (before < 0) {
            birdsongCount = RandomRange(2, 5);
            nextBirdsong += (uint32_t)RandomRange(5000, 20000);
        }
    }
}

// One tick of the paced clock. During a run it may stand for several run ticks, as the watch
// decides; their sounds pile up in owedSounds and are played together afterwards.
void World::Tick() {
    const bool running = run && run->Running();
    // While a run goes on, its own objects are left out here because RunTick updates them once per
    // run tick; otherwise they would move twice.
    UpdateObjects(!running);
    if (running) {
        const int32_t n = watch ? watch->TicksThisClockTick() : 1;
        for (int32_t i = 0; i < n; i++) RunTick(true);
        PlayOwedSounds(watch && watch->FastForward());
    } else if (run) {
        run->Idle();
        TakeRunEvents();
    }
    tickClock += kTickMs;
}

void World::UpdateObjects(bool withRunObjects) {
    if (!objects) return;
    // From the end, so an object that destroys itself skips no other.
    for (int32_t i = objects->count - 1; i >= 0; i--) {
        if (i < objects->count && (withRunObjects || !objects->items[i]->FromRun())) objects->items[i]->Update();
    }
    // One object thinks per clock tick, in turn, with an empty turn after the last: three objects
    // give 0, 1, 2, none, 0. Objects of the run take their turn here even when their updates were
    // left out above.
    thinkIndex++;
    if (thinkIndex > objects->count) thinkIndex = 0;
    if (thinkIndex < objects->count) objects->items[thinkIndex]->Think();
}

// With sound false the tick's sounds are dropped, but its smoke and passengers still appear.
void World::RunTick(bool sound) {
    if (!run) return;
    // These objects hold the run's random stream, which the train shares, so swapping this loop
    // with run->Tick could change which numbers each of them draws. Objects born in this tick get
    // their first update in the next one.
    if (objects) {
        for (int32_t i = objects->count - 1; i >= 0; i--) {
            if (i < objects->count && objects->items[i]->FromRun()) objects->items[i]->Update();
        }
    }
    run->Tick();
    // The drawn joints follow the run's ticks, so a keyframe keeps them and
    // the ticks a jump runs again move them as playing did.
    if (structure) TrailDrawnJoints(*structure);
    CollectRunEvents(sound);
    // Noted last, when the objects, the joints and the events of this tick are all settled.
    if (watch) watch->NoteTick();
}

void World::RemoveRunObjects() {
    if (!objects) return;
    // The loop counts on each object leaving the list as it is deleted; going from the end, the
    // places still to visit do not shift.
    for (int32_t i = objects->count - 1; i >= 0; i--) {
        if (i < objects->count && objects->items[i]->FromRun()) delete objects->items[i];
    }
}

void World::PlayOwedSounds(bool thinned) {
    // Indexed by the kOwed constants, so the order here must follow theirs.
    static const int32_t kEffects[kOwedSoundCount] = {kWhistleEffect, kChuffEffect, kSplashEffect,
                                                      kCrackEffect,   kCreakEffect, kCreakReleaseEffect};
    for (int32_t k = 0; k < kOwedSoundCount; k++) {
        int32_t n = owedSounds[k];
        // In fast forward five owed chuffs are heard as one; the rest are dropped, not kept for
        // later, since the count is cleared below.
        if (thinned && n > 1) n = 1;
        for (int32_t i = 0; i < n && application; i++) application->PlayEffect(kEffects[k]);
        owedSounds[k] = 0;
    }
}

void World::TakeRunEvents() {
    CollectRunEvents(true);
    PlayOwedSounds(false);
}

void World::CollectRunEvents(bool sound) {
    if (!run) return;
    RunEvents& e = run->events;
    if (sound) {
        // The counts add up because several run ticks can pass before the sounds are played. The
        // whistle is a flag, so it adds at most one per collection.
        owedSounds[kOwedWhistle] += e.whistle ? 1 : 0;
        owedSounds[kOwedChuff] += e.chuffs;
        owedSounds[kOwedSplash] += e.splashes;
        owedSounds[kOwedCrack] += e.cracks;
        owedSounds[kOwedCreak] += e.creaks;
        owedSounds[kOwedRelease] += e.releases;
    }
    for (int32_t i = 0; i < e.puffCount; i++) {
        SmokePuff* puff = new SmokePuff(this, e.puffs[i], &run->random);
        if (puff) AddObject(puff);
    }
    for (int32_t i = 0; i < e.passengerCount; i++) {
        const SpawnedPassenger& p = e.passengers[i];
        FallingPassenger* passenger = new FallingPassenger(this, p.position, p.velocity, sprites, p.spriteX, kPassengerSpriteY,
                                                           &run->random);
        if (passenger) AddObject(passenger);
    }
    // Without this the next collection would sound and spawn the same events again.
    e.Clear();
}

void World::Draw() {
    if (!map || !structure) return;
    map->DrawBack();
    map->DrawMiddle();
    bool simulating = IsSimulating();
    if (!simulating) DrawStructureGrid(*this, *structure);
    if (screen) screen->DrawUnderlay();

    // The gap label: the distance between the banks while building a bridge.
    // It steps above the held stroke's labels when they would meet (below
    // them when there is no room above).
    Font* small = application ? application->FontAt(3) : nullptr;
    if (small) {
        char text[2 * 1024 + 16];
        Vec2 at;
        if (GapLabel(text, &at)) {
            int32_t width = TextWidth(*small, text);
            int32_t x = at.x + ((-width) >> 1), y = at.y - 16;
            int32_t left, top, right, bottom;
            if (StrokeLabelArea(&left, &top, &right, &bottom) && x < right && left < x + width && y < bottom &&
                top < y + small->cellHeight) {
                // With the stroke labels' top at 20 and a cell height of 12 the label goes to y 7.
                // With the top at 10 it would be at -3, off the screen, so it goes below them
                // instead.
                y = top - small->cellHeight - 1;
                if (y < 0) y = bottom + 1;
            }
            DrawText(*small, text, x, y);
        }
    }

    if (objects) {
        for (int32_t i = 0; i < objects->count; i++) objects->items[i]->Draw();
    }
    // Later layers cover earlier ones: the beams are drawn over the train, the map's front over
    // both, and the joints over that front.
    if (train) train->Draw();
    DrawStructureBeams(*this, *structure);
    map->DrawFront();
    DrawStructureJoints(*this, *structure);
    DrawRubberBand();
    DrawRefusal();
    if (screen) {
        // The in-game screen is updated here, so it advances once per drawn frame and not with the
        // clock ticks.
        screen->Update();
        screen->Draw();
    }
    if (application && application->Screens() && application->Screens()->Hint()) application->Screens()->Hint()->Draw();
}

// The caller's buffer must have room for both texts and the number, as no size is passed. On false
// neither text nor at is written.
bool World::GapLabel(char* text, Vec2* at) const {
    // Only in the train modes and while building.
    if (mode != kModeTrain || IsSimulating() || !structure || structure->jointCount < 2 || !application) return false;
    Vec2 j0 = structure->joints[0].homePos;
    Vec2 j1 = structure->joints[1].homePos;
    CopyText(text, application->Text(67));
    char number[16];
    // The shift by 10 counts in steps of two pixels at zoom 0, where a pixel is 512 units: banks
    // 300 pixels apart are 153600 units and read 150.
    FormatDecimal(number, WrapSub(j1.x, j0.x) >> 10);
    AppendText(text, number);
    AppendText(text, application->Text(68));
    Vec2 middle = {WrapAdd(j0.x, j1.x) >> 1, WrapAdd(j0.y, j1.y) >> 1};
    *at = WorldToScreen(middle);
    return true;
}

void World::ZoomIn() {
    if (zoom == -1) return;
    Zoom(-1);
}

void World::ZoomOut() {
    if (zoom == 1) return;
    Zoom(1);
}

void World::Zoom(int32_t change) {
    // The world point at the centre of the screen stays there.
    Surface* surface = application ? application->BackSurface() : nullptr;
    Vec2 centre = {surface ? surface->width >> 1 : 0, surface ? surface->height >> 1 : 0};
    Vec2 m = ScreenToWorld(centre);
    zoom += change;
    // Called for the homeCamera it sets at the new zoom; the camera it chooses is replaced below.
    CentreView();
    // With the camera at zero, WorldToScreen gives the plain pixel position. If that is 100 and
    // the centre 320, the camera becomes -220, and the point is drawn at 100 + 220 = 320 again.
    camera = Vec2{0, 0};
    Vec2 s = WorldToScreen(m);
    camera = Vec2{s.x - centre.x, s.y - centre.y};
}

// Steps through all three materials without looking at the level's limits, unlike LoadLevel.
void World::NextMaterial() { material = (material + 1) % 3; }

void World::CentreView() {
    Surface* surface = application ? application->BackSurface() : nullptr;
    int32_t width = surface ? surface->width : 0;
    int32_t height = surface ? surface->height : 0;
    camera = Vec2{0, 0};
    Vec2 c = WorldToScreen(structure ? structure->BoundsCentre() : Vec2{0, 0});
    camera = Vec2{c.x - (width >> 1), c.y - (height >> 1)};
    // Never more than 40 pixels below the water line, measured at zoom 0, as designed.
    int32_t lowest = ((map ? map->waterLevel : 0) >> 9) - height + 40;
    // With the water line at pixel 400 and a screen 480 high the limit is -40, which puts the
    // bottom edge at 440. A smaller y, a view higher up, is left alone.
    if (camera.y > lowest) camera.y = lowest;
    homeCamera = camera;
}

// True until the frame's left edge stands 8 pixels inside the screen: at x 3 the view may still
// move, at 8 it stops.
bool World::CanScrollLeft() const { return map && WorldToScreen(map->frameTopLeft).x < 8; }

bool World::CanScrollRight() const {
    Surface* surface = application ? application->BackSurface() : nullptr;
    return map && surface && WorldToScreen(map->frameBottomRight).x > surface->width - 8;
}

bool World::CanScrollUp() const { return map && WorldToScreen(map->frameTopLeft).y < 16; }

bool World::CanScrollDown() const {
    Surface* surface = application ? application->BackSurface() : nullptr;
    if (!map || !structure || !surface) return false;
    int32_t h = surface->height;
    int32_t minX, minY, maxX, maxY;
    structure->Bounds(&minX, &minY, &maxX, &maxY);
    int32_t joints = WorldToScreen(Vec2{0, maxY}).y - h + 40;
    int32_t water = WorldToScreen(Vec2{0, map->waterLevel}).y - h + 20;
    // The farther of the two decides. On a screen 480 high, a lowest joint at y 450 gives 10 and
    // water at 455 gives -5, so the view may still go down until the joint has 40 pixels below it.
    return (joints > water ? joints : water) > 0;
}

Vec2 World::WorldToScreen(Vec2 p) const {
    // A pixel covers 256, 512 or 1024 world units at zoom -1, 0 and 1. At zoom 0 with the camera
    // at 4, x 5120 becomes 10 - 4 = 6.
    int32_t shift = zoom + 9;
    return Vec2{WrapSub(p.x >> shift, camera.x), WrapSub(p.y >> shift, camera.y)};
}

// Undoes WorldToScreen only to the whole pixel, since the low bits are gone: at zoom 0, 5300 comes
// back as 5120. The shift is done unsigned because the sum can be negative.
Vec2 World::ScreenToWorld(Vec2 s) const {
    int32_t shift = zoom + 9;
    return Vec2{(int32_t)((uint32_t)WrapAdd(s.x, camera.x) << shift),
                (int32_t)((uint32_t)WrapAdd(s.y, camera.y) << shift)};
}

int32_t World::RandomRange(int32_t low, int32_t high) { return random ? random->Range(low, high) : low; }

void World::AddObject(WorldObject* object) {
    if (objects && object) objects->Add(object);
}

void World::RemoveObject(WorldObject* object) {
    if (objects) objects->Remove(object);
}

Vec2 World::QuakeOffset() const {
    if (!IsSimulating() || !application || !application->Tables() || !map) return Vec2{0, 0};
    // The offset is worked out from the step count and not from the clock, so it keeps pace with
    // the simulation.
    return QuakeOffsetFor(*application->Tables(), structure->stepCount, map->quakeAmplitude);
}

void World::ShowTitle() {
    if (application) application->PushTitleScreen();
}

void World::ShowLevelComplete() {
    if (application) application->PushLevelCompleteScreen();
}

bool World::KeyDown(int32_t key) {
    // While the stylus is down no key reaches the screen, and false tells the caller it was not
    // used; Wheel does the same.
    if (stylusDown || !screen) return false;
    return screen->KeyDown(key);
}

void World::Hover(Vec2 s) {
    if (screen && !stylusDown) screen->Hover(s.x, s.y);
}

bool World::Wheel(int32_t steps) {
    if (stylusDown || !screen) return false;
    return screen->Wheel(steps);
}
