// The player's progress over a real Game with the built art, texts and packs:
// the record and what older builds' structure files say, the level list it
// fills, the game mode list's offer to continue, and the drafts of levels
// not passed yet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Heap.h"
#include "base/Log.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "platform/Keys.h"
#include "screens/ingame/InGameScreen.h"
#include "screens/frontend/ContinueOffer.h"
#include "screens/frontend/GameModeScreen.h"
#include "screens/frontend/LevelSelectScreen.h"
#include "sim/Structure.h"
#include "tests/CapturedLog.h"
#include "tests/ScratchDirectory.h"
#include "tests/WorldTestGame.h"
#include "ui/ListBox.h"
#include "ui/ScreenManager.h"
#include "world/LevelState.h"
#include "world/Progress.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {
// Indexes into Progress::packs, in the same order as the pairs passed to Record: in {-1, 0, 5,
// 0b11111, -1, 0} the second pair, 5 and 0b11111, belongs to towers.
const int32_t kBridges = 0, kTowers = 1, kSuspension = 2;

// Lays out the record as consecutive 32-bit integers in the machine's byte order: version, count,
// then the values. The count is written as given and not checked against the values, so a test can
// claim 2 packs and still supply three pairs.
std::vector<uint8_t> Record(int32_t version, int32_t count, const std::vector<int32_t>& values) {
    std::vector<int32_t> all = {version, count};
    all.insert(all.end(), values.begin(), values.end());
    std::vector<uint8_t> bytes(all.size() * 4);
    std::memcpy(bytes.data(), all.data(), bytes.size());
    return bytes;
}

// furthest and passed bits for bridges, towers, suspension bridges.
std::vector<uint8_t> Record(const std::vector<int32_t>& packs) { return Record(1, 3, packs); }

// Drives a real Game in a scratch directory through worlds, taps and frames. Levels are counted
// from 0 in every helper, while the texts on screen count from 1, so level 3 of the bridges is
// listed as "Bridge 4".
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.StartWithBuiltData();
        // The log made at start-up is replaced by one writing into logged, so that tests can look
        // for a message. This comes after StartWithBuiltData, because game->log is taken as
        // already made.
        delete game->log;
        game->log = new Log(new CapturedLog(&logged));
        game->log->Open("Log.txt");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the built fonts.
        ASSERT_NE(game->fonts[2], nullptr);
    }

    ScreenList& Stack() const { return game->screens->screens; }
    Screen* Top() const { return Stack().count ? Stack().items[Stack().count - 1] : nullptr; }
    void Tap(int32_t x, int32_t y) {
        game->StylusDown(Point{x, y});
        game->StylusUp(Point{x, y});
    }
    // Taps and button presses only note what was chosen in several of these tests; the world
    // starts or ends in the frame after. Tests therefore call this before they look at
    // game->world.
    void Frame() {
        game->Update();
        game->Draw();
    }
    // A structure file or draft: the level's anchors and n beams from the
    // first anchor to joints 2 m apart, 6 m above it, to its right.
    void BuildOn(World* world, int32_t beams) {
        Structure* s = world->structure;
        Vec2 a = s->joints[0].homePos;
        int32_t previous = 0;
        for (int32_t i = 1; i <= beams; i++) {
            // 2048 units are 2 m and 6144 are 6 m, so a metre is 1024 units, and y is lowered to
            // go up. With two beams the new joints stand at a.x + 2048 and a.x + 4096, both at a.y
            // - 6144.
            int32_t j = s->AddJoint(Vec2{a.x + i * 2048, a.y - 6144});
            ASSERT_GE(j, 0);
            // Each beam starts at the joint the last one ended on, so the beams form one chain
            // from joint 0. A failed assertion leaves only this helper; the calling test carries
            // on.
            ASSERT_TRUE(s->AddBeam(previous, j, 0));
            previous = j;
        }
        s->Reset();
    }
    // Leaves the level looking passed, since a structure file on its own counts as a pass when
    // there is no record. The world is ended again, so the caller finds none open.
    void WriteStructureFile(const char* pack, GameMode mode, int32_t level, int32_t beams) {
        World* world = Start(mode, pack, level);
        BuildOn(world, beams);
        ASSERT_TRUE(world->SaveStructureFile());
        End();
    }
    // Level 0 needs no move after StartWorld. The world returned is the game's own, so tests take
    // a fresh pointer from each Start instead of keeping one past End.
    World* Start(GameMode mode, const char* pack, int32_t level) {
        game->StartWorld(mode, pack);
        if (level != 0) game->world->GoToLevel(level);
        return game->world;
    }
    // Ending the world is also the moment a draft is written, which the draft tests rely on.
    void End() { game->EndWorld(); }
    bool Has(const char* name) const { return std::filesystem::exists(dir.Path(name)); }

    std::string logged;   // before the Game, which writes its last lines as it goes
    WorldTestGame t;
    // Shorthands for members of t. They must stay declared below it, because members are
    // initialised in order of declaration and these two read t.
    Game* const game = t.game;
    const ScratchDirectory& dir = t.dir;
};

