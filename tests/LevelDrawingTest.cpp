// Scene shots of the verifier with stand-in sprite sheets in the data
// directory: beams, joints, the hint ring and the train drawn where the level
// puts them, in the sheets' colours, tinted by stress.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/FixtureArt.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"

using namespace FixtureColours;

namespace {

// A chain of ten 8-pixel beams laid flat across the fixture's 80-pixel gap:
// it must stretch to sag, its stress climbs past the reddest tint within a
// second, and the limit breaks it apart shortly after. Its playing area ends
// inside the shot, at (80, 90) and (240, 230) on screen.
const char kChainSource[] =
    "picture earth art/earth.tga\n"
    "picture sky art/sky.tga backdrop\n"
    "level Flat chain\n"
    "backdrop sky\n"
    "beams 10 0 0\n"
    "place water 0 150\n"
    "place earth -8 100\n"
    "place earth 120 100\n"
    "place front 0 0\n"
    "place frame-top-left 0 40\n"
    "place frame-bottom-right 152 172\n"
    "place bank 36 96 left\n"
    "place bank 116 96 right\n"
    "joint j1 48 100\n"
    "joint j2 56 100\n"
    "joint j3 64 100\n"
    "joint j4 72 100\n"
    "joint j5 80 100\n"
    "joint j6 88 100\n"
    "joint j7 96 100\n"
    "joint j8 104 100\n"
    "joint j9 112 100\n"
    "beam left j1 0\n"
    "beam j1 j2 0\n"
    "beam j2 j3 0\n"
    "beam j3 j4 0\n"
    "beam j4 j5 0\n"
    "beam j5 j6 0\n"
    "beam j6 j7 0\n"
    "beam j7 j8 0\n"
    "beam j8 j9 0\n"
    "beam j9 right 0\n";

// Where the fixture levels land on the 320 x 240 shot: the view centres on
// the two bank joints, (40, 100) and (120, 100), and is held 40 pixels below
// the water line at 150, so a world pixel (x, y) is drawn at (x + 80, y + 50).
const int kLeftBankX = 120, kRightBankX = 200, kBankY = 150;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A colour as the shot shows it: packed to 5-6-5, then widened by the
// screenshot writer.
Rgb Shown565(int r, int g, int b) {
    return Rgb{(r >> 3) * 255 / 31, (g >> 2) * 255 / 63, (b >> 3) * 255 / 31};
}
Rgb Shown(ArtColour c) { return Shown565(c.r, c.g, c.b); }

// A beam texel's colour through a tint palette. The grey here is a plain
// square root; the tests use it only where its rounding cannot matter (tint
// level 0, where it drops out, and red channels that clamp at 255).
Rgb ShownTinted(ArtColour c, int level) {
    const int r = c.r >> 3 << 3, g = c.g >> 2 << 2, b = c.b >> 3 << 3;
    const int grey = (int)std::sqrt((double)(r * r + g * g + b * b) / 3);
    auto clamp = [](int v) { return v > 255 ? 255 : v; };
    const int r2 = clamp(((r + (((grey - r) * level) >> 5)) * (level + 17)) >> 4);
    const int g2 = clamp(((((16 - level) * g) >> 4) * (level + 17)) >> 4);
    const int b2 = clamp(((((16 - level) * b) >> 4) * (level + 17)) >> 4);
    return Shown565(r2, g2, b2);
}

class Picture {
public:
    bool Load(const std::string& path) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        width = (int)image.width;
        height = (int)image.height;
        return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    }
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{-1, -1, -1};
        const size_t i = ((size_t)y * width + x) * 3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Pixels of the box x0..x1, y0..y1 (inclusive) that pass the test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    int Count(int x0, int y0, int x1, int y1, Rgb colour) const {
        return Count(x0, y0, x1, y1, [&](Rgb p) { return p == colour; });
    }

    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Any of the wood texture's colours, whatever its tint: red leads, green
// and blue trail (the sky, earth, grass, water and train colours all fail).
bool Woody(Rgb p) {
    for (ArtColour c : {kWood, kWoodGrain, kWoodEdge}) {
        for (int level = 0; level < 16; level++) {
            if (p == ShownTinted(c, level)) return true;
        }
    }
    return false;
}

// A data directory with the fixture bridge pack, the flat chain pack, their
// structure files and the stand-in sprite sheets, made once for the suite.
class LevelDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data = new ScratchDirectory;
        const std::string fixtures = std::string(BEAMSET_SOURCE_DIR) + "/tests/fixtures/levels/";
        ToolRun run = RunTool("levels " + Quoted(fixtures + "bridges.lvl") + " -o " + Quoted(data->Path("Bridges.exp")) +
                              " --grd-dir " + Quoted(data->Path()));
        ASSERT_EQ(run.status, 0) << run.err;

