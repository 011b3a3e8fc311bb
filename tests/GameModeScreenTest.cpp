// The game mode selection over a real Game with the built art, texts and
// level packs: the list of three picture rows, a chosen row starting its game
// in the next frame, and the way back to the title.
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
#include "screens/frontend/TitleScreen.h"
#include "tests/ScratchDirectory.h"
#include "ui/ImageWidget.h"
#include "ui/ListBox.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"
#include "world/World.h"

namespace {

// Runs the mode selection screen inside a full game that draws into a pixel vector the fixture
// owns, so tests can send input and then read both objects and pixels. SetUp readies the data, the
// game and the screen in that order, Tap feeds input, and Frame lets the game act on it and
// redraw. A tap on a row only stores a choice; the following Frame turns it into a world and
// empties the screen stack. From then on the screen pointer must not be used, and the world is the
// test's to delete.
class ModeTest : public ::testing::Test {
protected:
    ModeTest() : pixels(320 * 240) {}
    void SetUp() override {
        for (const char* name : {"Wad.dat", "Bridges.exp", "Towers.exp", "Suspension.exp"})
            std::filesystem::copy_file(std::string(BEAMSET_BINARY_DIR "/data/") + name, dir.Path(name));
        game = new Game;
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        game->SetBaseDirectory(dir.Path().c_str());
        // The surface and the archive, which opens with the base directory, have to be in place
        // before Init.
        game->Init();
        ASSERT_NE(game->fonts[2], nullptr);
        screen = new GameModeScreen(game);
        game->screens->Push(screen);
    }
    void TearDown() override {
        delete game->world;   // the Game leaves it to the heap at exit
        game->world = nullptr;
        delete game;
        ProgramHeap().CheckIntegrity();
    }

    ScreenList& Stack() const { return game->screens->screens; }
    Screen* Top() const { return Stack().count ? Stack().items[Stack().count - 1] : nullptr; }
    // Down and up come with no update between them, so whatever changes here changed in the input
    // handlers.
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
        const char* shots = std::getenv("BEAMSET_FRONTEND_SHOTS");
        if (shots) WritePng((std::string(shots) + "/" + name + ".png").c_str(), pixels.data(), 320, 240, 640);
    }

    ScratchDirectory dir;
    std::vector<uint16_t> pixels;
    Game* game = nullptr;
    GameModeScreen* screen = nullptr;   // until it closes
};

using GameModeScreenTest = ModeTest;

TEST_F(GameModeScreenTest, ListOfThreeRowsUnderTheHeadingAndTheBackButton) {
    ASSERT_NE(screen->background, nullptr);
    EXPECT_FALSE(screen->background->IsEmpty());
    for (Bitmap* picture : screen->pictures) {
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->IsEmpty());
    }
    ListBox* list = screen->list;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(screen->children.count, 1);
    EXPECT_EQ(screen->children.items[0], list);
    EXPECT_EQ(list->originX, 2);
    EXPECT_EQ(list->originY, 20);
    EXPECT_EQ(list->width, 316);
    // Two rows of 88 fill 176 of the 192 pixels, so the third needs scrolling.
    EXPECT_EQ(list->height, 192);
    EXPECT_EQ(list->rowHeight, 88);
    EXPECT_EQ(list->count, 3);
    // The screen supplies its own rows. The cast yields the address of its ListSource part, which
    // can differ from the screen's own.
    EXPECT_EQ(list->source, static_cast<ListSource*>(screen));

    ASSERT_EQ(screen->widgets.count, 3);
    const Widget& background = *screen->widgets.items[0];
    EXPECT_EQ(background.id, 0);
    EXPECT_EQ(background.x, 0);
    EXPECT_EQ(background.y, 0);
    EXPECT_EQ(background.width, 320);
    EXPECT_EQ(background.height, 240);
    const TextLabel& heading = *static_cast<TextLabel*>(screen->widgets.items[1]);
    EXPECT_EQ(heading.id, 0);
    EXPECT_EQ(heading.textId, kTextChooseGame);
    EXPECT_EQ(heading.font, game->FontAt(2));
    EXPECT_EQ(heading.anchorX, 160);
    EXPECT_EQ(heading.anchorY, 2);
    EXPECT_EQ(heading.alignment, 3);
    const TextButton& back = *static_cast<TextButton*>(screen->widgets.items[2]);
    EXPECT_EQ(back.id, 1);
    EXPECT_STREQ(back.text, game->Text(kTextBack));
    // Eighty wide and centred on x 269, the column the Back test taps.
    EXPECT_EQ(back.x, 269 - 40);
    EXPECT_EQ(back.y, 215);
    EXPECT_EQ(back.width, 80);
}

