// Tests of the sprite sheet and terrain generators: sizes, the regions the game reads, colour
// counts and repeatable output, checked through the game's own TGA loader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "graphics/TgaReader.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"

namespace {
struct Region {
    const char* what;
    int x, y, w, h;
    bool edgesSampled;   // textured: the column and row just past the picture are read too
};

// Everything the game reads from Beamset.tga.
const Region kBeamsetRegions[] = {
    {"wood texture", 0, 0, 128, 33, false},  {"joint", 16, 32, 8, 8, false},
    {"anchor", 24, 32, 8, 8, false},         {"hint ring", 32, 32, 32, 32, false},
    {"steel texture", 0, 70, 128, 21, false}, {"cable texture", 0, 90, 128, 21, false},
};

std::vector<Region> TrainRegions() {
    std::vector<Region> r = {
        {"wagon", 12, 2, 25, 15, true},       {"carriage", 38, 1, 28, 16, true},   {"tender", 67, 4, 25, 13, true},
        {"boat", 0, 20, 25, 29, false},       {"water right", 1, 56, 4, 4, false}, {"water left", 7, 56, 4, 4, false},
        {"falling 1", 12, 84, 12, 12, true}, {"falling 2", 24, 84, 12, 12, true}, {"falling 3", 36, 84, 12, 12, true},
    };
    for (int f = 0; f < 4; f++) r.push_back({"locomotive frame", 94, 1 + 18 * f, 33, 16, true});
    for (int f = 0; f < 3; f++) {
        r.push_back({"bird right", 88, 76 + 7 * f, 6, 6, false});
        r.push_back({"bird right, second kind", 88, 97 + 7 * f, 6, 6, false});
        r.push_back({"bird left", 3, 61 + 7 * f, 6, 6, false});
        r.push_back({"bird left, second kind", 3, 82 + 7 * f, 6, 6, false});
        r.push_back({"passenger 1", 12, 55 + 12 * f, 6, 4, false});
        r.push_back({"passenger 2", 24, 55 + 12 * f, 5, 4, false});
        r.push_back({"passenger 3", 36, 53 + 12 * f, 9, 7, false});
    }
    for (int age = 0; age < 128; age += 16) r.push_back({"smoke puff", (age / 64) * 12 + 96, ((age >> 4) & 3) * 12 + 72, 12, 12, false});
    return r;
}

struct Piece {
    const char* file;
    int w, h;
    enum { kFree, kTopRow, kFullTopRow, kBottomRow, kFull } rule;
};

const Piece kTerrain[] = {
    {"sky-day.tga", 32, 240, Piece::kFull},          {"sky-dusk.tga", 32, 240, Piece::kFull},
    {"sky-storm.tga", 32, 240, Piece::kFull},        {"hills-far.tga", 320, 60, Piece::kBottomRow},
    {"mountains-far.tga", 320, 90, Piece::kBottomRow}, {"clouds-far.tga", 160, 40, Piece::kFree},
    {"bank-left.tga", 128, 160, Piece::kTopRow},     {"bank-right.tga", 128, 160, Piece::kTopRow},
    {"bank-left-low.tga", 128, 80, Piece::kTopRow},  {"bank-right-low.tga", 128, 80, Piece::kTopRow},
    {"ground.tga", 128, 96, Piece::kFullTopRow},     {"pillar.tga", 24, 160, Piece::kTopRow},
    {"island.tga", 64, 32, Piece::kTopRow},          {"tree.tga", 24, 40, Piece::kBottomRow},
    {"pine.tga", 16, 40, Piece::kBottomRow},         {"bush.tga", 20, 12, Piece::kBottomRow},
    {"house.tga", 32, 28, Piece::kBottomRow},        {"rocks-front.tga", 64, 24, Piece::kBottomRow},
    {"reeds-front.tga", 48, 20, Piece::kBottomRow},
};

class ArtSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = new Surface;
        surface->Setup(1, 1, nullptr, 5, 6, 5);
    }
    void TearDown() override { delete surface; }

    // Loads a picture the way the game does; false when the loader refuses it.
    bool Load(const std::string& path, Bitmap& bitmap) {
        FileReader reader(nullptr);
        if (!reader.Open(path.c_str(), false)) return false;
        return ReadTga(bitmap, reader);
    }
    static bool Opaque(const Bitmap& b, int x, int y) { return b.pixels[y * b.width + x] != 0; }
    static int OpaqueIn(const Bitmap& b, int x, int y, int w, int h) {
        int n = 0;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) n += Opaque(b, i, j);
        return n;
    }
    // Distinct colours of opaque pixels, read from the 32-bit file itself.
    static int CountColours(const std::string& bytes) {
        std::vector<bool> seen(1 << 24, false);
        int n = 0;
        for (size_t i = 18; i + 3 < bytes.size(); i += 4) {
            if ((uint8_t)bytes[i + 3] < 128) continue;
            uint32_t c = (uint8_t)bytes[i] | ((uint8_t)bytes[i + 1] << 8) | ((uint8_t)bytes[i + 2] << 16);
            if (!seen[c]) n++;
            seen[c] = true;
        }
        return n;
    }

    Surface* surface = nullptr;
    ScratchDirectory dir;
};