TEST_F(ProgressTest, TheRecordReadsBackAndADamagedOneIsRefusedWithALine) {
    Progress p;
    // Furthest is a level index and passed has one bit for each level: levels 0, 1 and 2 passed,
    // level 3 reached. Towers are left at their defaults, so the round trip covers an untouched
    // pack too.
    p.packs[kBridges] = {3, 0b111};
    p.packs[kSuspension] = {0, 0};
    ASSERT_TRUE(WriteProgress(game, p));
    // Version, count and three pairs make 8 integers of 4 bytes, 32 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(dir.Path("Progress.dat")), 32u);
    Progress back;
    ASSERT_TRUE(ReadProgress(game, &back));
    for (int32_t i = 0; i < kGamePackCount; i++) {
        EXPECT_EQ(back.packs[i].furthest, p.packs[i].furthest);
        EXPECT_EQ(back.packs[i].passed, p.packs[i].passed);
    }

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short", [] { auto b = Record({3, 7, -1, 0, -1, 0}); b.pop_back(); return b; }()},
        {"a byte too long", [] { auto b = Record({3, 7, -1, 0, -1, 0}); b.push_back(0); return b; }()},
        {"an unknown version", Record(2, 3, {3, 7, -1, 0, -1, 0})},
        {"another pack count", Record(1, 2, {3, 7, -1, 0, -1, 0})},
        {"a level past the pack", Record({20, 7, -1, 0, -1, 0})},
        {"a level below none", Record({-2, 7, -1, 0, -1, 0})},
        {"a passed bit past the pack", Record({3, 1 << 20, -1, 0, -1, 0})},
    };
    // A pack has levels 0 to 19, so a furthest of 20 and passed bit 20 are each just one too far.
    // On the low side -1 is valid and means nothing reached, which makes -2 the first bad value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("Progress.dat", c.bytes);
        // Cleared for each case, so the line found below must come from this case's read.
        logged.clear();
        Progress read;
        // A value no valid record can hold: finding -1 afterwards shows that a refused read resets
        // the result and does not leave what the caller had there.
        read.packs[0].furthest = 99;
        EXPECT_FALSE(ReadProgress(game, &read));
        EXPECT_EQ(read.packs[0].furthest, -1);
        EXPECT_NE(logged.find("Progress.dat"), std::string::npos) << logged;
        // Nothing recorded: the structure files say what was passed (none here).
        bool recorded = true;
        Progress current = CurrentProgress(game, &recorded);
        EXPECT_FALSE(recorded);
        for (const PackProgress& pack : current.packs) EXPECT_EQ(pack.furthest, -1);
    }
}

