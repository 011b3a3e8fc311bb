// The main menu and the options screen over a real Game with the built art,
// fonts and texts: the entries and where they lead, the options saved before
// each choice, the upside-down switch with its stylus mirror, and the volume
// arrows at the ends of their range.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Log.h"
#include "files/Options.h"
#include "files/TextIds.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "platform/Screenshot.h"
#include "screens/frontend/LanguageScreen.h"
#include "screens/frontend/LevelSelectScreen.h"
#include "screens/frontend/ScreenOptions.h"
#include "screens/frontend/SlotsScreen.h"
#include "screens/frontend/SoundOptionsScreen.h"
#include "screens/frontend/TitleScreen.h"
#include "tests/ScratchDirectory.h"
#include "ui/ImageWidget.h"
#include "ui/NumberLabel.h"
#include "ui/Panel.h"
#include "ui/ScreenManager.h"
#include "ui/TextLabel.h"
#include "world/World.h"

namespace {

// Counts the volume changes handed to the sound system.
class VolumeCountingGame : public Game {
public:
    // Counts the call and then passes it on to the real game, so the tests can check how often
    // volumes were applied without changing what happens.
    void ApplyVolumes() override {
        applied++;
        Game::ApplyVolumes();
    }
    int32_t applied = 0;
};

// Each test gets its own Game running on a copy of the built data in a scratch directory, drawing
// into a 320 x 240 buffer of 16-bit pixels. The options and log files the tests inspect are read
// from that same directory, so no test sees what another one saved.
class MenuTest : public ::testing::Test {
protected:
    MenuTest() : pixels(320 * 240) {}
    void SetUp() override {
        std::filesystem::copy_file(BEAMSET_BINARY_DIR "/data/Wad.dat", dir.Path("Wad.dat"));
        game = new VolumeCountingGame;
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        game->SetBaseDirectory(dir.Path().c_str());
        game->Init();
        // A fatal failure in SetUp skips the test body, so the tests can use font 2 without
        // checking it again. TearDown still runs.
        ASSERT_NE(game->fonts[2], nullptr);
        // Cleared after Init, so that calls made while starting up do not count in a test.
        game->applied = 0;
    }
    void TearDown() override {
        // The world goes first and its pointer is cleared, so that deleting the game cannot reach
        // the freed world through it.
        delete game->world;
        game->world = nullptr;
        delete game;
        // Checked last, when the game and world have been freed, so damage done during the test or
        // while tearing down can show up here.
        ProgramHeap().CheckIntegrity();
    }

    Options& options() const { return *game->options; }
    ScreenList& Stack() const { return game->screens->screens; }
    // Gives null for an empty stack, so a comparison or dynamic_cast on the result fails cleanly
    // instead of reading before the first item.
    Screen* Top() const { return Stack().count ? Stack().items[Stack().count - 1] : nullptr; }
    // Returns the first match in widget order. Ids are not unique: on both screens tested here the
    // background and the heading share id 0, and the background comes first.
    static Widget* Find(const Screen& screen, int32_t id) {
        for (int32_t i = 0; i < screen.widgets.count; i++)
            if (screen.widgets.items[i]->id == id) return screen.widgets.items[i];
        return nullptr;
    }
    // Goes through the game rather than straight to the screen manager, so the mirroring of the
    // upside-down switch applies. The coordinates are those of the point touched on the display.
    void Tap(int32_t x, int32_t y) {
        game->StylusDown(Point{x, y});
        game->StylusUp(Point{x, y});
    }
    // Taps the middle of the widget, halves rounded down: x 100 and width 25 give 112. The
    // position is not mirrored, so use it while the picture is upright. A missing widget ends this
    // helper but not the calling test, which goes on with its next line.
    void TapWidget(const Screen& screen, int32_t id) {
        Widget* w = Find(screen, id);
        ASSERT_NE(w, nullptr) << "no widget " << id;
        Tap(w->x + w->width / 2, w->y + w->height / 2);
    }
    void Frame() {
        game->Update();
        game->Draw();
    }
    // The tests take an empty result to mean that no options were written.
    std::vector<uint8_t> OptionsFile() const { return dir.Read("options.dat"); }
    // The 32-bit value at a byte offset of options.dat.
    static int32_t ValueAt(const std::vector<uint8_t>& bytes, size_t offset) {
        // Puts the bytes together lowest first, so 5, 1, 0, 0 give 261. The top byte is made
        // unsigned before the shift, since 128 or more shifted by 24 would not fit a signed int.
        // The offset is not checked: the caller needs at least offset + 4 bytes.
        return (int32_t)(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | (uint32_t)bytes[offset + 3] << 24);
    }
    // For looking at by hand: BEAMSET_FRONTEND_SHOTS names a directory.
    void Shot(const char* name) {
        const char* shots = std::getenv("BEAMSET_FRONTEND_SHOTS");
        if (shots) WritePng((std::string(shots) + "/" + name + ".png").c_str(), pixels.data(), 320, 240, 640);
    }

