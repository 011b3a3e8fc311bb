// The level selection over a real Game with the game's art, texts and level
// packs: lines for the structure files present, loose or in the archive,
// without gaps; a chosen line starts its level with the player's structure;
// the back button uncovers the main menu untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/TextIds.h"
#include "graphics/Font.h"
#include "platform/Screenshot.h"
#include "screens/frontend/LevelSelectScreen.h"
#include "sim/Structure.h"
#include "tests/WorldTestGame.h"
#include "ui/ListBox.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"
#include "world/LevelState.h"
#include "world/World.h"

namespace {
// The list box's rows: the box at (10, 40), its rows from 2 inside, 22 high.
int32_t RowY(int32_t row) { return 40 + 2 + 22 * row + 11; }
const int32_t kRowX = 60;
// The back button, anchored at ((W - 1) - 100, (H - 1) - 30).
const int32_t kBackX = 219, kBackY = 209 + 11;

// Stands for the main menu below the list.
class Menu : public Screen {
public:
    explicit Menu(UiContext* game) : Screen(game) { AddWidget(new Widget(9, 0, 0, 320, 240)); }
    void OnCommand(int32_t, Widget*, int32_t, int32_t) override { commands++; }
    int32_t commands = 0;
};

std::vector<std::string> Names(const LevelSelectScreen* s) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < s->count; i++) out.push_back(s->entries[i].name);
    return out;
}

class LevelSelectScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.StartWithBuiltData();
        ASSERT_NE(t.game->fonts[2], nullptr);
    }

    ScreenList& Stack() const { return t.game->screens->screens; }
    // The main menu with the level selection pushed over it.
    LevelSelectScreen* OpenOverMenu() {
        menu = new Menu(t.game);
        t.game->screens->Push(menu);
        LevelSelectScreen* s = new LevelSelectScreen(t.game);
        t.game->screens->Push(s);
        return s;
    }
    void Tap(int32_t x, int32_t y) {
        t.game->StylusDown(Point{x, y});
        t.game->StylusUp(Point{x, y});
    }
    // For looking at by hand: BEAMSET_FRONTEND_SHOTS names a directory.
    void Shot(const char* name) {
        const char* dir = std::getenv("BEAMSET_FRONTEND_SHOTS");
        if (!dir) return;
        t.game->Draw();
        WritePng((std::string(dir) + "/" + name + ".png").c_str(), t.pixels.data(), 320, 240, 640);
    }

    WorldTestGame t;
    Menu* menu = nullptr;
};

}  // namespace

TEST_F(LevelSelectScreenTest, ListsPresentLevelsInPackOrderWithoutGaps) {
    for (const char* name : {"Suspension19.grd", "Tower4.grd", "Bridge2.grd", "Bridge0.grd", "Bridge20.grd"})
        t.dir.Write(name, std::string("x"));
    LevelSelectScreen* s = OpenOverMenu();
    // Bridge20.grd is past the 20 levels a pack may list.
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Bridge 1", "Bridge 3", "Tower 5", "Bridge2 20"}));
    struct Expected {
        const char* file;
        const char* pack;
        GameMode mode;
        int32_t index;
    } expected[] = {
        {"Bridge0.grd", "Bridges.exp", kModeTrain, 0},
        {"Bridge2.grd", "Bridges.exp", kModeTrain, 2},
        {"Tower4.grd", "Towers.exp", kModeTower, 4},
        {"Suspension19.grd", "Suspension.exp", kModeTrain, 19},
    };
    for (int32_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(s->entries[i].levelFileName, expected[i].file);
        EXPECT_STREQ(s->entries[i].packName, expected[i].pack);
        EXPECT_EQ(s->entries[i].mode, expected[i].mode);
        EXPECT_EQ(s->entries[i].index, expected[i].index);
    }
    ASSERT_NE(s->list, nullptr);
    EXPECT_EQ(s->list->count, 4);
    EXPECT_EQ(s->list->rowHeight, 22);
    Shot("level-select");

    // Below the last line nothing is chosen.
    Tap(kRowX, RowY(5));
    t.game->Update();
    EXPECT_EQ(Stack().count, 2);
    EXPECT_EQ(s->selected, -1);
    EXPECT_EQ(t.game->world, nullptr);
}

TEST_F(LevelSelectScreenTest, LayoutOfTheScreen) {
    LevelSelectScreen* s = OpenOverMenu();
    ASSERT_EQ(s->widgets.count, 3);
    Widget* background = s->widgets.items[0];
    TextLabel* heading = static_cast<TextLabel*>(s->widgets.items[1]);
    TextButton* back = static_cast<TextButton*>(s->widgets.items[2]);
    EXPECT_EQ(background->id, 0);
    EXPECT_EQ(background->x, 0);
    EXPECT_EQ(background->y, 0);
    EXPECT_EQ(background->width, 320);
    EXPECT_EQ(background->height, 240);
    EXPECT_EQ(heading->textId, kTextChooseLevel);
    EXPECT_EQ(heading->font, t.game->fonts[2]);
    EXPECT_EQ(heading->colour, t.Colour(255, 255, 0));
    EXPECT_EQ(heading->x, 160 - (heading->width >> 1));
    EXPECT_EQ(heading->y, 10);
    EXPECT_EQ(back->id, 1);
    EXPECT_EQ(back->x, 219 - 50);
    EXPECT_EQ(back->y, 209);
    EXPECT_EQ(back->width, 100);
    EXPECT_EQ(back->text, std::string(t.game->Text(kTextLevelListBack)));
    ASSERT_EQ(s->children.count, 1);
    EXPECT_EQ(s->children.items[0], s->list);
    EXPECT_EQ(s->list->originX, 10);
    EXPECT_EQ(s->list->originY, 40);
    EXPECT_EQ(s->list->width, 299);
    EXPECT_EQ(s->list->height, 159);
}

