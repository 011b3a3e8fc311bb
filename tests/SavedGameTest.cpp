// Saved games through the real Game: a save and a load give back the level,
// the construction and the mode, and the file says when it was saved; damaged
// files are refused (leaving the game in play and its screens alone) or load
// what they can, with a log line; what a slot shows of each version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Log.h"
#include "files/TextIds.h"
#include "game/Game.h"
#include "platform/Clock.h"
#include "sim/Structure.h"
#include "tests/CapturedLog.h"
#include "tests/WorldTestGame.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "world/LevelState.h"
#include "world/World.h"

namespace {
const char* kBridges = "Bridges.exp";
const char* kTowers = "Towers.exp";
// Both packs hold this many levels, so indices 0 to 2 exist and kLevels itself is the first index
// a load must refuse.
const int32_t kLevels = 3;

// Takes the first part by value, so calls can be nested to string the pieces of a file together
// without touching the caller's vectors.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A text in its 20 bytes, padded with zeros (or cut to exactly 20, unterminated).
std::vector<uint8_t> Field(const std::string& text) {
    std::vector<uint8_t> v(text.begin(), text.end());
    v.resize(20, 0);
    return v;
}

// A version 103 header: the 102 one, then the save time (UTC seconds, 64
// bits) and the minutes the local time was ahead of UTC.
std::vector<uint8_t> Header103(const std::string& description, int32_t mode, const std::string& pack, int64_t utc,
                               int32_t offsetMinutes) {
    // The offsets the tests cut and read at follow from this order: version at byte 0, description
    // at 4, mode at 24, pack name at 28, save time at 48, minutes at 56. That makes 60 bytes; a
    // body puts the level number at 60 and the construction at 64.
    return Join(Join(Join(Join(Bytes().S32(103).v, Field(description)), Bytes().S32(mode).v), Field(pack)),
                Bytes().S64(utc).S32(offsetMinutes).v);
}

// Runs saves and loads against a game with two small packs and a log kept in memory. PlaySomething
// sets the state a refused load must leave as it was, and the accessors read what the game holds
// after a load.
class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same pack goes under both names, so a level index good in one is good in the other
        // and the mode and pack name alone tell them apart.
        PackBuilder pack = SamplePack(kLevels);
        t.WritePack(kBridges, pack);
        t.WritePack(kTowers, pack);
        // The game's own log is deleted before its pointer is overwritten, and the new one writes
        // into the fixture's string.
        delete t.game->log;
        t.game->log = new Log(new CapturedLog(&logged));
        t.game->log->Open("ZEBLog.txt");
    }
    void TearDown() override {
        // The log writes into the member string, which is destroyed before the game because it is
        // declared after it. Deleting the log here keeps it from outliving that string.
        delete t.game->log;
        t.game->log = nullptr;
    }

    // Looks the world up through the game on every call, because a load can replace it and a
    // pointer kept from before would then be stale.
    World* world() const { return t.game->world; }
    Structure* structure() const { return t.game->world->structure; }
    // Gives -1 when there is no level state, which no expected level index equals.
    int32_t Level() const { return t.game->levelState ? t.game->levelState->levelIndex : -1; }
    int32_t ScreenCount() const { return t.game->screens->screens.count; }

    // A free joint right of the first anchor, joined to two anchors by beams of materials 0 and 1.
    void Build() {
        // The new joint is placed relative to joint 0: 20 * 512 = 10240 further in x and 8 * 512 =
        // 4096 further in y.
        Vec2 bank = structure()->joints[0].homePos;
        int32_t j = structure()->AddJoint(Vec2{bank.x + 20 * 512, bank.y + 8 * 512});
        // Two different materials let a comparison after loading notice swapped beams. A failed
        // ASSERT returns from this helper only; the calling test carries on. The two beams made
        // here are the 2 that the load cases expect.
        ASSERT_TRUE(structure()->AddBeam(0, j, 0));
        ASSERT_TRUE(structure()->AddBeam(j, 2, 1));
    }

    // A game in play the way the player leaves it to load another: a level
    // and a screen over it.
    void PlaySomething() {
        // Closing first matters in loops: a refused load leaves its screen open, and without this
        // the count would grow past the 1 that the tests expect.
        t.game->screens->CloseAll();
        t.Start(kModeTrain, kBridges);
        // Level 1 in train mode differs from the tower saves at level 2, so a load that did
        // nothing cannot pass for one that worked.
        world()->GoToLevel(1);
        t.game->screens->Push(new Screen(t.game));
    }

    // The lines logged from here on.
    void OpenLog() { logged.clear(); }
    std::string Logged() const { return logged; }

    WorldTestGame t;
    std::string logged;
};
}  // namespace

