// The name entry keyboard over a real Game with the game's fonts and texts:
// its place, the keys of each key set and their reach, the length limit, the
// delete and close commands, and the pending-tap rule that closes it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/TextIds.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "platform/Screenshot.h"
#include "screens/frontend/NameEntryScreen.h"
#include "tests/WorldTestGame.h"
#include "ui/ColourBox.h"
#include "ui/ScreenList.h"
#include "ui/ScreenManager.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLimit = 19;
const char kGuard = 0x7E;

// Command labels, relative to the keyboard's origin: a point inside each.
struct Command {
    int32_t x, y;
};
const Command kClose = {8 + 4, 60 + 8};
const Command kDelete = {40 + 4, 60 + 8};
const Command kCapitals = {100 + 4, 60 + 8};
const Command kSmallLetters = {140 + 4, 60 + 8};
const Command kDigits = {180 + 4, 60 + 8};

// What the save screen is to the keyboard: the screen below that owns the
// text and opens the keyboard, once, where it is tapped. Taps that reach it
// afterwards are counted.
class Opener : public Screen {
public:
    Opener(ScreenContext* game, char* text) : Screen(game), context(game), text(text) {
        AddWidget(new ColourBox(1, 0, 0, 0, 320, 240));
    }
    void OnCommand(int32_t, Widget*, int32_t x, int32_t y) override {
        if (opened) {
            tapsBelow++;
            return;
        }
        opened = true;
        container->Add(new NameEntryScreen(context, x, y, text, kLimit));
    }

    ScreenContext* context;
    char* text;
    bool opened = false;
    int32_t tapsBelow = 0;
};

class NameEntryScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(BEAMSET_BINARY_DIR "/data/Wad.dat", t.dir.Path("Wad.dat"));
        t.game->SetBaseDirectory(t.dir.Path().c_str());
        t.game->Init();
        ASSERT_NE(t.game->fonts[0], nullptr);
        storage.fill(kGuard);
        text()[0] = 0;
        opener = new Opener(t.game, text());
        t.game->screens->Push(opener);
    }

    // 20 bytes of text between guard bytes.
    char* text() { return storage.data() + 4; }
    bool GuardsIntact() const {
        for (int32_t i = 0; i < 4; i++)
            if (storage[i] != kGuard || storage[24 + i] != kGuard) return false;
        return true;
    }

    // Opens the keyboard with a tap at (x, y), as the save screen's label does.
    NameEntryScreen* Open(int32_t x, int32_t y) {
        Tap(x, y);
        return Keyboard();
    }
    NameEntryScreen* Keyboard() const {
        ScreenList& s = t.game->screens->screens;
        return s.count == 2 ? static_cast<NameEntryScreen*>(s.items[1]) : nullptr;
    }
    void Tap(int32_t x, int32_t y) {
        t.game->StylusDown(Point{x, y});
        t.game->StylusUp(Point{x, y});
    }
    void TapCommand(const NameEntryScreen* k, Command c) { Tap(k->originX + c.x, k->originY + c.y); }
    // Key i of a row of n keys, at its centre plus (dx, dy).
    void TapKey(const NameEntryScreen* k, int32_t row, int32_t n, int32_t i, int32_t dx = 0, int32_t dy = 0) {
        Tap(k->originX + 120 - ((n * 20) >> 1) + 20 * i + dx, k->originY + 20 * row + 14 + dy);
    }

    // For looking at by hand: BEAMSET_FRONTEND_SHOTS names a directory.
    void Shot(const char* name) {
        const char* dir = std::getenv("BEAMSET_FRONTEND_SHOTS");
        if (!dir) return;
        t.game->Draw();
        WritePng((std::string(dir) + "/" + name + ".png").c_str(), t.pixels.data(), 320, 240, 640);
    }

    WorldTestGame t;
    std::array<char, 28> storage;
    Opener* opener = nullptr;
};

}  // namespace

