// The intro over a real Game with the game's art: the pictures chosen from
// the random number, their cross-fades along the diagonal under the title,
// and the hand-over by time or tap to the language selection on a first start
// and to the title screen otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/Random.h"
#include "files/Options.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Surface.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/frontend/IntroScreen.h"
#include "screens/frontend/LanguageScreen.h"
#include "screens/frontend/TitleScreen.h"
#include "tests/WorldTestGame.h"
#include "ui/ScreenManager.h"
#include "ui/Widget.h"

namespace {

// Runs the intro inside a real Game on a headless platform, with its frames read back from the
// pixel buffer of the test game. The fixture installs the backend and art before the Game
// initialises, and its helpers supply reference art, plain coloured pictures and the screen on
// top. One test checks picture choice straight after construction, another sets the counter by
// hand and compares each frame with a replay through the blitters, and the last pushes the intro
// and drives it by updates, draws and taps until another screen replaces it.
class IntroScreenTest : public ::testing::Test {
protected:
    // The order matters: the backend and the copied data file are in place before Init runs
    // against the base directory.
    void SetUp() override {
        SetPlatformBackend(&backend);
        std::filesystem::copy_file(BEAMSET_BINARY_DIR "/data/Wad.dat", t.dir.Path("Wad.dat"));
        t.game->SetBaseDirectory(t.dir.Path().c_str());
        t.game->Init();
    }
    // Screens close while the backend is still installed. The global backend pointer is then
    // cleared, because the object it points to dies with the fixture.
    void TearDown() override {
        t.game->screens->CloseAll();
        SetPlatformBackend(nullptr);
    }

    // The last item of the list is the top screen; an empty list gives null.
    Screen* Top() const {
        ScreenList& s = t.game->screens->screens;
        return s.count > 0 ? s.items[s.count - 1] : nullptr;
    }
    // A solid picture of one colour, owned by the caller.
    Bitmap* Solid(int32_t width, int32_t height, int32_t r, int32_t g, int32_t b) const {
        Bitmap* bitmap = new Bitmap(t.game->surface);
        bitmap->CreateBlank(width, height);
        // All pixels use palette index 1, so that single palette entry decides the colour of the
        // whole picture.
        for (int32_t i = 0; i < width * height; i++) bitmap->pixels[i] = 1;
        bitmap->palette[1] = t.game->surface->PackColour(r, g, b);
        return bitmap;
    }
    // The pixels of an intro picture as the game's art has it.
    std::vector<uint8_t> Art(int32_t n) const {
        char name[] = "Intro\\Pic0.tga";
        // Index 9 is the digit in the name, so n must be a single digit: 3 turns Pic0 into Pic3.
        name[9] = (char)('0' + n);
        Bitmap bitmap(t.game->surface);
        bitmap.LoadFromFile(t.game, name);
        return std::vector<uint8_t>(bitmap.pixels, bitmap.pixels + bitmap.width * bitmap.height);
    }

    // Declared before the test game, so it is destroyed after it.
    HeadlessBackend backend{-1, nullptr};
    WorldTestGame t;
};

}  // namespace