TEST_F(SavedGameTest, SaveThenLoadRestoresLevelConstructionAndMode) {
    t.Start(kModeTower, kTowers);
    world()->GoToLevel(2);
    Build();
    // Copies, not pointers, since the structure they come from belongs to a world that is gone by
    // the time they are compared.
    const std::vector<Joint> joints(structure()->joints, structure()->joints + structure()->jointCount);
    const std::vector<Beam> beams(structure()->beams, structure()->beams + structure()->beamCount);
    // Nothing waits on the clock in between: the save reads this moment.
    WallClockReading now = PlatformWallClock();
    t.game->SaveGame(3, "Tall tower");

    std::vector<uint8_t> file = t.dir.Read("SavedGame3");
    // Stops the test before the iterator arithmetic below could run past a short file.
    ASSERT_GT(file.size(), 68u);
    // 60 bytes of header, 4 of level number and the first 4 of the construction, which hold 1000.
    std::vector<uint8_t> header(file.begin(), file.begin() + 68);
    EXPECT_EQ(header, Join(Header103("Tall tower", 1, kTowers, now.utcSeconds, now.utcOffsetMinutes),
                           Bytes().S32(2).S32(1000).v));

    // Train mode, level 1 and an open screen now stand where the save had tower mode and level 2,
    // so the expectations below can only be met by the load.
    PlaySomething();
    t.game->LoadGame(3);
    ASSERT_NE(world(), nullptr);
    EXPECT_EQ(ScreenCount(), 0);   // every screen closed
    EXPECT_EQ(world()->mode, 1);
    EXPECT_STREQ(world()->packName, kTowers);
    EXPECT_EQ(world()->train, nullptr);
    EXPECT_EQ(Level(), 2);
    ASSERT_EQ(structure()->jointCount, joints.size());
    ASSERT_EQ(structure()->beamCount, beams.size());
    for (size_t i = 0; i < joints.size(); i++) {
        EXPECT_EQ(structure()->joints[i].homePos.x, joints[i].homePos.x) << i;
        EXPECT_EQ(structure()->joints[i].homePos.y, joints[i].homePos.y) << i;
    }
    for (size_t i = 0; i < beams.size(); i++) {
        EXPECT_EQ(structure()->beams[i].jointA, beams[i].jointA) << i;
        EXPECT_EQ(structure()->beams[i].jointB, beams[i].jointB) << i;
        EXPECT_EQ(structure()->beams[i].material, beams[i].material) << i;
    }
    EXPECT_FALSE(world()->IsSimulating());

    char description[256];
    t.game->SavedGameDescription(3, description);
    EXPECT_STREQ(description, "Tall tower");
    SavedGameSummary summary;
    t.game->SummariseSavedGame(3, &summary);
    // The slot counts levels from one: index 2 reads as 3.
    EXPECT_STREQ(summary.level, "Tower 3");
    char expected[kDateTimeTextSize];
    // The offset is in minutes and the time in seconds, hence the factor 60. FormatDateTime gets
    // the shifted time and so prints the local date.
    ASSERT_TRUE(FormatDateTime(now.utcSeconds + 60 * now.utcOffsetMinutes, expected));
    EXPECT_STREQ(summary.savedAt, expected);
    // With an offset of 0 the local and the UTC date are the same here; other offsets are tried
    // with handmade headers in the test of the slots.
    EXPECT_EQ(now.utcOffsetMinutes, 0) << "tests run on the virtual wall clock, in UTC";
    EXPECT_GE(now.utcSeconds, kVirtualWallClockStart);
}

