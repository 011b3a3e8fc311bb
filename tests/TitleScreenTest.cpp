// The title screen and the level complete screen over a real Game with the
// built art, fonts and texts: their layout, and where each tap leads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/TextIds.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "platform/Screenshot.h"
#include "screens/frontend/GameModeScreen.h"
#include "screens/frontend/ScreenOptions.h"
#include "screens/frontend/TitleScreen.h"
#include "screens/ingame/LevelCompleteScreen.h"
#include "screens/ingame/MessageBox.h"
#include "tests/ScratchDirectory.h"
#include "ui/ImageWidget.h"
#include "ui/Panel.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"

namespace {

// Pushes the real title and level complete screens onto a game's screen stack, compares the boxes
// of their widgets with fixed layouts, and taps points to see what follows. The fixture puts the
// built archive into a scratch directory before the game is pointed there, gives the game a 320 by
// 240 pixel array to draw into, and runs Init. Where a tap led is read from the top of the stack,
// or from quitRequest for leaving the program.
struct Rect {
    int32_t id, x, y, width, height;
    bool operator==(const Rect& o) const {
        return id == o.id && x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// Lets a failed layout comparison print readable boxes instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "{" << r.id << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
}

class TitleTest : public ::testing::Test {
protected:
    // The array gets its full size before SetUp hands its address to the surface. It must not be
    // resized afterwards, or the surface would draw into freed memory.
    TitleTest() : pixels(320 * 240) {}
    void SetUp() override {
        // Must come before SetBaseDirectory, which opens the archive only if it is already there.
        std::filesystem::copy_file(BEAMSET_BINARY_DIR "/data/Wad.dat", dir.Path("Wad.dat"));
        game = new Game;
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        game->SetBaseDirectory(dir.Path().c_str());
        game->Init();
        // The fonts come from the archive, and widget sizes depend on them. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_NE(game->fonts[0], nullptr);
    }
    void TearDown() override {
        delete game;
        ProgramHeap().CheckIntegrity();
    }

    ScreenList& Stack() const { return game->screens->screens; }
    // Gives null for an empty stack, so a wrongly closed screen shows up as a failed check and not
    // as a read before the first item.
    Screen* Top() const { return Stack().count ? Stack().items[Stack().count - 1] : nullptr; }
    // Keeps the order of the widgets, so comparing with an expected list checks that order as well
    // as the positions.
    std::vector<Rect> Rects(const Screen& screen) const {
        std::vector<Rect> out;
        for (int32_t i = 0; i < screen.widgets.count; i++) {
            const Widget& w = *screen.widgets.items[i];
            out.push_back({w.id, w.x, w.y, w.width, w.height});
        }
        return out;
    }
    // No Update runs between or after the two calls. The tests look at the stack straight away, so
    // a change of screen has to be complete when StylusUp returns.
    void Tap(int32_t x, int32_t y) {
        game->StylusDown(Point{x, y});
        game->StylusUp(Point{x, y});
    }
    void Frame() {
        game->Update();
        game->Draw();
    }
    // For looking at by hand: BEAMSET_FRONTEND_SHOTS names a directory.
    void Shot(const char* name) {
        // Does nothing unless the variable is set. The last argument of WritePng is the row length
        // in bytes: 320 pixels of 2 bytes are 640.
        const char* shots = std::getenv("BEAMSET_FRONTEND_SHOTS");
        if (shots) WritePng((std::string(shots) + "/" + name + ".png").c_str(), pixels.data(), 320, 240, 640);
    }