TEST(LevelSelectScreenArchiveTest, StructureFileInTheArchiveCounts) {
    // An archive that holds only Tower9.grd: no art or fonts are needed to
    // list the levels.
    Bytes wad;
    wad.S32(1).S32(11).Text("Tower9.grd").S32(1).S32(0).Text("x", false);
    WorldTestGame bare;
    bare.dir.Write("Wad.dat", wad.v);
    bare.game->SetBaseDirectory(bare.dir.Path().c_str());
    bare.dir.Write("Bridge5.grd", std::string("x"));
    LevelSelectScreen* s = new LevelSelectScreen(bare.game);
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Bridge 6", "Tower 10"}));
    delete s;
}

TEST_F(LevelSelectScreenTest, ChosenLineStartsItsLevelWithThePlayersStructure) {
    // The player's construction for Tower 5, saved as passing the level does.
    World* world = t.Start(kModeTower, "Towers.exp");
    ASSERT_NE(world, nullptr);
    world->GoToLevel(4);
    Structure* built = world->structure;
    ASSERT_GT(built->anchorCount, 0);
    Vec2 anchor = built->joints[0].homePos;
    int32_t joint = built->AddJoint(Vec2{anchor.x + 4 * 2048, anchor.y - 4 * 2048});
    ASSERT_GE(joint, 0);
    ASSERT_TRUE(built->AddBeam(0, joint, 0));
    ASSERT_TRUE(world->SaveStructureFile());
    int32_t joints = built->jointCount, beams = built->beamCount;
    Vec2 placed = built->joints[joint].homePos;
    delete t.game->world;
    t.game->world = nullptr;
    t.dir.Write("Bridge0.grd", std::string("x"));

    LevelSelectScreen* s = OpenOverMenu();
    ASSERT_EQ(Names(s), (std::vector<std::string>{"Bridge 1", "Tower 5"}));
    Tap(kRowX, RowY(1));
    EXPECT_EQ(s->selected, 1);
    EXPECT_EQ(t.game->world, nullptr) << "the level starts with the next update";
    t.game->Update();

    EXPECT_EQ(Stack().count, 0) << "every front-end screen closes";
    world = t.game->world;
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->mode, 1);
    EXPECT_STREQ(world->packName, "Towers.exp");
    EXPECT_EQ(t.game->levelState->levelIndex, 4);
    EXPECT_EQ((int32_t)world->structure->jointCount, joints);
    EXPECT_EQ((int32_t)world->structure->beamCount, beams);
    EXPECT_EQ(world->structure->joints[joint].homePos.x, placed.x);
    EXPECT_EQ(world->structure->joints[joint].homePos.y, placed.y);
}

// Every level passed: 60 lines, seven on show. A wheel notch moves the list
// a line, as the arrows do, down to the last line shown last and back to the
// first; the notches choose nothing and the rows drawn follow.
TEST_F(LevelSelectScreenTest, TheWheelScrollsTheFullListALineANotchAndStopsAtBothEnds) {
    for (const char* pack : {"Bridge", "Tower", "Suspension"})
        for (int32_t i = 0; i < 20; i++) t.dir.Write(std::string(pack) + std::to_string(i) + ".grd", std::string("x"));
    LevelSelectScreen* s = OpenOverMenu();
    ASSERT_EQ(s->count, 60);
    ListBox* list = s->list;
    ASSERT_NE(list, nullptr);
    // The list area (155 high) holds seven 22-high lines; the arrows stop
    // with the last line the seventh.
    const int32_t last = 60 - 7;
    struct Turn {
        int32_t steps, notches;
        int32_t first;
        const char* topLine;
    } turns[] = {
        {-1, 1, 1, "Bridge 2"},
        {-1, 2, 3, "Bridge 4"},
        {1, 1, 2, "Bridge 3"},
        {-1, 60, last, "Bridge2 14"},   // stops with "Bridge2 20" the last line shown
        {1, 10, last - 10, "Bridge2 4"},
        {1, 60, 0, "Bridge 1"},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::Message() << turn.notches << " x " << turn.steps);
        for (int32_t n = 0; n < turn.notches; n++) t.game->Wheel(turn.steps);
        EXPECT_EQ(list->first, turn.first);
        EXPECT_STREQ(s->entries[list->first].name, turn.topLine);
        if (turn.first == last) Shot("level-select-wheel-end");
    }
    t.game->Update();
    EXPECT_EQ(s->selected, -1);
    EXPECT_EQ(Stack().count, 2);
    EXPECT_EQ(menu->commands, 0);
}

TEST_F(LevelSelectScreenTest, BackButtonUncoversTheMenuAsItWas) {
    t.dir.Write("Bridge0.grd", std::string("x"));
    OpenOverMenu();
    int32_t menuWidgets = menu->widgets.count;
    Shot("level-select-one");
    Tap(kBackX, kBackY);
    ASSERT_EQ(Stack().count, 1);
    EXPECT_EQ(Stack().items[0], menu);
    EXPECT_EQ(menu->widgets.count, menuWidgets);
    EXPECT_EQ(menu->commands, 0) << "the tap ends with the list";
    EXPECT_EQ(t.game->world, nullptr);
}