TEST_F(SavedGameTest, SavingNeedsALevelInPlayAndEndsTheDescriptionInsideItsBytes) {
    t.Start(kModeTrain, kBridges);
    t.game->SaveGame(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    std::vector<uint8_t> good = t.dir.Read("SavedGame1");
    ASSERT_GE(good.size(), 48u);
    // Of the 26 letters the first 19, A to S, are kept, and the twentieth byte is the ending zero.
    // Field pads the expected 19 letters with that same zero.
    EXPECT_EQ(std::vector<uint8_t>(good.begin() + 4, good.begin() + 24), Field("ABCDEFGHIJKLMNOPQRS"));
    char description[256];
    t.game->SavedGameDescription(1, description);
    EXPECT_STREQ(description, "ABCDEFGHIJKLMNOPQRS");

    // With no level in play there is nothing to save: the good file stays.
    delete t.game->world;
    // A null world is how the game shows that no level is in play; the pointer would otherwise
    // still name the deleted one.
    t.game->world = nullptr;
    OpenLog();
    t.game->SaveGame(1, "Empty");
    EXPECT_EQ(t.dir.Read("SavedGame1"), good);
    EXPECT_NE(Logged().find("GameCore::SaveGame() SavedGame1"), std::string::npos);
    // A slot that had no file must not gain one from a save that failed.
    t.game->SaveGame(2, "Empty");
    EXPECT_FALSE(t.dir.Exists("SavedGame2"));
}

TEST_F(SavedGameTest, DamagedFilesAreRefusedOrLoadWhatTheyCan) {
    t.Start(kModeTower, kTowers);
    world()->GoToLevel(2);
    Build();
    t.game->SaveGame(1, "Good");
    std::vector<uint8_t> good = t.dir.Read("SavedGame1");
    ASSERT_GT(good.size(), 64u);
    // Everything after the level number, that is the two-beam construction from Build. Keeping it
    // apart lets a case put any level number in front of it.
    const std::vector<uint8_t> block(good.begin() + 64, good.end());
    auto body = [&](int32_t level) { return Join(Bytes().S32(level).v, block); };
    // The version 102 header is 48 bytes, the version 103 one without save time and minutes, so
    // its level number starts at 48.
    auto v102 = [&](const std::string& description, int32_t mode, const std::string& pack) {
        return Join(Join(Join(Bytes().S32(102).v, Field(description)), Bytes().S32(mode).v), Field(pack));
    };
    // Works on a copy, leaving the good file whole for the next case.
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };

    const int32_t kRefused = -1;
    // One file and what loading it must do. The cuts of the good file fall by its layout: 14 lies
    // in the description (4 to 24), 24 just before the mode, 40 in the pack name (28 to 48), 52 in
    // the save time (48 to 60), 62 in the level number (60 to 64). Version 101 has no description,
    // and version 100 no pack name either, so there the mode picks the pack.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int32_t mode;     // the mode it loads in, or kRefused
        const char* pack;
        // A damaged construction gives 0 beams, yet the level itself still loads.
        int32_t beams;    // beams of the construction loaded
        // Text the log must contain, or nullptr when LoadGame must log nothing. Some files that
        // load also have a text here, such as those whose mode does not match the pack.
        const char* logged;
    } cases[] = {
        {"an empty file", {}, kRefused, nullptr, 0, "ends before its version"},
        {"cut inside the description", cut(good, 14), kRefused, nullptr, 0, "ends inside its description"},
        {"cut before the mode", cut(good, 24), kRefused, nullptr, 0, "ends before its mode"},
        {"cut inside the pack name", cut(good, 40), kRefused, nullptr, 0, "ends inside its pack name"},
        {"cut inside the save time", cut(good, 52), kRefused, nullptr, 0, "ends inside its save time"},
        {"cut before the level number", cut(good, 62), kRefused, nullptr, 0, "ends before its level number"},
        {"a version 102 cut before the level number", cut(v102("x", 1, kTowers), 48), kRefused, nullptr, 0,
         "ends before its level number"},
        {"an unknown version", Join(Join(Bytes().S32(104).v, cut(good, 60)), body(2)), kRefused, nullptr, 0,
         "unknown version"},
        {"a save time no clock reads: loaded all the same",
         Join(Header103("x", 1, kTowers, INT64_MIN, INT32_MIN), body(2)), 1, kTowers, 2, nullptr},
        {"version 103 naming a pack of no game mode", Join(Header103("x", 1, "Bogus.exp", 0, 0), body(0)), kRefused,
         nullptr, 0, "names no level pack"},
        {"version 102 still loads", Join(v102("x", 1, kTowers), body(2)), 1, kTowers, 2, nullptr},
        {"a pack of no game mode", Join(v102("x", 1, "Bogus.exp"), body(0)), kRefused, nullptr, 0,
         "names no level pack"},
        {"a pack name filling its 20 bytes", Join(v102("x", 1, "Towers.expTowers.exp"), body(0)), kRefused, nullptr, 0,
         "names no level pack"},
        {"a pack that is not there", Join(v102("x", 0, "Suspension.exp"), body(0)), kRefused, nullptr, 0,
         "does not open"},
        {"level -1", Join(v102("x", 1, kTowers), body(-1)), kRefused, nullptr, 0, "does not have"},
        {"the level past the pack's last", Join(v102("x", 1, kTowers), body(kLevels)), kRefused, nullptr, 0,
         "does not have"},
        {"an absurd level", Join(v102("x", 1, kTowers), body(0x7FFFFFFF)), kRefused, nullptr, 0, "does not have"},
        {"a description without its end", Join(v102("ABCDEFGHIJKLMNOPQRST", 1, kTowers), body(2)), 1, kTowers, 2,
         nullptr},
        {"a mode that is not the pack's: the pack's is played", Join(v102("x", 0, kTowers), body(2)), 1, kTowers, 2,
         "mode 0 does not match Towers.exp"},
        {"version 101 with a stray mode", Join(Join(Bytes().S32(101).S32(7).v, Field(kTowers)), body(2)), 1, kTowers,
         2, "mode 7 does not match"},
        {"version 100: mode 3 plays the towers", Join(Bytes().S32(100).S32(3).v, body(2)), 1, kTowers, 2,
         "mode 3 does not match"},
        {"version 100: mode 0 plays the bridges", Join(Bytes().S32(100).S32(0).v, body(1)), 0, kBridges, 2, nullptr},
        {"a damaged construction: the level with its anchors",
         Join(v102("x", 1, kTowers), Bytes().S32(2).S32(1000).S32(5000).S32(3).v), 1, kTowers, 0,
         "construction damaged"},
        {"a construction cut short", cut(good, good.size() - 4), 1, kTowers, 0, "construction damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.dir.Write("SavedGame1", c.file);
        PlaySomething();
        World* before = world();
        // Cleared after PlaySomething, so that only lines from the load are searched.
        OpenLog();
        t.game->LoadGame(1);
        std::string log = Logged();
        if (c.logged) {
            EXPECT_NE(log.find(std::string("GameCore::LoadGame() SavedGame1")), std::string::npos) << log;
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("GameCore::LoadGame()"), std::string::npos) << log;
        }
        if (c.mode == kRefused) {
            // The same pointer shows that the world was kept; level 1 and one screen are what
            // PlaySomething had set up.
            EXPECT_EQ(world(), before);
            EXPECT_EQ(Level(), 1);
            EXPECT_EQ(ScreenCount(), 1);
            continue;
        }
        ASSERT_NE(world(), nullptr);
        EXPECT_EQ(ScreenCount(), 0);
        EXPECT_EQ(world()->mode, c.mode);
        // Only mode 0 has a train, so this catches a world built for the wrong mode even where the
        // mode number reads right.
        EXPECT_EQ(world()->train != nullptr, c.mode == 0);
        EXPECT_STREQ(world()->packName, c.pack);
        EXPECT_EQ(structure()->beamCount, (uint32_t)c.beams);
        // The anchors come from the level and not from the saved construction, so they must be
        // there even when that was damaged.
        EXPECT_GE(structure()->jointCount, structure()->anchorCount);
    }
    t.game->screens->CloseAll();
}

