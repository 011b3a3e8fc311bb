// The save and load slots over a real Game with the game's art, texts and
// level packs: opened from the pause menus in the right mode, slots shown
// from the saved games with their level and date beside them, a description
// typed and saved, the question before a used slot is saved over, a slot
// loaded, and the back label's margin.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/Options.h"
#include "files/TextIds.h"
#include "graphics/Font.h"
#include "graphics/TextBoxes.h"
#include "platform/Keys.h"
#include "platform/Screenshot.h"
#include "screens/frontend/NameEntryScreen.h"
#include "screens/frontend/OverwriteQuestion.h"
#include "screens/frontend/SlotsScreen.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/TowerScreen.h"
#include "tests/WorldTestGame.h"
#include "ui/Panel.h"
#include "ui/ScreenManager.h"
#include "ui/TextLabel.h"
#include "world/LevelState.h"
#include "world/World.h"
#include "world/WorldScreen.h"

namespace {
const int32_t kShadeWhite = 255;
const int32_t kShadeGrey = 127;

// Where the screen puts things: the centre of slot n's panel, the description
// label, the back label's anchor (its right end).
int32_t SlotY(int32_t n) { return 40 + 32 * (n - 1) + 14; }
const int32_t kDescriptionX = 125, kDescriptionY = 178;
const int32_t kBackRight = 315, kBackTop = 219;

// A saved-game header as the game wrote it before saves had a date, with no body.
std::vector<uint8_t> SavedHeader(const std::string& description) {
    Bytes b;
    b.S32(102);
    std::string d = description.substr(0, 20);
    b.Text(d, false).Fill(20 - d.size(), 0);
    b.S32(0).Text("Bridges.exp").Fill(20 - 12, 0);
    return b.v;
}

// A version 103 saved game of a pack's level, with an empty construction.
std::vector<uint8_t> DatedSave(const std::string& description, int32_t mode, const std::string& pack, int32_t level,
                               int64_t utc, int32_t offsetMinutes) {
    Bytes b;
    b.S32(103).Text(description, false).Fill(20 - description.size(), 0);
    b.S32(mode).Text(pack, false).Fill(20 - pack.size(), 0);
    b.S64(utc).S32(offsetMinutes).S32(level).S32(1000).S32(0).S32(0).S32(0);
    return b.v;
}

// Where each text of a frame was drawn.
class TextPlaces : public TextBoxRecorder {
public:
    struct Place {
        int32_t x, y, width, height;
    };
    TextPlaces() { SetTextBoxRecorder(this); }
    ~TextPlaces() { SetTextBoxRecorder(nullptr); }
    void Text(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, int32_t count) override {
        places.push_back({std::string(text, (size_t)count), {x, y, width, height}});
    }
    void Cover(int32_t, int32_t, int32_t, int32_t, bool) override {}
    void Box(int32_t, int32_t, int32_t, int32_t, const char*) override {}
    // The texts drawn as this one; none when it was not drawn.
    std::vector<Place> Of(const std::string& text) const {
        std::vector<Place> found;
        for (const auto& p : places) {
            if (p.first == text) found.push_back(p.second);
        }
        return found;
    }
    std::vector<std::pair<std::string, Place>> places;
};

class SlotsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.StartWithBuiltData();
        ASSERT_NE(t.game->fonts[2], nullptr);
        // The manager loads the button art on its first push, as the intro
        // screen makes it do in the game.
        Screen* first = new Screen(t.game);
        t.game->screens->Push(first);
        first->Close();
    }

    ScreenList& Stack() const { return t.game->screens->screens; }
    Screen* Top() const { return Stack().count ? Stack().items[Stack().count - 1] : nullptr; }
    SlotsScreen* Slots() const { return dynamic_cast<SlotsScreen*>(Top()); }
    NameEntryScreen* Keyboard() const { return dynamic_cast<NameEntryScreen*>(Top()); }

    void Tap(int32_t x, int32_t y) {
        t.game->StylusDown(Point{x, y});
        t.game->StylusUp(Point{x, y});
    }
    // The pause menu's item at y (80 load, 100 save in both kinds of screen).
    void ChooseFromPauseMenu(int32_t itemY) {
        Tap(10, 10);   // the menu button
        Tap(160, itemY + 8);
    }
    // Key i of a row of n keys on the open keyboard.
    void TapKey(int32_t row, int32_t n, int32_t i) {
        NameEntryScreen* k = Keyboard();
        ASSERT_NE(k, nullptr);
        Tap(k->originX + 120 - ((n * 20) >> 1) + 20 * i, k->originY + 20 * row + 14);
    }
    void TapKeyboardDelete() {
        NameEntryScreen* k = Keyboard();
        ASSERT_NE(k, nullptr);
        Tap(k->originX + 44, k->originY + 68);
    }
    // The label of slot n (after the background, heading and back label).
    TextLabel* SlotLabel(SlotsScreen* s, int32_t n) const {
        return static_cast<TextLabel*>(s->widgets.items[3 + 2 * (n - 1) + 1]);
    }

    // For looking at by hand: BEAMSET_FRONTEND_SHOTS names a directory.
    void Shot(const char* name) {
        const char* dir = std::getenv("BEAMSET_FRONTEND_SHOTS");
        if (!dir) return;
        t.game->Draw();
        WritePng((std::string(dir) + "/" + name + ".png").c_str(), t.pixels.data(), 320, 240, 640);
    }

    WorldTestGame t;
};

}  // namespace

