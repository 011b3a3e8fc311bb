// The player's settings file: defaults on a first start, the 24-byte layout,
// and the older and damaged forms it still reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "files/Options.h"
#include "files/TextIds.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "tests/ScratchDirectory.h"

namespace {

// The five settings in the order options.dat stores them after its version number. The tests fill
// this by position, so reordering the members would silently change every expected row. The
// upside-down flag is one byte here but takes four in the file.
struct Values {
    int32_t reserved, music, effects;
    uint8_t upsideDown;
    int32_t language;
};

// Leaves firstStart alone, because it is not stored in the file; the tests check it separately.
void Set(Options& o, const Values& v) {
    o.reserved = v.reserved;
    o.musicVolume = v.music;
    o.effectsVolume = v.effects;
    o.upsideDown = v.upsideDown;
    o.language = v.language;
}

void ExpectValues(const Options& o, const Values& v) {
    EXPECT_EQ(o.reserved, v.reserved);
    EXPECT_EQ(o.musicVolume, v.music);
    EXPECT_EQ(o.effectsVolume, v.effects);
    EXPECT_EQ(o.upsideDown, v.upsideDown);
    EXPECT_EQ(o.language, v.language);
}

// Each test gets its own scratch directory as the game's base, so options.dat starts out absent.
// TearDown deletes the game before the directory member is destroyed.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game;
        game->SetBaseDirectory(dir.Path().c_str());
    }
    void TearDown() override { delete game; }

    ScratchDirectory dir;
    Game* game = nullptr;
};

}  // namespace

TEST_F(OptionsTest, FreshStartKeepsTheDefaultsAndMarksTheFirstStart) {
    Options* options = new Options(game);
    EXPECT_STREQ(options->saveDescription, "Saved game");
    options->Load();
    ExpectValues(*options, Values{0, 6, 6, 0, 0});
    EXPECT_EQ(options->firstStart, 1);
    EXPECT_FALSE(dir.Exists("options.dat"));   // loading never writes

    // Only a failed load sets it; a later good load leaves it set.
    options->Save();
    options->Load();
    // The mark stays at 1 on this object even though the file now exists, so seeing it at 0 takes
    // a new Options, as on the next start.
    EXPECT_EQ(options->firstStart, 1);
    delete options;

    Options* next = new Options(game);
    next->Load();
    EXPECT_EQ(next->firstStart, 0);
    delete next;
}

TEST_F(OptionsTest, SaveWritesTheTwentyFourBytesThatLoadReadsBack) {
    Options* options = new Options(game);
    // All five values differ from one another, so two fields swapped in the layout would show up.
    const Values stored = {77, 3, 11, 1, 6};
    Set(*options, stored);
    options->Save();
    // Six little 32-bit values, version first: 6 * 4 = 24 bytes.
    EXPECT_EQ(dir.Read("options.dat"), Bytes().S32(102).S32(77).S32(3).S32(11).S32(1).S32(6).v);
    delete options;

    Options* loaded = new Options(game);
    loaded->Load();
    ExpectValues(*loaded, stored);
    EXPECT_EQ(loaded->firstStart, 0);
    delete loaded;
}

TEST_F(OptionsTest, OlderAndDamagedFilesLoadWhatTheyHold) {
    // Every case starts from these values; a value the file does not hold keeps them.
    const Values before = {-1, 9, 8, 0, 4};
    // With an unknown first value, that value itself lands in reserved and the rest is ignored: 7,
    // 5, 1, 2... gives reserved 7, not 5, and the volumes stay 9 and 8. A value cut partway counts
    // as absent, so the language stays 4.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        Values after;
    } cases[] = {
        {"version 102", Bytes().S32(102).S32(5).S32(1).S32(2).S32(1).S32(7).v, {5, 1, 2, 1, 7}},
        {"version 101 has no language", Bytes().S32(101).S32(5).S32(1).S32(2).S32(1).v, {5, 1, 2, 1, 4}},
        {"version 100 has no upside-down flag", Bytes().S32(100).S32(5).S32(1).S32(2).v, {5, 1, 2, 0, 4}},
        {"first value 7: only the reserved value", Bytes().S32(7).S32(5).S32(1).S32(2).S32(1).S32(7).v, {7, 9, 8, 0, 4}},
        {"first value 151: only the reserved value", Bytes().S32(151).S32(5).S32(1).v, {151, 9, 8, 0, 4}},
        {"volumes out of range are kept as they are", Bytes().S32(102).S32(0).S32(-3).S32(40).S32(0).S32(0).v,
         {0, -3, 40, 0, 0}},
        {"cut after the music volume", Bytes().S32(102).S32(5).S32(1).v, {5, 1, 8, 0, 4}},
        {"cut inside the language", Bytes().S32(102).S32(5).S32(1).S32(2).S32(1).Fill(2, 7).v, {5, 1, 2, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("options.dat", c.file);
        Options* options = new Options(game);
        Set(*options, before);
        options->Load();
        ExpectValues(*options, c.after);
        // A short or unrecognised file still counts as a load, so it does not mark a first start.
        EXPECT_EQ(options->firstStart, 0);
        delete options;
    }
}

// Any nonzero flag has to come back as 1, while the values around it survive the round trip
// unchanged.
TEST_F(OptionsTest, AnUpsideDownValueOfFiveIsSavedBackAsOne) {
    dir.Write("options.dat", Bytes().S32(102).S32(0).S32(6).S32(6).S32(5).S32(0).v);
    Options* options = new Options(game);
    options->Load();
    options->Save();
    EXPECT_EQ(dir.Read("options.dat"), Bytes().S32(102).S32(0).S32(6).S32(6).S32(1).S32(0).v);
    delete options;
}

TEST_F(OptionsTest, TheGameStartsInTheStoredLanguage) {
    std::filesystem::copy_file(BEAMSET_BINARY_DIR "/data/Wad.dat", dir.Path("Wad.dat"));
    game->SetBaseDirectory(dir.Path().c_str());   // opens the archive now there
    // Has to be in place before Init, which reads the settings and picks the text language from
    // them.
    dir.Write("options.dat", Bytes().S32(102).S32(0).S32(2).S32(3).S32(1).S32(6).v);
    game->Init();
    ASSERT_NE(game->options, nullptr);
    ExpectValues(*game->options, Values{0, 2, 3, 1, 6});
    EXPECT_TRUE(game->UpsideDown());

    // Both tables are loaded apart from the game's own. The name buffer is shared, so each file is
    // loaded before the next name overwrites it.
    TextTable german(game), english(game);
    char name[256];
    ASSERT_TRUE(TextTable::LanguageFile(6, name));
    german.LoadFile(name);
    ASSERT_TRUE(TextTable::LanguageFile(0, name));
    english.LoadFile(name);
    EXPECT_STREQ(game->Text(kTextChooseLanguage), german.Find(kTextChooseLanguage));
    // Without this check, a text identical in both languages would let a game stuck in language 0
    // pass.
    EXPECT_STRNE(game->Text(kTextChooseLanguage), english.Find(kTextChooseLanguage));
}