        std::error_code ec;
        std::filesystem::create_directories(data->Path("src/art"), ec);
        for (const char* art : {"earth.tga", "sky.tga"})
            std::filesystem::copy_file(fixtures + "art/" + art, data->Path(std::string("src/art/") + art), ec);
        data->Write("src/chain.lvl", std::string(kChainSource));
        run = RunTool("levels " + Quoted(data->Path("src/chain.lvl")) + " -o " + Quoted(data->Path("Chains.exp")) +
                      " --grd-dir " + Quoted(data->Path()));
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(data->Exists("Chain0.grd"));

        ASSERT_TRUE(WriteFixtureSheets(data->Path()));
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }

    // Runs the level to the tick and returns the shot drawn then.
    static Picture Shot(const std::string& level, int tick) {
        ScratchDirectory out;
        const std::string file = out.Path("shot.png");
        ToolRun run = RunTool("verify --data " + Quoted(data->Path()) + " " + level + " --ticks " +
                              std::to_string(tick) + " --shot " + Quoted(std::to_string(tick) + ":" + file));
        EXPECT_NE(run.status, 2) << run.err;
        Picture picture;
        EXPECT_TRUE(picture.Load(file)) << level << " at tick " << tick << "\n" << run.out << run.err;
        return picture;
    }
    static std::string Bridge() { return "--pack Bridges.exp --level 0 --structure " + Quoted(data->Path("Bridge0.grd")); }
    static std::string EmptyBridge() { return "--pack Bridges.exp --level 0"; }
    static std::string Chain() { return "--pack Chains.exp --level 0 --structure " + Quoted(data->Path("Chain0.grd")); }

    static ScratchDirectory* data;
};
ScratchDirectory* LevelDrawing::data = nullptr;

// The anchor sprite, unscaled and untinted, centred on the joint: every
// opaque texel of the sheet's 8 x 8 anchor lands on its own pixel.
void ExpectAnchorAt(const Picture& shot, int x, int y) {
    const ArtSheet sheet = MakeBeamsetSheet();
    int opaque = 0;
    for (int j = 0; j < 8; j++) {
        for (int i = 0; i < 8; i++) {
            if (!sheet.Opaque(24 + i, 32 + j)) continue;
            opaque++;
            EXPECT_EQ(shot.At(x - 4 + i, y - 4 + j), Shown(sheet.At(24 + i, 32 + j)))
                << "anchor at " << x << "," << y << " texel " << i << "," << j;
        }
    }
    EXPECT_GT(opaque, 40);
}
}

TEST_F(LevelDrawing, DeckBeamsJointsAndAnchorsAtTheStart) {
    const Picture shot = Shot(Bridge(), 1);
    ASSERT_EQ(shot.width, 320);
    ExpectAnchorAt(shot, kLeftBankX, kBankY);
    ExpectAnchorAt(shot, kRightBankX, kBankY);

    // Four wood beams along the deck, untinted (level 0: the art brightened
    // by 17/16), with the dark edge rows of the texture on both sides, 4
    // pixels either side of the centre line and no wider. Looked at halfway
    // between the joints, whose sprites cover the beams' ends.
    const Rgb wood = ShownTinted(kWood, 0), edge = ShownTinted(kWoodEdge, 0);
    for (int x = kLeftBankX + 10; x < kRightBankX; x += 20) {
        EXPECT_GT(shot.Count(x - 3, kBankY - 2, x + 3, kBankY + 2, wood), 12) << "wood at x " << x;
        EXPECT_EQ(shot.Count(x - 3, kBankY - 3, x + 3, kBankY - 3, edge), 7) << "upper edge at x " << x;
        EXPECT_EQ(shot.Count(x - 3, kBankY + 3, x + 3, kBankY + 4, edge), 14) << "lower edge at x " << x;
        EXPECT_EQ(shot.Count(x - 3, kBankY - 9, x + 3, kBankY - 5, Woody), 0) << "above the beam at x " << x;
        EXPECT_EQ(shot.Count(x - 3, kBankY + 5, x + 3, kBankY + 9, Woody), 0) << "below the beam at x " << x;
    }
    // Nothing tinted red yet.
    EXPECT_EQ(shot.Count(0, 0, 319, 239, ShownTinted(kWood, 15)), 0);

    // The three free deck joints (20, 40 and 60 pixels from the left bank)
    // as yellow knobs, over the beams.
    for (int x : {kLeftBankX + 20, kRightBankX - 40, kRightBankX - 20}) {
        EXPECT_GT(shot.Count(x - 4, kBankY - 4, x + 4, kBankY + 4, Shown(kJoint)), 10) << "joint at x " << x;
    }
    // Beams were built, so the hint ring stays away.
    EXPECT_EQ(shot.Count(0, 0, 319, 239, Shown(kRing)), 0);
}