TEST_F(ProgressTest, WithoutARecordTheStructureFilesOfOlderBuildsSayWhatWasReached) {
    // An older build's player: bridges 1, 2 and 4 passed, tower 20 (the last) passed.
    WriteStructureFile("Bridges.exp", kModeTrain, 0, 2);
    WriteStructureFile("Bridges.exp", kModeTrain, 1, 2);
    WriteStructureFile("Bridges.exp", kModeTrain, 3, 2);
    WriteStructureFile("Towers.exp", kModeTower, 19, 1);
    // Makes sure that only the structure files are left to tell the progress.
    std::filesystem::remove(dir.Path("Progress.dat"));
    bool recorded = true;
    Progress p = CurrentProgress(game, &recorded);
    EXPECT_FALSE(recorded);
    // The highest level with a file is index 3, so the next one, 4, counts as reached.
    EXPECT_EQ(p.packs[kBridges].furthest, 4);
    // Bits 0, 1 and 3. Level 2 has no file and stays unpassed although a later level was passed.
    EXPECT_EQ(p.packs[kBridges].passed, 0b1011u);
    EXPECT_EQ(p.packs[kTowers].furthest, 19);   // the last level: nothing after it
    EXPECT_EQ(p.packs[kSuspension].furthest, -1);

    // The first pass in this build starts the record from those files.
    ASSERT_TRUE(RecordPassedLevel(game, "Bridges.exp", 6));
    Progress stored;
    ASSERT_TRUE(ReadProgress(game, &stored));
    // Passing level 6 opens level 7.
    EXPECT_EQ(stored.packs[kBridges].furthest, 7);
    // The 0b1011 found in the files with bit 6 added. The tower values below must be stored as
    // well, or starting the record with a bridge pass would lose them.
    EXPECT_EQ(stored.packs[kBridges].passed, 0b1001011u);
    EXPECT_EQ(stored.packs[kTowers].furthest, 19);
    EXPECT_EQ(stored.packs[kTowers].passed, 1u << 19);
    // A pass below the furthest keeps it; names that are no pack record nothing.
    ASSERT_TRUE(RecordPassedLevel(game, "Bridges.exp", 2));
    ASSERT_TRUE(ReadProgress(game, &stored));
    // Passing level 2 would reach only level 3, which is below 7, so just bit 2 is added to the
    // passed levels.
    EXPECT_EQ(stored.packs[kBridges].furthest, 7);
    EXPECT_EQ(stored.packs[kBridges].passed, 0b1001111u);
    EXPECT_FALSE(RecordPassedLevel(game, "Other.exp", 2));
}

// The list joins two sources: levels up to the record's furthest, and levels with a structure
// file. Either a passed bit or a file ticks an entry.
TEST_F(ProgressTest, TheLevelListShowsEveryLevelReachedAndTicksThePassedOnes) {
    WriteStructureFile("Bridges.exp", kModeTrain, 0, 2);
    WriteStructureFile("Bridges.exp", kModeTrain, 2, 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> record;   // empty: no Progress.dat
        std::vector<std::string> names;
        std::vector<int> passed;
    } cases[] = {
        // As older builds listed: the structure files alone.
        {"no record", {}, {"Bridge 1", "Bridge 3"}, {1, 1}},
        {"a damaged record", Record(9, 3, {}), {"Bridge 1", "Bridge 3"}, {1, 1}},
        {"bridges reached to 4, towers to 1, tower 1 passed by the record alone",
         Record({3, 0b101, 0, 0, -1, 0}),
         {"Bridge 1", "Bridge 2", "Bridge 3", "Bridge 4", "Tower 1"},
         {1, 0, 1, 0, 0}},
        {"a passed bit without its file",
         Record({1, 0b11, -1, 0, 1, 0b1}),
         {"Bridge 1", "Bridge 2", "Bridge 3", "Bridge2 1", "Bridge2 2"},
         {1, 1, 1, 1, 0}},
    };
    // In the last case bridges are reached to index 1, yet "Bridge 3" is listed because its file
    // exists. The suspension pack, named "Bridge2" in the list, is reached to index 1 with only
    // bit 0 set, so its second entry has no tick.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record of the case before must not reach a case that is meant to have none.
        std::filesystem::remove(dir.Path("Progress.dat"));
        if (!c.record.empty()) dir.Write("Progress.dat", c.record);
        LevelSelectScreen* s = new LevelSelectScreen(game);
        game->screens->Push(s);
        std::vector<std::string> names;
        std::vector<int> passed;
        for (int32_t i = 0; i < s->count; i++) {
            names.push_back(s->entries[i].name);
            passed.push_back(s->entries[i].passed);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(passed, c.passed);
        EXPECT_EQ(s->list->count, s->count);
        game->screens->CloseAll();
    }

    // Every level of every pack reached: 60 lines, more than the screen shows.
    dir.Write("Progress.dat", Record({19, 0, 19, 0, 19, 0}));
    LevelSelectScreen* s = new LevelSelectScreen(game);
    game->screens->Push(s);
    // Three packs of 20 levels. Entries run pack by pack, so index 59 is the last suspension
    // level.
    ASSERT_EQ(s->count, 60);
    EXPECT_STREQ(s->entries[59].name, "Bridge2 20");
    Frame();
    // A level reached but not passed opens with nothing built on it.
    s->ItemChosen(1);
    Frame();
    ASSERT_NE(game->world, nullptr);
    EXPECT_EQ(game->Level()->levelIndex, 1);
    EXPECT_EQ(game->world->structure->beamCount, 0u);
}

