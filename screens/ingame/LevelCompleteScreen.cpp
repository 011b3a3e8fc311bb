// The level complete screen: the picture, the heading, the first page of the
// congratulation in a framed panel, and one button back to the title.
#include "screens/ingame/LevelCompleteScreen.h"

#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/TitleScreen.h"
#include "screens/ingame/MessageBox.h"
#include "ui/ImageWidget.h"
#include "ui/Panel.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLargeFont = 0;
const int32_t kLargeOutlinedFont = 2;
const int32_t kTitleId = 1;
const int32_t kCentred = 4;
}  // namespace

// Without a game or a back surface the sizes fall back to 0 and the fonts and text to null, so the
// layout below still has values to work with.
LevelCompleteScreen::LevelCompleteScreen(ScreenContext* game) : MenuScreen(game) {
    Surface* surface = game ? game->BackSurface() : nullptr;
    const int32_t W = surface ? surface->width : 0;
    const int32_t H = surface ? surface->height : 0;
    picture = new Bitmap(surface);
    if (picture) picture->LoadFromFile(game, "FrontEnd\\Complete.tga");
    const int32_t pictureWidth = picture ? picture->width : 0;
    const int32_t pictureHeight = picture ? picture->height : 0;

    // Centred vertically: a 200-row picture on a 240-row surface starts at (239 - 200) >> 1 = 19.
    AddWidget(new ImageWidget(0, picture, 0, ((H - 1) - pictureHeight) >> 1, 0, 0, pictureWidth, pictureHeight));
    AddWidget(new TextLabel(game, 0, game ? game->FontAt(kLargeOutlinedFont) : nullptr, 255, 255, 0,
                            kTextPackComplete, 160, 14, kCentred));
    AddWidget(new Panel(0, 20, 26, 280, 180, true));
    // Nothing here turns the page, so text past the box's first page stays unseen.
    AddChild(new MessageBox(game, game ? game->FontAt(kLargeFont) : nullptr,
                            game ? game->Text(kTextCongratulation) : nullptr, 24, 30, 272, 152));
    AddWidget(new TextButton(game, kTitleId, 255, 255, 255, kTextCompleteButton, (W - 1) - 100, (H - 1) - 24, 100));
}

LevelCompleteScreen::~LevelCompleteScreen() {
    if (context) context->PlayMusic(nullptr, false);
    ClearWidgets();   // the picture widget goes before its bitmap
    delete picture;
    picture = nullptr;
}

// Ids of 0, which the picture, heading and panel carry, are ignored. A positive id is only stored
// here; HasFadedOut acts on it.
void LevelCompleteScreen::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    if (id <= 0) return;
    choice = id;
    FadeOut();
}

void LevelCompleteScreen::HasFadedOut() {
    if (choice != kTitleId) return;
    // Both pointers are copied before Close so that no member is read after it, even if closing
    // detaches or deletes this screen.
    ScreenContext* game = context;
    ScreenManager* screens = manager;
    Close();
    // The title is pushed only once this screen has closed; without a manager nothing follows it.
    if (screens) screens->Push(new TitleScreen(game));
}