TEST_F(LevelDrawing, TrainWaitsLeftOfTheBankFacingRight) {
    const Picture shot = Shot(Bridge(), 1);
    // The locomotive's rear stands 80 pixels left of the bank joint, its
    // bottom edge on the rails 2 pixels above the joint, 33 x 16 pixels.
    const int rear = kLeftBankX - 80, bottom = kBankY - 2, top = bottom - 16;
    // Cab with its window at the rear, boiler and chimney at the front, the
    // wheels along the bottom: the picture is neither mirrored nor upside down.
    EXPECT_GT(shot.Count(rear, top, rear + 9, bottom, Shown(kCab)), 30);
    EXPECT_GT(shot.Count(rear + 1, top + 2, rear + 8, top + 8, Shown(kWindow)), 10);
    EXPECT_GT(shot.Count(rear + 12, top + 4, rear + 32, bottom - 2, Shown(kBoiler)), 80);
    EXPECT_EQ(shot.Count(rear, top, rear + 8, bottom, Shown(kBoiler)), 0);
    EXPECT_GT(shot.Count(rear + 24, top - 1, rear + 30, top + 5, Shown(kIron)), 8) << "chimney";
    EXPECT_GT(shot.Count(rear, bottom - 4, rear + 32, bottom + 1, Shown(kIron)), 20) << "wheels";
    EXPECT_EQ(shot.Count(rear, top - 2, rear + 20, top + 6, Shown(kIron)), 0) << "no wheels on the roof";
    // The first frame of the locomotive: its hubs sit on top of the wheels.
    EXPECT_GT(shot.Count(rear, bottom - 6, rear + 32, bottom - 5, Shown(kHub)), 0);
    EXPECT_EQ(shot.Count(rear, bottom - 4, rear + 32, bottom, Shown(kHub)), 0);

    // The tender 2 pixels behind it, then the first carriage running off the
    // left edge of the shot.
    EXPECT_GT(shot.Count(rear - 26, top, rear - 3, bottom, Shown(kTender)), 60);
    EXPECT_GT(shot.Count(rear - 26, top, rear - 3, top + 6, Shown(kCoal)), 20);
    EXPECT_GT(shot.Count(0, top, rear - 30, bottom, Shown(kCarriage)), 20);
    // No train on the deck or beyond.
    for (ArtColour c : {kBoiler, kCab, kTender, kCarriage, kWagon}) {
        EXPECT_EQ(shot.Count(kLeftBankX - 4, 0, 319, 239, Shown(c)), 0);
    }
}

TEST_F(LevelDrawing, TrainOnTheDeckLater) {
    const Picture shot = Shot(Bridge(), 230);
    // The locomotive rides between the banks, over the beams, and still
    // points to the right bank.
    const int boiler = shot.Count(kLeftBankX, kBankY - 30, kRightBankX, kBankY, Shown(kBoiler));
    EXPECT_GT(boiler, 100);
    int cabX = 0, cabN = 0, boilerX = 0;
    for (int y = kBankY - 30; y <= kBankY; y++) {
        for (int x = kLeftBankX; x <= kRightBankX; x++) {
            if (shot.At(x, y) == Shown(kCab)) cabX += x, cabN++;
            if (shot.At(x, y) == Shown(kBoiler)) boilerX += x;
        }
    }
    ASSERT_GT(cabN, 0);
    EXPECT_LT(cabX / cabN, boilerX / boiler);
    // The locomotive has left its start position.
    EXPECT_EQ(shot.Count(0, 0, kLeftBankX - 4, 239, Shown(kBoiler)), 0);
    // The deck is still drawn under it, with its anchors.
    EXPECT_GT(shot.Count(kLeftBankX, kBankY - 8, kRightBankX, kBankY + 12, Woody), 200);
    ExpectAnchorAt(shot, kLeftBankX, kBankY);
    ExpectAnchorAt(shot, kRightBankX, kBankY);
}