TEST_F(ProgressTest, DraftsKeepWhatWasBuiltOnALevelNotPassedYet) {
    World* world = Start(kModeTrain, "Bridges.exp", 4);
    BuildOn(world, 3);
    End();
    ASSERT_TRUE(Has("Bridge4.draft"));
    // Coming back through the level list (no structure file) finds it.
    world = Start(kModeTrain, "Bridges.exp", 4);
    EXPECT_EQ(world->structure->beamCount, 3u);
    // Everything taken down: the draft follows, so it does not come back.
    world->structure->beamCount = 0;
    world->structure->jointCount = world->structure->anchorCount;
    End();
    world = Start(kModeTrain, "Bridges.exp", 4);
    EXPECT_EQ(world->structure->beamCount, 0u);
    End();

    // Nothing built and no draft: no file. A passed level: its structure file
    // is what opens, and no draft is written beside it.
    Start(kModeTrain, "Bridges.exp", 5);
    End();
    EXPECT_FALSE(Has("Bridge5.draft"));
    WriteStructureFile("Bridges.exp", kModeTrain, 6, 2);
    world = Start(kModeTrain, "Bridges.exp", 6);
    // The count is lowered in memory only and never saved. Finding 2 beams on the next visit shows
    // that the file was opened and the edit dropped.
    world->structure->beamCount = 1;   // an edit
    End();
    EXPECT_FALSE(Has("Bridge6.draft"));
    world = Start(kModeTrain, "Bridges.exp", 6);
    EXPECT_EQ(world->structure->beamCount, 2u);
    End();

    // A damaged draft: the level opens with its anchors alone.
    dir.Write("Bridge7.draft", std::string("\xe8\x03\x00\x00\xff\xff\xff\x7f", 8));
    world = Start(kModeTrain, "Bridges.exp", 7);
    EXPECT_EQ(world->structure->beamCount, 0u);
    // Checks the joints as well as the beams, so a draft read halfway before it was refused would
    // be noticed.
    EXPECT_EQ(world->structure->jointCount, world->structure->anchorCount);
}

