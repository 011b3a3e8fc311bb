// The player's own directory: where player files are named, read and written,
// the copy of files an older build kept in the data directory, and the game
// binary choosing the directory from --user-dir, XDG_DATA_HOME or HOME.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/Options.h"
#include "files/PlayerFiles.h"
#include "game/Game.h"
#include "platform/UserDir.h"
#include "tests/ScratchDirectory.h"

namespace {
const std::string kGame = std::string(BEAMSET_BINARY_DIR) + "/beamset";

// An options.dat: version 102 (with the language), then five values.
std::vector<uint8_t> OptionsFile(uint8_t music) {
    std::vector<uint8_t> bytes(24, 0);
    bytes[0] = 102;
    bytes[8] = music;
    bytes[12] = 6;
    return bytes;
}

// A game whose base directory is scratch/data and whose player directory is
// scratch/home/beamset, not made yet.
class PlayerDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path("data"));
        ASSERT_TRUE(SetUserDirectory(dir.Path("home/beamset").c_str()));
        game = new Game;
        game->SetBaseDirectory(dir.Path("data").c_str());
    }
    void TearDown() override {
        delete game;
        SetUserDirectory(nullptr);
    }

    ScratchDirectory dir;
    Game* game = nullptr;
};

int RunGame(const ScratchDirectory& dir, const std::string& arguments, const std::string& environment = "") {
    std::string command = "cd '" + dir.Path() + "' && env " + environment + " '" + kGame + "' " + arguments +
                          " > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lines of text holding part (a run without sounds has lines of its own).
int LinesWith(const std::string& text, const std::string& part) {
    int n = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        n += text.substr(start, end - start).find(part) != std::string::npos;
        start = end + 1;
    }
    return n;
}
}  // namespace

TEST_F(PlayerDirectoryTest, NamesAreAbsoluteInThePlayersDirectory) {
    char name[256];
    ASSERT_TRUE(PlayerFileName("options.dat", name, sizeof name));
    std::string expected = dir.GameDirectory() + "home\\beamset\\options.dat";
    EXPECT_EQ(std::string(name), expected);
    char host[256];
    ASSERT_TRUE(PlayerFileHostPath("shot1.png", host, sizeof host));
    EXPECT_EQ(std::string(host), dir.Path("home/beamset/shot1.png"));

    char bare[256];
    ASSERT_TRUE(LegacyPlayerFileName(name, bare, sizeof bare));
    EXPECT_STREQ(bare, "options.dat");
    EXPECT_FALSE(LegacyPlayerFileName("options.dat", bare, sizeof bare));
    EXPECT_FALSE(LegacyPlayerFileName((dir.GameDirectory() + "home\\other\\options.dat").c_str(), bare, sizeof bare));
    EXPECT_FALSE(PlayerFileName("options.dat", name, 20));   // too small: refused, not cut

    // Without a player directory the names stay relative to the base directory.
    SetUserDirectory(nullptr);
    ASSERT_TRUE(PlayerFileName("options.dat", name, sizeof name));
    EXPECT_STREQ(name, "options.dat");
    // A backslash in a host path would split it in the game's names.
    EXPECT_FALSE(SetUserDirectory("/tmp/a\\b"));
    EXPECT_STREQ(UserDirectory(), "");
}

TEST_F(PlayerDirectoryTest, FirstWriteMakesTheDirectoryAndLeavesTheDataAlone) {
    EXPECT_FALSE(dir.Exists("home"));
    Options* options = new Options(game);
    options->Load();   // reading makes nothing
    EXPECT_FALSE(dir.Exists("home"));
    options->musicVolume = 9;
    options->Save();
    delete options;
    EXPECT_TRUE(dir.Exists("home/beamset/options.dat"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path("data")));

    Options* again = new Options(game);
    again->Load();
    EXPECT_EQ(again->musicVolume, 9);
    delete again;
}

// A file only the data directory holds is still read; once the player's
// directory has its own, that one wins.
TEST_F(PlayerDirectoryTest, OlderFilesInTheDataDirectoryAreStillRead) {
    dir.Write("data/options.dat", OptionsFile(2));
    dir.Write("data/SavedGame3", std::string("old"));
    Options* options = new Options(game);
    options->Load();
    EXPECT_EQ(options->musicVolume, 2);
    EXPECT_TRUE(game->SavedGameExists(3));
    EXPECT_FALSE(game->SavedGameExists(2));

    options->musicVolume = 10;
    options->Save();
    options->Load();
    EXPECT_EQ(options->musicVolume, 10);
    delete options;
    EXPECT_TRUE(dir.Read("data/options.dat") == OptionsFile(2));
}

