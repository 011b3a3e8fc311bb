#include "tests/FrontEndRoutes.h"

#include <cstring>

#include "files/FileReader.h"
#include "files/TextTable.h"
#include "game/Game.h"

namespace routes {
namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
}

// The row of German in the language list: the languages whose files the data
// holds, in ascending index order.
int32_t GermanRow(const ScratchDirectory& dir) {
    Game* game = new Game;
    game->SetBaseDirectory(dir.Path("data").c_str());
    int32_t row = 0;
    for (int32_t index = 0; index < kGerman; index++) {
        char name[256];
        if (!TextTable::LanguageFile(index, name)) continue;
        FileReader reader(game);
        if (reader.Open(name, true)) row++;
        reader.Close();
    }
    delete game;
    return row;
}

std::vector<ReferenceStroke> ReferenceStrokes(const ScratchDirectory& dir, const char* pack, int32_t level,
                                              bool zoomedOut) {
    ReferenceStrokeOptions options;
    options.zoomedOut = zoomedOut;
    ReferenceStrokePlan plan;
    const std::string references = kBuild + "/content/reference";
    MakeReferenceStrokes(dir.Path("data").c_str(), references.c_str(), pack, level, options, &plan);
    return plan.strokes;
}

// Builds the strokes, stepping the material box to each stroke's material;
// leaves the box on the material it started with.
void Build(Script& script, const std::vector<ReferenceStroke>& strokes) {
    int32_t material = 0;
    auto select = [&](int32_t wanted) {
        while (material != wanted) {
            script.Tap(kMaterialBox);
            material = (material + 1) % 3;
        }
    };
    for (const ReferenceStroke& s : strokes) {
        EXPECT_TRUE(ReachesTheWorld(s.from) && ReachesTheWorld(s.to))
            << "(" << s.from.x << ", " << s.from.y << ") to (" << s.to.x << ", " << s.to.y << ")";
        select(s.material);
        script.Stroke(s.from, s.to);
    }
    select(0);
}

// Types text on the keyboard's capitals and digits; the capitals are showing.
void Type(Script& script, const std::string& text) {
    bool digits = false;
    for (char c : text) {
        bool digit = c >= '0' && c <= '9';
        if (digit && !digits) script.Tap(KeyboardLabel(kDigitsLabelX));
        ASSERT_FALSE(!digit && digits) << "the test types capitals before digits";
        digits = digit;
        if (digit) {
            script.Tap(Key(0, (int32_t)std::strlen(kDigits), c - '0'));
            continue;
        }
        char key = c == ' ' ? '_' : c;
        bool found = false;
        for (int32_t row = 0; row < 3 && !found; row++) {
            const char* at = std::strchr(kCapitals[row], key);
            if (at) {
                script.Tap(Key(row, (int32_t)std::strlen(kCapitals[row]), (int32_t)(at - kCapitals[row])));
                found = true;
            }
        }
        ASSERT_TRUE(found) << c;
    }
}


Script SavedGameRoute(const ScratchDirectory& dir, bool firstStart) {
    std::vector<ReferenceStroke> strokes = ReferenceStrokes(dir, "Bridges.exp", 0);
    EXPECT_GE(strokes.size(), 2u);
    if (strokes.size() < 2) return Script();
    strokes.resize(2);

    Script s;
    s.Tap(kIntroBackdrop);
    if (firstStart) {
        s.Shot("language.png");
        s.Tap(LanguageRow(GermanRow(dir)));
    }
    s.Shot("title.png");
    s.Tap(kTitleMenu);
    s.Shot("menu.png");
    s.Tap(kMenuOptions);
    s.Tap(kMusicUp);       // 6 to 7
    s.Tap(kEffectsDown);   // 6 to 5
    s.Shot("options.png");
    s.Tap(kOptionsLeave);
    s.Tap(kMenuBack);
    s.Tap(kTitlePlay);
    s.Shot("gamemode.png");
    s.Tap(kBridgesRow);
    s.Shot("briefing.png");
    s.Tap(kBriefingStart);
    s.Shot("fresh.png");
    Build(s, strokes);
    s.Shot("built.png");
    s.Tap(kGameMenu);
    s.Tap(kPauseSave);
    s.Shot("slots.png");
    s.Tap(kDescriptionPanel);
    for (int i = 0; i < 12; i++) s.Tap(KeyboardLabel(kDeleteLabelX));   // more than "Saved game" holds
    Type(s, kDescription);
    s.Shot("keyboard.png");
    s.Tap(KeyboardLabel(kCloseLabelX));
    s.Tap(Slot(3));
    s.Shot("saved.png");
    s.Wait(60);   // the notice that the game was saved goes after two seconds
    s.Tap(kGameMenu);
    s.Tap(kPauseLeave);
    // The exit: the frame of the tap is still presented, the ones after it are not.
    s.ShotHere("exit.png");
    s.Tap(kTitleExit);
    s.Shot("after-exit.png");
    return s;
}

Script LoadSlotThreeRoute() {
    Script s;
    s.Tap(kIntroBackdrop);
    s.Shot("title.png");
    s.Tap(kTitleMenu);
    s.Tap(kMenuLoad);
    s.Shot("load.png");
    s.Tap(Slot(3));
    s.Shot("loaded-briefing.png");
    s.Tap(kBriefingStart);
    s.Shot("loaded.png");
    // Saved again into slot 4: the body must be the one loaded.
    s.Tap(kGameMenu);
    s.Tap(kPauseSave);
    s.Tap(Slot(4));
    s.Quit();
    return s;
}
}  // namespace routes