// A reference structure on its level, its structure file gone again: the
// level not passed yet.
class InPlayTest : public ProgressTest {
protected:
    World* Play(const char* pack, GameMode mode, int32_t level, bool reference) {
        World* world = Start(mode, pack, level);
        if (reference) {
            char name[256];
            World::StructureFileName(pack, level, name);
            // copy_file fails when the target exists, so the level must have no structure file
            // yet.
            std::filesystem::copy_file(std::string(BEAMSET_BINARY_DIR "/content/reference/") + name, dir.Path(name));
            EXPECT_TRUE(world->LoadStructureFile());
            // Removed once it is loaded. A file found after the run must then have been written by
            // the pass itself.
            std::filesystem::remove(dir.Path(name));
        }
        screen()->PressWidget(InGameScreen::kStartPlaying);
        EXPECT_FALSE(screen()->briefingShown);
        return world;
    }
    // Usable only while a world is open, since it reads game->world. After quitting and the next
    // frame that pointer is null.
    InGameScreen* screen() const { return static_cast<InGameScreen*>(game->world->screen); }
    // Test pressed, the run ticked to its verdict (at most its timeline), a
    // frame's screen update after each tick.
    RunState RunToVerdict() {
        World* world = game->world;
        screen()->PressWidget(InGameScreen::kStartTest);
        // The verdict is judged before each tick, so the tick that decides the run is still
        // followed by a screen update before the loop ends. The tests look for the saved files
        // straight afterwards. If the ticks run out first, kUndecided is returned.
        for (int32_t i = 0; i < TestRun::kMaxTicks && world->run->Judge().state == RunState::kUndecided; i++) {
            world->RunTick(false);
            screen()->Update();
        }
        return world->run->Judge().state;
    }
};

TEST_F(InPlayTest, APassIsRecordedAtOnceWhateverThePlayerDoesNext) {
    struct Case {
        const char* pack;
        GameMode mode;
        int32_t level;
        const char* file;
        int32_t pack_index;
    } cases[] = {
        {"Bridges.exp", kModeTrain, 2, "Bridge2.grd", kBridges},
        {"Towers.exp", kModeTower, 3, "Tower3.grd", kTowers},
        {"Suspension.exp", kModeTrain, 19, "Suspension19.grd", kSuspension},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        Play(c.pack, c.mode, c.level, true);
        ASSERT_EQ(RunToVerdict(), RunState::kPassed);
        ASSERT_TRUE(Has(c.file));
        Progress p;
        ASSERT_TRUE(ReadProgress(game, &p));
        // Passing level 2 gives 3, but level 19 is the last of its pack and stays 19.
        EXPECT_EQ(p.packs[c.pack_index].furthest, c.level == 19 ? 19 : c.level + 1);
        EXPECT_EQ(p.packs[c.pack_index].passed, 1u << c.level);
        // Leaving by the pause menu keeps it; the level list has it ticked.
        screen()->PressWidget(InGameScreen::kMenu);
        screen()->PressWidget(InGameScreen::kQuit);
        Frame();
        EXPECT_EQ(game->world, nullptr);
        LevelSelectScreen* list = new LevelSelectScreen(game);
        game->screens->Push(list);
        bool ticked = false;
        // The test compares the level number alone, not the pack. Structure files of earlier
        // rounds stay in the directory, so the cases use different levels (2, 3 and 19) to keep an
        // old entry from matching.
        for (int32_t i = 0; i < list->count; i++) ticked |= list->entries[i].index == c.level && list->entries[i].passed;
        EXPECT_TRUE(ticked);
        game->screens->CloseAll();
        std::filesystem::remove(dir.Path("Progress.dat"));
    }
}

TEST_F(InPlayTest, AFailedRunRecordsNothing) {
    // Nothing across the gap: the train falls in.
    Play("Bridges.exp", kModeTrain, 0, false);
    ASSERT_EQ(RunToVerdict(), RunState::kFailed);
    // Goes on well past the verdict, so that a save made late by the screen would show up too.
    for (int32_t i = 0; i < 100; i++) screen()->Update();
    EXPECT_FALSE(Has("Bridge0.grd"));
    EXPECT_FALSE(Has("Progress.dat"));
}

