// The contact-sheet tool, run as the built binary on the generated data.
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/WadArchive.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {
// Runs the contact-sheet tool as a separate process and checks the files it leaves against the
// data it was given. Picture sizes are read straight from the headers in Wad.dat, level counts
// from the packs, and the reference directory decides which level pictures must exist. A second
// test checks exit statuses and error output for bad arguments and missing data.
const std::string kData = BEAMSET_BINARY_DIR "/data";
const std::string kReference = BEAMSET_BINARY_DIR "/content/reference";

// PNG stores its numbers high byte first: 00 00 01 40 gives 320. Each char goes through uint8_t
// because a signed char of 0x80 or more would spread ones over the higher bytes.
uint32_t Be32(const std::string& b, size_t at) {
    return (uint32_t)(uint8_t)b[at] << 24 | (uint32_t)(uint8_t)b[at + 1] << 16 | (uint32_t)(uint8_t)b[at + 2] << 8 |
           (uint8_t)b[at + 3];
}
// Low byte first, as the game's data has it: 40 01 00 00 gives 320.
int32_t Le32(const std::string& b, size_t at) {
    return (int32_t)((uint32_t)(uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8 | (uint32_t)(uint8_t)b[at + 2] << 16 |
                     (uint32_t)(uint8_t)b[at + 3] << 24);
}

// Width and height from a PNG's header; 0 x 0 when the file is not a PNG.
void PngSize(const std::string& path, uint32_t* width, uint32_t* height) {
    std::string b = SlurpFile(path);
    // 24 bytes reach the end of the height: signature 8, chunk length 4, chunk type 4, width 4,
    // height 4. The size test comes first because compare throws when its start lies past the end.
    bool png = b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0;
    *width = png ? Be32(b, 16) : 0;
    *height = png ? Be32(b, 20) : 0;
}

// Archive names use backslashes, but the pictures lie in real subfolders: "Intro\Pic0" becomes
// "Intro/Pic0".
std::string HostName(std::string name) {
    for (char& c : name) c = c == '\\' ? '/' : c;
    return name;
}
}

TEST(ContactSheetToolTest, DrawsEveryPictureAndEveryLevelOfTheData) {
    ASSERT_TRUE(fs::exists(kData + "/Wad.dat")) << "build the data target first";
    ScratchDirectory out;
    ToolRun run = RunTool("contact-sheet " + Quoted(kData) + " " + Quoted(out.Path()) + " --reference " + Quoted(kReference));
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* page : {"pictures.png", "levels.png", "index.html"}) EXPECT_TRUE(out.Exists(page)) << page;

    // Each picture at its own size.
    WadArchive archive(nullptr, (kData + "/Wad.dat").c_str());
    // With an empty archive the loop below would pass without checking a picture.
    ASSERT_GT(archive.EntryCount(), 0);
    FILE* wad = std::fopen((kData + "/Wad.dat").c_str(), "rb");
    ASSERT_NE(wad, nullptr);
    for (int32_t i = 0; i < archive.EntryCount(); i++) {
        std::string name = archive.Entry(i).name;
        // The length test guards the subtraction, which would wrap round for names under four
        // characters.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".btm") != 0) continue;
        std::string header(12, '\0');
        // Entry offsets count from the start of the data area, not of the file.
        std::fseek(wad, archive.DataStart() + archive.Entry(i).offset, SEEK_SET);
        ASSERT_EQ(std::fread(header.data(), 1, 12, wad), 12u) << name;
        uint32_t w, h;
        PngSize(out.Path("pictures/" + HostName(name.substr(0, name.size() - 4)) + ".png"), &w, &h);
        EXPECT_EQ(w, (uint32_t)Le32(header, 4)) << name;
        EXPECT_EQ(h, (uint32_t)Le32(header, 8)) << name;
    }
    std::fclose(wad);

    // Each level at tick 0, and under load when it has a reference structure.
    for (const char* pack : {"Bridges.exp", "Towers.exp", "Suspension.exp"}) {
        std::string bytes = SlurpFile(kData + "/" + pack);
        // The level count occupies bytes 4 to 7, so a shorter file cannot be read; the other packs
        // are still checked.
        if (bytes.size() < 8) {
            ADD_FAILURE() << pack << " is missing";
            continue;
        }
        std::string stem = std::string(pack).substr(0, std::string(pack).size() - 4);
        for (int32_t level = 0; level < Le32(bytes, 4); level++) {
            char prefix[64], grd[256];
            // Level 0 of Bridges.exp gives "levels/Bridges-00".
            std::snprintf(prefix, sizeof prefix, "levels/%s-%02d", stem.c_str(), level);
            World::StructureFileName(pack, level, grd);
            uint32_t w, h;
            PngSize(out.Path(std::string(prefix) + "-start.png"), &w, &h);
            EXPECT_TRUE(w == 320 && h == 240) << prefix;
            bool reference = fs::exists(kReference + "/" + grd);
            // Equality works both ways: a picture without a reference structure fails too.
            EXPECT_EQ(out.Exists(std::string(prefix) + "-middle.png"), reference) << prefix;
            EXPECT_EQ(out.Exists(std::string(prefix) + "-end.png"), reference) << prefix;
        }
    }
}

TEST(ContactSheetToolTest, RefusesBadUsageAndReportsMissingData) {
    ScratchDirectory empty, out;
    // Status 2 is for arguments the tool refuses, including a data directory that does not exist;
    // status 1 is for a run that started but lacked data.
    struct Case {
        std::string arguments;
        int status;
    } cases[] = {
        {"", 2},
        {Quoted(empty.Path()), 2},
        {Quoted(empty.Path() + "/none") + " " + Quoted(out.Path()), 2},
        {Quoted(empty.Path()) + " " + Quoted(out.Path()) + " --frobnicate", 2},
        // A directory without Wad.dat or packs: what can be written is, and the run fails.
        {Quoted(empty.Path()) + " " + Quoted(out.Path()), 1},
    };
    for (const Case& c : cases) {
        ToolRun run = RunTool("contact-sheet " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err, "") << c.arguments;
    }
    EXPECT_TRUE(out.Exists("index.html"));
}
