// The generated game data: Wad.dat holds every file the game loads, in the
// form the game loads it, and every level of the three packs loads within the heap.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Heap.h"
#include "files/FileReader.h"
#include "files/WadArchive.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmReader.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"
#include "world/Map.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {
const std::string kData = BEAMSET_BINARY_DIR "/data";
const std::string kScript = BEAMSET_SOURCE_DIR "/scripts/make-data.sh";

enum Kind { kPicture, kSound, kModule, kLanguage };

struct Expected {
    const char* name;        // as the game asks the archive for it
    const char* generator;   // the beamset-tools command that makes it
    Kind kind;
};

// Every picture the game loads (named as .tga by its callers, found as .btm),
// the fourteen effects, the title music and the seven language files.
const Expected kExpected[] = {
    {"Fonts\\Font9x16.btm", "fonts", kPicture},
    {"Fonts\\Font8x13.btm", "fonts", kPicture},
    {"FrontEnd\\Button22.btm", "art-ui", kPicture},
    {"FrontEnd\\MenuBackground.btm", "art-ui", kPicture},
    {"FrontEnd\\Title.btm", "art-ui", kPicture},
    {"FrontEnd\\Complete.btm", "art-ui", kPicture},
    {"FrontEnd\\Buttons\\Up.btm", "art-ui", kPicture},
    {"FrontEnd\\Buttons\\Down.btm", "art-ui", kPicture},
    {"FrontEnd\\Buttons\\FloatingUp.btm", "art-ui", kPicture},
    {"FrontEnd\\Buttons\\FloatingDown.btm", "art-ui", kPicture},
    {"FrontEnd\\GameMode\\Bridges.btm", "art-ui", kPicture},
    {"FrontEnd\\GameMode\\Towers.btm", "art-ui", kPicture},
    {"FrontEnd\\GameMode\\Suspension.btm", "art-ui", kPicture},
    {"HUD\\LevelInfo.btm", "art-ui", kPicture},
    {"HUD\\HUDIcons.btm", "art-ui", kPicture},
    {"Intro\\Title.btm", "art-ui", kPicture},
    {"Intro\\Backdrop.btm", "art-ui", kPicture},
    {"Intro\\Pic0.btm", "art-ui", kPicture},
    {"Intro\\Pic1.btm", "art-ui", kPicture},
    {"Intro\\Pic2.btm", "art-ui", kPicture},
    {"Intro\\Pic3.btm", "art-ui", kPicture},
    {"Intro\\Pic4.btm", "art-ui", kPicture},
    {"Beamset.btm", "art-sprites", kPicture},
    {"Train.btm", "art-sprites", kPicture},
    {"sounds\\construction.wav", "sounds", kSound},
    {"sounds\\crack.wav", "sounds", kSound},
    {"sounds\\creak0.wav", "sounds", kSound},
    {"sounds\\creak1.wav", "sounds", kSound},
    {"sounds\\applause.wav", "sounds", kSound},
    {"sounds\\trainwhistle.wav", "sounds", kSound},
    {"sounds\\trainchuff.wav", "sounds", kSound},
    {"sounds\\splash.wav", "sounds", kSound},
    {"sounds\\birdSong0.wav", "sounds", kSound},
    {"sounds\\birdSong1.wav", "sounds", kSound},
    {"sounds\\birdSong2.wav", "sounds", kSound},
    {"sounds\\birdSong3.wav", "sounds", kSound},
    {"sounds\\birdSong4.wav", "sounds", kSound},
    {"sounds\\birdSong5.wav", "sounds", kSound},
    {"music\\Title.mod", "music", kModule},
    {"Languages\\EnglishText.dat", "texts", kLanguage},
    {"Languages\\FrenchText.dat", "texts", kLanguage},
    {"Languages\\ItalianText.dat", "texts", kLanguage},
    {"Languages\\FinnishText.dat", "texts", kLanguage},
    {"Languages\\SpanishText.dat", "texts", kLanguage},
    {"Languages\\GermanText.dat", "texts", kLanguage},
    {"Languages\\PolishText.dat", "texts", kLanguage},
};

struct PackCase {
    const char* file;
    const char* sourceFolder;   // under content/levels
    GameMode mode;
};

const PackCase kPacks[] = {
    {"Bridges.exp", "bridges", kModeTrain},
    {"Towers.exp", "towers", kModeTower},
    {"Suspension.exp", "suspension", kModeTrain},
};