TEST_F(SavedGameTest, DescriptionsOfDamagedFilesStayInsideTheirTwentyBytes) {
    // The description field is 20 bytes and need not hold a zero. Of 40 letters A exactly 20 are
    // shown, and a field cut short shows what is there. Version 101 has no description, so the
    // slot's file name stands in.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* description;
    } cases[] = {
        {"no terminator", Join(Bytes().S32(102).v, std::vector<uint8_t>(40, 'A')), "AAAAAAAAAAAAAAAAAAAA"},
        {"cut inside the description", Bytes().S32(102).Text("Half", false).v, "Half"},
        {"cut after the version", Bytes().S32(102).v, ""},
        {"an unknown version shows its bytes too", Join(Bytes().S32(250).v, std::vector<uint8_t>(30, 'B')),
         "BBBBBBBBBBBBBBBBBBBB"},
        {"an older version shows the file name", Bytes().S32(101).S32(0).Text("Bridges.exp").v, "SavedGame2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.dir.Write("SavedGame2", c.file);
        char out[256];
        // Marks the whole buffer, so that a write beyond the text can be seen afterwards.
        for (char& ch : out) ch = 'X';
        t.game->SavedGameDescription(2, out);
        EXPECT_STREQ(out, c.description);
        // Twenty characters and the ending zero take up out[0] to out[20]; from 21 on the marks
        // must be untouched.
        for (int32_t i = 21; i < 256; i++) ASSERT_EQ(out[i], 'X') << i;
    }
}