TEST_F(SlotsScreenTest, PauseMenusOpenItInTheirMode) {
    // The tower screen gives the load and save items each other's ids; the
    // texts, and so the modes, stay where they are.
    struct Case {
        GameMode mode;
        const char* pack;
        int32_t itemY;
        bool saveMode;
    } cases[] = {
        {kModeTrain, "Bridges.exp", 80, false},
        {kModeTrain, "Bridges.exp", 100, true},
        {kModeTower, "Towers.exp", 80, false},
        {kModeTower, "Towers.exp", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pack << " item at y " << c.itemY);
        t.Start(c.mode, c.pack);
        ChooseFromPauseMenu(c.itemY);
        SlotsScreen* s = Slots();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->saveMode, c.saveMode ? 1 : 0);
        EXPECT_EQ(static_cast<TextLabel*>(s->widgets.items[1])->textId, c.saveMode ? kTextSaveTitle : kTextLoadTitle);
        WorldScreen* inGame = t.game->world->screen;
        uint8_t menuShown = c.mode == kModeTrain ? static_cast<BridgeScreen*>(inGame)->menuShown
                                         : static_cast<TowerScreen*>(inGame)->menuShown;
        EXPECT_EQ(menuShown, 0);
        if (c.saveMode) Shot(c.mode == kModeTower ? "slots-save-tower" : "slots-save-bridge");
        s->Close();
    }
}

