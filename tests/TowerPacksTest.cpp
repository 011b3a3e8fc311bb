// The Towers pack compiled from content/levels/towers: every level's
// reference tower reaches its target line at the verdict, an empty level
// fails, and the same tower one floor short fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"

namespace {
const int32_t kTowerLevels = 20;

std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    size_t start = text.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, end - start + 1);
}

bool Verdict(const ToolRun& run, const char* result) {
    return LastLine(run.out).rfind(std::string("result=") + result + " ", 0) == 0;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The level sources in pack order: the picture declarations first, then one
// file per level.
std::vector<std::string> TowerSources() {
    std::vector<std::string> sources;
    std::string folder = std::string(BEAMSET_SOURCE_DIR) + "/content/levels/towers";
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() == ".lvl") sources.push_back(e.path());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// The source without the joints on its highest row and the beams that use
// them: the reference tower one floor short.
std::string WithoutTopFloor(const std::string& source) {
    std::vector<std::string> lines = Lines(source);
    int32_t top = 1 << 30;
    for (const std::string& line : lines) {
        std::vector<std::string> w = Words(line);
        if (w.size() == 4 && w[0] == "joint") top = std::min(top, std::stoi(w[3]));
    }
    std::vector<std::string> removed;
    for (const std::string& line : lines) {
        std::vector<std::string> w = Words(line);
        if (w.size() == 4 && w[0] == "joint" && std::stoi(w[3]) == top) removed.push_back(w[1]);
    }
    auto gone = [&](const std::string& label) {
        return std::find(removed.begin(), removed.end(), label) != removed.end();
    };
    std::string out;
    for (const std::string& line : lines) {
        std::vector<std::string> w = Words(line);
        if (w.size() == 4 && w[0] == "joint" && gone(w[1])) continue;
        if (w.size() == 4 && w[0] == "beam" && (gone(w[1]) || gone(w[2]))) continue;
        out += line + "\n";
    }
    return out;
}

std::string CompileArguments(const std::vector<std::string>& sources, const std::string& pack,
                             const std::string& pictures, const std::string& references) {
    std::string args = "levels";
    for (const std::string& s : sources) args += " " + Quoted(s);
    return args + " -o " + Quoted(pack) + " --pictures " + Quoted(pictures) + " --grd-dir " + Quoted(references);
}

// One directory for the suite: the terrain pictures drawn by the tools, the
// pack with its reference structures, and a second pack of the same levels
// with every reference one floor short.
class TowerPacks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new ScratchDirectory;
        ToolRun art = RunTool("art-terrain " + Quoted(dir->Path("art")));
        ASSERT_EQ(art.status, 0) << art.err;
        std::string pictures = dir->Path("art/terrain");
        std::filesystem::create_directories(dir->Path("full/reference"));
        std::filesystem::create_directories(dir->Path("short/reference"));

        std::vector<std::string> sources = TowerSources();
        ASSERT_EQ((int32_t)sources.size(), kTowerLevels + 1) << "the pictures file and one file per level";
        ToolRun full = RunTool(CompileArguments(sources, dir->Path("full/Towers.exp"), pictures,
                                                dir->Path("full/reference")));
        ASSERT_EQ(full.status, 0) << full.err;

        std::vector<std::string> shortSources = {sources[0]};
        for (int32_t level = 0; level < kTowerLevels; level++) {
            std::string name = "short/" + std::to_string(100 + level) + ".lvl";
            dir->Write(name, WithoutTopFloor(SlurpFile(sources[level + 1])));
            shortSources.push_back(dir->Path(name));
        }
        ToolRun cut = RunTool(CompileArguments(shortSources, dir->Path("short/Towers.exp"), pictures,
                                               dir->Path("short/reference")));
        ASSERT_EQ(cut.status, 0) << cut.err;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    // A level without a structure file runs with its anchors alone.
    static ToolRun Verify(const std::string& pack, int32_t level, bool withStructure) {
        std::string reference = pack + "/reference/Tower" + std::to_string(level) + ".grd";
        std::string args = "verify --data " + Quoted(dir->Path(pack)) + " --pack Towers.exp --level " +
                           std::to_string(level);
        if (withStructure && dir->Exists(reference)) args += " --structure " + Quoted(dir->Path(reference));
        return RunTool(args);
    }

    static ScratchDirectory* dir;
};
ScratchDirectory* TowerPacks::dir = nullptr;
}

TEST_F(TowerPacks, EveryReferencePassesAndAnEmptyLevelFails) {
    for (int32_t level = 0; level < kTowerLevels; level++) {
        ASSERT_TRUE(dir->Exists("full/reference/Tower" + std::to_string(level) + ".grd"))
            << "level " << level << " has no reference structure";
        ToolRun run = Verify("full", level, true);
        EXPECT_TRUE(run.status == 0 && Verdict(run, "passed")) << "level " << level << ": " << run.out << run.err;
        ToolRun empty = Verify("full", level, false);
        EXPECT_TRUE(empty.status == 1 && Verdict(empty, "failed"))
            << "level " << level << " empty: " << empty.out << empty.err;
    }
    // The pack ends after its twenty levels.
    EXPECT_EQ(Verify("full", kTowerLevels, false).status, 2);
}

TEST_F(TowerPacks, ReferenceOneFloorShortFails) {
    for (int32_t level = 0; level < kTowerLevels; level++) {
        ToolRun run = Verify("short", level, true);
        EXPECT_TRUE(run.status == 1 && Verdict(run, "failed")) << "level " << level << ": " << run.out << run.err;
    }
}

// Target line, water line and playing area carry over from the level before
// when a level leaves them out, and banks left out stand at y = 0 where they
// would count as the top of the tower: every level sets all of them itself.
TEST(TowerSources, EveryLevelSetsItsOwnMarkers) {
    std::vector<std::string> sources = TowerSources();
    ASSERT_FALSE(sources.empty());
    for (size_t i = 1; i < sources.size(); i++) {
        std::map<std::string, int32_t> count;
        for (const std::string& line : Lines(SlurpFile(sources[i]))) {
            std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            if (w[0] == "level" || w[0] == "description" || w[0] == "beams") count[w[0]]++;
            if (w[0] == "place" && w.size() >= 2) count[w[1]]++;
        }
        const std::string& name = sources[i];
        EXPECT_EQ(count["level"], 1) << name;
        EXPECT_GE(count["description"], 1) << name;
        EXPECT_EQ(count["beams"], 1) << name;
        EXPECT_EQ(count["target"], 1) << name;
        EXPECT_EQ(count["water"], 1) << name;
        EXPECT_EQ(count["frame-top-left"], 1) << name;
        EXPECT_EQ(count["frame-bottom-right"], 1) << name;
        EXPECT_EQ(count["bank"], 2) << name;
    }
}
