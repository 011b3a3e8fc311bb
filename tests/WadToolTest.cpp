// The wad packing tool, run as the built binary; its output read back by the game's archive.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/FileReader.h"
#include "files/WadArchive.h"
#include "game/Game.h"
#include "tests/ScratchDirectory.h"

namespace {
const char* kTool = BEAMSET_BINARY_DIR "/beamset-tools";

// Runs the tool's wad command; returns its exit status, stdout and stderr.
struct ToolRun {
    // The exit status, or -1 when the tool did not exit normally, for example when a signal ended
    // it.
    int status;
    std::string out, err;
};

// Both streams go through files in scratch, which each run overwrites. They are read back before
// returning, so the result stays valid after a later run.
ToolRun RunWad(const ScratchDirectory& scratch, const std::string& args) {
    std::string outFile = scratch.Path("stdout.txt"), errFile = scratch.Path("stderr.txt");
    std::string command = std::string("'") + kTool + "' wad " + args + " >'" + outFile + "' 2>'" + errFile + "'";
    int raw = std::system(command.c_str());
    ToolRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, scratch.ReadText("stdout.txt"), scratch.ReadText("stderr.txt")};
    return r;
}

// Single quotes keep the shell from touching spaces and backslashes; s itself must not contain a
// single quote.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

class WadToolTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, so a missing binary is reported as such and not
    // as a wrong exit status.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kTool)) << "build the beamset-tools target first";
    }
    // Kept apart from tree, since the stdout and stderr files would otherwise be packed along with
    // the test's input.
    ScratchDirectory scratch;   // holds the captured output
    ScratchDirectory tree;      // the directory to pack
};
}

TEST_F(WadToolTest, WritesTheArchiveLayout) {
    // Written in reverse order on purpose of the check below: the archive must list a.btm first,
    // whatever order the files were made in.
    tree.Write("b.wav", std::vector<uint8_t>{110, 111, 112, 113, 114});
    tree.Write("a.btm", std::vector<uint8_t>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
    ToolRun r = RunWad(scratch, Quote(scratch.Path("Wad.dat")) + " " + Quote(tree.Path()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    Bytes expected;
    // Each name length counts the NUL, hence 6 for five characters. The offsets count from the
    // first data byte, and the data runs from 100 to 114 across both files.
    expected.S32(2).S32(6).Text("a.btm").S32(10).S32(0).S32(6).Text("b.wav").S32(5).S32(10);
    for (int i = 0; i < 15; i++) expected.v.push_back((uint8_t)(100 + i));
    EXPECT_EQ(scratch.Read("Wad.dat"), expected.v);
    // Nothing may be left under the temporary name once the archive is in place.
    EXPECT_FALSE(scratch.Exists("Wad.dat.tmp"));
}

TEST_F(WadToolTest, PacksSubdirectoriesWithBackslashNamesInSortedOrder) {
    tree.Write("Zeta.txt", "zeta");
    tree.Write("FrontEnd/Title.btm", std::vector<uint8_t>(1500, 7));
    tree.Write("a/b/c.dat", "c");
    tree.Write("B.txt", "");
    // An old archive inside the tree is not packed into the new one.
    tree.Write("Wad.dat", "old archive");

    std::string args = Quote(tree.Path("Wad.dat")) + " " + Quote(tree.Path());
    ASSERT_EQ(RunWad(scratch, args).status, 0);
    std::vector<uint8_t> first = tree.Read("Wad.dat");
    // The second run finds the first run's archive inside the tree. Equal bytes therefore show
    // both a stable order and that the output file is left out of itself.
    ASSERT_EQ(RunWad(scratch, args).status, 0);
    EXPECT_EQ(tree.Read("Wad.dat"), first);   // reproducible

    Game* game = new Game;
    game->SetBaseDirectory(tree.Path().c_str());
    WadArchive* wad = game->archive;
    ASSERT_NE(wad, nullptr);
    // The order is by byte value, with capitals ahead of small letters; ignoring case would put
    // a\b\c.dat first.
    const char* names[] = {"B.txt", "FrontEnd\\Title.btm", "Zeta.txt", "a\\b\\c.dat"};
    // Four entries: the empty B.txt is packed, while Wad.dat is not.
    ASSERT_EQ(wad->EntryCount(), 4);
    for (int i = 0; i < 4; i++) EXPECT_STREQ(wad->Entry(i).name, names[i]);

    // Reading back through the archive, not the loose files.
    std::filesystem::remove_all(tree.Path("FrontEnd"));
    FileReader* r = new FileReader(game);
    ASSERT_TRUE(r->Open("FrontEnd\\Title.btm", true));
    std::vector<uint8_t> got(1500);
    r->ReadBytes(got.data(), 1500);
    EXPECT_EQ(got, std::vector<uint8_t>(1500, 7));
    // The same reader is opened again, so its size and position must start afresh: 4 bytes for
    // "zeta" and not the 1500 of the previous file.
    ASSERT_TRUE(r->Open("Zeta.txt", true));
    EXPECT_EQ(r->Size(), 4);
    EXPECT_EQ(r->ReadU8(), 'z');
    delete r;
    delete game;
}

TEST_F(WadToolTest, EmptyDirectoryGivesAnEmptyArchive) {
    ASSERT_EQ(RunWad(scratch, Quote(scratch.Path("Wad.dat")) + " " + Quote(tree.Path())).status, 0);
    // An empty archive is just the four bytes of a zero count.
    EXPECT_EQ(scratch.Read("Wad.dat"), Bytes().S32(0).v);
}

TEST_F(WadToolTest, BadInputFailsWithOneLineAndNoOutput) {
    tree.Write("a.btm", "a");
    std::string out = scratch.Path("Wad.dat");
    struct Case {
        const char* what;
        std::string args;
        std::string outFile;
    };
    // outFile is where the archive would have appeared, which differs from out only when its
    // directory is missing.
    const Case cases[] = {
        {"missing directory", Quote(out) + " " + Quote(tree.Path("nowhere")), out},
        {"directory is a file", Quote(out) + " " + Quote(tree.Path("a.btm")), out},
        {"output in a missing directory", Quote(scratch.Path("no/Wad.dat")) + " " + Quote(tree.Path()),
         scratch.Path("no/Wad.dat")},
        {"one argument", Quote(out), out},
        {"three arguments", Quote(out) + " " + Quote(tree.Path()) + " extra", out},
    };
    for (const Case& c : cases) {
        ToolRun r = RunWad(scratch, c.args);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_FALSE(r.err.empty()) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        // Most cases share one output path, so a file left behind by one would also fail those
        // after it.
        EXPECT_FALSE(std::filesystem::exists(c.outFile)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(c.outFile + ".tmp")) << c.what;
    }
    // Errors about the paths are a single line.
    ToolRun missing = RunWad(scratch, Quote(out) + " " + Quote(tree.Path("nowhere")));
    // Only path errors are held to one line; for a wrong number of arguments the loop just asks
    // for some message.
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);
}

TEST_F(WadToolTest, HelpPrintsUsage) {
    // Help that was asked for goes to stdout with status 0, whereas a wrong call ends with 2 and
    // writes to stderr.
    ToolRun r = RunWad(scratch, "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: beamset-tools wad OUT.dat DIR"), std::string::npos);
}
