// The notice the game draws over everything after a save, the photograph or
// F12, on a real Game with the game's art, texts and level packs: what it
// says (success or failure), that it shows for two seconds of frames and
// then goes, and that a screenshot taken while it shows leaves it out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/Options.h"
#include "files/TextIds.h"
#include "game/Game.h"
#include "graphics/Font.h"
#include "platform/Keys.h"
#include "platform/Screenshot.h"
#include "screens/frontend/SlotsScreen.h"
#include "tests/PngPicture.h"
#include "tests/WorldTestGame.h"
#include "ui/ScreenManager.h"
#include "world/World.h"

namespace {
// The box is centred across the bottom, 4 pixels above the edge; its frame
// is white, so the middle of its top edge is.
const int32_t kBoxTopMiddleX = 160;
int32_t BoxTop(const Font& font) { return 240 - Notice::kBottomGap - (font.cellHeight + 2 * Notice::kPadY); }

class NoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.StartWithBuiltData();
        ASSERT_NE(t.game->fonts[1], nullptr);
        Screen* first = new Screen(t.game);
        t.game->screens->Push(first);
        first->Close();
    }

    void Tap(int32_t x, int32_t y) {
        t.game->StylusDown(Point{x, y});
        t.game->StylusUp(Point{x, y});
    }
    void Frame() {
        t.game->Update();
        t.game->Draw();
    }
    bool BoxDrawn() const { return t.Pixel(kBoxTopMiddleX, BoxTop(*t.game->fonts[1])) == t.Colour(255, 255, 255); }
    const Notice& Said() const { return t.game->notice; }

    WorldTestGame t;
};
}  // namespace

TEST_F(NoticeTest, ThePhotographAndASaveSaySoForTwoSecondsOfFrames) {
    World* world = t.Start(kModeTrain, "Bridges.exp");
    ASSERT_NE(world, nullptr);
    Frame();
    ASSERT_FALSE(BoxDrawn());
    struct Case {
        const char* what;
        bool blocked;   // a directory where the file goes: it cannot be written
        int32_t said;
    } cases[] = {
        {"photograph", false, kTextPhotographSaved},
        {"photograph", true, kTextPhotographNotSaved},
        {"save", false, kTextGameSaved},
        {"save", true, kTextGameNotSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << (c.blocked ? ", blocked" : ""));
        bool photograph = std::string(c.what) == "photograph";
        // A directory named as the saved game would make its slot look used:
        // the save is blocked at the temporary file it is written to first.
        const std::string file = photograph ? "Photograph.tga" : "SavedGame1";
        const std::string block = photograph ? file : file + ".tmp";
        std::filesystem::remove_all(t.dir.Path(file));
        std::filesystem::remove_all(t.dir.Path(block));
        if (c.blocked) std::filesystem::create_directories(t.dir.Path(block));
        Tap(10, 10);                         // the menu button
        Tap(160, (photograph ? 120 : 100) + 8);   // the pause menu's photograph or save
        if (!photograph) Tap(160, 40 + 14);       // slot 1, empty: saved at once
        EXPECT_EQ(Said().textId, c.said);
        EXPECT_STREQ(Said().text, t.game->Text(c.said));
        // Shown on the frames of two seconds, counted by the game, then gone.
        for (int32_t frame = 1; frame <= Notice::kFrames; frame++) {
            Frame();
            ASSERT_TRUE(BoxDrawn()) << "frame " << frame;
        }
        Frame();
        EXPECT_FALSE(BoxDrawn());
        EXPECT_FALSE(Said().Showing());
        if (photograph) Tap(160, 160 + 8);   // the pause menu's continue
    }
    t.game->screens->CloseAll();
}

TEST_F(NoticeTest, F12NamesTheFileAndItsScreenshotLeavesTheBoxOut) {
    for (bool upsideDown : {false, true}) {
        SCOPED_TRACE(upsideDown ? "upside down" : "upright");
        for (const char* name : {"Screenshot001.png", "Screenshot002.png"}) std::filesystem::remove(t.dir.Path(name));
        t.game->options->upsideDown = upsideDown ? 1 : 0;
        t.game->screens->Push(new SlotsScreen(t.game, false));
        Frame();
        ASSERT_TRUE(t.game->KeyDown(kKeyF12));
        EXPECT_EQ(Said().textId, kTextScreenshotSaved);
        EXPECT_EQ(std::string(Said().text), std::string(t.game->Text(kTextScreenshotSaved)) + " Screenshot001.png");
        Frame();
        // The second screenshot is taken with the box on the picture.
        ASSERT_TRUE(t.game->KeyDown(kKeyF12));
        EXPECT_EQ(std::string(Said().text), std::string(t.game->Text(kTextScreenshotSaved)) + " Screenshot002.png");
        // The same picture without the notice.
        t.game->notice.framesLeft = 0;
        Frame();
        std::string without = t.dir.Path("without.png");
        ASSERT_TRUE(WritePng(without.c_str(), t.pixels.data(), 320, 240, 640));
        EXPECT_TRUE(PngPicture(t.dir.Path("Screenshot002.png")) == PngPicture(without));
        EXPECT_TRUE(PngPicture(t.dir.Path("Screenshot001.png")) == PngPicture(without));
        t.game->screens->CloseAll();
    }
    t.game->options->upsideDown = 0;

    // Every name taken: nothing written, and the notice says so.
    for (int32_t n = 1; n <= 999; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "Screenshot%03d.png", (int)n);
        std::FILE* f = std::fopen(t.dir.Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    t.game->notice = Notice{};
    EXPECT_FALSE(t.game->SaveScreenshot());
    EXPECT_EQ(Said().textId, kTextScreenshotNotSaved);
    EXPECT_TRUE(Said().Showing());
}