TEST_F(SavedGameTest, EveryCutOfAVersion103FileAndGarbageKeepTheGameInPlay) {
    t.Start(kModeTower, kTowers);
    world()->GoToLevel(2);
    t.game->SaveGame(1, "Good");
    const std::vector<uint8_t> good = t.dir.Read("SavedGame1");
    ASSERT_GT(good.size(), 64u);
    int64_t savedAt = 0;
    // The save time is stored lowest byte first from byte 48, so the loop starts at byte 55 and
    // shifts down to 48. Bytes 10 27 hex followed by six zeros would give 2710 hex, or 10000.
    for (int i = 7; i >= 0; i--) savedAt = savedAt << 8 | good[48 + i];
    char date[kDateTimeTextSize];
    // No offset is added, because the virtual clock the save was made under runs in UTC.
    ASSERT_TRUE(FormatDateTime(savedAt, date));
    // Every length up to the level number: refused before anything is given up.
    for (size_t n = 0; n < 64; n++) {
        SCOPED_TRACE(n);
        t.dir.Write("SavedGame1", std::vector<uint8_t>(good.begin(), good.begin() + n));
        // Needed for every length, as the checks below rely on a fresh level 1 with exactly one
        // screen over it.
        PlaySomething();
        World* before = world();
        OpenLog();
        t.game->LoadGame(1);
        EXPECT_EQ(world(), before);
        EXPECT_EQ(Level(), 1);
        EXPECT_EQ(ScreenCount(), 1);
        EXPECT_NE(Logged().find("GameCore::LoadGame() SavedGame1"), std::string::npos);
        SavedGameSummary summary;
        t.game->SummariseSavedGame(1, &summary);
        EXPECT_STREQ(summary.level, "");
        // From 60 bytes on, the time and its offset are complete, so the slot shows the date
        // although the load is still refused for want of a level number. That is the case for
        // lengths 60 to 63.
        EXPECT_STREQ(summary.savedAt, n < 60 ? "" : date);
    }
    // Garbage after a version 103 header's first bytes, of every kind of
    // length: loaded or refused, never past a buffer (the heap is checked at
    // the end), and a refusal keeps the game.
    uint32_t seed = 12345;
    // The seed is fixed and carried from round to round, so a failing round gets the same bytes on
    // the next run.
    for (int32_t round = 0; round < 200; round++) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> file = Bytes().S32(103).v;
        // 7 and 180 share no factor, so the first 180 rounds take every length from 0 to 179 once,
        // in mixed order: round 25 gives 175 and round 26 gives 182 - 180 = 2. With the version in
        // front, files run from 4 to 183 bytes.
        size_t length = (size_t)(round * 7 % 180);
        for (size_t i = 0; i < length; i++) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
            // every platform.
            seed = seed * 1103515245u + 12345u;
            file.push_back((uint8_t)(seed >> 16));
        }
        // Half of them name a real pack, so the garbage reaches the body.
        if (round % 2 && file.size() >= 48) std::copy(kTowers, kTowers + 11, file.begin() + 28);
        t.dir.Write("SavedGame1", file);
        PlaySomething();
        World* before = world();
        char description[256];
        t.game->SavedGameDescription(1, description);
        SavedGameSummary summary;
        t.game->SummariseSavedGame(1, &summary);
        // A text shorter than its array proves that the ending zero lies inside it.
        EXPECT_LT(std::string(summary.level).size(), sizeof summary.level);
        t.game->LoadGame(1);
        // An unchanged pointer means the load was refused; then the screen over the game must
        // still be there.
        if (world() == before) {
            EXPECT_EQ(ScreenCount(), 1);
        } else {
            ASSERT_NE(world(), nullptr);
            EXPECT_LE(structure()->beamCount, (uint32_t)Structure::kMaxBeams);
        }
    }
    // A refused last round leaves its screen open, so it is closed here while the game still
    // exists.
    t.game->screens->CloseAll();
}

