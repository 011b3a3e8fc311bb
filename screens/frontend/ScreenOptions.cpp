// The main menu: text entries over the menu background; every choice saves
// the options before it is acted on.
#include "screens/frontend/ScreenOptions.h"

#include "files/Options.h"
#include "files/Text.h"
#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/LanguageScreen.h"
#include "screens/frontend/LevelSelectScreen.h"
#include "screens/frontend/SlotsScreen.h"
#include "screens/frontend/SoundOptionsScreen.h"
#include "screens/frontend/TitleScreen.h"
#include "ui/ScreenManager.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLargeOutlinedFont = 2;

// These ids travel from a label to OnCommand and then, through choice, to the switch in
// HasFadedOut. A new entry needs an id above 0, its own label and its own case.
const int32_t kBackId = 2;
const int32_t kLanguageId = 3;
const int32_t kLoadId = 5;
const int32_t kSoundOptionsId = 6;
const int32_t kLevelSelectionId = 7;
const int32_t kUpsideDownId = 8;

// Passed as the last argument of each label, so the x given there is the middle of the text: 80
// and 240 are the centres of two columns on either side of 160.
const int32_t kCentred = 3;
}  // namespace

ScreenOptions::ScreenOptions(ScreenContext* game) : MenuScreen(game) {
    background = LoadMenuBackground();
    Font* font = game ? game->FontAt(kLargeOutlinedFont) : nullptr;

    ClearWidgets();
    // Added before the labels, which lie over it.
    AddCentredImage(background);
    // Id 0 marks plain text: OnCommand drops ids of 0 or less, so the heading can never start a
    // fade.
    AddWidget(new TextLabel(game, 0, font, 255, 255, 0, kTextMainMenu, 160, 8, kCentred));
    AddWidget(new TextLabel(game, kLanguageId, font, 255, 255, 255, kTextLanguage, 240, 60, kCentred));
    AddWidget(new TextLabel(game, kLoadId, font, 255, 255, 255, kTextLoadGame, 80, 80, kCentred));
    AddWidget(new TextLabel(game, kSoundOptionsId, font, 255, 255, 255, kTextSoundOptions, 240, 80, kCentred));
    AddWidget(new TextLabel(game, kUpsideDownId, font, 255, 255, 255, kTextUpsideDown, 80, 100, kCentred));
    AddWidget(new TextLabel(game, kLevelSelectionId, font, 255, 255, 255, kTextLevelSelection, 240, 100, kCentred));
    AddWidget(new TextLabel(game, kBackId, font, 255, 255, 255, kTextBack, 160, 190, kCentred));
}

ScreenOptions::~ScreenOptions() {
    // The image widget refers to the background bitmap, so the widgets go before the bitmap is
    // deleted.
    ClearWidgets();
    delete background;
    background = nullptr;
}

bool ScreenOptions::OnBackKey() { return PressWidget(kBackId); }

void ScreenOptions::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    if (id <= 0) return;
    // Only noted here; HasFadedOut acts on it once the fade is over.
    choice = id;
    FadeOut();
}

void ScreenOptions::HasFadedOut() {
    // The context and manager are copied first, because the cases below still need them after
    // Close.
    ScreenContext* game = context;
    ScreenManager* screens = manager;
    Options* options = game ? game->Settings() : nullptr;
    if (game) {
        // Twelve bytes hold the longest 32-bit value: -2147483648 is 11 characters, plus the NUL.
        char number[12];
        FormatDecimal(number, choice);
        game->Log("ScreenOptions::HasFadedOut");
        game->Log(number);
    }
    // Saved before the upside-down switch turns over: the new flag reaches
    // the file with the next save.
    if (options) options->Save();

    switch (choice) {
    case kBackId:
        Close();
        if (screens) screens->Push(new TitleScreen(game));
        break;
    case kLanguageId:
        Close();
        if (screens) screens->Push(new LanguageScreen(game, true));
        break;
    case kLoadId:
        // The menu stays below the slots screen.
        if (screens) screens->Push(new SlotsScreen(game, false));
        break;
    case kSoundOptionsId:
        Close();
        if (screens) screens->Push(new SoundOptionsScreen(game));
        break;
    case kLevelSelectionId:
        // No Close here, so the menu remains under the level selection as it does under the slots
        // screen.
        if (screens) screens->Push(new LevelSelectScreen(game));
        break;
    case kUpsideDownId:
        // Any value other than 0 counts as on and becomes 0; 0 becomes 1. No screen is opened or
        // closed for this choice.
        if (options) options->upsideDown = options->upsideDown == 0 ? 1 : 0;
        break;
    default:
        break;
    }
}
