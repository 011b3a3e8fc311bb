// The shell: stylus turn and mirroring, the quarter-turn copy, start-up, the
// frame and the designed end of a run, all over the headless backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/Game.h"
#include "game/GameShell.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"
#include "platform/Display.h"
#include "platform/PortraitView.h"
#include "platform/headless/HeadlessBackend.h"

namespace {
// Plain reference of the turn: landscape (lx, ly) at portrait column ly, row 319 - lx.
void ReferenceTurn(const uint16_t* landscape, uint8_t* portrait, int32_t pitch) {
    for (int32_t ly = 0; ly < 240; ly++) {
        for (int32_t lx = 0; lx < 320; lx++) {
            uint16_t* row = (uint16_t*)(portrait + (319 - lx) * pitch);
            row[ly] = landscape[ly * 320 + lx];
        }
    }
}

std::vector<uint16_t> Pattern(uint32_t seed) {
    std::vector<uint16_t> v(320 * 240);
    uint32_t s = seed;
    for (uint16_t& p : v) {
        s = s * 1664525u + 1013904223u;
        p = (uint16_t)(s >> 16);
    }
    return v;
}

// Runs the shell over a headless backend that closes after `frames` frames.
struct HeadlessShell {
    explicit HeadlessShell(int32_t frames) : backend(frames, nullptr) {
        SetPlatformBackend(&backend);
        shell.applicationId = GameShell::kApplicationId;
    }
    ~HeadlessShell() {
        if (gGame) {
            delete gGame;
            gGame = nullptr;
        }
        SetPlatformBackend(nullptr);
    }
    HeadlessBackend backend;
    GameShell shell;
};
}

TEST(ShellTest, PortraitStylusPointsBecomeLandscapePoints) {
    struct Case {
        int32_t x, y;
        Point expected;
    } cases[] = {
        {0, 0, {319, 0}},
        {239, 319, {0, 239}},
        {0, 319, {0, 0}},           // the portrait bottom-left shows landscape (0, 0)
        {0x10000 + 7, 0, {319, 7}}, // only the low 16 bits of each coordinate count
    };
    for (const Case& c : cases) {
        Point p = PortraitToLandscapePoint(c.x, c.y);
        EXPECT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
    // The platform's landscape-to-portrait turn is its inverse.
    for (Point l : {Point{0, 0}, Point{319, 239}, Point{10, 20}, Point{319, 0}}) {
        int32_t px, py;
        LandscapeToPortraitPoint(l.x, l.y, &px, &py);
        Point back = PortraitToLandscapePoint(px, py);
        EXPECT_EQ(back.x, l.x);
        EXPECT_EQ(back.y, l.y);
    }
}

TEST(ShellTest, UpsideDownMirrorsAcrossTheSurface) {
    Game* game = new Game;
    ASSERT_NE(game, nullptr);
    PixelBuffer* back = PixelBuffer::CreateOwning(320, 240);
    ASSERT_NE(back, nullptr);
    game->surface->Setup(320, 240, back->pixels, 5, 6, 5);

    Point a = game->StylusPoint(PortraitToLandscapePoint(0, 0), true);
    Point b = game->StylusPoint(PortraitToLandscapePoint(239, 319), true);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 239);
    EXPECT_EQ(b.x, 319);
    EXPECT_EQ(b.y, 0);
    Point upright = game->StylusPoint(Point{5, 6}, false);
    EXPECT_EQ(upright.x, 5);
    EXPECT_EQ(upright.y, 6);
    // No options yet: the display is upright.
    EXPECT_FALSE(game->UpsideDown());

    delete game;
    delete back;
}

TEST(ShellTest, QuarterTurnCopyMatchesThePerPixelTurn) {
    std::vector<uint16_t> landscape = Pattern(7);
    // Corners first, as a reader would check them by hand.
    std::vector<uint16_t> portrait(240 * 320);
    QuarterTurnCopy(landscape.data(), portrait.data(), 480);
    EXPECT_EQ(portrait[319 * 240 + 0], landscape[0]);                // (0, 0) -> (0, 319)
    EXPECT_EQ(portrait[0 * 240 + 239], landscape[239 * 320 + 319]);  // (319, 239) -> (239, 0)

    // Destination rows wider than the picture: the rows are pitch apart and
    // the padding stays untouched.
    for (int32_t pitch : {480, 512}) {
        std::vector<uint8_t> got(pitch * 320, 0xAB), want(pitch * 320, 0xAB);
        QuarterTurnCopy(landscape.data(), (uint16_t*)got.data(), pitch);
        ReferenceTurn(landscape.data(), want.data(), pitch);
        EXPECT_TRUE(got == want) << "pitch " << pitch;
    }

    // Turning back gives the landscape picture again.
    std::vector<uint16_t> back(320 * 240);
    PortraitToLandscape(portrait.data(), 480, back.data());
    EXPECT_TRUE(back == landscape);
}