// The make-data script's allowance for generators that do not exist yet.
bool MissingAllowed() {
    std::string script = SlurpFile(kScript);
    EXPECT_FALSE(script.empty()) << kScript;
    return script.find("\nALLOW_MISSING_GENERATORS=1\n") != std::string::npos;
}

bool ToolKnows(const std::string& command) {
    static std::map<std::string, bool> known;
    auto it = known.find(command);
    if (it == known.end()) it = known.emplace(command, RunTool(command + " --help").status == 0).first;
    return it->second;
}

bool HasLevelSources(const char* folder) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(BEAMSET_SOURCE_DIR) / "content/levels" / folder, ec)) {
        if (e.path().extension() == ".lvl") return true;
    }
    return false;
}

// A base directory that sees the generated files but takes any file the game
// might write (a BTM cache, a log) away from the player's data directory.
void LinkData(const ScratchDirectory& scratch, const std::string& name) {
    std::error_code ec;
    fs::create_symlink(kData + "/" + name, scratch.Path(name), ec);
    ASSERT_FALSE(ec) << name << ": " << ec.message();
}

std::string ReadEntry(Game* game, const char* name) {
    FileReader reader(game);
    std::string bytes;
    if (!reader.Open(name, true)) return bytes;
    bytes.resize((size_t)reader.Size());
    if (!bytes.empty() && !reader.ReadBytes(bytes.data(), (int32_t)bytes.size())) bytes.clear();
    return bytes;
}

int32_t Le16(const std::string& b, size_t at) { return (uint8_t)b[at] | (uint8_t)b[at + 1] << 8; }

// What a file of its kind must look like for the game's loaders.
void CheckContent(Game* game, const Expected& e, const std::string& bytes) {
    switch (e.kind) {
    case kPicture: {
        ASSERT_GE(bytes.size(), (size_t)kBtmHeaderSize) << e.name;
        EXPECT_EQ((int32_t)(uint8_t)bytes[0] | (uint8_t)bytes[1] << 8 | (uint8_t)bytes[2] << 16 | (uint8_t)bytes[3] << 24,
                  kBtmMagic)
            << e.name;
        // Through the game's own path: callers name the TGA, the archive gives the BTM.
        std::string tga = std::string(e.name).replace(std::strlen(e.name) - 4, 4, ".tga");
        Bitmap bitmap(game->surface);
        EXPECT_TRUE(bitmap.LoadFromFile(game, tga.c_str())) << tga;
        EXPECT_FALSE(bitmap.IsEmpty()) << tga;
        break;
    }
    case kSound:
        ASSERT_GE(bytes.size(), (size_t)44) << e.name;
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << e.name;
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << e.name;
        EXPECT_EQ(Le16(bytes, 20), 1) << e.name << ": not PCM";
        EXPECT_EQ(Le16(bytes, 34), 16) << e.name << ": not 16-bit";
        break;
    case kModule:
        ASSERT_GE(bytes.size(), (size_t)1084) << e.name;
        EXPECT_EQ(bytes.substr(1080, 4), "M.K.") << e.name;
        break;
    case kLanguage: {
        // The last entry is the 9999 that ends the file.
        size_t end = bytes.find_last_not_of("\r\n \t");
        ASSERT_NE(end, std::string::npos) << e.name;
        size_t start = bytes.find_last_of("\r\n", end);
        start = start == std::string::npos ? 0 : start + 1;
        EXPECT_EQ(bytes.substr(start, 4), "9999") << e.name;
        break;
    }
    }
}

struct PackFigures {
    uint32_t highWater = 0;
    int32_t levels = 0;
    int32_t failed = -1;   // the first level that did not load, -1 when all did
};

// Loads every level of a pack as the game does (a World on a fresh program
// heap, then each level in turn through Map::Load) in a child process, so
// the high-water mark is this pack's alone.
bool MeasurePack(const ScratchDirectory& base, const PackCase& pack, PackFigures* figures) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        PackFigures f;
        ProgramHeap().Destroy();
        if (ProgramHeap().Create(Heap::kProgramHeapSize)) {
            Game* game = new Game;
            if (game) {
                game->SetBaseDirectory(base.Path().c_str());
                game->StartWorld(pack.mode, pack.file);
                FileReader reader(game);
                if (reader.Open(pack.file, true)) {
                    reader.ReadS32();
                    f.levels = reader.ReadS32();
                }
                reader.Close();
                World* world = game->world;
                for (int32_t level = 0; level < f.levels && f.failed < 0; level++) {
                    if (!world || !world->map) {
                        f.failed = level;
                        break;
                    }
                    game->levelState->levelIndex = level;
                    if (!world->LoadLevel() || world->map->placementCount == 0) f.failed = level;
                }
            }
            f.highWater = ProgramHeap().HighWaterMark();
        }
        ssize_t written = write(fds[1], &f, sizeof f);
        _exit(written == (ssize_t)sizeof f ? 0 : 1);
    }
    close(fds[1]);
    ssize_t got = read(fds[0], figures, sizeof *figures);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == (ssize_t)sizeof *figures && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}

class DataPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(ToolsBinary())) << "build the beamset-tools target first";
        ASSERT_TRUE(fs::exists(kData + "/Wad.dat")) << "build the data target first (scripts/make-data.sh)";
        allowMissing = MissingAllowed();
    }
    // Names of files whose generator does not exist yet, reported once.
    void ReportSkipped(const std::vector<std::string>& skipped) {
        if (skipped.empty()) return;
        std::string list;
        for (const std::string& s : skipped) list += "  " + s + "\n";
        std::printf("skipped while ALLOW_MISSING_GENERATORS=1 (no generator yet):\n%s", list.c_str());
    }
    bool allowMissing = false;
    ScratchDirectory base;
};

TEST_F(DataPipelineTest, ArchiveHoldsEveryFileTheGameLoads) {
    LinkData(base, "Wad.dat");
    Game* game = new Game;
    ASSERT_NE(game, nullptr);
    game->SetBaseDirectory(base.Path().c_str());
    ASSERT_NE(game->archive, nullptr);
    EXPECT_GT(game->archive->EntryCount(), 0);

    std::vector<std::string> skipped;
    for (const Expected& e : kExpected) {
        if (!ToolKnows(e.generator)) {
            if (allowMissing) skipped.push_back(std::string(e.name) + " (" + e.generator + ")");
            else ADD_FAILURE() << e.name << ": beamset-tools has no '" << e.generator << "' command";
            continue;
        }
        if (!game->archive->Find(e.name)) {
            ADD_FAILURE() << e.name << " is not in Wad.dat";
            continue;
        }
        CheckContent(game, e, ReadEntry(game, e.name));
    }
    ReportSkipped(skipped);
    delete game;
    ProgramHeap().CheckIntegrity();
}

TEST_F(DataPipelineTest, ArchiveLeavesTheLevelInputsOut) {
    // Terrain pieces live inside the packs; a loose copy in the archive would only cost memory.
    WadArchive archive(nullptr, (kData + "/Wad.dat").c_str());
    for (int32_t i = 0; i < archive.EntryCount(); i++) {
        std::string name = archive.Entry(i).name;
        EXPECT_NE(name.rfind("terrain\\", 0), 0u) << name;
        EXPECT_FALSE(name.size() >= 4 && name.compare(name.size() - 4, 4, ".tga") == 0) << name << " was not encoded";
    }
}

TEST_F(DataPipelineTest, EveryLevelLoadsWithRoomToSpareInTheHeap) {
    LinkData(base, "Wad.dat");
    std::vector<std::string> skipped;
    for (const PackCase& pack : kPacks) {
        if (!HasLevelSources(pack.sourceFolder)) {
            if (allowMissing) skipped.push_back(std::string(pack.file) + " (no sources in content/levels/" + pack.sourceFolder + ")");
            else ADD_FAILURE() << pack.file << ": no sources in content/levels/" << pack.sourceFolder;
            continue;
        }
        ASSERT_TRUE(fs::exists(kData + "/" + pack.file)) << pack.file;
        LinkData(base, pack.file);
        PackFigures figures;
        ASSERT_TRUE(MeasurePack(base, pack, &figures)) << pack.file << ": the loading process broke";
        EXPECT_GT(figures.levels, 0) << pack.file;
        EXPECT_EQ(figures.failed, -1) << pack.file << ": level " << figures.failed << " does not load";
        // The rest of the game (texts, fonts, the screens and their pictures)
        // shares the heap with the level: keep a quarter of it free.
        EXPECT_LT(figures.highWater, Heap::kProgramHeapSize / 4 * 3) << pack.file;
        std::printf("%s: %d levels, heap high-water mark %u bytes of %u (%.1f%%)\n", pack.file, figures.levels,
                    figures.highWater, Heap::kProgramHeapSize, 100.0 * figures.highWater / Heap::kProgramHeapSize);
    }
    ReportSkipped(skipped);
}
