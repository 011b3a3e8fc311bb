// The title screen: three buttons over the title picture lead to play, to the
// main menu, or out of the program.
#include "screens/frontend/TitleScreen.h"

#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/GameModeScreen.h"
#include "screens/frontend/ScreenOptions.h"
#include "ui/ImageWidget.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"

namespace {
const int32_t kPlayId = 1;
const int32_t kMainMenuId = 4;
const int32_t kExitId = 5;

const int32_t kButtonWidth = 100;
}  // namespace

TitleScreen::TitleScreen(ScreenContext* game) : MenuScreen(game) {
    Surface* surface = game ? game->BackSurface() : nullptr;
    const int32_t W = surface ? surface->width : 0;
    const int32_t H = surface ? surface->height : 0;
    picture = new Bitmap(surface);
    if (picture) picture->LoadFromFile(game, "FrontEnd\\Title.tga");

    AddWidget(new ImageWidget(0, picture, 0, H - 240, 0, 0, 320, 240));
    AddWidget(new TextButton(game, kPlayId, 255, 255, 255, kTextPlay, (W - 1) - 100, (H - 1) - 90, kButtonWidth));
    AddWidget(new TextButton(game, kMainMenuId, 255, 255, 255, kTextMainMenu, (W - 1) - 100, (H - 1) - 60, kButtonWidth));
    AddWidget(new TextButton(game, kExitId, 255, 255, 255, kTextExit, (W - 1) - 100, (H - 1) - 30, kButtonWidth));

    choice = 0;
    // When the module already plays it goes on undisturbed.
    if (context) context->PlayMusic("music\\Title.mod", true);
}

TitleScreen::~TitleScreen() {
    ClearWidgets();   // the picture widget goes before its bitmap
    delete picture;
    picture = nullptr;
}

void TitleScreen::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    if (id <= 0) return;
    choice = id;
    FadeOut();
}

void TitleScreen::HasFadedOut() {
    ScreenContext* game = context;
    ScreenManager* screens = manager;
    switch (choice) {
    case kPlayId:
        Close();
        if (screens) screens->Push(new GameModeScreen(game));
        break;
    case kMainMenuId:
        Close();
        if (screens) screens->Push(new ScreenOptions(game));
        break;
    case kExitId:
        // The screen stays on display for the program's last frame.
        if (game) game->RequestQuit();
        break;
    default:
        break;
    }
}
