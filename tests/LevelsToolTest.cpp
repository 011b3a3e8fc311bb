// The levels subcommand: sources compiled into packs that the level map reads
// back, reference structures that fit the anchors the map makes, and
// malformed sources refused with their file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"
#include "world/Map.h"
#include "world/World.h"

namespace {
// An uncompressed 24-bit TGA of one colour, rows top to bottom.
std::vector<uint8_t> SolidTga(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b) {
    // The TGA header is 18 bytes and the fields not set below stay zero: no id text, no colour
    // map, origin at 0, 0.
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    // Width and height are 16-bit fields with the low byte first. Only the low byte is filled
    // here, so a side may be at most 255 pixels.
    out[12] = (uint8_t)width;
    out[14] = (uint8_t)height;
    out[16] = 24;
    // This descriptor bit puts the first row at the top; with it clear, a TGA is read from the
    // bottom row up.
    out[17] = 0x20;
    for (int32_t i = 0; i < width * height; i++) {
        // TGA stores a 24-bit pixel as blue, green, red, the reverse of the parameter order.
        out.push_back(b);
        out.push_back(g);
        out.push_back(r);
    }
    return out;
}

// Positions on the map count 512 units to a pixel, so Px(24, 100) is (12288, 51200). The
// expectations below can then be written in the pixels of the level source.
Vec2 Px(int32_t x, int32_t y) { return Vec2{x * 512, y * 512}; }

// Two levels. The first uses every marker kind; its anchors a1 and a2 lie
// within 4 pixels of each other and make one joint. In the second the right
// bank comes later in the file, so the map meets it first and then exchanges
// the banks.
const char kTwoLevels[] =
    "# two levels\n"
    "picture hill hill.tga\n"
    "picture sky  sky.tga backdrop\n"
    "\n"
    "level First level\n"
    "description Line one\\nCaf\xC3\xA9 \\\\ end\n"
    "extra kept   # not a comment in a text\n"
    "backdrop sky\n"
    "beams 5 0 2\n"
    "quake 300\n"
    "place hill 0 10          # far layer\n"
    "place water 0 150\n"
    "place hill 20 30         # middle layer\n"
    "place front 0 0\n"
    "place hill 40 50         # front layer\n"
    "place frame-top-left -16 -24\n"
    "place frame-bottom-right 300 200\n"
    "place target 0 44\n"
    "place anchor 60 96 a1\n"
    "place anchor 61 97 a2\n"
    "place anchor 80 96 b\n"
    "place bank 120 96 right\n"
    "place bank 20 96 left\n"
    "joint m 72 80\n"
    "beam a1 m 0\n"
    "beam b m 0\n"
    "beam a2 b 0\n"
    "\n"
    "level Second\n"
    "beams 0 0 3\n"
    "place hill 5 5\n"
    "place bank 10 50 near\n"
    "place bank 110 50 far\n"
    "joint x 64 40\n"
    "beam near x 2\n"
    "beam x far 2\n";

// Fixture for compiling kTwoLevels and loading the result. The parameter is the pack version. One
// scratch directory holds the source, its pictures, the compiled pack and the structure files, and
// it is also the game's base directory, so the world finds the pack by its bare name.
class LevelsTool : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The pictures lie beside the source because it names them without a folder. Their sizes
        // differ, 10 x 6 and 4 x 4, so a check of the size also tells which picture a placement or
        // backdrop ended up with.
        dir.Write("hill.tga", SolidTga(10, 6, 200, 100, 50));
        dir.Write("sky.tga", SolidTga(4, 4, 100, 150, 250));
        dir.Write("levels.lvl", std::string(kTwoLevels));
    }
    // The world was built on the game and goes first. Both pointers are still null when a test
    // stops before StartWorld, and deleting null does nothing.
    void TearDown() override {
        delete world;
        delete game;
    }

    // A world on level 0 of the pack, loaded by its own constructor.
    void StartWorld(const char* pack) {
        game = new Game;
        ASSERT_NE(game, nullptr);
        game->SetBaseDirectory(dir.Path().c_str());
        // The level state has to exist before the world, whose constructor already loads a level;
        // later loads are steered through its levelIndex.
        game->levelState = new LevelState(game);
        world = new World(game, kModeTrain, pack);
        ASSERT_NE(world, nullptr);
        ASSERT_NE(world->map, nullptr);
    }

    void ExpectJoint(uint32_t index, Vec2 home) {
        // A failed range check returns from this helper before joints[index] is read, but the
        // calling test carries on with its next line.
        ASSERT_LT(index, world->structure->jointCount);
        EXPECT_EQ(world->structure->joints[index].homePos.x, home.x) << "joint " << index;
        EXPECT_EQ(world->structure->joints[index].homePos.y, home.y) << "joint " << index;
    }

    // Reads a structure file onto the level in play.
    bool ReadStructure(const std::string& name) {
        // The structure is read on top of the joints the map has just made from its markers: on
        // the first level the count goes from 4 to 5. The matching level must therefore be loaded
        // first, or the beams would join the wrong anchors.
        FileReader reader(nullptr);
        if (!reader.Open(dir.Path(name).c_str(), false)) return false;
        return world->structure->Read(reader);
    }

    // Compares a beam by where its two ends lie, not by joint numbers, so the expectations can be
    // read off the source. The order of the ends counts: a is jointA, the first label of the beam
    // line, and b is jointB.
    void ExpectBeam(uint32_t index, Vec2 a, Vec2 b, uint32_t material) {
        const Structure& s = *world->structure;
        ASSERT_LT(index, s.beamCount);
        Vec2 pa = s.joints[s.beams[index].jointA].homePos;
        Vec2 pb = s.joints[s.beams[index].jointB].homePos;
        EXPECT_TRUE(pa.x == a.x && pa.y == a.y && pb.x == b.x && pb.y == b.y)
            << "beam " << index << " joins (" << pa.x << "," << pa.y << ")-(" << pb.x << "," << pb.y << ")";
        EXPECT_EQ(s.beams[index].material, material) << "beam " << index;
    }

    ScratchDirectory dir;
    Game* game = nullptr;
    World* world = nullptr;
};
}

