// The language selection over a real Game: the languages found loose or in
// the archive, the layout, a pick that saves the options and switches the
// texts at once, the screen that follows, and taps beside the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Options.h"
#include "files/TextIds.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "screens/frontend/LanguageScreen.h"
#include "screens/frontend/ScreenOptions.h"
#include "screens/frontend/TitleScreen.h"
#include "tests/WorldTestGame.h"
#include "ui/ImageWidget.h"
#include "ui/ListBox.h"
#include "ui/ScreenManager.h"
#include "ui/TextLabel.h"

namespace {

class LanguageScreenTest : public ::testing::Test {
protected:
    void TearDown() override { t.game->screens->CloseAll(); }

    // The built archive, with every language inside it.
    void UseTheGamesData() {
        std::filesystem::copy_file(BEAMSET_BINARY_DIR "/data/Wad.dat", t.dir.Path("Wad.dat"));
        t.game->SetBaseDirectory(t.dir.Path().c_str());
    }
    // Two loose language files and nothing else.
    void UseEnglishAndGerman() {
        t.dir.Write("Languages/EnglishText.dat", std::string("100 Hello\n9100 Choose a language\n9999\n"));
        t.dir.Write("Languages/GermanText.dat", std::string("100 Hallo\n9999\n"));
    }
    LanguageScreen* Open(bool fromMenu) {
        t.game->Init();
        LanguageScreen* screen = new LanguageScreen(t.game, fromMenu);
        t.game->screens->Push(screen);
        return screen;
    }
    Screen* Top() const {
        ScreenList& s = t.game->screens->screens;
        return s.count > 0 ? s.items[s.count - 1] : nullptr;
    }
    void Tap(int32_t x, int32_t y) {
        t.game->StylusDown(Point{x, y});
        t.game->StylusUp(Point{x, y});
    }
    void Frame() {
        t.game->Update();
        t.game->Draw();
    }

    WorldTestGame t;
};

}  // namespace

TEST_F(LanguageScreenTest, OffersTheLanguagesWhoseFilesArePresentInOneList) {
    UseEnglishAndGerman();
    LanguageScreen* screen = Open(false);
    ASSERT_EQ(screen->languageCount, 2);
    EXPECT_EQ(screen->languages[0], 0);
    EXPECT_EQ(screen->languages[1], 6);

    // The background, centred, then the yellow heading.
    ASSERT_EQ(screen->widgets.count, 2);
    EXPECT_EQ(screen->widgets.items[0]->id, 0);
    EXPECT_NE(dynamic_cast<ImageWidget*>(screen->widgets.items[0]), nullptr);
    TextLabel* heading = dynamic_cast<TextLabel*>(screen->widgets.items[1]);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->id, 0);
    EXPECT_EQ(heading->font, t.game->FontAt(0));
    EXPECT_EQ(heading->colour, t.game->surface->PackColour(255, 255, 0));
    EXPECT_EQ(heading->textId, kTextChooseLanguage);
    EXPECT_STREQ(heading->text, "Choose a language");
    EXPECT_EQ(heading->anchorX, 160);
    EXPECT_EQ(heading->anchorY, 8);
    EXPECT_EQ(heading->alignment, 3);

    ASSERT_EQ(screen->children.count, 1);
    ListBox* list = dynamic_cast<ListBox*>(screen->children.items[0]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, screen->list);
    EXPECT_EQ(list->source, static_cast<ListSource*>(screen));
    EXPECT_EQ(list->originX, 40);
    EXPECT_EQ(list->originY, 40);
    EXPECT_EQ(list->width, 240);
    EXPECT_EQ(list->height, 152);
    EXPECT_EQ(list->rowHeight, 20);
    EXPECT_EQ(list->count, 2);

    // Drawing the rows asks only for the two offered.
    Frame();
    EXPECT_EQ(Top(), screen);
}

TEST_F(LanguageScreenTest, PickingARowSavesTheChoiceSwitchesTheTextsAndMovesOn) {
    struct Case {
        const char* what;
        bool fromMenu;
    } cases[] = {{"first start: on to the title", false}, {"from the main menu: back to it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseEnglishAndGerman();
        t.game->options->language = 0;
        LanguageScreen* screen = Open(c.fromMenu);
        ASSERT_STREQ(t.game->Text(100), "Hello");

        Tap(100, 70);   // the second row: German
        EXPECT_EQ(t.game->options->language, 6);
        EXPECT_EQ(t.dir.Read("options.dat"), Bytes().S32(102).S32(0).S32(6).S32(6).S32(0).S32(6).v);
        // At once: the next screen is built in the new language.
        EXPECT_STREQ(t.game->Text(100), "Hallo");
        EXPECT_STREQ(t.game->Text(9100), "Choose a language");   // what German lacks stays English
        EXPECT_EQ(Top(), screen);

        Frame();
        ASSERT_EQ(t.game->screens->screens.count, 1);
        if (c.fromMenu) {
            EXPECT_NE(dynamic_cast<ScreenOptions*>(Top()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<TitleScreen*>(Top()), nullptr);
        }
        t.game->screens->CloseAll();

        // The next start finds the choice and is no first start.
        Options* next = new Options(t.game);
        next->Load();
        EXPECT_EQ(next->firstStart, 0);
        EXPECT_EQ(next->language, 6);
        delete next;
        std::filesystem::remove(t.dir.Path("options.dat"));
    }
}

TEST_F(LanguageScreenTest, TapsBesideTheListAndRowsPastTheLastChangeNothing) {
    UseEnglishAndGerman();
    LanguageScreen* screen = Open(false);
    const struct {
        int32_t x, y;
    } taps[] = {
        {160, 10},    // the heading
        {5, 230},     // the background
        {100, 110},   // inside the list, below the last row
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.x * 1000 + tap.y);
        Tap(tap.x, tap.y);
        Frame();
        EXPECT_EQ(Top(), screen);
        EXPECT_EQ(screen->chosen, 0);
    }
    screen->ItemChosen(-1);
    screen->ItemChosen(2);
    Frame();
    EXPECT_EQ(Top(), screen);
    EXPECT_EQ(t.game->options->language, 0);
    EXPECT_FALSE(t.dir.Exists("options.dat"));
}

TEST_F(LanguageScreenTest, LanguagesInsideTheArchiveAreOfferedAndLoadFromIt) {
    UseTheGamesData();
    LanguageScreen* screen = Open(false);
    ASSERT_EQ(screen->languageCount, 7);
    const int32_t expected[] = {0, 1, 2, 4, 5, 6, 7};
    for (int32_t i = 0; i < 7; i++) EXPECT_EQ(screen->languages[i], expected[i]) << i;

    TextTable polish(t.game);
    polish.LoadLanguage(7);
    std::string english = t.game->Text(kTextChooseLanguage);
    ASSERT_STRNE(polish.Find(kTextChooseLanguage), english.c_str());

    Tap(100, 42 + 6 * 20 + 5);   // the seventh row: Polish
    EXPECT_EQ(t.game->options->language, 7);
    EXPECT_STREQ(t.game->Text(kTextChooseLanguage), polish.Find(kTextChooseLanguage));
}