TEST_F(LevelDrawing, HintRingBlinksOverTheAnchorsOfAnEmptyLevel) {
    // Frame counter 1: bit 3 clear, the ring shows; 8: set, it does not.
    const struct {
        int tick;
        bool ring;
    } cases[] = {{1, true}, {8, false}, {16, true}};
    for (const auto& c : cases) {
        const Picture shot = Shot(EmptyBridge(), c.tick);
        for (int x : {kLeftBankX, kRightBankX}) {
            // The ring's radius is about 14 pixels about the joint.
            const int ring = shot.Count(x - 17, kBankY - 17, x + 17, kBankY + 17, Shown(kRing));
            if (c.ring) {
                EXPECT_GT(ring, 80) << "tick " << c.tick << " x " << x;
                EXPECT_EQ(shot.Count(x - 8, kBankY - 8, x + 8, kBankY + 8, Shown(kRing)), 0) << "ring hole";
                EXPECT_GT(shot.Count(x - 16, kBankY - 1, x - 12, kBankY + 1, Shown(kRing)), 0) << "left side";
                EXPECT_GT(shot.Count(x + 12, kBankY - 1, x + 16, kBankY + 1, Shown(kRing)), 0) << "right side";
            } else {
                EXPECT_EQ(ring, 0) << "tick " << c.tick << " x " << x;
            }
            ExpectAnchorAt(shot, x, kBankY);
        }
        // No beams and no free joints on an empty level.
        EXPECT_EQ(shot.Count(0, 0, 319, 239, Woody), 0);
        EXPECT_EQ(shot.Count(0, 0, 319, 239, Shown(kJoint)), 0);
    }
}

TEST_F(LevelDrawing, OverloadedBeamsTurnRedThenBreakAway) {
    const Rgb reddest = ShownTinted(kWood, 15);
    // Green and blue of the reddest palette keep a sixteenth, doubled.
    EXPECT_EQ(reddest, (Rgb{255, 16, 8}));

    // Settling: the chain hangs untinted.
    const Picture calm = Shot(Chain(), 5);
    EXPECT_GT(calm.Count(kLeftBankX, kBankY - 6, kRightBankX, kBankY + 6, ShownTinted(kWood, 0)), 40);
    EXPECT_EQ(calm.Count(0, 0, 319, 239, reddest), 0);
    // Outside the playing area the shot is black; inside it is not.
    const Rgb black{0, 0, 0};
    EXPECT_EQ(calm.Count(0, 0, 319, 89, black), 320 * 90);
    EXPECT_EQ(calm.Count(0, 230, 319, 239, black), 320 * 10);
    EXPECT_EQ(calm.Count(0, 90, 79, 229, black), 80 * 140);
    EXPECT_EQ(calm.Count(240, 90, 319, 229, black), 80 * 140);
    EXPECT_EQ(calm.Count(80, 90, 239, 229, black), 0);

    // Sagging under the limit: every beam is still drawn, most in the
    // reddest palette, and no beam pixel is left untinted.
    const Picture strained = Shot(Chain(), 22);
    EXPECT_GT(strained.Count(kLeftBankX, kBankY - 6, kRightBankX, kBankY + 30, reddest), 50);
    EXPECT_EQ(strained.Count(0, 0, 319, 239, ShownTinted(kWood, 0)), 0);
    EXPECT_GT(strained.Count(kLeftBankX + 4, kBankY - 8, kLeftBankX + 16, kBankY + 12, Woody), 20) << "beam at the bank";

    // Broken: the beams at the banks have failed and are not drawn, and the
    // free joints they alone held are not drawn either; the middle of the
    // chain falls, still red.
    const Picture broken = Shot(Chain(), 30);
    EXPECT_EQ(broken.Count(kLeftBankX + 5, kBankY - 8, kLeftBankX + 16, kBankY + 12, Woody), 0);
    EXPECT_EQ(broken.Count(kRightBankX - 16, kBankY - 8, kRightBankX - 5, kBankY + 12, Woody), 0);
    EXPECT_EQ(broken.Count(kLeftBankX + 5, kBankY - 8, kLeftBankX + 16, kBankY + 12, Shown(kJoint)), 0);
    EXPECT_GT(broken.Count(kLeftBankX + 20, kBankY, kRightBankX - 20, kBankY + 40, reddest), 30);
    ExpectAnchorAt(broken, kLeftBankX, kBankY);
    ExpectAnchorAt(broken, kRightBankX, kBankY);
}