TEST_F(NameEntryScreenTest, PanelAndCommandLabels) {
    NameEntryScreen* k = Open(200, 170);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->widgets.count, 7);
    ColourBox* border = static_cast<ColourBox*>(k->widgets.items[0]);
    ColourBox* panel = static_cast<ColourBox*>(k->widgets.items[1]);
    EXPECT_EQ(border->colour, t.Colour(0, 0, 0));
    EXPECT_EQ(panel->colour, t.Colour(64, 64, 128));
    struct Expected {
        int32_t id, x, y, width, height, textId;
    } expected[] = {
        {0, 0, 0, 222, 76, 0},         {0, 1, 1, 220, 74, 0},         {5, 8, 60, -1, 16, kTextKeyClose},
        {4, 40, 60, -1, 16, kTextKeyDelete}, {6, 100, 60, -1, 16, kTextKeyCapitals},
        {7, 140, 60, -1, 16, kTextKeySmallLetters}, {8, 180, 60, -1, 16, kTextKeyDigits},
    };
    Font* large = t.game->fonts[0];
    for (int32_t i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        Widget* w = k->widgets.items[i];
        EXPECT_EQ(w->id, expected[i].id);
        EXPECT_EQ(w->x, expected[i].x);
        EXPECT_EQ(w->y, expected[i].y);
        EXPECT_EQ(w->height, expected[i].height);
        if (expected[i].textId == 0) {
            EXPECT_EQ(w->width, expected[i].width);
            continue;
        }
        TextLabel* label = static_cast<TextLabel*>(w);
        EXPECT_EQ(label->textId, expected[i].textId);
        EXPECT_EQ(label->font, large);
        EXPECT_EQ(label->colour, t.Colour(255, 255, 255));
        EXPECT_EQ(w->width, TextWidth(*large, t.game->Text(expected[i].textId)));
    }
    Shot("keyboard");
}

TEST_F(NameEntryScreenTest, KeptOnTheSurface) {
    struct Case {
        int32_t x, y, originX, originY;
    } cases[] = {
        {200, 170, 92, 132}, {30, 40, 30, 40}, {92, 132, 92, 132}, {93, 131, 92, 131}, {0, 239, 0, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "opened at " << c.x << "," << c.y);
        NameEntryScreen* k = Open(c.x, c.y);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->originX, c.originX);
        EXPECT_EQ(k->originY, c.originY);
        k->Close();
        opener->opened = false;
    }
}

TEST_F(NameEntryScreenTest, KeysOfEveryKeySetAppendAtOnce) {
    NameEntryScreen* k = Open(200, 170);
    ASSERT_NE(k, nullptr);
    struct Step {
        const Command* keySet;   // chosen before the key; nullptr keeps the set
        int32_t row, keys, index;
        const char* textAfter;
    } steps[] = {
        {nullptr, 0, 9, 0, " "},                   // "_" types a space
        {nullptr, 0, 9, 1, " A"},
        {nullptr, 2, 9, 8, " AZ"},
        {&kSmallLetters, 1, 9, 0, " AZi"},
        {nullptr, 0, 9, 0, " AZi "},
        {nullptr, 2, 9, 8, " AZi z"},
        {&kDigits, 0, 10, 0, " AZi z0"},           // the first of ten keys: origin x + 20
        {nullptr, 0, 10, 9, " AZi z09"},
        {nullptr, 1, 7, 6, " AZi z09%"},
        {nullptr, 2, 6, 3, " AZi z09%\xA3"},
        {&kCapitals, 1, 9, 8, " AZi z09%\xA3Q"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.textAfter);
        if (s.keySet) TapCommand(k, *s.keySet);
        TapKey(k, s.row, s.keys, s.index);
        EXPECT_STREQ(text(), s.textAfter);
        ASSERT_EQ(Keyboard(), k) << "a key or command tap must keep the keyboard open";
    }
    EXPECT_EQ(opener->tapsBelow, 0);
    TapCommand(k, kDigits);
    Shot("keyboard-digits");
}

