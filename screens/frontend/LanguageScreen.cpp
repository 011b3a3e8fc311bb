// The language selection screen: a list of the languages found, the choice
// saved in the options and the texts reloaded before the next screen is built.
#include "screens/frontend/LanguageScreen.h"

#include "files/FileReader.h"
#include "files/Options.h"
#include "files/TextIds.h"
#include "files/TextTable.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/ScreenOptions.h"
#include "screens/frontend/TitleScreen.h"
#include "ui/ListBox.h"
#include "ui/ScreenManager.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLargeFont = 0;
}

LanguageScreen::LanguageScreen(ScreenContext* game, bool fromMenu)
    : MenuScreen(game), fromMenu(fromMenu ? 1 : 0) {
    // A language is offered when its file opens, loose or inside the archive.
    for (int32_t index = 0; index < kMaxLanguages; index++) {
        char name[256];
        if (!TextTable::LanguageFile(index, name)) continue;
        FileReader reader(game);
        if (reader.Open(name, true)) languages[languageCount++] = index;
        reader.Close();
    }
    background = LoadMenuBackground();

    Surface* surface = game ? game->BackSurface() : nullptr;
    int32_t W = surface ? surface->width : 320;
    int32_t H = surface ? surface->height : 240;
    ClearWidgets();
    children.Clear();
    AddCentredImage(background);
    AddWidget(new TextLabel(game, 0, game ? game->FontAt(kLargeFont) : nullptr, 255, 255, 0, kTextChooseLanguage,
                            160, 8, 3));
    list = new ListBox(game, this, 40, 40, W - 80, H - 88);
    if (list) {
        list->rowHeight = 20;
        list->SetCount(languageCount);
        AddChild(list);
    }
    chosen = 0;
}

LanguageScreen::~LanguageScreen() {
    delete background;
    background = nullptr;
    ClearWidgets();
    children.Clear();
    list = nullptr;
}

void LanguageScreen::DrawItem(int32_t index, int32_t x, int32_t y) {
    Font* font = context ? context->FontAt(kLargeFont) : nullptr;
    char name[256];
    if (!font || index < 0 || index >= languageCount || !TextTable::LanguageName(languages[index], name)) return;
    DrawText(*font, name, x, y);
}

void LanguageScreen::ItemChosen(int32_t index) {
    if (index < 0 || index >= languageCount) return;
    Options* options = context ? context->Settings() : nullptr;
    if (options) {
        options->language = languages[index];
        options->Save();
    }
    // The texts change here, so the next screen is built in the new language.
    TextTable* texts = context ? context->Texts() : nullptr;
    if (texts) texts->LoadLanguage(languages[index]);
    chosen = 1;
}

void LanguageScreen::Update() {
    if (!chosen) return;
    if (manager) {
        if (fromMenu) {
            manager->Push(new ScreenOptions(context));
        } else {
            manager->Push(new TitleScreen(context));
        }
    }
    Close();
}

void LanguageScreen::OnCommand(int32_t, Widget*, int32_t, int32_t) {}