TEST_F(SlotsScreenTest, SlotsShowTheSavedGamesAndEmptyOnesByMode) {
    t.dir.Write("SavedGame2", SavedHeader("Lake crossing"));
    // A description that fills all 20 bytes shows its first 19 characters.
    t.dir.Write("SavedGame4", SavedHeader("ABCDEFGHIJKLMNOPQRST"));
    const std::string empty = t.game->Text(kTextEmptySlot);
    struct Slot {
        bool saved;
        std::string text;
    } slots[4] = {{false, empty}, {true, "Lake crossing"}, {false, empty}, {true, "ABCDEFGHIJKLMNOPQRS"}};

    for (bool saveMode : {false, true}) {
        SCOPED_TRACE(saveMode ? "save mode" : "load mode");
        SlotsScreen* s = new SlotsScreen(t.game, saveMode);
        t.game->screens->Push(s);
        ASSERT_EQ(s->widgets.count, saveMode ? 14 : 11);
        TextLabel* back = static_cast<TextLabel*>(s->widgets.items[2]);
        EXPECT_EQ(back->id, 1);
        EXPECT_EQ(back->x + back->width, kBackRight);
        EXPECT_EQ(back->y, kBackTop);
        for (int32_t n = 1; n <= 4; n++) {
            SCOPED_TRACE(n);
            const Slot& slot = slots[n - 1];
            bool choosable = slot.saved || saveMode;
            int32_t shade = choosable ? kShadeWhite : kShadeGrey;
            Panel* panel = static_cast<Panel*>(s->widgets.items[3 + 2 * (n - 1)]);
            TextLabel* label = SlotLabel(s, n);
            EXPECT_EQ(panel->id, choosable ? n + 1 : 0);
            EXPECT_EQ(label->id, panel->id);
            EXPECT_TRUE(panel->framed);
            EXPECT_EQ(panel->x, 80);
            EXPECT_EQ(panel->y, 40 + 32 * (n - 1));
            EXPECT_EQ(panel->width, 160);
            EXPECT_EQ(panel->height, 28);
            EXPECT_EQ(label->text, slot.text);
            EXPECT_EQ(label->colour, t.Colour(shade, shade, shade));
            EXPECT_EQ(label->x + (label->width >> 1), 160);
            EXPECT_EQ(label->y + (label->height >> 1), 52 + 32 * (n - 1));
        }
        if (saveMode) {
            TextLabel* caption = static_cast<TextLabel*>(s->widgets.items[11]);
            Panel* panel = static_cast<Panel*>(s->widgets.items[12]);
            TextLabel* description = static_cast<TextLabel*>(s->widgets.items[13]);
            EXPECT_EQ(caption->textId, kTextDescriptionLabel);
            EXPECT_EQ(caption->x + caption->width, 100);
            EXPECT_EQ(panel->id, 6);
            EXPECT_EQ(panel->x, 116);
            EXPECT_EQ(panel->y, 166);
            EXPECT_EQ(description->id, 6);
            EXPECT_EQ(description->x, 120);
            EXPECT_EQ(description->y, 170);
            EXPECT_EQ(description->text, s->description);
            EXPECT_STREQ(s->description, "Saved game");
        } else {
            Shot("slots-load");
            // An empty slot cannot be loaded: the tap changes nothing.
            Tap(160, SlotY(1));
            Tap(160, SlotY(3));
            EXPECT_EQ(Top(), s);
            EXPECT_EQ(t.game->world, nullptr);
        }
        s->Close();
    }
}

TEST_F(SlotsScreenTest, TypedDescriptionIsSavedAndOfferedNextTime) {
    World* world = t.Start(kModeTrain, "Bridges.exp");
    ASSERT_NE(world, nullptr);
    world->GoToLevel(1);
    ChooseFromPauseMenu(100);
    SlotsScreen* s = Slots();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->saveMode, 1);
    TextLabel* label = static_cast<TextLabel*>(s->widgets.items[13]);

    Tap(kDescriptionX, kDescriptionY);
    NameEntryScreen* k = Keyboard();
    ASSERT_NE(k, nullptr);
    // Opened 20 left of and 80 above the label, then kept on the surface.
    EXPECT_EQ(k->originX, 92);
    EXPECT_EQ(k->originY, 90);
    for (int32_t i = 0; i < 10; i++) TapKeyboardDelete();   // "Saved game"
    EXPECT_STREQ(label->text, "");
    const struct {
        int32_t row, index;
        char typed;
    } keys[] = {{1, 4, 'M'}, {2, 7, 'Y'}, {0, 0, ' '}, {2, 0, 'R'}, {1, 6, 'O'}};
    std::string typed;
    for (const auto& key : keys) {
        TapKey(key.row, 9, key.index);
        typed += key.typed;
        EXPECT_EQ(std::string(label->text), typed);   // the label follows every key
    }
    Shot("slots-keyboard");
    Tap(20, 220);   // away from the keyboard: it closes, the slots stay
    ASSERT_EQ(Top(), s);

    Tap(160, SlotY(3));
    EXPECT_EQ(Stack().count, 0);
    EXPECT_STREQ(t.game->options->saveDescription, "MY RO");
    std::vector<uint8_t> file = t.dir.Read("SavedGame3");
    ASSERT_GE(file.size(), 64u);
    EXPECT_EQ(std::string(file.begin() + 4, file.begin() + 24), std::string("MY RO") + std::string(15, '\0'));
    EXPECT_EQ(file[60], 1);   // the level in play
    EXPECT_EQ(t.game->world, world) << "saving keeps the game in play";

    ChooseFromPauseMenu(100);
    s = Slots();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->description, "MY RO");
    EXPECT_EQ(SlotLabel(s, 3)->id, 4);
    EXPECT_STREQ(SlotLabel(s, 3)->text, "MY RO");
}