TEST(ShellTest, StartUpBuildsTheGameOverTheBackBuffer) {
    HeadlessShell h(-1);
    ASSERT_TRUE(h.shell.StartUp());
    ASSERT_NE(gGame, nullptr);
    ASSERT_NE(h.shell.display, nullptr);
    ASSERT_NE(h.shell.backBuffer, nullptr);
    ASSERT_NE(h.shell.frameView, nullptr);
    EXPECT_EQ(h.shell.backBuffer->width, 320);
    EXPECT_EQ(h.shell.backBuffer->height, 240);
    EXPECT_TRUE(h.shell.backBuffer->owned);
    EXPECT_EQ(h.shell.frameView->width, 240);
    EXPECT_EQ(h.shell.frameView->height, 320);
    EXPECT_FALSE(h.shell.frameView->owned);
    ASSERT_NE(gGame->surface, nullptr);
    EXPECT_EQ(gGame->surface->width, 320);
    EXPECT_EQ(gGame->surface->height, 240);
    EXPECT_EQ(gGame->surface->Pixels(), h.shell.backBuffer->pixels);
    EXPECT_NE(gGame->mathTables, nullptr);
    // The first display frame was begun for its description, not presented.
    EXPECT_EQ(h.backend.Presents(), 0);
    // A second instance of the window cannot be made.
    GameShell second;
    EXPECT_FALSE(second.StartUp());
}

TEST(ShellTest, FramePresentsTheTurnedBackBufferAndQuitEndsAfterIt) {
    HeadlessShell h(-1);
    ASSERT_TRUE(h.shell.StartUp());
    EXPECT_TRUE(h.shell.OnFrame());
    EXPECT_EQ(h.backend.Presents(), 1);

    DisplayBufferDescription d;
    h.shell.display->BeginFrame();
    h.shell.display->GetBufferDescription(&d);
    std::vector<uint16_t> expected(240 * 320);
    QuarterTurnCopy(h.shell.backBuffer->pixels, expected.data(), 480);
    EXPECT_EQ(std::memcmp(d.pixels, expected.data(), expected.size() * 2), 0);
    h.shell.display->Present(0);

    // The frame in which the quit request is set is still presented.
    int32_t before = h.backend.Presents();
    gGame->quitRequest = 1;
    EXPECT_FALSE(h.shell.OnFrame());
    EXPECT_EQ(h.backend.Presents(), before + 1);
}

TEST(ShellTest, ClosingRunsTheDestroyPathAndEndsTheLoop) {
    HeadlessShell h(3);
    ASSERT_TRUE(h.shell.StartUp());
    h.shell.Run();
    EXPECT_EQ(h.backend.FramesRun(), 3);
    EXPECT_EQ(h.backend.Presents(), 3);
    EXPECT_EQ(gGame, nullptr);
    EXPECT_EQ(h.shell.display, nullptr);
    EXPECT_FALSE(h.backend.WindowOpen());
}

TEST(ShellTest, QuitRequestEndsTheLoopThroughTheDestroyPath) {
    HeadlessShell h(-1);
    ASSERT_TRUE(h.shell.StartUp());
    gGame->quitRequest = 1;
    h.shell.Run();
    EXPECT_EQ(h.backend.FramesRun(), 1);
    EXPECT_EQ(h.backend.Presents(), 1);
    EXPECT_EQ(gGame, nullptr);
    EXPECT_FALSE(h.backend.WindowOpen());
}

TEST(ShellTest, FramesArePacedToThirtyThreeMillisecondsOnTheVirtualClock) {
    HeadlessShell h(-1);
    ASSERT_TRUE(h.shell.StartUp());
    EXPECT_EQ(h.backend.Ticks(), 0u);
    for (int i = 1; i <= 3; i++) {
        h.shell.OnFrame();
        EXPECT_EQ(h.backend.Ticks(), 33u * i);
    }
    // A frame that already took longer waits no more.
    h.backend.Sleep(50);
    h.shell.OnFrame();
    EXPECT_EQ(h.backend.Ticks(), 99u + 50u);
    h.shell.OnFrame();
    EXPECT_EQ(h.backend.Ticks(), 149u + 33u);
}
