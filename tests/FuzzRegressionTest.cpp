// The fuzz bodies in the normal build: every input a fuzzer once broke the
// game with (tests/fixtures/fuzz/<target>/) and the kept seeds
// (fuzz/corpus/<target>/) run through the same functions the fuzzers call.
// A body stops the run on a broken check or a heap left unbalanced.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/Options.h"
#include "fuzz/FuzzTargets.h"
#include "game/Game.h"
#include "platform/RecordingAudio.h"
#include "tests/ScratchDirectory.h"

namespace {
struct FuzzBody {
    const char* target;
    int (*body)(const uint8_t*, size_t);
};

const FuzzBody kBodies[] = {
    {"btm", FuzzBtm},   {"tga", FuzzTga},         {"wad", FuzzWad},
    {"text", FuzzText}, {"map", FuzzMap},         {"structure", FuzzStructure},
    {"savedgame", FuzzSavedGame}, {"options", FuzzOptions}, {"script", FuzzScript},
};

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs every file of dir/<target> through its body; the number of files run.
int32_t RunAll(const std::string& dir) {
    int32_t n = 0;
    for (const FuzzBody& b : kBodies) {
        std::filesystem::path folder = std::filesystem::path(dir) / b.target;
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            SCOPED_TRACE(e.path().string());
            std::vector<uint8_t> bytes = ReadFile(e.path());
            EXPECT_EQ(b.body(bytes.data(), bytes.size()), 0);
            n++;
        }
    }
    return n;
}
}  // namespace

TEST(FuzzRegressionTest, InputsThatOnceBrokeAReaderAreHandled) {
    EXPECT_GT(RunAll(std::string(BEAMSET_SOURCE_DIR) + "/tests/fixtures/fuzz"), 0);
}

TEST(FuzzRegressionTest, TheKeptSeedsRunThroughEveryBody) {
    EXPECT_GT(RunAll(std::string(BEAMSET_SOURCE_DIR) + "/fuzz/corpus"), 0);
}

TEST(FuzzRegressionTest, EmptyAndTinyInputsRunThroughEveryBody) {
    const uint8_t bytes[4] = {0x72, 0, 0, 0};
    for (const FuzzBody& b : kBodies) {
        for (size_t n = 0; n <= sizeof bytes; n++) EXPECT_EQ(b.body(bytes, n), 0) << b.target << " " << n;
    }
}

// A volume far outside 0..11 is kept, as designed, and turned into the
// library's range with the target's 32-bit wrap instead of an overflow.
TEST(FuzzRegressionTest, AHugeVolumeInOptionsWrapsOnItsWayToTheLibrary) {
    ScratchDirectory dir;
    std::vector<uint8_t> bytes = ReadFile(std::string(BEAMSET_SOURCE_DIR) + "/tests/fixtures/fuzz/options/volume-overflow");
    dir.Write("options.dat", bytes);
    Game* game = new Game;
    game->SetBaseDirectory(dir.Path().c_str());
    game->options->Load();
    EXPECT_EQ(game->options->musicVolume, 1258291211);
    EXPECT_EQ(game->options->effectsVolume, 65535);
    std::vector<std::string>& calls = DefaultRecordingAudio().calls;
    calls.clear();
    game->ApplyVolumes();
    EXPECT_EQ(calls, (std::vector<std::string>{"music volume -97612829", "effects volume 381294"}));
    delete game;
}
