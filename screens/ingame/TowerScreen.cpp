// The tower screen: its presentations and commands, the test run's verdict
// 250 ticks into a test, the progress box, and the height scale under the structure.
#include "screens/ingame/TowerScreen.h"

#include "base/Wrap32.h"
#include "files/Text.h"
#include "files/TextIds.h"
#include "graphics/Font.h"
#include "graphics/Line.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/SlotsScreen.h"
#include "sim/Structure.h"
#include "ui/ScreenManager.h"
#include "world/Map.h"
#include "world/RunWatch.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {
const int32_t kStartTest = 1;
const int32_t kStopTest = 2;
const int32_t kMenu = 3;
const int32_t kQuit = 4;
const int32_t kResume = 5;
const int32_t kNextLevel = 6;
const int32_t kSave = 7;
const int32_t kLoad = 8;
const int32_t kPhotograph = 9;

const int32_t kLargeOutlinedFont = 2;
const int32_t kSmallOutlinedFont = 3;
const int32_t kApplause = 4;
const int32_t kResultRefreshMask = 31;   // the panel's figures are rebuilt every 32 updates
const int32_t kMetreShift = 10;          // 1024 world units to the metre
const int32_t kProgressWidth = 70;

// Copies text with its first "%i" replaced by value, cut to fit size bytes.
void FormatWithNumber(char* out, int32_t size, const char* text, int32_t value) {
    char line[1024 + 16];
    CopyText(line, text);
    char number[16];
    FormatDecimal(number, value);
    ReplaceFirst(line, "%i", number);
    int32_t n = 0;
    while (n < size - 1 && line[n]) {
        out[n] = line[n];
        n++;
    }
    out[n] = 0;
}
}  // namespace

TowerScreen::TowerScreen(ScreenContext* game, World* world) : InGameScreen(game, world) {
    briefingShown = 0;
    markerTop = 0;
    markerSpeed = 0;
    Rebuild();
}

TowerScreen::~TowerScreen() {}

bool TowerScreen::TestJudged() const {
    return world && world->run && world->run->Judge().state != RunState::kUndecided;
}

bool TowerScreen::TestPassed() const { return world && world->run && world->run->Judge().state == RunState::kPassed; }

bool TowerScreen::TargetReached() const { return world && world->run && world->run->TargetReached(); }

void TowerScreen::Refresh() { Rebuild(); }

void TowerScreen::Draw() {
    DrawScrollArrows();
    Screen::Draw();
    DrawRunStrip();
    bool simulating = world && world->IsSimulating();
    if (!simulating) DrawMaterialBox();
    Surface* surface = game ? game->BackSurface() : nullptr;
    if (!simulating || resultShown || !surface) return;

    const int32_t ticks = world->run ? world->run->tick : 0;
    int32_t w = (int32_t)(((uint32_t)ticks * (uint32_t)kProgressWidth) / (uint32_t)TestRun::kTowerTicks);
    DarkenRectQuarter(*surface, 28, 40, 80, 40);
    OutlineRect(*surface, 28, 40, 80, 40, surface->namedColours[kBlack]);
    OutlineRect(*surface, 32, 70, 72, 8, surface->namedColours[kBlack]);
    FillRect(*surface, 33, 71, w, 6, surface->namedColours[kGreen]);
    Font* font = game->FontAt(kLargeOutlinedFont);
    if (font) DrawText(*font, game->Text(kTextTesting), 32, 44);
}

void TowerScreen::OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) {
    if (!world) return;
    switch (id) {
    case kStartTest:
        world->StartTest();
        Rebuild();
        break;
    case kStopTest:
        world->OnResetSimulation();
        Rebuild();
        break;
    case kMenu:
        menuShown = !menuShown;
        Rebuild();
        break;
    case kQuit:
        world->leaveRequest = 1;
        break;
    case kResume:
        menuShown = 0;
        Rebuild();
        break;
    case kNextLevel:
        // A successful load starts the next level's briefing through LevelStarted.
        world->NextLevel();
        break;
    case kSave:
    case kLoad:
        manager->Push(new SlotsScreen(Context(), id == kSave));
        menuShown = 0;
        Rebuild();
        break;
    case kPhotograph: {
        bool saved = world->map && world->map->TakePhotograph();
        if (Context()) Context()->ShowNotice(saved ? kTextPhotographSaved : kTextPhotographNotSaved, nullptr);
        break;
    }
    case kStartPlaying:
        briefingShown = 0;
        Rebuild();
        ShowFirstHints();
        break;
    case kNextBriefingPage:
        NextBriefingPage();
        break;
    default:
        InGameScreen::OnCommand(id, sender, x, y);
        break;
    }
}

void TowerScreen::Update() {
    updateCount = WrapAdd(updateCount, 1);
    int32_t n = updateCount;
    if (resultShown && (n & kResultRefreshMask) == 0) Rebuild();

    if (world && world->IsSimulating() && TestJudged()) {
        // Applause once, for the run's verdict.
        if (!resultShown) {
            // Once per run: not again when the run is watched past its verdict again.
            if (TestPassed() && game && world->watch && world->watch->FirstShowingOfVerdict())
                Context()->PlayEffect(kApplause);
            resultShown = 1;
            Rebuild();
        }
    } else if (resultShown == 1) {
        // A reset closes the panel.
        resultShown = 0;
        Rebuild();
    }

    // The marker springs towards the top edge, damped, and is braked harder
    // while it moves down past a rising tower.
    int32_t t = 0;
    if (world && world->structure) world->structure->Bounds(nullptr, &t, nullptr, nullptr);
    markerSpeed = WrapAdd(markerSpeed, WrapAdd(WrapSub(t, markerTop), 16) >> 5);
    markerSpeed = WrapSub(markerSpeed, WrapAdd(markerSpeed, 8) >> 4);
    if (markerTop > t && markerSpeed > 0) markerSpeed = WrapSub(markerSpeed, WrapAdd(markerSpeed, 2) >> 2);
    markerTop = WrapAdd(markerTop, markerSpeed);
}