TEST_F(NameEntryScreenTest, KeyReachIsUnderEightPixelsEachWay) {
    NameEntryScreen* k = Open(200, 170);
    ASSERT_NE(k, nullptr);
    struct Case {
        int32_t dx, dy;
        bool hits;
    } cases[] = {
        {7, 0, true}, {-7, 0, true}, {0, 7, true}, {0, -7, true}, {7, 7, true},
        {8, 0, false}, {-8, 0, false}, {0, -8, false}, {0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        text()[0] = 0;
        TapKey(k, 0, 9, 2, c.dx, c.dy);   // "B", between "A" and "C"
        EXPECT_STREQ(text(), c.hits ? "B" : "");
        ASSERT_EQ(Keyboard(), k);        // a miss inside the panel keeps it open
    }
}

TEST_F(NameEntryScreenTest, NeverWritesPastTheLimit) {
    std::strcpy(text(), "ABCDEFGHIJKLMNOPQR");   // 18
    NameEntryScreen* k = Open(200, 170);
    ASSERT_NE(k, nullptr);
    TapKey(k, 0, 9, 0);
    EXPECT_STREQ(text(), "ABCDEFGHIJKLMNOPQR ");
    for (int32_t i = 0; i < 3; i++) TapKey(k, 1, 9, 0);
    EXPECT_STREQ(text(), "ABCDEFGHIJKLMNOPQR ");
    EXPECT_TRUE(GuardsIntact());
    EXPECT_EQ(Keyboard(), k) << "a key tap on a full text is still taken";
    EXPECT_EQ(opener->tapsBelow, 0);
}

TEST_F(NameEntryScreenTest, DeleteTakesTheLastCharacterAndStopsAtEmpty) {
    std::strcpy(text(), "AB");
    NameEntryScreen* k = Open(200, 170);
    ASSERT_NE(k, nullptr);
    const char* after[] = {"A", "", "", ""};
    for (const char* expected : after) {
        TapCommand(k, kDelete);
        EXPECT_STREQ(text(), expected);
    }
    EXPECT_TRUE(GuardsIntact());
    EXPECT_EQ(Keyboard(), k);
    TapKey(k, 0, 9, 3);
    EXPECT_STREQ(text(), "C");
}

TEST_F(NameEntryScreenTest, ClosesOnTheStylusUpOfATapThatMissesIt) {
    std::strcpy(text(), "Saved");
    NameEntryScreen* k = Open(200, 170);
    ASSERT_NE(k, nullptr);
    TapKey(k, 0, 9, 1);
    // A tap on the panel away from keys and labels reaches the panel's own
    // boxes, which count as a command: the keyboard stays.
    Tap(k->originX + 212, k->originY + 30);
    ASSERT_EQ(Keyboard(), k);
    // Outside the panel the tap goes to the screen below; the keyboard goes
    // only when the stylus is lifted.
    t.game->StylusDown(Point{20, 20});
    EXPECT_EQ(opener->tapsBelow, 1);
    EXPECT_EQ(Keyboard(), k);
    t.game->StylusUp(Point{20, 20});
    EXPECT_EQ(Keyboard(), nullptr);
    EXPECT_STREQ(text(), "SavedA");
}

TEST_F(NameEntryScreenTest, CloseLabelClosesAtOnce) {
    NameEntryScreen* k = Open(30, 40);
    ASSERT_NE(k, nullptr);
    TapKey(k, 0, 9, 4);
    t.game->StylusDown(Point{k->originX + kClose.x, k->originY + kClose.y});
    EXPECT_EQ(Keyboard(), nullptr);
    t.game->StylusUp(Point{0, 0});
    EXPECT_EQ(t.game->screens->screens.count, 1);
    EXPECT_EQ(opener->tapsBelow, 0);
    EXPECT_STREQ(text(), "D");
}