    ScratchDirectory dir;
    std::vector<uint16_t> pixels;
    VolumeCountingGame* game = nullptr;
};

using MainMenuTest = MenuTest;
using SoundOptionsScreenTest = MenuTest;

// ---- The main menu

TEST_F(MainMenuTest, EntriesCentredOnTheirPointsInTheLargeOutlinedFont) {
    ScreenOptions* menu = new ScreenOptions(game);
    game->screens->Push(menu);
    ASSERT_NE(menu->background, nullptr);
    EXPECT_FALSE(menu->background->IsEmpty());
    struct Entry {
        int32_t id, textId, x, y;
        bool yellow;
    } entries[] = {
        {0, kTextMainMenu, 160, 8, true},          {3, kTextLanguage, 240, 60, false},
        {5, kTextLoadGame, 80, 80, false},         {6, kTextSoundOptions, 240, 80, false},
        {8, kTextUpsideDown, 80, 100, false},      {7, kTextLevelSelection, 240, 100, false},
        {2, kTextBack, 160, 190, false},
    };
    // The background comes first and the seven labels follow in the order of the table, which is
    // why label i is item i + 1 below. The count is asserted because the loop indexes the items
    // and casts them unchecked.
    ASSERT_EQ(menu->widgets.count, 8);
    Widget* background = menu->widgets.items[0];
    EXPECT_EQ(background->id, 0);
    EXPECT_EQ(background->x, 0);
    EXPECT_EQ(background->y, 0);
    Font* font = game->FontAt(2);
    for (int32_t i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        const Entry& e = entries[i];
        TextLabel* label = static_cast<TextLabel*>(menu->widgets.items[i + 1]);
        EXPECT_EQ(label->id, e.id);
        EXPECT_EQ(label->textId, e.textId);
        EXPECT_EQ(label->font, font);
        EXPECT_EQ(label->colour, e.yellow ? game->surface->PackColour(255, 255, 0) : 0xFFFF);
        // Each entry is centred horizontally on its x, while its y is the top of the text. A label
        // 51 wide on x 80 starts at 80 - 25 = 55.
        EXPECT_EQ(label->x, e.x - (TextWidth(*font, label->text) >> 1));
        EXPECT_EQ(label->y, e.y);
    }
    Frame();
    Shot("menu");
}

TEST_F(MainMenuTest, EachChoiceSavesTheOptionsLogsAndLeadsOn) {
    enum Leads { kTitle, kLanguage, kLoadSlots, kSound, kLevels };
    struct Case {
        int32_t id;
        Leads leads;
        bool menuStays;
    } cases[] = {
        {2, kTitle, false}, {3, kLanguage, false}, {5, kLoadSlots, true}, {6, kSound, false}, {7, kLevels, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Clears away the screens left by the previous case, so the stack count below depends on
        // this choice alone.
        game->screens->CloseAll();
        // Removed for each case, so a file found after the tap must have been written by this
        // choice.
        std::filesystem::remove(dir.Path("options.dat"));
        ASSERT_TRUE(game->log->Open("ZEBLog.txt"));   // the game never opens it
        ScreenOptions* menu = new ScreenOptions(game);
        game->screens->Push(menu);
        TapWidget(*menu, c.id);

        EXPECT_EQ(OptionsFile().size(), 24u);
        // A menu that stays lies beneath the new screen, making two; otherwise the new screen has
        // taken its place. The menu pointer is used after the tap only when the menu stays.
        ASSERT_EQ(Stack().count, c.menuStays ? 2 : 1);
        if (c.menuStays) {
            EXPECT_EQ(Stack().items[0], menu);
            EXPECT_EQ(menu->widgets.count, 8);
        }
        Screen* top = Top();
        switch (c.leads) {
        case kTitle:
            EXPECT_NE(dynamic_cast<TitleScreen*>(top), nullptr);
            break;
        case kLanguage:
            EXPECT_NE(dynamic_cast<LanguageScreen*>(top), nullptr);
            break;
        case kLoadSlots:
            EXPECT_NE(dynamic_cast<SlotsScreen*>(top), nullptr);
            break;
        case kSound:
            EXPECT_NE(dynamic_cast<SoundOptionsScreen*>(top), nullptr);
            break;
        case kLevels:
            EXPECT_NE(dynamic_cast<LevelSelectScreen*>(top), nullptr);
            break;
        }
        // The next screen may log its own lines after these.
        std::vector<uint8_t> log = dir.Read("ZEBLog.txt");
        std::string expected = "ScreenOptions::HasFadedOut\r\n" + std::to_string(c.id) + "\r\n";
        // The string is built from the whole byte range because the log header contains a NUL.
        // Building it from a character pointer would cut it there and lose the lines searched for.
        EXPECT_NE(std::string(log.begin(), log.end()).find(expected), std::string::npos);
    }
}

TEST_F(MainMenuTest, TapsWithinTwoPixelsOfAnEntryChooseItAndTheHeadingDoesNothing) {
    // The back entry stands alone; right and bottom are one past its last pixel.
    ScreenOptions* first = new ScreenOptions(game);
    game->screens->Push(first);
    const Widget& entry = *Find(*first, 2);
    // The edges are copied into plain numbers because the loop closes this screen before using
    // them. Each new menu lays its entries out alike, so they remain valid. For an entry at x 140
    // and 40 wide, the last pixel is 179 and right is 180: a tap at 181 chooses it and one at 182
    // does not.
    const int32_t left = entry.x, top = entry.y, right = entry.x + entry.width, bottom = entry.y + entry.height;
    const int32_t midX = left + entry.width / 2, midY = top + entry.height / 2;
    struct Case {
        const char* what;
        int32_t x, y;
        bool chosen;
    } cases[] = {
        {"2 pixels left", left - 2, midY, true},         {"3 pixels left", left - 3, midY, false},
        {"2 pixels above", midX, top - 2, true},         {"3 pixels above", midX, top - 3, false},
        {"2 pixels right", right + 1, midY, true},       {"3 pixels right", right + 2, midY, false},
        {"2 pixels below", midX, bottom + 1, true},      {"3 pixels below", midX, bottom + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->screens->CloseAll();
        game->screens->Push(new ScreenOptions(game));
        Tap(c.x, c.y);
        // Holds for hits and misses alike: the title screen replaces the menu instead of being
        // stacked on it.
        ASSERT_EQ(Stack().count, 1);
        EXPECT_EQ(dynamic_cast<TitleScreen*>(Top()) != nullptr, c.chosen);
    }

    game->screens->CloseAll();
    // The taps that hit in the loop have saved the options, so the file must go before checking
    // that the heading saves nothing.
    std::filesystem::remove(dir.Path("options.dat"));
    ScreenOptions* menu = new ScreenOptions(game);
    game->screens->Push(menu);
    // The heading is centred on x 160 with its top at y 8, so this point lies on it.
    Tap(160, 10);
    EXPECT_EQ(Top(), menu);
    // The entries that lead somewhere have ids from 2 to 8, so 0 is none of them.
    EXPECT_EQ(menu->choice, 0);
    EXPECT_TRUE(OptionsFile().empty()) << "a tap on the heading saves nothing";
}

TEST_F(MainMenuTest, UpsideDownTwiceRestoresThePictureAndTheMenuStaysUsable) {
    ScreenOptions* menu = new ScreenOptions(game);
    game->screens->Push(menu);
    Frame();
    // A copy, since the next frame is drawn into the same buffer.
    const std::vector<uint16_t> upright = pixels;
    Shot("menu-upright");

    Tap(80, 100);
    EXPECT_EQ(options().upsideDown, 1);
    // Saved before the switch turned over: the file still says upright.
    EXPECT_EQ(ValueAt(OptionsFile(), 16), 0);
    ASSERT_EQ(Stack().count, 1);
    // The same menu object must remain on top, as the switch is used through it again below.
    EXPECT_EQ(Top(), menu);
    Frame();
    Shot("menu-upside-down");
    for (int32_t y = 0; y < 240; y++) {
        for (int32_t x = 0; x < 320; x++) {
            // The picture is turned by half a circle, not merely flipped: the top left pixel must
            // equal the upright bottom right one at (319, 239). The assertion stops at the first
            // difference instead of reporting up to 76800.
            ASSERT_EQ(pixels[y * 320 + x], upright[(239 - y) * 320 + (319 - x)]) << x << "," << y;
        }
    }

    // Upside down, the point the player touches is mirrored: (319 - x, 239 - y)
    // reaches the entry at (x, y).
    Tap(319 - 80, 239 - 100);
    // The touch at (239, 139) is mirrored back to (80, 100), the same entry as before, and turns
    // the switch off. The file again holds the value from before the change, which is now 1.
    EXPECT_EQ(options().upsideDown, 0);
    EXPECT_EQ(ValueAt(OptionsFile(), 16), 1);
    ASSERT_EQ(Top(), menu);
    Frame();
    EXPECT_EQ(pixels, upright);

    // The next choice saves the flag as it now stands.
    TapWidget(*menu, 6);
    EXPECT_EQ(ValueAt(OptionsFile(), 16), 0);
}

// ---- The options screen

TEST_F(SoundOptionsScreenTest, LayoutAroundTheTwoVolumes) {
    // Set before the screen is built, and to different values, so that a label showing the wrong
    // volume is noticed.
    options().effectsVolume = 4;
    options().musicVolume = 9;
    SoundOptionsScreen* sound = new SoundOptionsScreen(game);
    game->screens->Push(sound);
    for (Bitmap* art : {sound->background, sound->upArrow, sound->downArrow}) {
        ASSERT_NE(art, nullptr);
        EXPECT_FALSE(art->IsEmpty());
    }
    // The up arrow's size also serves for the down arrows in the table, so the two pictures must
    // be equally large.
    const int32_t aw = sound->upArrow->width, ah = sound->upArrow->height;
    Font* font = game->FontAt(2);
    auto width = [&](int32_t textId) { return TextWidth(*font, game->Text(textId)); };
    auto numberWidth = [&](const char* digits) { return TextWidth(*font, digits); };
    const int32_t cell = font->cellHeight;
    // The rows follow widget order. Captions end at x 220 and the closing entry at x 300, so their
    // x depends on the text width. Each number is centred in its 26 x 20 panel: the effects panel
    // at (234, 54) has its centre at (247, 64), with the arrows centred 19 above and below, at y
    // 45 and 83. The music group repeats this 64 pixels lower.
    struct Expected {
        int32_t id, x, y, width, height;
    } expected[] = {
        {0, 0, 0, 320, 240},
        {0, 160 - (width(kTextSoundTitle) >> 1), 10, width(kTextSoundTitle), cell},
        {5, 300 - width(kTextSoundDone), 220, width(kTextSoundDone), cell},
        {0, 220 - width(kTextEffectsVolume), 56, width(kTextEffectsVolume), cell},
        {0, 234, 54, 26, 20},
        {0, 247 - (numberWidth("4") >> 1), 64 - (cell >> 1), numberWidth("4"), cell},
        {1, 247 - (aw >> 1), 45 - (ah >> 1), aw, ah},
        {2, 247 - (aw >> 1), 83 - (ah >> 1), aw, ah},
        {0, 220 - width(kTextMusicVolume), 120, width(kTextMusicVolume), cell},
        {0, 234, 118, 26, 20},
        {0, 247 - (numberWidth("9") >> 1), 128 - (cell >> 1), numberWidth("9"), cell},
        {3, 247 - (aw >> 1), 109 - (ah >> 1), aw, ah},
        {4, 247 - (aw >> 1), 147 - (ah >> 1), aw, ah},
    };
    // Asserted because the loop and the casts after it index fixed positions: 1 the heading, 4 the
    // effects panel, 5 and 10 the numbers. Adding or moving a widget shifts them.
    ASSERT_EQ(sound->widgets.count, 13);
    for (int32_t i = 0; i < 13; i++) {
        SCOPED_TRACE(i);
        const Widget& w = *sound->widgets.items[i];
        const Expected& e = expected[i];
        EXPECT_EQ(w.id, e.id);
        EXPECT_EQ(w.x, e.x);
        EXPECT_EQ(w.y, e.y);
        EXPECT_EQ(w.width, e.width);
        EXPECT_EQ(w.height, e.height);
    }
    EXPECT_EQ(static_cast<TextLabel*>(sound->widgets.items[1])->colour, game->surface->PackColour(255, 255, 0));
    EXPECT_EQ(static_cast<NumberLabel*>(sound->widgets.items[5])->value, 4);
    EXPECT_EQ(static_cast<NumberLabel*>(sound->widgets.items[10])->value, 9);
    EXPECT_EQ(static_cast<Panel*>(sound->widgets.items[4])->framed, 1);
    Frame();
    Shot("sound");
}

TEST_F(SoundOptionsScreenTest, ArrowsEnabledWithinTheRangeAndSwallowingTapsAtItsEnds) {
    struct Case {
        int32_t volume, id;   // ids 1, 2 the effects arrows, 3, 4 the music arrows
        bool enabled;
    } cases[] = {
        {0, 1, true}, {0, 2, false}, {1, 2, true}, {10, 1, true}, {11, 1, false}, {11, 2, true},
        {0, 3, true}, {0, 4, false}, {1, 4, true}, {10, 3, true}, {11, 3, false}, {11, 4, true},
    };
    // The tables cover both ends of the range, 0 and 11, and the values next to them, where an
    // arrow must still work.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arrow " << c.id << " at " << c.volume);
        game->screens->CloseAll();
        options().effectsVolume = c.volume;
        // Both volumes start equal, so the one the arrow does not belong to can be compared with
        // the same number afterwards.
        options().musicVolume = c.volume;
        // Cleared before the screen is built, so the count below would also reveal volumes applied
        // merely by showing it.
        game->applied = 0;
        SoundOptionsScreen* sound = new SoundOptionsScreen(game);
        game->screens->Push(sound);
        EXPECT_EQ(Find(*sound, c.id)->enabled, c.enabled);

        // A disabled arrow takes the tap and changes nothing.
        TapWidget(*sound, c.id);
        ASSERT_EQ(Top(), sound);
        const bool effects = c.id <= 2;
        // Odd ids raise and even ids lower: arrow 2 at 11 gives 10, while arrow 1 at 11 is
        // disabled and leaves 11.
        const int32_t step = c.enabled ? (c.id % 2 ? 1 : -1) : 0;
        EXPECT_EQ(effects ? options().effectsVolume : options().musicVolume, c.volume + step);
        EXPECT_EQ(effects ? options().musicVolume : options().effectsVolume, c.volume);
        EXPECT_EQ(game->applied, c.enabled ? 1 : 0);
    }
}

TEST_F(SoundOptionsScreenTest, ChangesAreHeardAtOnceAndShownAnew) {
    SoundOptionsScreen* sound = new SoundOptionsScreen(game);
    game->screens->Push(sound);
    // The starting value is asserted because the numbers below build on it: three taps on the
    // music down arrow take 6 to 3.
    ASSERT_EQ(options().musicVolume, 6);
    for (int32_t i = 0; i < 3; i++) TapWidget(*sound, 4);
    EXPECT_EQ(options().musicVolume, 3);
    EXPECT_EQ(game->applied, 3);
    // The label is looked up after the taps rather than kept from before them, so the check does
    // not depend on whether the screen updates its widgets or builds new ones.
    EXPECT_EQ(static_cast<NumberLabel*>(sound->widgets.items[10])->value, 3);

    // Written straight into the options, which does not add to the count. The tap then steps from
    // 10 to 11, the top of the range, so the arrow must become disabled, and the count goes from 3
    // to 4.
    options().effectsVolume = 10;
    TapWidget(*sound, 1);
    EXPECT_EQ(options().effectsVolume, 11);
    EXPECT_EQ(static_cast<NumberLabel*>(sound->widgets.items[5])->value, 11);
    EXPECT_FALSE(Find(*sound, 1)->enabled);
    EXPECT_EQ(game->applied, 4);
    Frame();
    Shot("sound-effects-at-11");

    // The background, heading, captions and numbers do nothing.
    Tap(40, 200);
    Tap(160, 14);
    // Id 0 finds the background first, so the tap lands in the middle of the screen, at (160,
    // 120).
    TapWidget(*sound, 0);
    EXPECT_EQ(Top(), sound);
    EXPECT_EQ(game->applied, 4);
    EXPECT_TRUE(OptionsFile().empty()) << "nothing is written before leaving";
}

TEST_F(SoundOptionsScreenTest, LeavingWritesTheVolumesAndShowsTheMainMenu) {
    SoundOptionsScreen* sound = new SoundOptionsScreen(game);
    game->screens->Push(sound);
    // One step down for the effects and two up for the music, from 6 each, give 5 and 8. The
    // results differ, so volumes stored in each other's place would be noticed.
    TapWidget(*sound, 2);
    TapWidget(*sound, 3);
    TapWidget(*sound, 3);
    EXPECT_TRUE(OptionsFile().empty());

    TapWidget(*sound, 5);
    // The menu replaces this screen, so the sound pointer is not used from here on.
    ASSERT_EQ(Stack().count, 1);
    EXPECT_NE(dynamic_cast<ScreenOptions*>(Top()), nullptr);
    std::vector<uint8_t> file = OptionsFile();
    // The size is asserted first because reading values by offset does no bounds check.
    ASSERT_EQ(file.size(), 24u);
    EXPECT_EQ(ValueAt(file, 0), 102);
    EXPECT_EQ(ValueAt(file, 8), 8);    // music
    EXPECT_EQ(ValueAt(file, 12), 5);   // effects
}

}  // namespace