TEST_F(PlayerDirectoryTest, MigrationCopiesMissingPlayerFilesOnly) {
    dir.Write("data/options.dat", OptionsFile(2));
    dir.Write("data/SavedGame1", std::string("slot one"));
    dir.Write("data/SavedGame2", std::string("old slot two"));
    dir.Write("data/Bridge4.grd", std::string("structure"));
    dir.Write("data/Wad.dat", std::string("not the player's"));
    dir.Write("data/SavedGame5", std::string("no such slot"));
    dir.Write("home/beamset/SavedGame2", std::string("newer slot two"));

    MigratePlayerFiles(dir.Path("data").c_str());

    EXPECT_TRUE(dir.Read("home/beamset/options.dat") == OptionsFile(2));
    EXPECT_EQ(dir.ReadText("home/beamset/SavedGame1"), "slot one");
    EXPECT_EQ(dir.ReadText("home/beamset/SavedGame2"), "newer slot two");
    EXPECT_EQ(dir.ReadText("home/beamset/Bridge4.grd"), "structure");
    EXPECT_FALSE(dir.Exists("home/beamset/Wad.dat"));
    EXPECT_FALSE(dir.Exists("home/beamset/SavedGame5"));
    // Copied, never moved.
    EXPECT_EQ(dir.ReadText("data/SavedGame2"), "old slot two");
    EXPECT_EQ(dir.ReadText("data/Bridge4.grd"), "structure");
}

TEST(PlayerDirectoryDefaultTest, XdgDataHomeThenHome) {
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;
        const char* expected;   // nullptr: none
    } cases[] = {
        {"/x/data", "/h", "/x/data/beamset"},
        {"relative", "/h", "/h/.local/share/beamset"},   // a relative value is ignored
        {"", "/h", "/h/.local/share/beamset"},
        {nullptr, "/h", "/h/.local/share/beamset"},
        {nullptr, nullptr, nullptr},
    };
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    bool hadHome = std::getenv("HOME") != nullptr;
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        char out[256];
        bool found = DefaultUserDirectory(out, sizeof out);
        EXPECT_EQ(found, c.expected != nullptr) << (c.xdg ? c.xdg : "(unset)");
        if (found && c.expected) {
            EXPECT_STREQ(out, c.expected);
        }
    }
    hadXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    hadHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// The binary: the directory chosen from the environment or --user-dir, the
// older options copied there at start-up, the data directory left as it was.
TEST(PlayerDirectoryRunTest, StartUpCopiesTheOlderFilesWhereTheEnvironmentSays) {
    struct Case {
        std::string arguments;
        std::string environment;
        std::string playerDir;
    } cases[] = {
        {"", "XDG_DATA_HOME=\"$PWD/xdg\"", "xdg/beamset"},
        {"", "-u XDG_DATA_HOME HOME=\"$PWD/home\"", "home/.local/share/beamset"},
        {"--user-dir mine", "XDG_DATA_HOME=\"$PWD/xdg\"", "mine"},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        dir.Write("data/options.dat", OptionsFile(2));
        dir.Write("data/Tower1.grd", std::string("structure"));
        ASSERT_EQ(RunGame(dir, "--headless --data data --frames 2 " + c.arguments, c.environment), 0)
            << c.environment << ": " << dir.ReadText("err.txt");
        EXPECT_EQ(LinesWith(dir.ReadText("err.txt"), "player"), 0) << dir.ReadText("err.txt");
        EXPECT_TRUE(dir.Read(c.playerDir + "/options.dat") == OptionsFile(2)) << c.environment;
        EXPECT_EQ(dir.ReadText(c.playerDir + "/Tower1.grd"), "structure") << c.environment;
        EXPECT_TRUE(dir.Read("data/options.dat") == OptionsFile(2));
        EXPECT_EQ(dir.ReadText("data/Tower1.grd"), "structure");
    }
}

// A player directory that cannot be made: the game runs, says so once and
// loses nothing; --user-dir naming a file is refused before anything starts.
TEST(PlayerDirectoryRunTest, UnusableDirectories) {
    ScratchDirectory dir;
    dir.Write("data/options.dat", OptionsFile(2));
    dir.Write("data/SavedGame1", std::string("slot one"));
    dir.Write("blocker", std::string("a file"));

    ASSERT_EQ(RunGame(dir, "--headless --data data --frames 2", "XDG_DATA_HOME=\"$PWD/blocker\""), 0)
        << dir.ReadText("err.txt");
    std::string err = dir.ReadText("err.txt");
    EXPECT_EQ(LinesWith(err, "player"), 1) << err;
    EXPECT_EQ(LinesWith(err, "cannot write to the player directory"), 1) << err;
    EXPECT_TRUE(dir.Read("data/options.dat") == OptionsFile(2));
    EXPECT_EQ(dir.ReadText("data/SavedGame1"), "slot one");

    EXPECT_EQ(RunGame(dir, "--headless --data data --frames 2 --user-dir blocker"), 2);
    err = dir.ReadText("err.txt");
    EXPECT_EQ(LinesWith(err, ""), 1) << err;
    EXPECT_NE(err.find("--user-dir: '"), std::string::npos) << err;
    EXPECT_NE(err.find("not a directory"), std::string::npos) << err;
    EXPECT_EQ(dir.ReadText("blocker"), "a file");
}