TEST_F(ArtSpritesTest, SheetRegionsHoldPicturesAndNothingStrays) {
    ASSERT_EQ(RunTool("art-sprites " + Quoted(dir.Path())).status, 0);
    struct Sheet {
        const char* file;
        std::vector<Region> regions;
    };
    const Sheet sheets[] = {{"Beamset.tga", std::vector<Region>(std::begin(kBeamsetRegions), std::end(kBeamsetRegions))},
                            {"Train.tga", TrainRegions()}};
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        Bitmap b(surface);
        ASSERT_TRUE(Load(dir.Path(sheet.file), b));
        ASSERT_EQ(b.width, 128);   // the polygon filler addresses texels as v x 128 + u
        ASSERT_GE(b.height, 128);
        EXPECT_LE(CountColours(dir.ReadText(sheet.file)), 255);
        std::vector<bool> covered((size_t)b.width * b.height, false);
        for (const Region& r : sheet.regions) {
            SCOPED_TRACE(r.what);
            int w = r.w + r.edgesSampled, h = r.h + r.edgesSampled;
            ASSERT_LE(r.x + w, b.width);
            ASSERT_LE(r.y + h, b.height);
            EXPECT_GT(OpaqueIn(b, r.x, r.y, r.w, r.h), (r.w * r.h) / 8);
            if (r.edgesSampled) {
                // The fill reads one column and one row past the picture: they must stay clear.
                EXPECT_EQ(OpaqueIn(b, r.x + r.w, r.y, 1, r.h + 1), 0);
                EXPECT_EQ(OpaqueIn(b, r.x, r.y + r.h, r.w + 1, 1), 0);
            }
            for (int j = r.y; j < r.y + h; j++)
                for (int i = r.x; i < r.x + w; i++) covered[j * b.width + i] = true;
        }
        for (int y = 0; y < b.height; y++)
            for (int x = 0; x < b.width; x++)
                if (!covered[y * b.width + x]) {
                    EXPECT_FALSE(Opaque(b, x, y)) << "stray pixel at " << x << "," << y;
                }
    }
}

TEST_F(ArtSpritesTest, BeamTexturesRunTheWholeWidthAndTheCableIsThin) {
    ASSERT_EQ(RunTool("art-sprites " + Quoted(dir.Path())).status, 0);
    Bitmap b(surface);
    ASSERT_TRUE(Load(dir.Path("Beamset.tga"), b));
    // Long beams repeat the texture along u, so every column of each texture must be painted
    // from edge to edge of the beam.
    EXPECT_EQ(OpaqueIn(b, 0, 0, 128, 32), 128 * 32) << "wood";
    EXPECT_EQ(OpaqueIn(b, 0, 70, 128, 20), 128 * 20) << "steel";
    EXPECT_EQ(OpaqueIn(b, 0, 97, 128, 7), 128 * 7) << "cable rope";
    // The cable is a rope in the middle of its rows: clear above and below it.
    EXPECT_EQ(OpaqueIn(b, 0, 90, 128, 7), 0);
    EXPECT_EQ(OpaqueIn(b, 0, 104, 128, 7), 0);
}

TEST_F(ArtSpritesTest, TerrainPiecesHaveTheirSizesAndEdges) {
    ASSERT_EQ(RunTool("art-terrain " + Quoted(dir.Path())).status, 0);
    for (const Piece& p : kTerrain) {
        SCOPED_TRACE(p.file);
        std::string path = dir.Path(std::string("terrain/") + p.file);
        Bitmap b(surface);
        ASSERT_TRUE(Load(path, b));
        EXPECT_EQ(b.width, p.w);
        EXPECT_EQ(b.height, p.h);
        EXPECT_LE(CountColours(SlurpFile(path)), 255);
        int top = OpaqueIn(b, 0, 0, b.width, 1), bottom = OpaqueIn(b, 0, b.height - 1, b.width, 1);
        switch (p.rule) {
        case Piece::kFull: EXPECT_EQ(OpaqueIn(b, 0, 0, b.width, b.height), b.width * b.height); break;
        case Piece::kFullTopRow: EXPECT_EQ(top, b.width); break;
        case Piece::kTopRow: EXPECT_GT(top, b.width / 3); break;   // the walkable top is row 0
        case Piece::kBottomRow: EXPECT_GT(bottom, 0); break;       // stands on its last row
        case Piece::kFree: EXPECT_GT(OpaqueIn(b, 0, 0, b.width, b.height), 0); break;
        }
    }
    // The left bank's grass reaches its left edge and the right bank's its right edge, so a
    // bank meets the ground beside it without a gap.
    Bitmap left(surface), right(surface);
    ASSERT_TRUE(Load(dir.Path("terrain/bank-left.tga"), left));
    ASSERT_TRUE(Load(dir.Path("terrain/bank-right.tga"), right));
    EXPECT_TRUE(Opaque(left, 0, 0));
    EXPECT_FALSE(Opaque(left, 127, 0));
    EXPECT_TRUE(Opaque(right, 127, 0));
    EXPECT_FALSE(Opaque(right, 0, 0));
}

TEST_F(ArtSpritesTest, OutputIsRepeatableAndUsageIsChecked) {
    ScratchDirectory again;
    for (const char* command : {"art-sprites ", "art-terrain "}) {
        ASSERT_EQ(RunTool(command + Quoted(dir.Path())).status, 0);
        ASSERT_EQ(RunTool(command + Quoted(again.Path())).status, 0);
    }
    std::vector<std::string> files = {"Beamset.tga", "Train.tga"};
    for (const Piece& p : kTerrain) files.push_back(std::string("terrain/") + p.file);
    for (const std::string& f : files) {
        std::string bytes = dir.ReadText(f);
        EXPECT_FALSE(bytes.empty()) << f;
        EXPECT_EQ(bytes, again.ReadText(f)) << f;
    }
    for (const char* command : {"art-sprites", "art-terrain"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(RunTool(command).status, 2);
        EXPECT_EQ(RunTool(std::string(command) + " a b").status, 2);
        ToolRun help = RunTool(std::string(command) + " --help");
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("OUTDIR"), std::string::npos);
        // An output directory that cannot be made fails without crashing.
        EXPECT_EQ(RunTool(std::string(command) + " /proc/no-such-place").status, 1);
    }
}
}