TEST_F(SlotsScreenTest, ChoosingASavedSlotLoadsIt) {
    World* world = t.Start(kModeTrain, "Bridges.exp");
    ASSERT_NE(world, nullptr);
    world->GoToLevel(2);
    t.game->SaveGame(2, "Third");
    delete t.game->world;
    t.game->world = nullptr;

    Screen* menu = new Screen(t.game);   // the main menu stands below
    t.game->screens->Push(menu);
    t.game->screens->Push(new SlotsScreen(t.game, false));
    Tap(160, SlotY(2));
    ASSERT_NE(t.game->world, nullptr);
    EXPECT_EQ(t.game->levelState->levelIndex, 2);
    EXPECT_EQ(Stack().count, 0) << "loading closes every screen";
}

TEST_F(SlotsScreenTest, BackLabelTakesTapsWithinTwoPixels) {
    Screen* below = new Screen(t.game);
    t.game->screens->Push(below);
    Font* font = t.game->fonts[2];
    int32_t left = kBackRight - TextWidth(*font, t.game->Text(kTextSlotsBack));
    int32_t bottom = kBackTop + font->cellHeight;
    struct Case {
        int32_t x, y;
        bool closes;
    } cases[] = {
        {kBackRight + 1, kBackTop + 4, true},  {kBackRight + 2, kBackTop + 4, false},
        {left - 2, kBackTop + 4, true},        {left - 3, kBackTop + 4, false},
        {left + 4, kBackTop - 2, true},        {left + 4, bottom + 1, true},
        {left + 4, bottom + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        SlotsScreen* s = new SlotsScreen(t.game, false);
        t.game->screens->Push(s);
        Tap(c.x, c.y);
        EXPECT_EQ(Top(), c.closes ? below : s);
        if (Top() == s) s->Close();
    }
}

TEST_F(SlotsScreenTest, LongSaveDescriptionIsCutToNineteen) {
    t.Start(kModeTrain, "Bridges.exp");
    t.game->options->SetSaveDescription("A description far longer than twenty");
    ChooseFromPauseMenu(100);
    SlotsScreen* s = Slots();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->description, "A description far l");
    Tap(kDescriptionX, kDescriptionY);
    for (int32_t i = 0; i < 3; i++) TapKey(0, 9, 1);
    Tap(20, 220);
    ASSERT_EQ(Top(), s);
    EXPECT_STREQ(s->description, "A description far l");
    EXPECT_EQ(s->saveMode, 1) << "nothing written past the description";
    EXPECT_EQ(s->choice, 0);
}

TEST_F(SlotsScreenTest, UsedSlotsTellTheirLevelLeftAndTheirDateRightOfThePanel) {
    // Two saves of one description: 2026-12-17 14:02 UTC saved an hour ahead
    // of UTC, and one from before saves had a date.
    t.dir.Write("SavedGame1", DatedSave("lvl TWO", 0, "Bridges.exp", 4, 1797516120, 60));
    std::vector<uint8_t> old = SavedHeader("lvl TWO");
    Bytes level;
    level.S32(11).S32(1000).S32(0).S32(0).S32(0);
    old.insert(old.end(), level.v.begin(), level.v.end());
    t.dir.Write("SavedGame3", old);

    for (bool saveMode : {false, true}) {
        SCOPED_TRACE(saveMode ? "save mode" : "load mode");
        SlotsScreen* s = new SlotsScreen(t.game, saveMode);
        t.game->screens->Push(s);
        // The designed widgets and no more.
        EXPECT_EQ(s->widgets.count, saveMode ? 14 : 11);
        TextPlaces drawn;
        t.game->Draw();
        struct Expected {
            const char* text;
            int32_t slot;
            bool left;   // left of the panel, else right of it
        } expected[] = {{"Bridge 5", 1, true}, {"2026-12-17", 1, false}, {"15:02", 1, false}, {"Bridge 12", 3, true}};
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.text);
            std::vector<TextPlaces::Place> at = drawn.Of(e.text);
            ASSERT_EQ(at.size(), 1u);
            if (e.left) {
                EXPECT_LE(at[0].x + at[0].width, 80 - 2);
                EXPECT_GE(at[0].x, 8) << "inside the background's frame";
            } else {
                EXPECT_GE(at[0].x, 240 + 2);
                EXPECT_LE(at[0].x + at[0].width, 312) << "inside the background's frame";
            }
            EXPECT_GE(at[0].y, 40 + 32 * (e.slot - 1));
            EXPECT_LE(at[0].y + at[0].height, 40 + 32 * (e.slot - 1) + 28);
        }
        // The older save has no date: nothing right of its panel.
        for (const auto& p : drawn.places) {
            bool rightOfSlotThree = p.second.x >= 240 && p.second.y >= 104 && p.second.y < 132;
            EXPECT_FALSE(rightOfSlotThree) << p.first;
        }
        Shot(saveMode ? "slots-dated-save" : "slots-dated-load");
        s->Close();
    }
}