// Runs the whole path once for each pack version: compile, check the raw header, load level 0
// through the map, read its structure file, then take the same world to level 1. The expected
// values do not depend on the version, so the three layouts must carry the same content.
TEST_P(LevelsTool, TwoLevelsLoadThroughTheMap) {
    int version = GetParam();
    ToolRun run = RunTool("levels " + Quoted(dir.Path("levels.lvl")) + " -o " + Quoted(dir.Path("Bridges.exp")) +
                          " --grd-dir " + Quoted(dir.Path()) + " --pack-version " + std::to_string(version));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> bytes = dir.Read("Bridges.exp");
    ASSERT_GE(bytes.size(), 8u);
    // The version is stored low byte first at the start of the pack; the byte at offset 4 gives
    // the number of levels.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, version);
    EXPECT_EQ(bytes[4], 2);

    StartWorld("Bridges.exp");
    const Map& map = *world->map;
    // Only the three hills stay; the layers split them one each.
    ASSERT_EQ(map.placementCount, 3u);
    // The ends are exclusive indexes into placements: far is 0 to farEnd, middle runs from there
    // to middleEnd, and front takes the rest. The water marker closes the far layer and the front
    // marker the middle one, so three hills give the bounds 1, 2 and 3.
    EXPECT_EQ(map.farEnd, 1u);
    EXPECT_EQ(map.middleEnd, 2u);
    int32_t expected[3][2] = {{0, 10}, {20, 30}, {40, 50}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(map.placements[i].x, expected[i][0]);
        EXPECT_EQ(map.placements[i].y, expected[i][1]);
        const Bitmap* hill = map.bitmaps[map.placements[i].bitmap];
        ASSERT_NE(hill, nullptr);
        EXPECT_EQ(hill->width, 10);
        EXPECT_EQ(hill->height, 6);
    }
    ASSERT_NE(map.background, nullptr);
    EXPECT_EQ(map.background->width, 4);
    // Water, target and the top left frame corner take the marker's own coordinates, 150, 44 and
    // (-16, -24), without the 4 pixels to the centre that banks and anchors get.
    EXPECT_EQ(map.waterLevel, 150 * 512);
    EXPECT_EQ(map.targetLevel, 44 * 512);
    EXPECT_EQ(map.frameTopLeft.x, -16 * 512);
    EXPECT_EQ(map.frameTopLeft.y, -24 * 512);
    // The corner of the 8 x 8 marker.
    EXPECT_EQ(map.frameBottomRight.x, 308 * 512);
    EXPECT_EQ(map.frameBottomRight.y, 208 * 512);
    EXPECT_EQ(map.beamLimits[0], 5);
    EXPECT_EQ(map.beamLimits[1], 0);
    EXPECT_EQ(map.beamLimits[2], 2);
    EXPECT_EQ(map.quakeAmplitude, 300);
    // Three conversions show here: backslash n becomes a line break, a doubled backslash becomes
    // one, and the two UTF-8 bytes C3 A9 become the single Latin-1 byte E9. In the next text the #
    // survives, while after a place line it starts a comment.
    EXPECT_STREQ(map.description, "Line one\nCaf\xE9 \\ end");
    EXPECT_STREQ(map.extraText, "kept   # not a comment in a text");

    // Banks at the markers' centres; b, then a2 (a1 merges into it).
    const Structure& s = *world->structure;
    // Five markers make four joints, since a1 and a2 share one. Joint 0 is the left bank and joint
    // 1 the right, whatever their order in the source: the marker at (20, 96) gives (24, 100), the
    // one at (120, 96) gives (124, 100).
    EXPECT_EQ(s.jointCount, 4u);
    EXPECT_EQ(s.anchorCount, 4u);
    ExpectJoint(0, Px(24, 100));
    ExpectJoint(1, Px(124, 100));
    ExpectJoint(2, Px(84, 100));
    ExpectJoint(3, Px(64, 100));

    // The free joint m follows the four anchors as joint 4 and stays at exactly (72, 80), as a
    // joint line is not moved to a marker's centre. Beams 0 and 2 were written with the labels a1
    // and a2, and both must start at the shared joint at (64, 100).
    ASSERT_TRUE(ReadStructure("Bridge0.grd"));
    EXPECT_EQ(s.jointCount, 5u);
    ExpectJoint(4, Px(72, 80));
    ASSERT_EQ(s.beamCount, 3u);
    ExpectBeam(0, Px(64, 100), Px(72, 80), 0);
    ExpectBeam(1, Px(84, 100), Px(72, 80), 0);
    ExpectBeam(2, Px(64, 100), Px(84, 100), 0);

    // Load takes the level from levelIndex, so the index is set first. The references map and s
    // are read again afterwards, which relies on the load refilling these same objects.
    game->levelState->levelIndex = 1;
    ASSERT_TRUE(world->map->Load());
    EXPECT_EQ(map.placementCount, 1u);
    // The second level names no backdrop, quake or description. These checks make sure that
    // nothing of the first level is left over from the load before.
    EXPECT_EQ(map.background, nullptr);
    EXPECT_EQ(map.beamLimits[0], 0);
    EXPECT_EQ(map.beamLimits[2], 3);
    EXPECT_EQ(map.quakeAmplitude, 0);
    EXPECT_STREQ(map.description, "");
    EXPECT_EQ(s.anchorCount, 2u);
    // near at (10, 50) becomes joint 0 at (14, 54) and far becomes joint 1, although the map meets
    // far first.
    ExpectJoint(0, Px(14, 54));
    ExpectJoint(1, Px(114, 54));

    ASSERT_TRUE(ReadStructure("Bridge1.grd"));
    ExpectJoint(2, Px(64, 40));
    ASSERT_EQ(s.beamCount, 2u);
    ExpectBeam(0, Px(14, 54), Px(64, 40), 2);
    ExpectBeam(1, Px(64, 40), Px(114, 54), 2);
}

