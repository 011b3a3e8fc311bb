// The game's sound through the recording device: the effects loaded from
// their files, the options' volumes scaled to the library's 0..64, the one
// music module started, kept and stopped, and damaged sound files silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Options.h"
#include "game/Game.h"
#include "platform/RecordingAudio.h"
#include "screens/frontend/TitleScreen.h"
#include "screens/ingame/LevelCompleteScreen.h"
#include "sound/SoundEffect.h"
#include "tests/ScratchDirectory.h"
#include "world/World.h"

namespace {
const std::string kStage = std::string(BEAMSET_BINARY_DIR) + "/content/stage";

// A Game over a scratch directory holding the sounds and the module as loose
// files (no archive), so single files can be damaged.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(kStage + "/sounds", dir.Path("sounds"));
        std::filesystem::copy(kStage + "/music", dir.Path("music"));
        Recorder().calls.clear();
    }
    void TearDown() override {
        delete game;
        game = nullptr;
    }
    static RecordingAudio& Recorder() { return DefaultRecordingAudio(); }
    void StartGame() {
        game = new Game;
        game->SetBaseDirectory(dir.Path().c_str());
        game->LoadEffects();
    }
    std::vector<std::string>& Calls() { return Recorder().calls; }
    bool Called(const std::string& call) const {
        const std::vector<std::string>& c = DefaultRecordingAudio().calls;
        return std::find(c.begin(), c.end(), call) != c.end();
    }
    int Count(const std::string& call) const {
        const std::vector<std::string>& c = DefaultRecordingAudio().calls;
        return (int)std::count(c.begin(), c.end(), call);
    }

    ScratchDirectory dir;
    Game* game = nullptr;
};
}  // namespace

TEST_F(SoundTest, OptionVolumesScaleToTheLibrarysRange) {
    StartGame();
    // The defaults (6 and 6) were applied when the Game opened its speaker.
    EXPECT_TRUE(Called("music volume 34"));
    EXPECT_TRUE(Called("effects volume 34"));
    const struct {
        int32_t option, library;
    } cases[] = {{0, 0}, {1, 5}, {6, 34}, {10, 58}, {11, 64}};
    for (const auto& c : cases) {
        Calls().clear();
        game->options->musicVolume = c.option;
        game->options->effectsVolume = c.option;
        game->ApplyVolumes();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"music volume " + std::to_string(c.library),
                                                     "effects volume " + std::to_string(c.library)}))
            << c.option;
    }
}

TEST_F(SoundTest, EffectsPlayTheirOwnSampleAndBirdsongHasItsVolume) {
    StartGame();
    for (int32_t i = 0; i < 14; i++) {
        ASSERT_NE(game->effects[i], nullptr);
        EXPECT_TRUE(game->effects[i]->Loaded()) << i;
        EXPECT_GT(game->effects[i]->size, 44) << i;
    }
    Calls().clear();
    game->PlayEffect(1);   // crack
    game->SetEffectVolume(9, 32);
    game->PlayEffect(9);
    game->PlayEffect(14);   // outside the table: nothing
    game->PlayEffect(-1);
    EXPECT_EQ(Calls().size(), 3u);
    EXPECT_EQ(Calls()[0].rfind("play ", 0), 0u);
    EXPECT_EQ(Calls()[1].find(" volume 32"), Calls()[1].size() - 10);
    EXPECT_NE(Calls()[0], Calls()[2]);   // two effects, two samples
    EXPECT_EQ(game->effectRequests[1], 1u);
    EXPECT_EQ(game->effectRequests[9], 1u);
}

TEST_F(SoundTest, TheModuleIsKeptWhileItPlaysAndStoppedOnce) {
    StartGame();
    Calls().clear();
    game->PlayMusic(nullptr, false);   // nothing plays: nothing to stop
    EXPECT_TRUE(Calls().empty());
    game->PlayMusic("music\\Title.mod", true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"music loaded", "music play loop"}));
    game->PlayMusic("music\\Title.mod", true);   // the same module goes on undisturbed
    EXPECT_EQ(Calls().size(), 2u);
    game->PlayMusic(nullptr, false);
    EXPECT_EQ(Calls().back(), "music stop");
    EXPECT_EQ(game->musicData, nullptr);
    EXPECT_STREQ(game->musicName, "");
    game->PlayMusic(nullptr, false);
    EXPECT_EQ(Count("music stop"), 1);
    // Returning to the title starts the module again from its beginning.
    game->PlayMusic("music\\Title.mod", true);
    EXPECT_EQ(Count("music play loop"), 2);
}

TEST_F(SoundTest, ALevelLoadStopsTheMusic) {
    std::filesystem::copy(std::string(BEAMSET_BINARY_DIR) + "/data/Bridges.exp", dir.Path("Bridges.exp"));
    StartGame();
    game->PlayMusic("music\\Title.mod", true);
    Calls().clear();
    game->StartWorld(kModeTrain, "Bridges.exp");
    ASSERT_NE(game->world, nullptr);
    EXPECT_EQ(Count("music stop"), 1);
    EXPECT_EQ(game->musicData, nullptr);
    delete game->world;
    game->world = nullptr;
}

// Each damaged file leaves its own sound silent, says so once, and the game
// goes on with the others.
TEST_F(SoundTest, MissingTruncatedOrForeignFilesStaySilent) {
    std::filesystem::remove(dir.Path("sounds/crack.wav"));
    std::vector<uint8_t> creak = dir.Read("sounds/creak0.wav");
    dir.Write("sounds/creak0.wav", std::vector<uint8_t>(creak.begin(), creak.begin() + 30));   // cut in its header
    dir.Write("sounds/splash.wav", std::string("this is not a sound at all"));
    dir.Write("sounds/applause.wav", std::vector<uint8_t>());
    StartGame();
    for (int32_t silent : {1, 2, 4, 7}) {
        EXPECT_FALSE(game->effects[silent]->Loaded()) << silent;
        EXPECT_EQ(game->effects[silent]->data, nullptr) << silent;
    }
    EXPECT_TRUE(game->effects[0]->Loaded());
    Calls().clear();
    game->PlayEffect(1);
    game->PlayEffect(7);
    EXPECT_TRUE(Calls().empty());
    game->PlayEffect(0);
    EXPECT_EQ(Calls().size(), 1u);

    // A module that is not one, and one that is missing: silence, and asking
    // again for the same name changes nothing.
    dir.Write("music/Broken.mod", std::string(2000, 'x'));
    game->PlayMusic("music\\Broken.mod", true);
    EXPECT_TRUE(Called("music refused"));
    EXPECT_FALSE(Called("music play loop"));
    Calls().clear();
    game->PlayMusic("music\\Missing.mod", true);
    game->PlayMusic("music\\Missing.mod", true);
    EXPECT_TRUE(Calls().empty());
    EXPECT_STREQ(game->musicName, "music\\Missing.mod");
}

// The title screen starts the module; coming back to it while the module
// still plays does not start it again; the level complete screen stops it.
TEST_F(SoundTest, TheTitleStartsTheModuleOnceAndTheEndOfAPackStopsIt) {
    StartGame();
    Calls().clear();
    Screen* first = new TitleScreen(game);
    Screen* second = new TitleScreen(game);
    EXPECT_EQ(Count("music play loop"), 1);
    delete first;
    delete second;
    Screen* complete = new LevelCompleteScreen(game);
    EXPECT_EQ(Count("music stop"), 0);
    delete complete;
    EXPECT_EQ(Count("music stop"), 1);
    Screen* again = new TitleScreen(game);
    EXPECT_EQ(Count("music play loop"), 2);
    delete again;
}