void TowerScreen::DrawUnderlay() {
    Surface* surface = game ? game->BackSurface() : nullptr;
    Font* font = game ? game->FontAt(kSmallOutlinedFont) : nullptr;
    if (!world || !world->structure || !world->map || !surface) return;
    const uint16_t black = surface->namedColours[kBlack];
    const uint16_t white = surface->namedColours[kWhite];
    Structure* structure = world->structure;

    int32_t x = world->WorldToScreen(world->map->frameTopLeft).x + 2;
    if (x < 4) x = 4;
    Vec2 ground = structure->JointPosition(0);
    int32_t g = world->WorldToScreen(ground).y;
    DrawLine(*surface, x, 0, x, g, black);

    // Metres, negative above the ground.
    int32_t h = ground.y >> kMetreShift;
    int32_t b = (world->ScreenToWorld(Vec2{0, surface->height}).y >> kMetreShift) - h;
    int32_t t = (world->ScreenToWorld(Vec2{0, 0}).y >> kMetreShift) - h;
    int32_t step = world->zoom == -1 ? 5 : (world->zoom == 1 ? 20 : 10);
    int32_t first = b - (b % step);
    if (first > 0) first = 0;
    int32_t last = t - (t % step);
    for (int32_t m = first; m >= last; m -= step) {
        int32_t y = world->WorldToScreen(Vec2{0, (int32_t)((uint32_t)(m + h) << kMetreShift)}).y;
        DrawLine(*surface, x, y, x + 4, y, black);
        char text[16];
        FormatDecimal(text, -m);
        AppendText(text, "m");
        // A label that would run under a button of the top bar is left out.
        if (font && !OverTopBar(x + 6, y - 6, TextWidth(*font, text), font->cellHeight))
            DrawTextTinted(*font, text, x + 6, y - 6, white);
    }

    int32_t left, top, right, bottom;
    structure->Bounds(&left, &top, &right, &bottom);
    Vec2 p = world->WorldToScreen(Vec2{left, markerTop});
    Vec2 q = world->WorldToScreen(Vec2{right, bottom});
    int32_t c = WrapAdd(p.x, q.x) >> 1;
    FillRect(*surface, x, p.y - 1, c - x, 2, black);
    // The label gives the true top edge at once; only the line is smoothed.
    char height[1024 + 16];
    FormatWithNumber(height, (int32_t)sizeof height, game->Text(kTextTowerHeight), h - (top >> kMetreShift));

    int32_t y = world->WorldToScreen(Vec2{0, world->map->targetLevel}).y;
    uint16_t colour = TargetReached() ? surface->namedColours[kGreen] : surface->namedColours[kRed];
    FillRect(*surface, x, y, c - x, 2, colour);
    if (!font) return;

    // Each label above its line. When the two would meet, the higher line's
    // label keeps its place and the other goes just above it, where the
    // structure (drawn over the scale) does not reach. Neither runs under
    // the top bar.
    const int32_t lineHeight = font->cellHeight;
    const int32_t heightWidth = TextWidth(*font, height), targetWidth = TextWidth(*font, targetText);
    int32_t heightY = p.y - 12, targetY = y - 12;
    auto meet = [&](int32_t a, int32_t b) { return a < b + lineHeight && b < a + lineHeight; };
    if (meet(heightY, targetY)) {
        if (p.y <= y) targetY = heightY - lineHeight - 1;
        else heightY = targetY - lineHeight - 1;
    }
    heightY = BelowTopBar(x + 56, heightY, heightWidth, lineHeight);
    targetY = BelowTopBar(x + 56, targetY, targetWidth, lineHeight);
    if (meet(heightY, targetY)) {
        if (heightY <= targetY) targetY = heightY + lineHeight + 1;
        else heightY = targetY + lineHeight + 1;
    }
    DrawTextTinted(*font, height, x + 56, heightY, white);
    DrawTextTinted(*font, targetText, x + 56, targetY, colour);
}

void TowerScreen::LevelStarted() {
    InGameScreen::LevelStarted();
    briefingShown = 1;
    Rebuild();
}

void TowerScreen::Rebuild() {
    ClearAll();
    BuildTopBar();
    if (resultShown) {
        BuildResultPanel(world && world->IsSimulating() && TestPassed(), kNextLevel);
        AddResultNotes();
    }
    // The menu comes after the panel and is drawn over it.
    if (menuShown) {
        BuildPauseMenu(kLoad, kSave, kTextTowerPhotograph);
    } else if (briefingShown) {
        BuildBriefing();
    }
    int32_t ground = world && world->structure ? world->structure->JointPosition(0).y : 0;
    int32_t target = world && world->map ? world->map->targetLevel : 0;
    FormatWithNumber(targetText, (int32_t)sizeof targetText, game ? game->Text(kTextTargetHeight) : "<MISSING>",
                     (ground >> kMetreShift) - (target >> kMetreShift));
}