INSTANTIATE_TEST_SUITE_P(PackVersions, LevelsTool, ::testing::Values(102, 103, 104));

// Compiles one source under several versions. The id may be given only where the layout can hold
// it, and leaving the option out must behave like asking for 104.
TEST(LevelsToolFiles, BriefingTextIdsNeedVersion104) {
    ScratchDirectory dir;
    dir.Write("hill.tga", SolidTga(2, 2, 1, 2, 3));
    dir.Write("a.lvl", std::string("picture hill hill.tga\n"
                                   "level named\ndescription Cross\nbriefing 1203\nplace hill 0 0\n"
                                   "level literal\ndescription Only this\nplace hill 0 0\n"));
    struct Case {
        const char* option;   // "" for the default version
        int exit;
    };
    for (const Case& c : {Case{"", 0}, Case{" --pack-version 104", 0}, Case{" --pack-version 103", 2},
                          Case{" --pack-version 102", 2}}) {
        SCOPED_TRACE(c.option);
        std::string pack = dir.Path("Bridges.exp");
        // The cases share one output path, so a pack left by an earlier successful case would
        // spoil the check that a refused one writes nothing.
        std::filesystem::remove(pack);
        ToolRun run = RunTool("levels " + Quoted(dir.Path("a.lvl")) + " -o " + Quoted(pack) + c.option);
        ASSERT_EQ(run.status, c.exit) << run.err;
        if (c.exit != 0) {
            // The older layouts have no place for the id: refused at its line, nothing written.
            EXPECT_EQ(run.err.rfind(dir.Path("a.lvl") + ":4: ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find("cannot name a briefing text"), std::string::npos) << run.err;
            EXPECT_FALSE(dir.Exists("Bridges.exp"));
            continue;
        }
        std::vector<uint8_t> bytes = dir.Read("Bridges.exp");
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[0] | bytes[1] << 8, 104);
        Game* game = new Game;
        game->SetBaseDirectory(dir.Path().c_str());
        game->levelState = new LevelState(game);
        World* world = new World(game, kModeTrain, "Bridges.exp");
        // The literal text travels with the id, for readers that show it.
        EXPECT_EQ(world->map->briefingText, 1203);
        EXPECT_STREQ(world->map->description, "Cross");
        game->levelState->levelIndex = 1;
        ASSERT_TRUE(world->map->Load());
        // Zero means that the level names no briefing text. It cannot be mistaken for an id, as
        // the compiler accepts only 1 to 9998.
        EXPECT_EQ(world->map->briefingText, 0);
        EXPECT_STREQ(world->map->description, "Only this");
        delete world;
        delete game;
    }
}

// The name of a structure file comes from the name of the output pack, and its number is the
// level's index from 0. The beam from p to q is 20 pixels long, within the 40 that material 0
// allows.
TEST(LevelsToolFiles, StructureFilesAreNamedAsTheGameNamesThem) {
    ScratchDirectory dir;
    dir.Write("hill.tga", SolidTga(2, 2, 1, 2, 3));
    // Level 1 has no reference structure and so no file.
    dir.Write("a.lvl", std::string("picture hill hill.tga\n"
                                   "level one\nbeams 1 0 0\nplace hill 0 0\nplace anchor 0 0 p\nplace anchor 20 0 q\n"
                                   "beam p q 0\n"
                                   "level two\nplace hill 0 0\n"));
    struct Case {
        const char* pack;
        const char* grd;
    } cases[] = {{"Bridges.exp", "Bridge0.grd"}, {"Towers.exp", "Tower0.grd"}, {"Suspension.exp", "Suspension0.grd"}};
    for (const Case& c : cases) {
        std::string out = dir.Path(c.pack);
        // A folder for each pack keeps the count below to the files of one run; the pack itself is
        // written outside it.
        std::string grd = std::string(c.pack) + "-grd";
        std::filesystem::create_directories(dir.Path(grd));
        ToolRun run = RunTool("levels " + Quoted(dir.Path("a.lvl")) + " -o " + Quoted(out) + " --grd-dir " + Quoted(dir.Path(grd)));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(dir.Exists(grd + "/" + c.grd)) << c.pack;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path(grd))) names.push_back(e.path().filename());
        EXPECT_EQ(names.size(), 1u) << c.pack;
    }
}

