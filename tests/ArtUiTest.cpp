// The art-ui subcommand: every front-end, HUD and intro picture the screens
// load, at the size they need, solid where the screens cut it out.
#include <gtest/gtest.h>

#include <set>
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
    int x, y, w, h;
};

// How much of a region must be drawn: all of it (backgrounds, tiles) or a
// fair part of it (icons on a clear ground).
enum class Fill { Solid, Icon };

struct Cut {
    Region region;
    Fill fill;
};

struct Expected {
    const char* path;
    int width, height;
    std::vector<Cut> cuts;
    std::vector<Region> clear;   // must stay transparent
};

const std::vector<Expected>& Pictures() {
    static const std::vector<Expected> kPictures = {
        // Caps and the repeated middle tile of every text button; the corners round off.
        {"FrontEnd/Button22.tga", 71, 22,
         {{{8, 0, 55, 22}, Fill::Solid}, {{2, 3, 6, 16}, Fill::Solid}, {{63, 3, 6, 16}, Fill::Solid}},
         {{0, 0, 1, 1}, {70, 0, 1, 1}, {0, 21, 1, 1}, {70, 21, 1, 1}}},
        // The list box's arrows sit on the 12-wide scroll track.
        {"FrontEnd/Buttons/Up.tga", 12, 12, {{{0, 0, 12, 12}, Fill::Solid}}, {}},
        {"FrontEnd/Buttons/Down.tga", 12, 12, {{{0, 0, 12, 12}, Fill::Solid}}, {}},
        // Centred 45 and 83 around a number panel from y 54 to 74: at most 18 high.
        {"FrontEnd/Buttons/FloatingUp.tga", 20, 16, {{{0, 0, 20, 16}, Fill::Icon}, {{8, 4, 4, 8}, Fill::Solid}},
         {{0, 0, 2, 2}, {18, 14, 2, 2}}},
        {"FrontEnd/Buttons/FloatingDown.tga", 20, 16, {{{0, 0, 20, 16}, Fill::Icon}, {{8, 4, 4, 8}, Fill::Solid}},
         {{0, 0, 2, 2}, {18, 14, 2, 2}}},
        {"FrontEnd/MenuBackground.tga", 320, 240, {{{0, 0, 320, 240}, Fill::Solid}}, {}},
        {"FrontEnd/Title.tga", 320, 240, {{{0, 0, 320, 240}, Fill::Solid}}, {}},
        {"FrontEnd/Complete.tga", 320, 240, {{{0, 0, 320, 240}, Fill::Solid}}, {}},
        {"FrontEnd/GameMode/Bridges.tga", 213, 90, {{{0, 2, 213, 87}, Fill::Solid}}, {}},
        {"FrontEnd/GameMode/Towers.tga", 213, 90, {{{0, 2, 213, 87}, Fill::Solid}}, {}},
        {"FrontEnd/GameMode/Suspension.tga", 213, 90, {{{0, 2, 213, 87}, Fill::Solid}}, {}},
        // Material icons and the four scroll arrows; the side arrows share
        // column 10, which must stay clear or each would show a piece of the other.
        {"HUD/LevelInfo.tga", 96, 56,
         {{{0, 0, 29, 20}, Fill::Icon}, {{30, 0, 29, 20}, Fill::Icon}, {{60, 0, 29, 20}, Fill::Icon},
          {{0, 32, 11, 17}, Fill::Icon}, {{10, 32, 11, 17}, Fill::Icon},
          {{22, 32, 17, 11}, Fill::Icon}, {{22, 43, 17, 11}, Fill::Icon}},
         {{10, 32, 1, 17}}},
        // Top-bar buttons, then the tools in their normal and highlighted rows and undo.
        {"HUD/HUDIcons.tga", 120, 76,
         {{{49, 1, 14, 14}, Fill::Solid}, {{65, 1, 14, 14}, Fill::Solid}, {{81, 1, 14, 14}, Fill::Solid},
          {{1, 17, 28, 28}, Fill::Solid}, {{31, 17, 28, 28}, Fill::Solid}, {{61, 17, 28, 28}, Fill::Solid},
          {{1, 47, 28, 28}, Fill::Solid}, {{31, 47, 28, 28}, Fill::Solid}, {{61, 47, 28, 28}, Fill::Solid},
          {{91, 17, 28, 28}, Fill::Solid}},
         {}},
        // The intro's backdrop takes every tap, so it covers the whole screen.
        {"Intro/Backdrop.tga", 320, 240, {{{0, 0, 320, 240}, Fill::Solid}}, {}},
        {"Intro/Title.tga", 179, 53, {{{0, 0, 179, 53}, Fill::Icon}}, {{0, 0, 2, 2}}},
        // Blended pictures skip transparent pixels, so they are solid throughout.
        {"Intro/Pic0.tga", 112, 84, {{{0, 0, 112, 84}, Fill::Solid}}, {}},
        {"Intro/Pic1.tga", 112, 84, {{{0, 0, 112, 84}, Fill::Solid}}, {}},
        {"Intro/Pic2.tga", 112, 84, {{{0, 0, 112, 84}, Fill::Solid}}, {}},
        {"Intro/Pic3.tga", 112, 84, {{{0, 0, 112, 84}, Fill::Solid}}, {}},
        {"Intro/Pic4.tga", 112, 84, {{{0, 0, 112, 84}, Fill::Solid}}, {}},
    };
    return kPictures;
}