    ScratchDirectory dir;
    std::vector<uint16_t> pixels;
    Game* game = nullptr;
};

using TitleScreenTest = TitleTest;
using LevelCompleteScreenTest = TitleTest;

TEST_F(TitleScreenTest, PictureAndThreeButtonsAtTheLowerRight) {
    TitleScreen* title = new TitleScreen(game);
    game->screens->Push(title);
    ASSERT_NE(title->picture, nullptr);
    EXPECT_FALSE(title->picture->IsEmpty());
    const std::vector<Rect> expected = {
        {0, 0, 0, 320, 240}, {1, 169, 149, 100, 22}, {4, 169, 179, 100, 22}, {5, 169, 209, 100, 22}};
    EXPECT_EQ(Rects(*title), expected);
    const int32_t texts[] = {kTextPlay, kTextMainMenu, kTextExit};
    for (int32_t i = 0; i < 3; i++) {
        // Item 0 is the picture, so the buttons start at item 1.
        TextButton* button = static_cast<TextButton*>(title->widgets.items[i + 1]);
        EXPECT_STREQ(button->text, game->Text(texts[i]));
        EXPECT_EQ(button->colour, 0xFFFF);
    }
    Frame();
    Shot("title");
    // The picture fills the surface: its top-left pixel is drawn as is.
    uint8_t index = title->picture->GetPixel(0, 0);
    // Index 0 is transparent, so such a pixel would show what lies behind the picture and there
    // would be no palette colour to compare.
    if (index != 0) {
        EXPECT_EQ(pixels[0], title->picture->palette[index]);
    }
}

TEST_F(TitleScreenTest, EachTapLeadsWhereItShould) {
    enum Leads { kStays, kGameMode, kMainMenu, kQuits };
    struct Case {
        const char* what;
        // Play's art covers x 169 to 268 and y 149 to 170. Taps at x 167 and y 172 still count
        // while x 166 does not, so the button reacts 2 pixels beyond its art on the left and at
        // least 2 below.
        int32_t x, y;
        Leads leads;
    } cases[] = {
        {"play", 219, 160, kGameMode},
        {"play, 2 pixels below its art", 219, 149 + 22 + 1, kGameMode},
        {"play, 2 pixels left of its art", 167, 160, kGameMode},
        {"left of play's margin", 166, 160, kStays},
        {"main menu", 219, 190, kMainMenu},
        {"exit", 219, 220, kQuits},
        {"the picture", 60, 60, kStays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->screens->CloseAll();
        // The request to quit belongs to the game, not to the screen, so it would otherwise carry
        // over from the exit row into the next one.
        game->quitRequest = 0;
        TitleScreen* title = new TitleScreen(game);
        game->screens->Push(title);
        Tap(c.x, c.y);
        // One screen in every case: a new screen takes the title's place instead of lying on top
        // of it.
        ASSERT_EQ(Stack().count, 1);
        switch (c.leads) {
        case kStays:
            EXPECT_EQ(Top(), title);
            EXPECT_EQ(title->choice, 0);
            EXPECT_EQ(game->quitRequest, 0);
            break;
        case kGameMode:
            // Only Top() is examined here and for the main menu. The title has left the stack by
            // then, so its pointer must not be used.
            EXPECT_NE(dynamic_cast<GameModeScreen*>(Top()), nullptr);
            break;
        case kMainMenu:
            EXPECT_NE(dynamic_cast<ScreenOptions*>(Top()), nullptr);
            break;
        case kQuits:
            // The title stays for the program's last frame.
            EXPECT_EQ(Top(), title);
            EXPECT_EQ(game->quitRequest, 1);
            break;
        }
    }
}

TEST_F(LevelCompleteScreenTest, PictureHeadingCongratulationAndButton) {
    LevelCompleteScreen* complete = new LevelCompleteScreen(game);
    game->screens->Push(complete);
    ASSERT_NE(complete->picture, nullptr);
    ASSERT_FALSE(complete->picture->IsEmpty());
    const int32_t h = complete->picture->height;

    ASSERT_EQ(complete->widgets.count, 4);
    TextLabel* heading = static_cast<TextLabel*>(complete->widgets.items[1]);
    EXPECT_STREQ(heading->text, game->Text(kTextPackComplete));
    EXPECT_EQ(heading->font, game->FontAt(2));
    EXPECT_EQ(heading->colour, game->surface->PackColour(255, 255, 0));
    // Measured from the loaded text and font, so the expected box holds for any wording of the
    // heading.
    int32_t w = TextWidth(*heading->font, heading->text);
    int32_t cell = heading->font->cellHeight;
    // The picture is centred vertically: a height of 200 gives (239 - 200) >> 1 = 19, and a full
    // 240 gives -1. The heading is centred on the point 160, 14; a cell 21 high starts at 14 - 10
    // = 4.
    const std::vector<Rect> expected = {
        {0, 0, ((240 - 1) - h) >> 1, 320, h},
        {0, 160 - (w >> 1), 14 - (cell >> 1), w, cell},
        {0, 20, 26, 280, 180},
        {1, 169, 215, 100, 22},
    };
    EXPECT_EQ(Rects(*complete), expected);
    EXPECT_EQ(static_cast<Panel*>(complete->widgets.items[2])->framed, 1);
    EXPECT_STREQ(static_cast<TextButton*>(complete->widgets.items[3])->text, game->Text(kTextCompleteButton));

    // The congratulation in the large font, inside the panel: its first page
    // starts at the text's start.
    ASSERT_EQ(complete->children.count, 1);
    MessageBox* box = static_cast<MessageBox*>(complete->children.items[0]);
    // The text box starts 4 pixels inside the panel at 20, 26 and is 8 narrower than its 280. Its
    // bottom edge is at 30 + 152 = 182, well above the panel's at 206.
    EXPECT_EQ(box->originX, 24);
    EXPECT_EQ(box->originY, 30);
    EXPECT_EQ(box->width, 272);
    EXPECT_EQ(box->height, 152);
    EXPECT_EQ(box->font, game->FontAt(0));
    EXPECT_EQ(box->text, game->Text(kTextCongratulation));
    // More than one line shows that the text was wrapped to the width of the box.
    EXPECT_GT(box->lineCount, 1);
    Frame();
    Shot("complete");
}

TEST_F(LevelCompleteScreenTest, OnlyTheButtonLeadsToANewTitleScreen) {
    struct Case {
        const char* what;
        // The button's art covers y 215 to 236, so y 238 lies 2 pixels below it and is still on
        // the surface.
        int32_t x, y;
        bool leaves;
    } cases[] = {
        {"the picture outside the panel", 10, 220, false},
        {"the panel", 160, 100, false},
        {"the heading", 160, 14, false},
        {"the button", 219, 226, true},
        {"2 pixels below the button's art", 219, 215 + 22 + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->screens->CloseAll();
        LevelCompleteScreen* complete = new LevelCompleteScreen(game);
        game->screens->Push(complete);
        Tap(c.x, c.y);
        ASSERT_EQ(Stack().count, 1);
        if (c.leaves) {
            // The old screen has been replaced, so complete is used only in the other branch.
            EXPECT_NE(dynamic_cast<TitleScreen*>(Top()), nullptr);
        } else {
            EXPECT_EQ(Top(), complete);
            EXPECT_EQ(complete->choice, 0);
        }
    }
}

}  // namespace