TEST(LevelsToolErrors, MalformedSourcesNameFileAndLine) {
    // Every case starts from these two lines; line numbers count them.
    const std::string preamble = "picture hill hill.tga\npicture junk junk.tga\n";
    struct Case {
        std::string body;
        int line;
        const char* reason;
    };
    std::string longText(200, 'x');
    std::vector<Case> cases = {
        {"level A\nbogus 1 2\n", 4, "unknown directive 'bogus'"},
        {"beams 1 2 3\n", 3, "outside a level"},
        {"level A\nbeams 1 x 3\n", 4, "beam limit 'x'"},
        {"level A\nbeams 1 0 201\n", 4, "beam limit '201'"},
        {"level A\nquake -1\n", 4, "quake amplitude"},
        {"level A\nplace hill 0\n", 4, "usage: place"},
        {"level A\nplace hills 0 0\n", 4, "neither a marker kind nor a declared picture"},
        {"level A\nplace water 0 0 w\n", 4, "only bank and anchor markers take a label"},
        {"level A\nplace bank 0 0\nplace bank 9 0\nplace bank 20 0\n", 6, "at most two bank markers"},
        {"level A\nplace anchor 0 0 a\njoint a 8 8\n", 5, "label 'a' is already used"},
        {"level A\nbeams 1 0 0\nplace anchor 0 0 a\nplace anchor 100 0 b\nbeam a b 0\n", 7,
         "longer than material 0 allows (40)"},
        {"level A\nbeams 1 0 0\nplace anchor 0 0 a\njoint b 20 0\njoint c 20 20\nbeam a b 0\nbeam b c 0\n", 9,
         "allows only 1 beams of material 0"},
        {"level A\nbeams 2 0 0\nplace anchor 0 0 a\njoint b 20 0\nbeam a b 0\nbeam b a 0\n", 8,
         "a beam already joins these two joints"},
        {"level A\nbeams 2 0 0\nplace anchor 0 0 a\njoint b 3 3\nbeam a b 0\n", 7, "same joint"},
        {"level A\nplace anchor 0 0 a\nbeam a nowhere 0\n", 5, "no joint labelled 'nowhere'"},
        {"level A\nplace anchor 0 0 a\njoint b 9 9\nbeam a b 3\n", 6, "material '3'"},
        {"level A\ndescription bad \\q escape\n", 4, "unknown escape"},
        {"level A\ndescription \xE2\x82\xAC\n", 4, "outside Latin-1"},
        {"level A\ndescription a\tb\n", 4, "control character in text"},
        {"level A\nbriefing\n", 4, "usage: briefing TEXTID"},
        {"level A\nbriefing 0\n", 4, "briefing text id '0' is not a number from 1 to 9998"},
        {"level A\nbriefing 9999\n", 4, "briefing text id '9999'"},
        {"level A\nbriefing 12x\n", 4, "briefing text id '12x'"},
        {"level A\nbriefing 1000\nbriefing 1001\n", 5, "briefing is already given at "},
        // A description that grows past 255 bytes over repeated lines.
        {"level A\ndescription " + longText + "\ndescription " + longText.substr(0, 60) + "\n", 5,
         "text longer than 255 bytes"},
        {"level 0123456789012345678901234567890123456789\n", 3, "level name longer than 39"},
        {"level A\nplace water 0 100\n\nlevel B\n", 6, "level 'B' has no placements"},
        {"level A\nplace junk 0 0\n", 2, "not a usable TGA"},
        {"picture hill other.tga\n", 3, "already declared at"},
        {"picture water w.tga\n", 3, "is a marker kind"},
        {"picture gone gone.tga\nlevel A\nplace gone 0 0\n", 3, "cannot open picture"},
    };
    ScratchDirectory dir;
    dir.Write("hill.tga", SolidTga(2, 2, 1, 2, 3));
    dir.Write("junk.tga", std::string("not a picture"));
    int index = 0;
    for (const Case& c : cases) {
        const std::string& body = c.body;
        std::string name = "case" + std::to_string(index++) + ".lvl";
        dir.Write(name, preamble + body);
        std::string out = dir.Path(name + ".exp");
        ToolRun run = RunTool("levels " + Quoted(dir.Path(name)) + " -o " + Quoted(out));
        EXPECT_EQ(run.status, 2) << body;
        std::string where = dir.Path(name) + ":" + std::to_string(c.line) + ": ";
        // The message has to begin with file and line, in the form path:line: and a space, so
        // finding it further on does not count.
        EXPECT_EQ(run.err.rfind(where, 0), 0u) << body << "\n" << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << body << "\n" << run.err;
        // Exactly one line break means one complaint: the compiler stops at the first error and
        // does not add others that follow from it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(dir.Exists(name + ".exp")) << body;
    }
}