// Distinct colours after reduction to 5-6-5, as the loader counts them.
int ColourCount(const std::string& bytes) {
    std::set<int> colours;
    for (size_t i = 18; i + 3 < bytes.size(); i += 4) {
        auto b = (uint8_t)bytes[i], g = (uint8_t)bytes[i + 1], r = (uint8_t)bytes[i + 2], a = (uint8_t)bytes[i + 3];
        if (a >= 128) colours.insert(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    return (int)colours.size();
}

class ArtUiTest : public ::testing::Test {
protected:
    void SetUp() override { surface.Setup(1, 1, nullptr, 5, 6, 5); }

    // Loads a picture through the game's own TGA reader.
    bool Load(const std::string& path, Bitmap& bitmap) {
        FileReader reader(nullptr);
        if (!reader.Open(path.c_str(), false)) return false;
        return ReadTga(bitmap, reader);
    }

    Surface surface;
};

TEST_F(ArtUiTest, EveryPictureHasItsSizeAndIsSolidWhereTheScreensCutIt) {
    ScratchDirectory dir;
    ToolRun run = RunTool("art-ui " + Quoted(dir.Path()));
    ASSERT_EQ(run.status, 0) << run.err;
    for (const Expected& e : Pictures()) {
        SCOPED_TRACE(e.path);
        std::string path = dir.Path(e.path);
        EXPECT_LE(ColourCount(SlurpFile(path)), 255);
        Bitmap bitmap(&surface);
        ASSERT_TRUE(Load(path, bitmap));
        ASSERT_EQ(bitmap.width, e.width);
        ASSERT_EQ(bitmap.height, e.height);
        for (const Cut& cut : e.cuts) {
            const Region& r = cut.region;
            int drawn = 0;
            for (int y = r.y; y < r.y + r.h; y++)
                for (int x = r.x; x < r.x + r.w; x++) drawn += bitmap.GetPixel(x, y) != 0;
            SCOPED_TRACE(::testing::Message() << "region " << r.x << "," << r.y << " " << r.w << "x" << r.h);
            if (cut.fill == Fill::Solid) {
                EXPECT_EQ(drawn, r.w * r.h);
            } else {
                // An icon fills a fair part of its cell and leaves some of it clear.
                EXPECT_GE(drawn * 5, r.w * r.h);
                EXPECT_LT(drawn, r.w * r.h);
            }
        }
        for (const Region& r : e.clear)
            for (int y = r.y; y < r.y + r.h; y++)
                for (int x = r.x; x < r.x + r.w; x++) EXPECT_EQ(bitmap.GetPixel(x, y), 0) << x << "," << y;
    }
}

TEST_F(ArtUiTest, SameBytesOnEveryRun) {
    ScratchDirectory first, second;
    ASSERT_EQ(RunTool("art-ui " + Quoted(first.Path())).status, 0);
    ASSERT_EQ(RunTool("art-ui " + Quoted(second.Path())).status, 0);
    for (const Expected& e : Pictures()) {
        std::string a = SlurpFile(first.Path(e.path));
        EXPECT_FALSE(a.empty()) << e.path;
        EXPECT_EQ(a, SlurpFile(second.Path(e.path))) << e.path;
    }
}

TEST_F(ArtUiTest, UsageAndUnwritableDirectory) {
    EXPECT_EQ(RunTool("art-ui").status, 2);
    EXPECT_EQ(RunTool("art-ui a b").status, 2);
    ToolRun help = RunTool("art-ui --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("art-ui OUTDIR"), std::string::npos);
    // A plain file where the output directory should be.
    ScratchDirectory dir;
    dir.Write("blocked", std::vector<uint8_t>{1});
    ToolRun blocked = RunTool("art-ui " + Quoted(dir.Path("blocked")));
    EXPECT_EQ(blocked.status, 1);
    EXPECT_FALSE(blocked.err.empty());
}
}