TEST_F(SavedGameTest, SlotsShowTheLevelOfEveryVersionAndTheLocalDateFromVersion103) {
    // This third pack is written for this test alone. Its levels are labelled differently from
    // those of the other bridge pack, as "Bridge2 3" for index 2.
    t.WritePack("Suspension.exp", SamplePack(kLevels));
    // A body with a level number and a short construction, enough for a slot to name the level.
    auto level = [](int32_t index) { return Bytes().S32(index).S32(1000).S32(0).S32(0).S32(0).v; };
    const int64_t at = 1797516120;   // 2026-12-17 14:02:00 UTC
    const int64_t newYearsEve = 1798759800;   // 2026-12-31 23:30:00 UTC
    // What a slot must show for a file. The date is the saved time plus the offset: 14:02 with
    // -330 minutes gives 08:32, and 23:30 with 60 gives 00:30 on the next day, here in the next
    // year. An offset of 1441 minutes, one more than a day, gives no date. Level and date are
    // independent: a missing or impossible level number leaves the date shown, and an unusable
    // date leaves the level shown.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* level;
        const char* savedAt;
    } cases[] = {
        {"version 103 in UTC", Join(Header103("x", 1, kTowers, at, 0), level(2)), "Tower 3", "2026-12-17 14:02"},
        {"an hour ahead of UTC", Join(Header103("x", 1, kTowers, at, 60), level(2)), "Tower 3", "2026-12-17 15:02"},
        {"five and a half hours behind", Join(Header103("x", 0, kBridges, at, -330), level(0)), "Bridge 1",
         "2026-12-17 08:32"},
        {"the local new year", Join(Header103("x", 0, "Suspension.exp", newYearsEve, 60), level(2)), "Bridge2 3",
         "2027-01-01 00:30"},
        {"an offset of more than a day", Join(Header103("x", 1, kTowers, at, 1441), level(1)), "Tower 2", ""},
        {"a time before 1970", Join(Header103("x", 1, kTowers, -120, 0), level(1)), "Tower 2", ""},
        {"a time past the year 9999", Join(Header103("x", 1, kTowers, INT64_MAX, 0), level(1)), "Tower 2", ""},
        {"a level the pack does not have", Join(Header103("x", 1, kTowers, at, 0), level(kLevels)), "",
         "2026-12-17 14:02"},
        {"no level number", Header103("x", 1, kTowers, at, 0), "", "2026-12-17 14:02"},
        {"version 102: no date", Join(Join(Join(Join(Bytes().S32(102).v, Field("x")), Bytes().S32(1).v),
                                            Field(kTowers)), level(2)),
         "Tower 3", ""},
        {"version 101", Join(Join(Bytes().S32(101).S32(0).v, Field(kBridges)), level(1)), "Bridge 2", ""},
        {"version 100: the pack of its mode", Join(Bytes().S32(100).S32(1).v, level(0)), "Tower 1", ""},
        {"a pack of no game mode", Join(Header103("x", 1, "Bogus.exp", at, 0), level(0)), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.dir.Write("SavedGame4", c.file);
        SavedGameSummary summary;
        // With the summary full of X, an empty text can only come from SummariseSavedGame writing
        // it.
        std::memset(&summary, 'X', sizeof summary);
        t.game->SummariseSavedGame(4, &summary);
        EXPECT_STREQ(summary.level, c.level);
        EXPECT_STREQ(summary.savedAt, c.savedAt);
    }
    // This test writes slot 4 only, so slot 2 has no file. The summary starts uninitialised, and
    // both texts must still come back empty.
    SavedGameSummary none;
    t.game->SummariseSavedGame(2, &none);
    EXPECT_STREQ(none.level, "");
    EXPECT_STREQ(none.savedAt, "");
}

TEST_F(SavedGameTest, SavingSaysWhetherItWorked) {
    t.Start(kModeTrain, kBridges);
    t.game->SaveGame(2, "Fine");
    EXPECT_TRUE(t.game->notice.Showing());
    EXPECT_EQ(t.game->notice.textId, kTextGameSaved);

    // A directory where the file should go: it cannot be written.
    std::filesystem::create_directories(t.dir.Path("SavedGame3"));
    // Clears the notice of the successful save, so the next check sees only what the blocked save
    // puts there.
    t.game->notice = Notice{};
    t.game->SaveGame(3, "Blocked");
    EXPECT_EQ(t.game->notice.textId, kTextGameNotSaved);

    delete t.game->world;
    t.game->world = nullptr;
    t.game->notice = Notice{};
    // Slot 2 could be written a moment ago, so it is the missing level and not the file that makes
    // this save fail. The player gets the same notice as for a blocked file.
    t.game->SaveGame(2, "Nothing in play");
    EXPECT_EQ(t.game->notice.textId, kTextGameNotSaved);
}
