// A scripted walk through two screens over the real shell: taps enter through
// the portrait stylus turn, screens fade out into their successors, and the
// shots show the expected art and text, the same on every run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/TextIds.h"
#include "game/Game.h"
#include "game/GameShell.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"
#include "platform/Display.h"
#include "platform/InstallPath.h"
#include "platform/PortraitView.h"
#include "platform/Screenshot.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/ScratchDirectory.h"
#include "ui/ColourBox.h"
#include "ui/ListBox.h"
#include "ui/ListSource.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kPlayId = 1;
const int32_t kExitId = 2;
const int32_t kBackId = 5;
const int32_t kRows = 5;

class MenuScreen;
class ListScreen;
// The screens alive now, so the test can tell which one is on top.
MenuScreen* gMenu = nullptr;
ListScreen* gList = nullptr;

class MenuScreen : public Screen {
public:
    explicit MenuScreen(UiContext* game) : Screen(game) {
        gMenu = this;
        AddMenuBackground(&background);
        title = static_cast<TextLabel*>(
            AddWidget(new TextLabel(game, -1, game->FontAt(2), 255, 255, 255, kTextMainMenu, 160, 20, 3)));
        play = static_cast<TextButton*>(AddWidget(new TextButton(game, kPlayId, 255, 255, 255, kTextPlay, 160, 90, 120)));
        exit = static_cast<TextButton*>(AddWidget(new TextButton(game, kExitId, 255, 255, 255, kTextExit, 160, 130, 120)));
    }
    ~MenuScreen() override {
        if (gMenu == this) gMenu = nullptr;
        ClearWidgets();
        delete background;
    }
    void OnCommand(int32_t id, Widget*, int32_t, int32_t) override {
        if (id == kPlayId) FadeOut();
    }
    void HasFadedOut() override;

    Bitmap* background = nullptr;
    TextLabel* title = nullptr;
    TextButton* play = nullptr;
    TextButton* exit = nullptr;
};

class ListScreen : public Screen, public ListSource {
public:
    explicit ListScreen(UiContext* game) : Screen(game) {
        gList = this;
        AddWidget(new ColourBox(-1, game->BackSurface()->PackColour(0, 0, 96), 0, 0, 320, 240));
        std::snprintf(chosenText, sizeof chosenText, "None");
        chosen = static_cast<TextLabel*>(
            AddWidget(new TextLabel(game, -1, game->FontAt(0), 255, 255, 255, chosenText, 180, 40, 1)));
        back = static_cast<TextButton*>(AddWidget(new TextButton(game, kBackId, 255, 255, 255, kTextBack, 240, 200, 100)));
        list = new ListBox(game, this, 20, 30, 140, 130);
        list->rowHeight = 16;
        list->SetCount(kRows);
        AddChild(list);
    }
    ~ListScreen() override {
        if (gList == this) gList = nullptr;
    }
    void DrawItem(int32_t index, int32_t x, int32_t y) override {
        char row[16];
        std::snprintf(row, sizeof row, "Row %d", (int)index);
        DrawTextTinted(*game->FontAt(1), row, x + 2, y + 2, game->BackSurface()->PackColour(255, 255, 0));
    }
    void ItemChosen(int32_t index) override {
        if (index < 0 || index >= kRows) return;   // below the last row
        std::snprintf(chosenText, sizeof chosenText, "Row %d", (int)index);
        chosen->SetText(chosenText);
    }
    void OnCommand(int32_t id, Widget*, int32_t, int32_t) override {
        if (id == kBackId) FadeOut();
    }
    void HasFadedOut() override {
        manager->Push(new MenuScreen(game));
        Close();
    }

    char chosenText[32] = {};
    TextLabel* chosen = nullptr;
    TextButton* back = nullptr;
    ListBox* list = nullptr;
};

void MenuScreen::HasFadedOut() {
    manager->Push(new ListScreen(game));
    Close();
}

Screen* Top() {
    ScreenList& s = gGame->screens->screens;
    return s.count > 0 ? s.items[s.count - 1] : nullptr;
}

// White pixels in a widget's rectangle on the back buffer.
int32_t WhitePixels(const uint16_t* pixels, const Widget& w, int32_t originX = 0, int32_t originY = 0) {
    int32_t n = 0;
    for (int32_t y = originY + w.y; y < originY + w.y + w.height; y++) {
        for (int32_t x = originX + w.x; x < originX + w.x + w.width; x++) {
            if (x >= 0 && x < 320 && y >= 0 && y < 240 && pixels[y * 320 + x] == 0xFFFF) n++;
        }
    }
    return n;
}

struct SequenceRun {
    std::vector<std::string> shots;   // paths, in order
    std::string failure;              // empty when every step went as planned
};