TEST_F(GameModeScreenTest, RowsDrawTheirPictureBandAndCaption) {
    Frame();
    Shot("game-mode");
    // Rows 0 and 1 show; row r's band (0, 2, 213, 87) of its picture lies at
    // (2 + 2 + 80, 20 + 2 + 88 r + 1).
    for (int32_t row = 0; row < 2; row++) {
        SCOPED_TRACE(row);
        const Bitmap& picture = *screen->pictures[row];
        int32_t checked = 0;
        for (int32_t y = 0; y < 87; y += 5) {
            for (int32_t x = 0; x < 213; x += 7) {
                // The band starts at picture row 2, hence the 2 here but not in the screen
                // position: with row 1, picture pixel (0, 2) lands on screen (84, 111).
                uint8_t index = picture.GetPixel(x, 2 + y);
                if (index == 0) continue;
                ASSERT_EQ(pixels[(23 + 88 * row + y) * 320 + 84 + x], picture.palette[index]) << x << "," << y;
                checked++;
            }
        }
        // The grid takes 18 x 31 = 558 samples; without this floor a picture full of index 0 would
        // pass with nothing compared.
        EXPECT_GT(checked, 100);
    }
    // The captions, white, centred on x 44 from y 22 + 88 r + 35.
    for (int32_t row = 0; row < 2; row++) {
        SCOPED_TRACE(row);
        const Font& font = *game->FontAt(2);
        // Adding the row works only while the caption ids are consecutive and in row order.
        int32_t w = TextWidth(font, game->Text(kTextModeBridges + row));
        int32_t top = 22 + 88 * row + 35;
        int32_t white = 0;
        for (int32_t y = top; y < top + font.cellHeight; y++)
            for (int32_t x = 44 - (w >> 1); x < 44 + (w >> 1); x++) white += pixels[y * 320 + x] == 0xFFFF;
        EXPECT_GT(white, 20);
    }
}

TEST_F(GameModeScreenTest, AChosenRowStartsItsGameInTheNextFrame) {
    struct Case {
        int32_t row, mode;
        const char* pack;
    } cases[] = {{0, 0, "Bridges.exp"}, {1, 1, "Towers.exp"}, {2, 0, "Suspension.exp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // After the first case the screen is gone and a world exists; both are reset, since the
        // checks below expect no world before the frame.
        if (!screen) {
            delete game->world;
            game->world = nullptr;
            screen = new GameModeScreen(game);
            game->screens->Push(screen);
        }
        ListBox* list = screen->list;
        // Two rows show; the down arrow brings the third up.
        if (c.row == 2) {
            const Widget& down = *list->downButton;
            Tap(list->originX + down.x + down.width / 2, list->originY + down.y + down.height / 2);
            ASSERT_EQ(list->first, 1);
        }
        // Aims at the middle of the row as shown: row 2 with first at 1 gives y 22 + 88 + 44 =
        // 154.
        Tap(160, 20 + 2 + 88 * (c.row - list->first) + 44);
        // Nothing happens during the tap.
        EXPECT_EQ(game->world, nullptr);
        ASSERT_EQ(Top(), screen);
        // Stored as row + 2, which keeps a choice of row 0 apart from 0, the value for no choice.
        EXPECT_EQ(screen->choice, c.row + 2);

        Frame();
        ASSERT_NE(game->world, nullptr);
        EXPECT_EQ(game->world->mode, c.mode);
        EXPECT_STREQ(game->world->packName, c.pack);
        EXPECT_EQ(Stack().count, 0);
        screen = nullptr;
    }
}

TEST_F(GameModeScreenTest, ATapBelowTheRowsOrOnTheHeadingChoosesNothing) {
    ListBox* list = screen->list;
    const Widget& down = *list->downButton;
    Tap(list->originX + down.x + down.width / 2, list->originY + down.y + down.height / 2);
    // Scrolling matters: y 203 below is slot (203 - 22) / 88 = 2, plus first 1 gives row 3, past
    // the end. Unscrolled it would be row 2, which exists.
    ASSERT_EQ(list->first, 1);
    // With rows 1 and 2 showing, the list area's last pixels report row 3.
    Tap(160, 20 + 2 + 2 * 88 + 5);
    Tap(160, 4);
    EXPECT_EQ(screen->choice, 0);
    Frame();
    EXPECT_EQ(Top(), screen);
    EXPECT_EQ(game->world, nullptr);
}

// The wheel brings the third row up as the down arrow does, and no further;
// it chooses nothing.
TEST_F(GameModeScreenTest, TheWheelScrollsTheRowsAsTheArrowsDo) {
    ListBox* list = screen->list;
    std::vector<int32_t> firsts;
    // Each direction goes twice, so the second step meets the end: first stays within 0 to 1 for
    // three rows with two showing.
    for (int32_t steps : {-1, -1, 1, 1}) {
        game->Wheel(steps);
        firsts.push_back(list->first);
    }
    EXPECT_EQ(firsts, (std::vector<int32_t>{1, 1, 0, 0}));
    Frame();
    EXPECT_EQ(screen->choice, 0);
    EXPECT_EQ(Top(), screen);
}

TEST_F(GameModeScreenTest, BackLeadsToANewTitleScreen) {
    // No Frame follows: unlike a row, the button swaps the screens during the tap itself.
    Tap(269, 215 + 11);
    ASSERT_EQ(Stack().count, 1);
    EXPECT_NE(dynamic_cast<TitleScreen*>(Top()), nullptr);
    EXPECT_EQ(game->world, nullptr);
}

}  // namespace