TEST_F(SlotsScreenTest, SavingOverAUsedSlotAsksFirst) {
    std::vector<uint8_t> old = SavedHeader("Old bridge");
    Bytes body;
    body.S32(1).S32(1000).S32(0).S32(0).S32(0);
    old.insert(old.end(), body.v.begin(), body.v.end());
    enum Answer { kTapYes, kTapNo, kEnter, kEscape };
    struct Case {
        const char* what;
        Answer answer;
        bool saved;
    } cases[] = {
        {"yes", kTapYes, true}, {"no", kTapNo, false}, {"Enter", kEnter, true}, {"Escape", kEscape, false},
    };
    const int32_t yesX = OverwriteQuestion::kLeft + OverwriteQuestion::kWidth / 2 - 60;
    const int32_t noX = OverwriteQuestion::kLeft + OverwriteQuestion::kWidth / 2 + 60;
    const int32_t buttonY = OverwriteQuestion::kTop + OverwriteQuestion::kButtonsY + 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.dir.Write("SavedGame2", old);
        std::filesystem::remove(t.dir.Path("SavedGame4"));
        t.game->screens->CloseAll();
        World* world = t.Start(kModeTrain, "Bridges.exp");
        ASSERT_NE(world, nullptr);
        world->GoToLevel(1);
        ChooseFromPauseMenu(100);
        SlotsScreen* s = Slots();
        ASSERT_NE(s, nullptr);

        Tap(160, SlotY(2));
        OverwriteQuestion* question = dynamic_cast<OverwriteQuestion*>(Top());
        ASSERT_NE(question, nullptr);
        EXPECT_STREQ(question->description, "Old bridge");
        EXPECT_STREQ(question->details, "Bridge 2") << "a save from before dates: its level alone";
        // Everything else waits for the answer: the back label, another slot.
        Tap(kBackRight - 4, kBackTop + 8);
        Tap(160, SlotY(4));
        EXPECT_EQ(Top(), question);
        if (c.answer == kTapYes) Shot("slots-overwrite-question");

        switch (c.answer) {
            case kTapYes: Tap(yesX, buttonY); break;
            case kTapNo: Tap(noX, buttonY); break;
            case kEnter: t.game->KeyDown(kKeyEnter); break;
            case kEscape: t.game->KeyDown(kKeyEscape); break;
        }
        std::vector<uint8_t> file = t.dir.Read("SavedGame2");
        if (c.saved) {
            EXPECT_EQ(Stack().count, 0) << "saved: the slots screen is gone";
            ASSERT_GE(file.size(), 64u);
            EXPECT_EQ(file[0], 103);
            EXPECT_EQ(std::string(file.begin() + 4, file.begin() + 14), "Saved game");
            EXPECT_EQ(file[60], 1) << "the level in play";
        } else {
            EXPECT_EQ(Top(), s) << "the slots screen as it was";
            EXPECT_EQ(file, old);
            EXPECT_EQ(s->choice, 0);
            // An empty slot is saved at once.
            Tap(160, SlotY(4));
            EXPECT_EQ(Stack().count, 0);
            EXPECT_TRUE(t.dir.Exists("SavedGame4"));
        }
        EXPECT_EQ(t.game->world, world);
        EXPECT_FALSE(t.dir.Exists("SavedGame1")) << "no tap reached another slot";
    }

    // Loading never asks.
    t.game->screens->CloseAll();
    t.game->screens->Push(new SlotsScreen(t.game, false));
    Tap(160, SlotY(2));
    EXPECT_EQ(Stack().count, 0);
    ASSERT_NE(t.game->world, nullptr);
    EXPECT_EQ(t.game->levelState->levelIndex, 1);
}