TEST_F(IntroScreenTest, TheFirstPictureComesFromTheRandomNumber) {
    // Clock readings at which the seeded generator's first draw gives 0 and 3.
    auto tickFor = [](int32_t first) {
        // Reseeds for each candidate tick and looks at the first draw alone; the loop has no upper
        // bound and ends at the first match.
        for (uint32_t tick = 0;; tick++) {
            std::srand(tick);
            if (Random::RangeFromRaw(0, 4, std::rand()) == first) return tick;
        }
    };
    struct Case {
        int32_t first;
        // Consecutive pictures out of five, wrapping at the end: starting at 3 gives 3, 4, then 0.
        int32_t pictures[3];
    } cases[] = {{0, {0, 1, 2}}, {3, {3, 4, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        uint32_t tick = tickFor(c.first);
        // The clock must read the chosen tick before the intro is built, since the pictures are
        // checked right after construction.
        backend.Sleep(tick - backend.Ticks());
        IntroScreen* intro = new IntroScreen(t.game, true);
        for (int32_t i = 0; i < 3; i++) {
            ASSERT_NE(intro->pictures[i], nullptr);
            ASSERT_FALSE(intro->pictures[i]->IsEmpty());
            const Bitmap& p = *intro->pictures[i];
            // Compares palette indices, not colours, with a fresh load of the expected file.
            EXPECT_EQ(std::vector<uint8_t>(p.pixels, p.pixels + p.width * p.height), Art(c.pictures[i])) << i;
        }
        ASSERT_NE(intro->title, nullptr);
        EXPECT_FALSE(intro->title->IsEmpty());
        ASSERT_NE(intro->backdrop, nullptr);
        EXPECT_FALSE(intro->backdrop->IsEmpty());
        // The backdrop is the one widget: centred, id 0.
        ASSERT_EQ(intro->widgets.count, 1);
        const Widget& w = *intro->widgets.items[0];
        EXPECT_EQ(w.id, 0);
        EXPECT_EQ(w.x, 160 - (intro->backdrop->width >> 1));
        EXPECT_EQ(w.y, 120 - (intro->backdrop->height >> 1));
        // This intro was never pushed, so the test deletes it itself.
        delete intro;
    }
    backend.Sleep(0);
}

TEST_F(IntroScreenTest, PicturesCrossFadeAlongTheDiagonalUnderTheTitle) {
    // 80 x 60 pictures overlap their neighbours, so the drawing order shows.
    IntroScreen* intro = new IntroScreen(t.game, true);
    const int32_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int32_t i = 0; i < 3; i++) {
        // The old picture goes first, because its slot is about to be overwritten.
        delete intro->pictures[i];
        intro->pictures[i] = Solid(80, 60, colours[i][0], colours[i][1], colours[i][2]);
    }
    delete intro->title;
    intro->title = Solid(20, 10, 255, 255, 0);

    struct Drawn {
        int32_t picture, x, y, alpha;
    };
    // Expected alphas follow the counter after its step of 2, at 8 per unit. At 80 it becomes 82:
    // picture 1 has risen for 2 units to 16, while picture 0 has dropped from 256 to 240. The
    // incoming picture is listed first, so it lies under the outgoing one where they overlap.
    struct Case {
        int32_t counter;
        std::vector<Drawn> drawn;   // in drawing order
    } cases[] = {
        {38, {}},
        {40, {{0, 60, 50, 16}}},
        {70, {{0, 60, 50, 256}}},
        {78, {{1, 120, 90, 0}, {0, 60, 50, 256}}},
        {80, {{1, 120, 90, 16}, {0, 60, 50, 240}}},
        {96, {{1, 120, 90, 144}, {0, 60, 50, 112}}},
        {118, {{2, 180, 130, 0}, {1, 120, 90, 256}}},
        {120, {{2, 180, 130, 16}, {1, 120, 90, 240}}},
        {158, {{2, 180, 130, 256}}},
        {170, {{2, 180, 130, 160}}},
        {190, {{2, 180, 130, 0}}},
        {198, {}},
    };
    Surface& surface = *t.game->surface;
    const uint16_t background = surface.PackColour(40, 80, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        std::fill(t.pixels.begin(), t.pixels.end(), background);
        intro->counter = c.counter;
        // Called directly, without the backdrop widget, so what the pictures and title leave free
        // keeps the test's background.
        intro->DrawContent();
        EXPECT_EQ(intro->counter, c.counter + 2);
        // Copied because the expected frame is drawn into the same buffer next.
        std::vector<uint16_t> drawn = t.pixels;

        std::fill(t.pixels.begin(), t.pixels.end(), background);
        for (const Drawn& d : c.drawn) BlitBlended(*intro->pictures[d.picture], d.x, d.y, 0, 0, 80, 60, d.alpha);
        // Drawn last, over the pictures; a 20 x 10 title centred on 160,120 starts at 150,115.
        Blit(*intro->title, 150, 115, 0, 0, 20, 10);
        EXPECT_TRUE(drawn == t.pixels);
    }

    // Without its pictures the intro draws the title alone.
    IntroScreen* plain = new IntroScreen(t.game, false);
    for (Bitmap* picture : plain->pictures) EXPECT_EQ(picture, nullptr);
    delete plain->title;
    plain->title = Solid(20, 10, 255, 255, 0);
    std::fill(t.pixels.begin(), t.pixels.end(), background);
    // With pictures enabled, this counter would show two of them in mid-fade.
    plain->counter = 80;
    plain->DrawContent();
    std::vector<uint16_t> drawn = t.pixels;
    std::fill(t.pixels.begin(), t.pixels.end(), background);
    Blit(*plain->title, 150, 115, 0, 0, 20, 10);
    EXPECT_TRUE(drawn == t.pixels);
    delete plain;
    delete intro;
}

TEST_F(IntroScreenTest, TimeOrATapHandsOverToTheNextScreen) {
    struct Case {
        const char* what;
        bool picturesEnabled;
        bool firstStart;
        bool tap;
        bool language;   // the language selection follows, else the title screen
    } cases[] = {
        {"time, first start", true, true, false, true},
        {"time, a later start", true, false, false, false},
        {"time, without pictures", false, false, false, false},
        {"a tap in the first frame, first start", true, true, true, true},
        {"a tap in the first frame, a later start", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the intro exists and anew for each case, as the Game and its options are
        // shared by the whole loop.
        t.game->options->firstStart = c.firstStart ? 1 : 0;
        IntroScreen* intro = new IntroScreen(t.game, c.picturesEnabled);
        t.game->screens->Push(intro);
        int32_t drawn = 0;
        if (c.tap) {
            t.game->Update();
            t.game->Draw();
            drawn++;
            EXPECT_TRUE(t.game->StylusDown(Point{160, 120}));
            t.game->StylusUp(Point{160, 120});
        } else {
            // The successor may take the intro's memory: ask what the top screen is.
            auto introOnTop = [&] { return dynamic_cast<IntroScreen*>(Top()) != nullptr; };
            // The limit of 150 ends the loop if the intro never leaves; the count check below then
            // fails.
            while (introOnTop() && drawn < 150) {
                t.game->Update();
                // The hand-over can happen inside Update, and a frame drawn by the successor must
                // not be counted.
                if (!introOnTop()) break;
                t.game->Draw();
                drawn++;
            }
            EXPECT_EQ(drawn, 100);   // counter 200 after 100 drawn frames
        }
        // The intro has been replaced, not left underneath its successor.
        ASSERT_EQ(t.game->screens->screens.count, 1);
        Screen* next = Top();
        if (c.language) {
            LanguageScreen* language = dynamic_cast<LanguageScreen*>(next);
            ASSERT_NE(language, nullptr);
            EXPECT_EQ(language->fromMenu, 0);
        } else {
            EXPECT_NE(dynamic_cast<TitleScreen*>(next), nullptr);
        }
        // Empties the screen list so that the next case can again expect exactly one screen.
        t.game->screens->CloseAll();
    }
}