TEST_F(InPlayTest, ThePauseMenuStopsEditsAndToolChangesUntilItCloses) {
    World* world = Play("Bridges.exp", kModeTrain, 0, false);
    const Vec2 anchor = world->WorldToScreen(world->structure->joints[0].homePos);
    // The stroke starts on the first anchor and ends 20 pixels to its right, enough to draw one
    // beam when editing is allowed.
    const Point from = {anchor.x, anchor.y};
    const Point to = {anchor.x + 20, anchor.y};
    auto stroke = [&] {
        game->StylusDown(from);
        game->StylusMove(to);
        game->StylusUp(to);
    };
    screen()->PressWidget(InGameScreen::kMenu);
    ASSERT_TRUE(screen()->menuShown);
    const int32_t tool = world->tool, material = world->material, zoom = world->zoom;
    stroke();
    EXPECT_EQ(world->structure->beamCount, 0u);
    for (int32_t id : {InGameScreen::kDeleteTool, InGameScreen::kMoveTool, InGameScreen::kMaterialBox})
        screen()->PressWidget(id);
    EXPECT_EQ(world->tool, tool);
    EXPECT_EQ(world->material, material);
    // The view is no edit: zooming still works.
    screen()->PressWidget(InGameScreen::kZoomOut);
    EXPECT_NE(world->zoom, zoom);
    // Zooming back matters for the next stroke: its points were worked out from the anchor's place
    // on screen at the first zoom.
    screen()->PressWidget(InGameScreen::kZoomIn);
    ASSERT_TRUE(screen()->menuShown);

    screen()->PressWidget(InGameScreen::kResume);
    // The very same stroke now makes a beam, which shows that it was the menu, and not the chosen
    // points, that stopped it before.
    stroke();
    EXPECT_EQ(world->structure->beamCount, 1u);
    // Undo waits for the menu too.
    screen()->PressWidget(InGameScreen::kMenu);
    game->KeyDown(kKeyCtrl | 'z');
    EXPECT_EQ(world->structure->beamCount, 1u);
    screen()->PressWidget(InGameScreen::kResume);
    game->KeyDown(kKeyCtrl | 'z');
    EXPECT_EQ(world->structure->beamCount, 0u);
}

// Starts each test on the game mode list, with helpers that tap its rows and the box offering to
// continue.
class ContinueOfferTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        OpenModes();
    }
    // Called again by tests that write a record or open a world first, so the list is a new one
    // made after those changes. screen then points to the new list.
    void OpenModes() {
        game->screens->CloseAll();
        screen = new GameModeScreen(game);
        game->screens->Push(screen);
    }
    // The offer is added as the last child of the list screen. With one child or none there is no
    // offer and the result is null, so the cast is made only when something was added.
    ContinueOffer* Offer() const {
        const ScreenList& children = screen->children;
        return children.count > 1 ? static_cast<ContinueOffer*>(children.items[children.count - 1]) : nullptr;
    }
    // Rows are 88 high and start at 22, so 66 is the middle of the first one. The towers tap adds
    // another 88 and lands at 154.
    void TapBridges() { Tap(160, 20 + 2 + 44); }
    // The box's two choices, centred across it.
    void TapContinue() { Tap(160, ContinueOffer::kY + 40 + 9); }
    void TapFromStart() { Tap(160, ContinueOffer::kY + 70 + 9); }

    GameModeScreen* screen = nullptr;
};

TEST_F(ContinueOfferTest, AFirstVisitStartsAtOnceAsAlways) {
    TapBridges();
    EXPECT_EQ(Offer(), nullptr);
    // The tap sets the choice at once, while the world itself is made in the next frame.
    EXPECT_EQ(screen->choice, 2);
    Frame();
    ASSERT_NE(game->world, nullptr);
    EXPECT_EQ(game->Level()->levelIndex, 0);
}