// The steps over a started shell; shots go into dir. Pixel checks are made
// with gtest expectations as it goes; a step that leads nowhere ends the walk.
void Steps(GameShell& shell, const ScratchDirectory& dir, SequenceRun& run) {
    const uint16_t* pixels = shell.backBuffer->pixels;
    auto shoot = [&](const char* name) {
        std::string path = dir.Path(name);
        EXPECT_TRUE(WritePng(path.c_str(), pixels, 320, 240, 640)) << path;
        run.shots.push_back(path);
    };
    // A tap given as the landscape point the player aims at, sent as the
    // portrait window reports it.
    auto tap = [&](int32_t lx, int32_t ly) {
        int32_t px, py;
        LandscapeToPortraitPoint(lx, ly, &px, &py);
        shell.OnStylusDown(px, py);
        shell.OnStylusUp(px, py);
    };

    // Start-up pushed the intro; this walk is about the two screens above.
    gGame->screens->CloseAll();
    gGame->screens->Push(new MenuScreen(gGame));
    shell.OnFrame();
    shoot("menu.png");
    MenuScreen* menu = gMenu;
    if (!menu || Top() != menu) {
        run.failure = "the menu is not on top";
        return;
    }
    EXPECT_NE(menu->background, nullptr);
    EXPECT_FALSE(menu->background->IsEmpty());
    EXPECT_STREQ(menu->title->text, "Main menu");
    EXPECT_GT(WhitePixels(pixels, *menu->title), 20) << "title text";
    EXPECT_GT(WhitePixels(pixels, *menu->play), 20) << "play text";
    // The button art covers the button: its pixels are not the background's.
    {
        int32_t x0 = menu->play->x, y0 = menu->play->y;
        std::vector<uint16_t> before(pixels, pixels + 320 * 240);
        menu->widgets.items[0]->Draw(menu);   // the background alone
        int32_t differ = 0;
        for (int32_t y = y0; y < y0 + menu->play->height; y++) {
            for (int32_t x = x0; x < x0 + menu->play->width; x++) differ += before[y * 320 + x] != pixels[y * 320 + x];
        }
        EXPECT_GT(differ, menu->play->width * menu->play->height / 2) << "button art";
        std::memcpy(shell.backBuffer->pixels, before.data(), before.size() * 2);
    }

    // Play: the menu fades out and the list screen takes its place.
    tap(menu->play->x + menu->play->width / 2, menu->play->y + 11);
    ListScreen* list = gList;
    if (gGame->screens->screens.count != 1 || !list || Top() != list || gMenu) {
        run.failure = "play did not lead to the list screen";
        return;
    }
    shell.OnFrame();
    shoot("list.png");
    EXPECT_STREQ(list->chosen->text, "None");
    std::vector<uint16_t> listBefore(pixels, pixels + 320 * 240);

    // Row 2: the box is at (20, 30), rows start 2 in and are 16 high.
    tap(20 + 30, 30 + 2 + 2 * 16 + 8);
    EXPECT_STREQ(list->chosen->text, "Row 2");
    // A tap below the last row chooses nothing.
    tap(20 + 30, 30 + 2 + kRows * 16 + 8);
    EXPECT_STREQ(list->chosen->text, "Row 2");
    shell.OnFrame();
    shoot("chosen.png");
    EXPECT_GT(WhitePixels(pixels, *list->chosen), 20) << "chosen label";
    int32_t changed = 0;
    for (int32_t y = list->chosen->y; y < list->chosen->y + list->chosen->height; y++) {
        for (int32_t x = list->chosen->x; x < list->chosen->x + list->chosen->width; x++) {
            changed += listBefore[y * 320 + x] != pixels[y * 320 + x];
        }
    }
    EXPECT_GT(changed, 10) << "the chosen label was redrawn";

    // Back: the menu again.
    tap(list->back->x + list->back->width / 2, list->back->y + 11);
    if (gGame->screens->screens.count != 1 || !gMenu || Top() != gMenu || gList) {
        run.failure = "back did not lead to the menu";
        return;
    }
    shell.OnFrame();
    shoot("menu-again.png");
}

// The whole sequence over a fresh shell on the headless backend.
SequenceRun PlaySequence(const ScratchDirectory& dir) {
    SequenceRun run;
    HeadlessBackend backend(-1, nullptr);
    SetPlatformBackend(&backend);
    SetInstallPathOverride(BEAMSET_BINARY_DIR "/data");
    {
        GameShell shell;
        shell.applicationId = GameShell::kApplicationId;
        if (!shell.StartUp() || !gGame || !gGame->fonts[0] || !gGame->fonts[1] || !gGame->fonts[2]) {
            run.failure = "start-up or fonts missing";
        } else {
            Steps(shell, dir, run);
        }
        shell.OnDestroy();
    }
    SetInstallPathOverride(nullptr);
    SetPlatformBackend(nullptr);
    return run;
}
}

TEST(ScreenSequenceTest, MenuToListAndBackThroughTheRealStylusPath) {
    ScratchDirectory first, second;
    SequenceRun a = PlaySequence(first);
    ASSERT_EQ(a.failure, "");
    SequenceRun b = PlaySequence(second);
    ASSERT_EQ(b.failure, "");
    ASSERT_EQ(a.shots.size(), 4u);
    ASSERT_EQ(b.shots.size(), 4u);

    auto read = [](const std::string& path) {
        std::vector<uint8_t> bytes;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return bytes;
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back((uint8_t)c);
        std::fclose(f);
        return bytes;
    };
    for (size_t i = 0; i < a.shots.size(); i++) {
        std::vector<uint8_t> pa = read(a.shots[i]), pb = read(b.shots[i]);
        EXPECT_FALSE(pa.empty()) << a.shots[i];
        EXPECT_TRUE(pa == pb) << "runs differ at " << a.shots[i];
    }
    // Coming back draws the menu exactly as it was first shown; the list
    // screen before and after the choice differs.
    EXPECT_TRUE(read(a.shots[0]) == read(a.shots[3]));
    EXPECT_FALSE(read(a.shots[1]) == read(a.shots[2]));

    // Kept for looking at by hand.
    const char* names[] = {"menu", "list", "chosen", "menu-again"};
    for (size_t i = 0; i < a.shots.size(); i++) {
        std::string out = std::string("/tmp/screen-seq-") + names[i] + ".png";
        std::vector<uint8_t> bytes = read(a.shots[i]);
        if (FILE* f = std::fopen(out.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
}
