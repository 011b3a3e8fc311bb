// The application object: what it builds, the base directory, saved-game
// names and descriptions.
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "tests/ScratchDirectory.h"

TEST(GameTest, ConstructionBuildsTheMembersThatExist) {
    Game* game = new Game;
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->surface, nullptr);
    EXPECT_EQ(game->surface->width, 1);   // the real size comes with the back buffer
    EXPECT_EQ(game->surface->height, 1);
    EXPECT_EQ(game->surface->Pixels(), nullptr);
    EXPECT_EQ(game->surface->greenBits, 6);
    EXPECT_NE(game->mathTables, nullptr);
    ASSERT_NE(game->log, nullptr);
    EXPECT_FALSE(game->log->Enabled());   // created, never opened
    EXPECT_EQ(game->quitRequest, 0);
    EXPECT_EQ(game->baseDirectory[0], 0);
    EXPECT_EQ(game->archive, nullptr);
    EXPECT_EQ(game->levelState, nullptr);
    delete game;
}

TEST(GameTest, BaseDirectoryEndsInABackslashAndOpensTheArchive) {
    ScratchDirectory dir;
    Game* game = new Game;
    game->SetBaseDirectory(dir.Path().c_str());
    EXPECT_EQ(std::string(game->baseDirectory), dir.Path() + "\\");
    EXPECT_NE(game->archive, nullptr);

    // A path with no room left for the backslash is refused whole.
    std::string tooLong(255, 'a');
    game->SetBaseDirectory(tooLong.c_str());
    EXPECT_EQ(game->baseDirectory[0], 0);
    delete game;
}

TEST(GameTest, SavedGameNamesAndDescriptions) {
    ScratchDirectory dir;
    Game* game = new Game;
    game->SetBaseDirectory(dir.Path().c_str());

    char text[256];
    game->SavedGameFileName(1, text);
    EXPECT_STREQ(text, "SavedGame1");
    game->SavedGameFileName(4, text);
    EXPECT_STREQ(text, "SavedGame4");

    // Slot 1: current version with a description; slot 2: version 101 (mode
    // and pack name, no description); slot 3: a description filling all 20
    // bytes; slot 4: no file.
    dir.Write("SavedGame1", Bytes().S32(102).Text("Tall bridge").Fill(8, 0).S32(0).Text("Bridges.exp").v);
    dir.Write("SavedGame2", Bytes().S32(101).S32(1).Text("Towers.exp").v);
    dir.Write("SavedGame3", Bytes().S32(102).Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", false).v);

    struct Case {
        int32_t slot;
        bool exists;
        const char* description;
    } cases[] = {
        {1, true, "Tall bridge"},
        {2, true, "SavedGame2"},
        {3, true, "ABCDEFGHIJKLMNOPQRST"},
        {4, false, "SavedGame4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game->SavedGameExists(c.slot), c.exists) << c.slot;
        game->SavedGameDescription(c.slot, text);
        EXPECT_STREQ(text, c.description) << c.slot;
    }
    delete game;
}