TEST_F(ContinueOfferTest, ContinueOpensTheFurthestLevelWithItsDraft) {
    World* world = Start(kModeTrain, "Bridges.exp", 3);
    BuildOn(world, 4);
    End();
    // Written after the draft was made at level 3, and matching it: levels 0 to 2 passed, level 3
    // reached.
    dir.Write("Progress.dat", Record({3, 0b111, -1, 0, -1, 0}));
    OpenModes();

    TapBridges();
    ContinueOffer* offer = Offer();
    ASSERT_NE(offer, nullptr);
    // The offer holds the index 3, while its text counts from 1 and says level 4.
    EXPECT_EQ(offer->level, 3);
    EXPECT_STREQ(offer->continueText, "Continue at level 4");
    Frame();
    EXPECT_EQ(game->world, nullptr);   // nothing starts while it is asked

    TapContinue();
    Frame();
    ASSERT_NE(game->world, nullptr);
    EXPECT_STREQ(game->world->packName, "Bridges.exp");
    EXPECT_EQ(game->Level()->levelIndex, 3);
    EXPECT_EQ(game->world->structure->beamCount, 4u);
}

TEST_F(ContinueOfferTest, StartAgainOpensTheFirstLevelAsBuiltByTheLevel) {
    dir.Write("Progress.dat", Record({3, 0b111, -1, 0, -1, 0}));
    World* world = Start(kModeTrain, "Bridges.exp", 0);
    BuildOn(world, 2);
    End();   // a draft of level 1 too
    OpenModes();
    TapBridges();
    ASSERT_NE(Offer(), nullptr);
    TapFromStart();
    Frame();
    ASSERT_NE(game->world, nullptr);
    EXPECT_EQ(game->Level()->levelIndex, 0);
    // The draft of two beams exists but is not loaded: starting again means an empty level, unlike
    // continuing.
    EXPECT_EQ(game->world->structure->beamCount, 0u);
}

// No record is written here, so the draft alone must bring up the offer, even though level 0 is
// also where a first visit would start.
TEST_F(ContinueOfferTest, ADraftOfTheFirstLevelIsOfferedToo) {
    World* world = Start(kModeTower, "Towers.exp", 0);
    BuildOn(world, 2);
    End();
    OpenModes();
    Tap(160, 20 + 2 + 88 + 44);   // towers
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(Offer()->level, 0);
    EXPECT_STREQ(Offer()->continueText, "Continue at level 1");
    TapContinue();
    Frame();
    ASSERT_NE(game->world, nullptr);
    EXPECT_EQ(game->world->mode, kModeTower);
    EXPECT_EQ(game->world->structure->beamCount, 2u);
}

TEST_F(ContinueOfferTest, ATapBesideTheBoxOrEscapeTakesTheOfferBack) {
    dir.Write("Progress.dat", Record({-1, 0, 5, 0b11111, -1, 0}));
    // Three ways in turn: a tap outside the box, Escape, and a tap inside the box that hits
    // neither choice. The third must leave the offer open, so Escape then closes it and all three
    // share the checks below.
    for (int way = 0; way < 3; way++) {
        SCOPED_TRACE(way);
        Tap(160, 20 + 2 + 88 + 44);
        ASSERT_NE(Offer(), nullptr);
        if (way == 0) Tap(10, 230);
        else if (way == 1) game->KeyDown(kKeyEscape);
        else Tap(160, ContinueOffer::kY + 20);   // inside the box, on no choice
        if (way == 2) {
            ASSERT_NE(Offer(), nullptr);
            game->KeyDown(kKeyEscape);
        }
        EXPECT_EQ(Offer(), nullptr);
        Frame();
        EXPECT_EQ(game->world, nullptr);
        // Escape closes the offer alone; the list under it must stay on top of the stack.
        EXPECT_EQ(Top(), screen);
        // The choice is back to 0. Had the tapped row been kept, the frame above would have
        // started a world.
        EXPECT_EQ(screen->choice, 0);
    }
    // Enter continues.
    Tap(160, 20 + 2 + 88 + 44);
    game->KeyDown(kKeyEnter);
    Frame();
    ASSERT_NE(game->world, nullptr);
    EXPECT_EQ(game->Level()->levelIndex, 5);
}
}  // namespace
