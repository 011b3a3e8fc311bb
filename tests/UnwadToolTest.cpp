// beamset-tools unwad: packed files come back out byte for byte, a suffix
// picks some, and no packed name writes outside the output directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"

// The archive is made by the tool's own wad command, so packing and unpacking are checked against
// each other rather than against fixed bytes.
TEST(UnwadToolTest, PackedFilesComeBackOutAndTheSuffixPicks) {
    ScratchDirectory dir;
    // The module holds both 0 and 255, so a copy that stopped at a NUL or treated the data as text
    // would change it.
    const std::vector<uint8_t> module = {'M', '.', 'K', '.', 0, 1, 2, 255}, picture = {9, 8, 7};
    dir.Write("in/music/Title.mod", module);
    dir.Write("in/a.btm", picture);
    ASSERT_EQ(RunTool("wad " + Quoted(dir.Path("Wad.dat")) + " " + Quoted(dir.Path("in"))).status, 0);

    ToolRun all = RunTool("unwad " + Quoted(dir.Path("Wad.dat")) + " " + Quoted(dir.Path("all")));
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(dir.Read("all/music/Title.mod"), module);
    EXPECT_EQ(dir.Read("all/a.btm"), picture);

    // The suffix is given in upper case while the file ends in .mod, so the match has to ignore
    // case.
    ToolRun some = RunTool("unwad " + Quoted(dir.Path("Wad.dat")) + " " + Quoted(dir.Path("some")) + " .MOD");
    ASSERT_EQ(some.status, 0) << some.err;
    EXPECT_EQ(dir.Read("some/music/Title.mod"), module);
    EXPECT_FALSE(dir.Exists("some/a.btm"));
}

TEST(UnwadToolTest, RefusesNamesThatClimbOutAndMissingArchives) {
    ScratchDirectory dir;
    // With out/deep as the target, the first name would land in out/escape.mod. The third goes
    // down into a and then up twice, to out/up.mod. The second starts at a root.
    for (const char* name : {"..\\escape.mod", "\\root.mod", "a\\..\\..\\up.mod"}) {
        // One entry of 3 bytes: count, directory size, then name, size, offset.
        std::string text = name;
        Bytes b;
        // The length counts the NUL that Text appends: "..\escape.mod" has 13 characters, so 14 is
        // written.
        b.S32(1).S32((int32_t)text.size() + 1).Text(text.c_str()).S32(3).S32(0);
        b.v.insert(b.v.end(), {1, 2, 3});
        dir.Write("evil.dat", b.v);
        ToolRun run = RunTool("unwad " + Quoted(dir.Path("evil.dat")) + " " + Quoted(dir.Path("out/deep")));
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_NE(run.err.find("refusing"), std::string::npos) << name << ": " << run.err;
    }
    // Status and message alone would not show that nothing was written, so the places the names
    // point at are looked up too.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out/escape.mod")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("escape.mod")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out/up.mod")));

    ToolRun missing = RunTool("unwad " + Quoted(dir.Path("none.dat")) + " " + Quoted(dir.Path("out")));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}