TEST(LevelsToolErrors, CommandLineMistakesExitTwo) {
    ScratchDirectory dir;
    dir.Write("a.lvl", std::string("level A\n"));
    // In order: no arguments, a source without an output, an output without a source, a source
    // that does not exist, a version past 104, and an unknown option. The wording is left open;
    // some message must appear.
    for (std::string args : {std::string(""), Quoted(dir.Path("a.lvl")), "-o " + Quoted(dir.Path("x.exp")),
                             Quoted(dir.Path("missing.lvl")) + " -o " + Quoted(dir.Path("x.exp")),
                             Quoted(dir.Path("a.lvl")) + " -o x.exp --pack-version 105",
                             Quoted(dir.Path("a.lvl")) + " -o x.exp --frobnicate"}) {
        ToolRun run = RunTool("levels " + args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_FALSE(run.err.empty()) << args;
    }
}

// Pictures are looked for beside the source first and then in the --pictures directory. The two
// copies of near.tga are 3 x 2 and 7 x 7, so the loaded width tells which one was taken.
TEST(LevelsToolFiles, PicturesNotBesideTheSourceComeFromThePictureDirectory) {
    ScratchDirectory dir;
    // "near" exists beside the source and in the picture directory (the source's
    // copy wins); "far/sky.tga" exists only in the picture directory, under its
    // relative name.
    dir.Write("src/near.tga", SolidTga(3, 2, 10, 20, 30));
    dir.Write("pics/near.tga", SolidTga(7, 7, 10, 20, 30));
    dir.Write("pics/far/sky.tga", SolidTga(5, 4, 100, 150, 250));
    dir.Write("src/a.lvl", std::string("picture near near.tga\npicture sky far/sky.tga backdrop\n"
                                       "level one\nbackdrop sky\nplace near 0 0\nplace bank 0 0\nplace bank 40 0\n"));
    std::string source = Quoted(dir.Path("src/a.lvl"));
    std::string pack = Quoted(dir.Path("Bridges.exp"));

    // Without the option there is only the source's folder to search, and the message gives the
    // full path tried there.
    ToolRun missing = RunTool("levels " + source + " -o " + pack);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot open picture '" + dir.Path("src/far/sky.tga") + "'"), std::string::npos)
        << missing.err;

    // The option may come after the sources, as in the build.
    ToolRun run = RunTool("levels " + source + " -o " + pack + " --pictures " + Quoted(dir.Path("pics")));
    ASSERT_EQ(run.status, 0) << run.err;
    Game* game = new Game;
    ASSERT_NE(game, nullptr);
    game->SetBaseDirectory(dir.Path().c_str());
    game->levelState = new LevelState(game);
    World* world = new World(game, kModeTrain, "Bridges.exp");
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->map, nullptr);
    ASSERT_EQ(world->map->placementCount, 1u);
    // A placement holds an index into the map's bitmaps, not the picture itself.
    const Bitmap* near = world->map->bitmaps[world->map->placements[0].bitmap];
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->width, 3);
    ASSERT_NE(world->map->background, nullptr);
    EXPECT_EQ(world->map->background->width, 5);
    delete world;
    delete game;

    // A picture in neither place is still refused, named where the source expects it.
    ToolRun absent = RunTool("levels " + source + " -o " + pack + " --pictures " + Quoted(dir.Path("src")));
    EXPECT_EQ(absent.status, 2);
    EXPECT_NE(absent.err.find("src/far/sky.tga'"), std::string::npos) << absent.err;
}
